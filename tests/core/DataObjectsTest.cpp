/*
 * Exercises the fixture's TMyADOData subclasses on the test database. It covers dataset naming and
 * parameters, how key and where lists become per-field update flags, and where Refresh leaves the
 * cursor. It also covers how a detail follows a master through a TDataProv, and how a data
 * listener serves broker commands only while its data object lives. Every object is made with
 * Create after DataObjectsTest has installed the shared connection.
 */
#include <gtest/gtest.h>

#include "DataObjectsFixture.h"
#include "core/Broker.h"
#include "core/DataListener.h"
#include "core/DataProvider.h"
#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"

namespace {

// Counts the commands it is offered and remembers its dataset.
class TCountingListener : public TDataListener {
public:
    int offered = 0;

protected:
    // Only cmdReloadLines goes to RunCommand, so offered counts just those commands reaching this
    // listener.
    void HandleCommand(const Broker::ICommandPtr& command) override {
        if (command->GetCommandId() == Broker::cmdReloadLines) RunCommand(command, [this] { ++offered; });
    }
};

TEST_F(DataObjectsTest, DatasetIsNamedAfterTheClassAndTheNumberOfObjectsMade) {
    auto first = TMyADOData::Create<TAccounts>();
    // CreatedCount read after the first Create equals that object's name suffix, and the next
    // object takes the next number.
    const int n = TMyADOData::CreatedCount();
    auto second = TMyADOData::Create<TAccText>();
    EXPECT_EQ(first->GetDataSet()->name(), QString("dsAccounts%1").arg(n));
    EXPECT_EQ(second->GetDataSet()->name(), QString("dsAccText%1").arg(n + 1));
    // The one parameter matches the :idbuyer placeholder of GetSQL, and Create leaves the dataset
    // closed.
    EXPECT_EQ(first->GetDataSet()->paramNames(), QStringList{"idbuyer"});
    EXPECT_FALSE(first->GetDataSet()->isActive());
}

TEST_F(DataObjectsTest, WithoutAConnectionTheObjectIsNotMade) {
    SetSharedConnectionSource([] { return sql::ConnectionPtr(); });
    EXPECT_THROW(TMyADOData::Create<TAccounts>(), EMyADODataError);
}

TEST_F(DataObjectsTest, UpdateRolesFollowTheKeyAndWhereLists) {
    auto accounts = TMyADOData::Create<TAccounts>();
    accounts->keys = {"idaccnt", "numaccnt"};
    accounts->wheres = {"numaccnt", "Done"};  // names compare exactly: "Done" names no field
    accounts->GetParams()["idbuyer"] = 7;
    accounts->Refresh(false);
    const data::Dataset& ds = *accounts->GetDataSet();
    // Traced: idaccnt, only a key, gets InKey alone, and numaccnt, in both lists, is expected as
    // InUpdate plus InWhere. idbuyer and done, in neither list, get InUpdate, and the calculated
    // label gets NoUpdate.
    EXPECT_EQ(ds.field("idaccnt").updateFlags(), data::InKey);
    EXPECT_EQ(ds.field("numaccnt").updateFlags(), data::InUpdate | data::InWhere);
    EXPECT_EQ(ds.field("idbuyer").updateFlags(), data::InUpdate);
    EXPECT_EQ(ds.field("done").updateFlags(), data::InUpdate);
    EXPECT_EQ(ds.field("label").updateFlags(), data::NoUpdate);
}

TEST_F(DataObjectsTest, RefreshReopensOnTheLastRowAndResumesDisplayOnError) {
    auto accounts = TMyADOData::Create<TAccounts>();
    accounts->GetParams()["idbuyer"] = 7;
    // Refresh(true) reopens on the last of buyer 7's rows (numaccnt "2"), while Refresh(false)
    // lands on the first.
    accounts->Refresh(true);
    data::Dataset& ds = *accounts->GetDataSet();
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds.value("numaccnt").toString(), "2");
    accounts->Refresh(false);
    EXPECT_EQ(ds.value("numaccnt").toString(), "1");

    conn_->execute("drop table Accounts");
    EXPECT_ANY_THROW(accounts->Refresh(true));
    // Even when the reopen throws, display controls end up enabled again.
    EXPECT_FALSE(ds.controlsDisabled());
}

TEST_F(DataObjectsTest, DetailFollowsTheMasterAndTheMasterHearsOfIt) {
    auto accounts = TMyADOData::Create<TAccounts>();
    std::vector<data::Dataset*> added;
    accounts->SetOnDetailAdded([&](data::Dataset* ds) { added.push_back(ds); });
    auto provider = std::make_shared<TDataProv>();
    provider->SetData(accounts);
    EXPECT_EQ(provider->GetDataSource()->dataset(), accounts->GetDataSet());

    auto lines = TMyADOData::Create<TAccText>();
    lines->SetMaster(provider);
    // SetMaster calls MasterLinked once and passes the detail dataset to both the master's
    // OnDetailAdded handler and its details list.
    EXPECT_EQ(lines->linkedCount, 1);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0], lines->GetDataSet());
    EXPECT_EQ(accounts->GetDetails()->Count(), 1);

    accounts->GetParams()["idbuyer"] = 7;
    accounts->Refresh(false);
    lines->Refresh(false);
    EXPECT_EQ(lines->GetDataSet()->recordCount(), 1);
    // Moving the master to idaccnt 2 re-filters the detail without another Refresh, so its count
    // goes from 1 to 2.
    accounts->GetDataSet()->last();  // invoice 2: two lines
    EXPECT_EQ(lines->GetDataSet()->recordCount(), 2);
}

TEST_F(DataObjectsTest, MasterWithoutEventJustKeepsTheDetail) {
    auto accounts = TMyADOData::Create<TAccounts>();
    auto provider = std::make_shared<TDataProv>();
    provider->SetData(accounts);
    auto lines = TMyADOData::Create<TAccText>();
    lines->SetMaster(provider);
    EXPECT_EQ(accounts->GetDetails()->Count(), 1);
    EXPECT_EQ(accounts->GetDetails()->Item(0), lines->GetDataSet());
}

TEST_F(DataObjectsTest, ListenerServesWhileItsDataObjectLives) {
    auto listener = std::make_shared<TCountingListener>();
    {
        auto before = TMyADOData::Create<TAccText>();  // no listener: nothing registered
        EXPECT_EQ(before->GetListener(), nullptr);
    }
    {
        auto lines = TMyADOData::Create<TAccText>();
        lines->SetListener(listener);
        EXPECT_EQ(listener->DataSet(), lines->GetDataSet());
        Broker::SendCommand(Broker::cmdReloadLines);
        EXPECT_EQ(listener->offered, 1);
    }
    // The data object is gone: its listener left the broker although it is still alive.
    auto command = Broker::SendCommand(Broker::cmdReloadLines);
    EXPECT_EQ(listener->offered, 1);
    // No listener served the command, so it stays csNew.
    EXPECT_EQ(command->GetState(), Broker::ICommand::csNew);
}

TEST_F(DataObjectsTest, ListenerCreatedByTheObjectIsRegisteredAtConstruction) {
    auto listener = std::make_shared<TCountingListener>();
    struct TLinesWithListener : TAccText {
        explicit TLinesWithListener(IDataListenerPtr l) { listenerToUse = std::move(l); }
    };
    // Create forwards the argument to the constructor. The listener from CreateListener is set and
    // registered during construction, with no SetListener call.
    auto lines = TMyADOData::Create<TLinesWithListener>(listener);
    EXPECT_EQ(lines->GetListener(), listener);
    EXPECT_EQ(listener->DataSet(), lines->GetDataSet());
    Broker::SendCommand(Broker::cmdReloadLines);
    EXPECT_EQ(listener->offered, 1);
}

}  // namespace
