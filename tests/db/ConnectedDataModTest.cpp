/*
 * Checks the data module against a small connected database. It covers the datasets the module
 * binds and the order it opens them in, the goods table's extra empty row, and the saving of
 * waybills and lines. It also covers the calculated and lookup fields of a line. Finally it checks
 * how the buyer list, the waybill window and the broker command follow the module's datasets.
 * Changes made through exec come from a second connection, so the tests show whether the module
 * sees them, and RecordingWaybillWindow counts the calls the module makes to the window.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ConnectedDataMod.h"
#include "core/Broker.h"

namespace {

QStringList namesOf(const std::vector<data::Dataset*>& datasets) {
    QStringList names;
    for (const data::Dataset* ds : datasets) names << ds->name();
    return names;
}

// Seventeen datasets are bound, so the progress maximum and the number of steps are both 17, one
// step per opened dataset.
TEST_F(ConnectedDataMod, ConnectOpensEveryDatasetInBindingOrderWithProgress) {
    const std::vector<data::Dataset*> bound = module_->BoundDatasets();
    EXPECT_EQ(namesOf(bound),
              QStringList({"Edizm", "NakladQuery", "JournalQuery", "OwnerTable", "RekvTable", "OtkogoQuery",
                           "KomuQuery", "AnyDataSet", "BuyerDataSet", "EdizmQuery", "GoodsTable", "qrySPD",
                           "qryKind", "ZakazTable", "qrySumAmnt", "dstPerson", "GooLKP"}));
    for (const data::Dataset* ds : bound) EXPECT_TRUE(ds->isActive()) << ds->name().toStdString();
    EXPECT_EQ(shell_.progressLabel, "Подключение ... ");
    EXPECT_EQ(shell_.progressMaximum, 17);
    EXPECT_EQ(shell_.progressSteps, 17);
    EXPECT_TRUE(shell_.actionsEnabled);
}

// The table holds two articles but shows three rows; the third has an empty ID and a null in each
// listed column.
TEST_F(ConnectedDataMod, GoodsTableOffersOneEmptyRow) {
    data::Dataset& g = module_->GoodsTable;
    ASSERT_EQ(g.recordCount(), 3);
    int emptyRows = 0;
    for (int row = 0; row < g.recordCount(); ++row) {
        if (g.valueAt(row, g.field("ID").index()).toString().isEmpty()) {
            ++emptyRows;
            for (const char* name : {"idgoods", "idtype", "mark", "price", "rest1", "hidden", "sold"})
                EXPECT_TRUE(g.valueAt(row, g.field(name).index()).isNull()) << name;
        }
    }
    EXPECT_EQ(emptyRows, 1);
    ASSERT_TRUE(g.locate("idgoods", 2));
    // ID shows the article's idgoods as text, so article 2 reads "2".
    EXPECT_EQ(g.value("ID").toString(), "2");
    EXPECT_FALSE(g.field("hidden").isVisible());
    EXPECT_TRUE(g.field("ID").isReadOnly());
}

TEST_F(ConnectedDataMod, HasNakladFollowsTheWaybillTable) {
    EXPECT_FALSE(module_->HasNaklad());
    // The waybill comes from a second connection, yet both HasNaklad and NakladQuery see it
    // without a refresh here.
    exec("insert into Naklad (data, idow, idk, otkogo, komu) values (46000, 1, 1, 0, 1)");
    EXPECT_TRUE(module_->HasNaklad());
    EXPECT_EQ(module_->NakladQuery.recordCount(), 1);
}

TEST_F(ConnectedDataMod, SavedWaybillHasAPersonNumber) {
    const int id = newWaybill();
    EXPECT_GT(id, 0);
    // Both checks are needed, because toInt of a null value also gives 0.
    EXPECT_EQ(scalar(QString("select idprsn from Naklad where idnakl=%1").arg(id)).toInt(), 0);
    EXPECT_FALSE(scalar(QString("select idprsn from Naklad where idnakl=%1").arg(id)).isNull());
}

TEST_F(ConnectedDataMod, NewLineTakesTheWaybillAndALineWithoutArticleIsDropped) {
    RecordingWaybillWindow window;
    module_->SetWaybillWindow(&window);
    const int id = newWaybill();
    data::Dataset& j = module_->JournalQuery;
    // Appending resets the window's pickers once and fills idnakl from the current waybill.
    j.append();
    EXPECT_EQ(window.pickerResets, 1);
    EXPECT_EQ(j.value("idnakl").toInt(), id);
    EXPECT_TRUE(j.field("idgoods").isNull());
    j.setValue("amount", 3.0);
    // Posting a line that has no article stores nothing and leaves the dataset browsing.
    j.post();
    EXPECT_EQ(j.state(), data::DatasetState::Browse);
    EXPECT_EQ(j.recordCount(), 0);
    EXPECT_EQ(scalar("select count(*) from Journal").toInt(), 0);
    module_->SetWaybillWindow(nullptr);
}

TEST_F(ConnectedDataMod, SavedLinesShowTheirNumberLookupsAndArticleTotals) {
    newWaybill();
    data::Dataset& j = module_->JournalQuery;
    // Each line has the same price, purchase price and unit; only the article and the amount
    // change.
    auto addLine = [&](int goods, double amount) {
        j.append();
        j.setValue("idgoods", goods);
        j.setValue("amount", amount);
        j.setValue("price", 12.5);
        j.setValue("zak", 10.0);
        j.setValue("ided", 1);
        j.post();
    };
    addLine(1, 2);
    EXPECT_GT(j.value("idoper").toInt(), 0);  // read back from the database at once
    EXPECT_DOUBLE_EQ(j.value("sumamount").toDouble(), 2);
    // After this line, article 1 has amounts 2 and 3, and article 2 later gets 1.
    addLine(1, 3);
    addLine(2, 1);
    EXPECT_EQ(scalar("select count(*) from Journal").toInt(), 3);

    j.first();
    EXPECT_DOUBLE_EQ(j.value("sumamount").toDouble(), 5);  // both lines of the article
    EXPECT_EQ(j.value("idgoodslookup").toString(), "Чай");
    EXPECT_EQ(j.value("idlookup").toString(), "1");
    EXPECT_DOUBLE_EQ(j.value("restlookup1").toDouble(), 5);
    EXPECT_DOUBLE_EQ(j.value("restlookup2").toDouble(), 1);
    EXPECT_EQ(j.value("edizm").toString(), "шт");
    EXPECT_EQ(j.value("edizm1").toString(), "шт");
    EXPECT_EQ(j.field("idgoodslookup").displayLabel(), "название");
    EXPECT_EQ(j.field("restlookup1").displayLabel(), "числится1");
    j.last();
    // The last line is article 2, so edizm follows that article's unit, кг.
    EXPECT_EQ(j.value("edizm").toString(), "кг");
    EXPECT_EQ(j.value("edizm1").toString(), "шт");  // the line's own unit

    // A change of a saved line is written under its idoper and the totals follow it.
    j.first();
    // Changing the first line from 2 to 4 gives article 1 a total of 4 + 3 = 7.
    j.edit();
    j.setValue("amount", 4.0);
    j.post();
    EXPECT_DOUBLE_EQ(j.value("sumamount").toDouble(), 7);
    EXPECT_DOUBLE_EQ(scalar("select Sum(amount) from Journal where idgoods=1").toDouble(), 7);
}

TEST_F(ConnectedDataMod, CalculatedFieldsOfALine) {
    newWaybill();
    data::Dataset& j = module_->JournalQuery;
    struct Case {
        double amount, price, zak;
        QVariant percent, nacenka;
        double onsum, onsumzak;
    };
    // Each expected value traced: onsum = amount × price, onsumzak = amount × zak, percent =
    // (price − zak) / zak × 100 and nacenka = amount × (price − zak). For the first row that is 2
    // × 12.5 = 25, 2 × 10 = 20, 2.5 / 10 × 100 = 25 and 2 × 2.5 = 5; for the third row, 9 − 12 =
    // −3 gives −25 and −4.5.
    const Case cases[] = {
        {2, 12.5, 10, 25.0, 5.0, 25, 20},
        {3, 4, 0, QVariant(), QVariant(), 12, 0},  // no purchase price: no markup
        {1.5, 9, 12, -25.0, -4.5, 13.5, 18},
    };
    for (const auto& c : cases) {
        j.append();
        j.setValue("idgoods", 1);
        j.setValue("amount", c.amount);
        j.setValue("price", c.price);
        j.setValue("zak", c.zak);
        j.post();
    }
    j.first();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        if (c.percent.isNull()) {
            EXPECT_TRUE(j.field("percent").isNull());
            EXPECT_TRUE(j.field("nacenka").isNull());
        } else {
            EXPECT_NEAR(j.value("percent").toDouble(), c.percent.toDouble(), 1e-9);
            EXPECT_NEAR(j.value("nacenka").toDouble(), c.nacenka.toDouble(), 1e-9);
        }
        EXPECT_NEAR(j.value("onsum").toDouble(), c.onsum, 1e-9);
        EXPECT_NEAR(j.value("onsumzak").toDouble(), c.onsumzak, 1e-9);
        // recnomer is calculated to match the row's position.
        EXPECT_EQ(j.value("recnomer").toInt(), j.recNo());
        // The display text has two decimals and a comma, so 13.5 shows as "13,50".
        EXPECT_EQ(j.field("onsum").displayText(), QString::number(c.onsum, 'f', 2).replace('.', ','));
        j.next();
    }
}

TEST_F(ConnectedDataMod, DeletingOneOfTheLastTwoLinesRereadsTheLines) {
    const int id = newWaybill();
    data::Dataset& j = module_->JournalQuery;
    for (int goods : {1, 2}) {
        j.append();
        j.setValue("idgoods", goods);
        j.setValue("amount", 1.0);
        j.post();
    }
    // Another user adds a line to the same waybill.
    exec(QString("insert into Journal (idnakl, idgoods, amount) values (%1, 2, 7)").arg(id));
    j.first();
    j.deleteRecord();
    // The count of two includes the line added from outside, which shows that the dataset read the
    // lines again after the delete.
    EXPECT_EQ(j.recordCount(), 2);
    EXPECT_EQ(scalar(QString("select count(*) from Journal where idnakl=%1").arg(id)).toInt(), 2);
    EXPECT_EQ(scalar("select count(*) from Journal where idgoods=1").toInt(), 0);
}

TEST_F(ConnectedDataMod, LineThatCannotBeSavedStaysUnsavedWithoutAMessage) {
    newWaybill();
    data::Dataset& j = module_->JournalQuery;
    j.append();
    j.setValue("idgoods", 1);
    j.setValue("amount", 1.0);
    // With the table dropped, the post has nothing to write to.
    exec("drop table Journal");
    // The failure comes out as EAbort; the row stays in Insert state and no message box is shown.
    EXPECT_THROW(j.post(), EAbort);
    EXPECT_EQ(j.state(), data::DatasetState::Insert);
    EXPECT_TRUE((*dialogs_)->shown().empty());
    j.cancel();
}

TEST_F(ConnectedDataMod, BuyerListFollowsEditsOfRequisites) {
    data::Dataset& r = module_->RekvTable;
    EXPECT_EQ(module_->BuyerDataSet.recordCount(), 0);
    r.append();
    r.setValue("name", "ООО Ромашка");
    r.setValue("nik", "Ромашка");
    // The posted requisite, with special 3, is in BuyerDataSet right after post, with no
    // RequisitesChanged call.
    r.setValue("special", 3);
    r.post();
    ASSERT_EQ(module_->BuyerDataSet.recordCount(), 1);
    EXPECT_EQ(module_->BuyerDataSet.value("nik").toString(), "Ромашка");
}

TEST_F(ConnectedDataMod, WaybillWindowFollowsTheCurrentWaybill) {
    newWaybill(1);
    // This second waybill has idk 2, idow 2 and done −1; the refresh is needed so NakladQuery
    // holds it as the last row.
    exec("insert into Naklad (data, idow, idk, otkogo, komu, done) values (46001, 2, 2, 2, 0, -1)");
    module_->NakladQuery.refresh();
    RecordingWaybillWindow window;
    module_->SetWaybillWindow(&window);
    module_->NakladQuery.last();
    EXPECT_TRUE(window.toolbarEnabled);
    // done −1 counts as done, which gives "2/2/1"; the first waybill gives "1/1/0".
    EXPECT_EQ(window.adjusted, "2/2/1");
    module_->NakladQuery.first();
    EXPECT_EQ(window.adjusted, "1/1/0");

    // Picking an article in the goods table while a line is edited hands it to the window.
    module_->GoodsTable.last();
    // The move to the last article happened before any line was being edited, so nothing was
    // handed over.
    EXPECT_EQ(window.articlesTaken, 0);
    module_->JournalQuery.append();
    module_->GoodsTable.first();
    // The move to the first article happened during the append, so exactly one article was handed
    // over.
    EXPECT_EQ(window.articlesTaken, 1);
    module_->JournalQuery.cancel();
    module_->SetWaybillWindow(nullptr);
}

TEST_F(ConnectedDataMod, ShowNakladCommandOpensTheWaybillWindowOnIt) {
    const int first = newWaybill();
    newWaybill();
    RecordingWaybillWindow window;
    int created = 0;
    // The factory installs the recording window; the command calls it exactly once.
    module_->SetWaybillWindowFactory([&] {
        ++created;
        module_->SetWaybillWindow(&window);
    });
    auto command = Broker::SendInts(Broker::cmdShowNaklad, {first});
    EXPECT_EQ(command->GetState(), Broker::ICommand::csDone);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(window.shown, 1);
    EXPECT_EQ(module_->NakladQuery.value("idnakl").toInt(), first);

    // An id 100 past the first waybill is not found: the window is not shown again, the current
    // waybill stays, and the message says the waybill was not found.
    Broker::SendInts(Broker::cmdShowNaklad, {first + 100});
    EXPECT_EQ(window.shown, 1);
    EXPECT_EQ(module_->NakladQuery.value("idnakl").toInt(), first);
    EXPECT_EQ((*dialogs_)->last()->text, "Накладная не найдена");
    module_->SetWaybillWindow(nullptr);
}

}  // namespace
