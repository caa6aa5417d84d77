/*
 * Tests the locks from CreateLockRecord and CreateLockDataSet. Each is attached to a dataset with
 * a TLockCondition and refuses operations by raising EAbort while the condition reports locked.
 * TClosedCondition locks on the done flag of its dataset's current row. LocksTest opens buyer 7's
 * two Accounts rows and installs counting beforeEdit and beforeInsert handlers, which show whether
 * a lock still calls the handler it found.
 */
#include <gtest/gtest.h>

#include "DataObjectsFixture.h"
#include "core/LockRecord.h"
#include "fixtures/ScriptedDialogsScope.h"
#include "platform/data/Dataset.h"

namespace {

// Locked while the inspected dataset's current row is closed (done).
class TClosedCondition : public TLockCondition {
public:
    bool IsLocked() override {
        data::Dataset* ds = GetDataSet();
        // No dataset, a closed one or an empty one counts as unlocked.
        return ds && ds->isActive() && !ds->isEmpty() && ds->field("done").asBoolean();
    }
};

enum class Op { Edit, Delete, Insert };

// Runs the operation; true when it was let through.
bool tryOp(data::Dataset& ds, Op op) {
    try {
        switch (op) {
            case Op::Edit:
                ds.edit();
                ds.cancel();
                break;
            case Op::Delete: {
                const int before = ds.recordCount();
                ds.deleteRecord();
                // A delete counts as let through only if exactly one row went away.
                return ds.recordCount() == before - 1;
            }
            case Op::Insert:
                ds.insert();
                ds.cancel();
                break;
        }
        return true;
    } catch (const EAbort&) {
        // A refusal must leave the dataset in Browse, with no half-begun edit or insert.
        EXPECT_EQ(ds.state(), data::DatasetState::Browse);
        return false;
    }
}

class LocksTest : public DataObjectsTest {
protected:
    void SetUp() override {
        DataObjectsTest::SetUp();
        accounts = TMyADOData::Create<TAccounts>();
        accounts->GetParams()["idbuyer"] = 7;
        accounts->Refresh(false);
        data::Dataset& ds = *accounts->GetDataSet();
        ds.beforeEdit = [this](data::Dataset&) { ++previousEdits; };
        ds.beforeInsert = [this](data::Dataset&) { ++previousInserts; };
    }

    std::shared_ptr<TAccounts> accounts;
    int previousEdits = 0;
    int previousInserts = 0;
};

TEST_F(LocksTest, RecordLockRefusesEditAndDeleteOfAClosedRowButNotInsert) {
    ScriptedDialogsScope dialogs;
    data::Dataset& ds = *accounts->GetDataSet();
    auto lock = CreateLockRecord();
    auto condition = std::make_shared<TClosedCondition>();
    lock->Attach(&ds, condition);
    EXPECT_EQ(condition->GetDataSet(), &ds);

    // Row 2 has done=-1, which reads as true. Edit and delete are refused before the previous
    // beforeEdit runs, while insert passes and reaches the previous beforeInsert.
    ds.last();  // invoice 2 is closed
    EXPECT_FALSE(tryOp(ds, Op::Edit));
    EXPECT_FALSE(tryOp(ds, Op::Delete));
    EXPECT_TRUE(tryOp(ds, Op::Insert));
    EXPECT_EQ(previousEdits, 0);
    EXPECT_EQ(previousInserts, 1);

    ds.first();  // invoice 1 is open: the previous handler runs
    EXPECT_TRUE(tryOp(ds, Op::Edit));
    EXPECT_EQ(previousEdits, 1);
    EXPECT_TRUE(dialogs->shown().empty());  // refusals are silent
}

TEST_F(LocksTest, DatasetLockFollowsTheMasterAndRefusesAllThree) {
    ScriptedDialogsScope dialogs;
    auto lines = TMyADOData::Create<TAccText>();
    data::Dataset& detail = *lines->GetDataSet();
    lines->GetParams()["idaccnt"] = 2;
    lines->Refresh(false);

    auto condition = std::make_shared<TClosedCondition>();
    // The record lock pointed the condition at the locked dataset itself. The dataset lock keeps
    // the condition's own dataset, so detail operations follow the master's current row.
    condition->SetDataSet(accounts->GetDataSet());  // the caller points it at the master
    auto lock = CreateLockDataSet();
    lock->Attach(&detail, condition);
    EXPECT_EQ(condition->GetDataSet(), accounts->GetDataSet());

    accounts->GetDataSet()->last();  // closed invoice
    for (Op op : {Op::Edit, Op::Delete, Op::Insert}) EXPECT_FALSE(tryOp(detail, op));
    // The refusals touched neither the detail rows nor the table.
    EXPECT_EQ(detail.recordCount(), 2);
    EXPECT_EQ(conn_->scalar("select count(*) from AccText where idaccnt=2").toInt(), 2);

    accounts->GetDataSet()->first();  // open invoice
    for (Op op : {Op::Edit, Op::Insert, Op::Delete}) EXPECT_TRUE(tryOp(detail, op));
    EXPECT_TRUE(dialogs->shown().empty());
}

}  // namespace
