/*
 * Covers how Dataset and MemTable change data. It tests insert, append, edit, post, cancel and
 * delete with generated SQL, and the order in which the before and after hooks fire. It also tests
 * EAbort raised from hooks, database errors during post, required fields, calculated and lookup
 * fields, parameter passing from master to detail, and a MemTable that writes through a
 * DataDriver's own statements. openGenerated gives each test a dataset whose only declared key is
 * idgoods, which generated UPDATE and DELETE use to find the row. ID is a computed column that the
 * table does not hold.
 */
#include <gtest/gtest.h>

#include "fixtures/GoodsDb.h"
#include "platform/data/DataDriver.h"
#include "platform/data/Dataset.h"
#include "platform/data/MemTable.h"

using namespace data;

namespace {
// Lets test SQL be written as UTF-8 literals.
QVariant scalar(sql::Connection& c, const char* text) {
    return c.scalar(QString::fromUtf8(text));
}
}  // namespace

class Editing : public GoodsDb {
protected:
    // The key field must be declared before open. With InKey and InWhere it identifies the row in
    // generated statements.
    void openGenerated(Dataset& ds) {
        ds.setConnection(conn);
        ds.addField(QStringLiteral("idgoods"), FieldType::AutoInc).setUpdateFlags(InKey | InWhere);
        ds.setSql(
            QStringLiteral("select idgoods, idtype, mark, price, zak, rest1, [idgoods] || '' as ID from "
                           "Goods order by idgoods"));
        ds.open();
    }
};

TEST_F(Editing, InsertPostCancelDeleteWithGeneratedStatements) {
    Dataset ds;
    openGenerated(ds);
    QStringList events;
    // Each hook appends its own name, so the final list records the exact order in which insert,
    // post, cancel and delete fire them. onNewRecord runs between beforeInsert and afterInsert.
    for (auto [hook, name] : {std::pair{&ds.beforeInsert, "beforeInsert"},
                              {&ds.afterInsert, "afterInsert"},
                              {&ds.beforePost, "beforePost"},
                              {&ds.afterPost, "afterPost"},
                              {&ds.beforeCancel, "beforeCancel"},
                              {&ds.afterCancel, "afterCancel"},
                              {&ds.beforeDelete, "beforeDelete"},
                              {&ds.afterDelete, "afterDelete"},
                              {&ds.onNewRecord, "newRecord"}})
        *hook = [&events, name = QString::fromLatin1(name)](Dataset&) { events << name; };

    ds.locate(QStringLiteral("idgoods"), 3);
    ds.insert();
    EXPECT_EQ(ds.state(), DatasetState::Insert);
    EXPECT_EQ(ds.recordCount(), 7);
    // The cursor is on idgoods 3, which is row 2 counting from zero. The new row takes that place
    // and pushes the old one down, and recNo is -1 for a row not yet stored.
    EXPECT_EQ(ds.currentRow(), 2);  // inserted before the current row
    EXPECT_EQ(ds.recNo(), -1);
    EXPECT_FALSE(ds.isModified());  // the new-record hook's values do not count as changes
    ds.setValue(QStringLiteral("mark"), QStringLiteral("Новый"));
    ds.setValue(QStringLiteral("idtype"), 2);
    ds.post();
    // The AutoInc key is read back after the insert. With six fixture rows already present, the
    // new one is 7.
    const qint64 id = ds.field(QStringLiteral("idgoods")).asLargeInt();
    EXPECT_EQ(id, 7);                                                           // the counter is read back
    EXPECT_EQ(ds.field(QStringLiteral("ID")).asString(), QStringLiteral("7"));  // not in the table: kept
    EXPECT_EQ(scalar(*conn, "select mark from Goods where idgoods=7").toString(), QStringLiteral("Новый"));

    // Appending and then cancelling removes the unsaved row and sends nothing to the database, so
    // both counts stay 7.
    ds.append();
    ds.setValue(QStringLiteral("mark"), QStringLiteral("Отменённый"));
    ds.cancel();
    EXPECT_EQ(ds.recordCount(), 7);
    EXPECT_EQ(scalar(*conn, "select count(*) from Goods").toInt(), 7);

    ds.locate(QStringLiteral("idgoods"), 7);
    // The generated DELETE removes the row from the table as well as from the dataset.
    ds.deleteRecord();
    EXPECT_EQ(ds.recordCount(), 6);
    EXPECT_EQ(scalar(*conn, "select count(*) from Goods where idgoods=7").toInt(), 0);
    EXPECT_EQ(events, QStringList({"beforeInsert", "newRecord", "afterInsert", "beforePost", "afterPost",
                                   "beforeInsert", "newRecord", "afterInsert", "beforeCancel", "afterCancel",
                                   "beforeDelete", "afterDelete"}));
}

TEST_F(Editing, ScrollingPostsAModifiedRowAndCancelsAnUntouchedNewOne) {
    Dataset ds;
    openGenerated(ds);
    ds.edit();
    ds.setValue(QStringLiteral("mark"), QStringLiteral("Молоток большой"));
    // Moving the cursor posts the row being edited and writes it to the table.
    ds.next();
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    EXPECT_EQ(scalar(*conn, "select mark from Goods where idgoods=1").toString(),
              QStringLiteral("Молоток большой"));
    // An appended row with nothing set is dropped when the cursor moves, not posted, so the count
    // stays 6.
    ds.append();
    ds.first();
    EXPECT_EQ(ds.recordCount(), 6);
}

TEST_F(Editing, SilentAbortFromBeforeHooksCancelsTheOperation) {
    Dataset ds;
    openGenerated(ds);
    // EAbort thrown from a before-hook reaches the caller and the operation does not happen: no
    // row is added and the state stays Browse.
    ds.beforeInsert = [](Dataset&) { throw EAbort(); };
    EXPECT_THROW(ds.insert(), EAbort);
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    EXPECT_EQ(ds.recordCount(), 6);

    ds.beforeDelete = [](Dataset&) { throw EAbort(); };
    EXPECT_THROW(ds.deleteRecord(), EAbort);
    EXPECT_EQ(ds.recordCount(), 6);

    // A before-post guard that cancels the row and aborts: the row is back as it was.
    ds.beforePost = [](Dataset& d) {
        // The guard cancels before throwing, so the edited values are discarded. post still
        // reports EAbort, and mark shows its stored value again.
        if (d.field(QStringLiteral("mark")).asString().trimmed().isEmpty()) {
            d.cancel();
            throw EAbort();
        }
    };
    ds.edit();
    ds.setValue(QStringLiteral("mark"), QStringLiteral(" "));
    EXPECT_THROW(ds.post(), EAbort);
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    EXPECT_EQ(ds.field(QStringLiteral("mark")).asString(), QStringLiteral("Молоток"));

    // Setting cancel for UndoUpdate vetoes cancel(). The call throws EAbort and the dataset stays
    // in Edit with the changed price.
    ds.onWillChangeRecord = [](Dataset&, RecordChangeReason r, bool& cancel) {
        cancel = r == RecordChangeReason::UndoUpdate;
    };
    ds.edit();
    ds.setValue(QStringLiteral("price"), 1.0);
    EXPECT_THROW(ds.cancel(), EAbort);
    EXPECT_EQ(ds.state(), DatasetState::Edit);
}

TEST_F(Editing, RefusedPostKeepsTheRowInEditState) {
    // A trigger that refuses negative prices makes the generated UPDATE fail inside the database.
    conn->execute(
        QStringLiteral("create trigger no_neg before update of price on Goods when new.price < 0 "
                       "begin select raise(abort, 'цена не может быть отрицательной'); end"));
    Dataset ds;
    openGenerated(ds);
    ds.edit();
    ds.setValue(QStringLiteral("price"), -1.0);
    // The database error reaches the caller and the row stays in Edit with its value, so it can be
    // corrected and posted again.
    EXPECT_THROW(ds.post(), sql::EDatabaseError);
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    EXPECT_DOUBLE_EQ(ds.field(QStringLiteral("price")).asFloat(), -1.0);

    // The post-error hook may abandon the error silently; the row still stays unsaved.
    QString seen;
    // onPostError receives the error and may choose the action. Abort turns it into a silent
    // EAbort, and the row still stays in Edit.
    ds.onPostError = [&](Dataset&, const Exception& e, DataAction& action) {
        seen = e.message();
        action = DataAction::Abort;
    };
    EXPECT_THROW(ds.post(), EAbort);
    EXPECT_TRUE(seen.contains(QStringLiteral("отрицательной")));
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    // Once the price is valid, the same row posts normally.
    ds.setValue(QStringLiteral("price"), 2.0);
    ds.post();
    EXPECT_DOUBLE_EQ(scalar(*conn, "select price from Goods where idgoods=1").toDouble(), 2.0);
}

TEST_F(Editing, RequiredFieldsAndReadOnlyDataset) {
    Dataset ds;
    openGenerated(ds);
    // The required-field message names the display label, not the field name.
    ds.field(QStringLiteral("mark")).setRequired(true).setDisplayLabel(QStringLiteral("название"));
    ds.append();
    try {
        ds.post();
        FAIL() << "posted without a required value";
    } catch (const EDatasetError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Поле 'название' должно иметь значение"));
    }
    ds.cancel();
    // A read-only dataset refuses edit() with EDatasetError.
    ds.setReadOnly(true);
    EXPECT_THROW(ds.edit(), EDatasetError);
}

TEST_F(Editing, CalcAndLookupFieldsFollowTheRow) {
    Dataset units(QStringLiteral("Edizm"));
    units.setConnection(conn);
    units.setSql(QStringLiteral("select * from Edizm"));
    units.open();

    Dataset ds;
    ds.addField(QStringLiteral("idgoods"), FieldType::AutoInc).setUpdateFlags(InKey);
    // procent and recnomer are filled per row by onCalcFields. edizm is looked up in units by
    // ided.
    ds.addCalcField(QStringLiteral("procent"), FieldType::Float).setDisplayFormat(QStringLiteral("0.00 %"));
    ds.addCalcField(QStringLiteral("recnomer"), FieldType::Integer);
    ds.addLookupField(QStringLiteral("edizm"), FieldType::String, 50,
                      {&units, QStringLiteral("ided"), QStringLiteral("ided"), QStringLiteral("ed")});
    int calls = 0;
    // Row 1 shows 50,00 %, so there price/zak = 1.5. For idgoods 3 zak is 0, so procent is left
    // null. recnomer takes recNo, the one-based position in the current order.
    ds.onCalcFields = [&](Dataset& d) {
        ++calls;
        const double zak = d.field(QStringLiteral("zak")).asFloat();
        if (zak > 0)
            d.setValue(QStringLiteral("procent"),
                       (d.field(QStringLiteral("price")).asFloat() / zak - 1) * 100);
        d.setValue(QStringLiteral("recnomer"), d.recNo());
    };
    ds.setConnection(conn);
    ds.setSql(QStringLiteral("select * from Goods order by idgoods"));
    ds.open();
    // Opening computes nothing; onCalcFields runs only when a calculated value is read.
    EXPECT_EQ(calls, 0);  // computed when read
    EXPECT_EQ(ds.field(QStringLiteral("procent")).displayText(), QStringLiteral("50,00 %"));
    EXPECT_EQ(ds.field(QStringLiteral("edizm")).asString(), QStringLiteral("шт"));
    ds.locate(QStringLiteral("idgoods"), 3);
    EXPECT_TRUE(ds.field(QStringLiteral("procent")).isNull());  // zak = 0
    EXPECT_EQ(ds.field(QStringLiteral("recnomer")).asInteger(), 3);
    ds.setSort(QStringLiteral("idgoods desc"));
    // After sorting idgoods descending, idgoods 3 is the fourth of six rows, so recnomer changes
    // from 3 to 4 although the row is the same.
    EXPECT_EQ(ds.field(QStringLiteral("recnomer")).asInteger(), 4);  // positions follow the order
    ds.edit();
    ds.setValue(QStringLiteral("zak"), 4.0);
    ds.setValue(QStringLiteral("ided"), 3);
    // Calculated values follow edits at once. With zak 4, the shown 25,10 % means (price/4 - 1) *
    // 100 = 25.10, so price is about 5.004. edizm follows the new key 3.
    EXPECT_EQ(ds.displayTextAt(ds.currentRow(), ds.field(QStringLiteral("procent")).index()),
              QStringLiteral("25,10 %"));
    EXPECT_EQ(ds.field(QStringLiteral("edizm")).asString(), QStringLiteral("м"));
    // Choosing a looked-up value sets the key.
    ds.setValue(QStringLiteral("edizm"), QStringLiteral("кг"));
    EXPECT_EQ(ds.field(QStringLiteral("ided")).asInteger(), 2);
    // cancel restores both the key and the looked-up name.
    ds.cancel();
    EXPECT_EQ(ds.field(QStringLiteral("edizm")).asString(), QStringLiteral("шт"));
    ds.append();
    // An appended row has recNo -1, so onCalcFields stores -1 in recnomer.
    EXPECT_EQ(ds.field(QStringLiteral("recnomer")).asInteger(), -1);  // a row not stored yet
    ds.cancel();
}

// The detail's :idtype parameter is filled from the master field of the same name, and each master
// move requeries the detail.
TEST_F(Editing, DetailFollowsTheMasterByParameterNames) {
    Dataset types(QStringLiteral("Types"));
    types.setConnection(conn);
    types.setSql(QStringLiteral("select distinct idtype from Goods order by idtype"));
    Dataset goods(QStringLiteral("GoodsOfType"));
    goods.setConnection(conn);
    goods.setSql(QStringLiteral("select idgoods from Goods where idtype=:idtype order by idgoods"));
    goods.setMaster(&types);
    // setMaster registers the detail in the master's list of details.
    EXPECT_EQ(types.details(), std::vector<Dataset*>{&goods});
    types.open();
    goods.open();
    // The first idtype has 3 articles and the second has 2.
    EXPECT_EQ(goods.recordCount(), 3);
    types.next();
    EXPECT_EQ(goods.recordCount(), 2);
    EXPECT_EQ(goods.param(QStringLiteral("idtype")).toInt(), 2);
    // While the master's controls are disabled, moving it does not refresh the detail.
    // enableControls catches up to the current master row, which has 1 article.
    types.disableControls();
    types.next();
    EXPECT_EQ(goods.recordCount(), 2);  // held while the master's controls are disabled
    types.enableControls();
    EXPECT_EQ(goods.recordCount(), 1);
    // Closing the master leaves the detail open but empty, and setMaster(nullptr) takes it off the
    // master's list.
    types.close();
    EXPECT_TRUE(goods.isActive());
    EXPECT_EQ(goods.recordCount(), 0);
    goods.setMaster(nullptr);
    EXPECT_TRUE(types.details().empty());
}

TEST(MasterDetail, ADetailDestroyedFirstLeavesItsMaster) {
    Dataset master(QStringLiteral("Accounts"));
    {
        // The detail goes out of scope before the master, so its destructor must remove it from
        // the master's list.
        Dataset detail(QStringLiteral("AccText"));
        detail.setMaster(&master);
        EXPECT_EQ(master.details(), std::vector<Dataset*>{&detail});
    }
    EXPECT_TRUE(master.details().empty());  // the master's destructor would reach the freed detail
}

TEST_F(Editing, MemTableWritesThroughItsDataDriverWithTemporaryCodes) {
    // The driver holds the select, refresh, insert, update and delete statements, keyed by
    // idgoods. Delete here is an update that sets hidden, so the row stays in the table and only
    // drops out of select.
    auto driver = std::make_shared<DataDriver>(conn);
    driver->setKeyFields(QStringLiteral("idgoods"));
    driver->setSelectSql(QStringLiteral("select * from Goods where not hidden"));
    driver->setRefreshSql(QStringLiteral("select * from Goods where not hidden and (idgoods=:idgoods)"));
    driver->setInsertSql(
        QStringLiteral("insert into Goods(idtype, mark, price) values(:idtypevalue, :mark, :price)"));
    driver->setUpdateSql(QStringLiteral("update Goods set mark=:mark, price=:price where idgoods=:idgoods"));
    driver->setDeleteSql(QStringLiteral("update Goods set hidden=-1 where idgoods=:idgoods"));

    MemTable mt(QStringLiteral("mtbGds"));
    mt.addField(QStringLiteral("idgoods"), FieldType::AutoInc);
    mt.addField(QStringLiteral("mark"), FieldType::String, 255);
    mt.addField(QStringLiteral("price"), FieldType::Float);
    mt.addField(QStringLiteral("rest1"), FieldType::Float);
    // open loads the 6 rows that the driver's select returns.
    mt.setDataDriver(driver);
    mt.open();
    EXPECT_EQ(mt.recordCount(), 6);

    // With counter read-back off, new rows get temporary codes -1, -2 and so on, and keep them
    // after post.
    driver->setReadBackCounter(false);
    // :idtypevalue is not a MemTable field, so each new record puts it directly into the driver's
    // insert parameters.
    mt.onNewRecord = [&](Dataset&) {
        driver->params(DataDriver::Statement::Insert)[QStringLiteral("idtypevalue")] = 3;
    };
    mt.append();
    EXPECT_EQ(mt.field(QStringLiteral("idgoods")).asInteger(), -1);
    mt.setValue(QStringLiteral("mark"), QStringLiteral("Удлинитель"));
    mt.post();
    EXPECT_EQ(mt.field(QStringLiteral("idgoods")).asInteger(), -1);  // until the database gives one
    EXPECT_EQ(scalar(*conn, "select idtype from Goods where mark='Удлинитель'").toInt(), 3);
    mt.append();
    EXPECT_EQ(mt.field(QStringLiteral("idgoods")).asInteger(), -2);
    mt.cancel();

    // With read-back on, post takes the database's counter. The value is 8 because 7 went to the
    // previous insert.
    driver->setReadBackCounter(true);
    mt.append();
    mt.setValue(QStringLiteral("mark"), QStringLiteral("Розетка"));
    mt.setValue(QStringLiteral("price"), 80.0);
    mt.post();
    const int id = mt.field(QStringLiteral("idgoods")).asInteger();
    EXPECT_EQ(id, 8);
    // A change made directly in the table shows up only after refreshRecord runs the refresh
    // statement for the current key.
    conn->execute(QStringLiteral("update Goods set rest1=5 where idgoods=8"));
    EXPECT_TRUE(mt.refreshRecord());
    EXPECT_DOUBLE_EQ(mt.field(QStringLiteral("rest1")).asFloat(), 5.0);

    mt.edit();
    mt.setValue(QStringLiteral("price"), 90.0);
    mt.post();
    EXPECT_DOUBLE_EQ(scalar(*conn, "select price from Goods where idgoods=8").toDouble(), 90.0);
    // Delete runs the hiding update and removes the row from the MemTable, so 8 rows become 7
    // while the table still holds it.
    mt.deleteRecord();
    EXPECT_EQ(scalar(*conn, "select hidden from Goods where idgoods=8").toInt(), -1);
    EXPECT_EQ(mt.recordCount(), 7);
}

TEST_F(Editing, MemTableWithoutDriverLivesInMemory) {
    // Without a DataDriver the MemTable holds rows only in memory. appendRow takes its values in
    // field order.
    MemTable mt;
    mt.addField(QStringLiteral("id"), FieldType::AutoInc);
    mt.addField(QStringLiteral("sum"), FieldType::Currency).setDisplayFormat(QStringLiteral("0.00"));
    mt.open();
    EXPECT_TRUE(mt.isEmpty());
    mt.appendRow({1, 10.5});
    mt.appendRow({2, 1234.5});
    EXPECT_EQ(mt.recordCount(), 2);
    // The current row is the last one appended, and the Currency value shows two decimals with a
    // comma.
    EXPECT_EQ(mt.field(QStringLiteral("sum")).displayText(), QStringLiteral("1234,50"));
    // emptyTable removes the rows but leaves the table open.
    mt.emptyTable();
    EXPECT_TRUE(mt.isEmpty());
    EXPECT_TRUE(mt.isActive());
}
