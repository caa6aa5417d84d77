#include <gtest/gtest.h>

#include <QDate>
#include <functional>

#include "SqlFixture.h"
#include "platform/Currency.h"
#include "platform/sql/JetDate.h"
#include "platform/sql/WriteRefusal.h"

namespace {

// A statement prepared once and run row by row (the demo shop's history, the benchmarks) binds as
// every other statement of the program does and is held to the same rules.
class PreparedStatement : public SqlFixture {
protected:
    void SetUp() override {
        SqlFixture::SetUp();
        db->executeNative(QStringLiteral(
            "create table Bulk (id INTEGER PRIMARY KEY AUTOINCREMENT, d DATETIME, yes INTEGER, "
            "amount NUMERIC(19,4), note TEXT)"));
    }
    sql::Statement insert() {
        return db->prepare(
            QStringLiteral("insert into Bulk (d, yes, amount, note) values (:d, :yes, :amount, :note)"));
    }
};

TEST_F(PreparedStatement, RunsRowByRowWithTheProgramsBinding) {
    sql::Statement s = insert();
    s.bind(QStringLiteral("d"), QDate(2024, 3, 1))
        .bind(QStringLiteral("YES"), true)  // names compare without regard to case
        .bind(QStringLiteral("amount"), QVariant::fromValue(Currency::fromDouble(12.5)))
        .bind(QStringLiteral("note"), QStringLiteral("первая"));
    EXPECT_EQ(s.execute(), 1);
    // Values stay bound: only what changes is bound again.
    s.bind(QStringLiteral("note"), QVariant());
    EXPECT_EQ(s.execute(), 1);

    const sql::ResultSet r = db->select(QStringLiteral("select d, yes, amount, note from Bulk order by id"));
    ASSERT_EQ(r.size(), 2);
    for (const QVariantList& row : r.rows) {
        EXPECT_DOUBLE_EQ(row[0].toDouble(), sql::toJetDate(QDate(2024, 3, 1)));  // a day number, not text
        EXPECT_EQ(row[1].toInt(), -1);
        EXPECT_DOUBLE_EQ(row[2].toDouble(), 12.5);
    }
    EXPECT_EQ(r.rows[0][3].toString(), QStringLiteral("первая"));
    EXPECT_TRUE(r.rows[1][3].isNull());
    EXPECT_EQ(db->lastInsertId(), 2);
}

TEST_F(PreparedStatement, RefusesWhatItCannotRun) {
    struct Case {
        const char* name;
        std::function<void(sql::Connection&)> action;
        const char* message;
    };
    const Case cases[] = {
        {"UnknownParameter", [this](sql::Connection&) { insert().bind(QStringLiteral("price"), 1); },
         "В запросе нет параметра :price"},
        {"MultiTableUpdate",
         [](sql::Connection& c) {
             c.prepare(
                 QStringLiteral("update Goods g inner join Edizm e on g.ided = e.ided set g.mark = e.ed "
                                "where g.idgoods = 1"));
         },
         "Этот запрос нельзя подготовить для многократного выполнения"},
        {"SecondStatement",
         [](sql::Connection& c) { c.prepare(QStringLiteral("create table X (a INTEGER); drop table Bulk")); },
         "Ошибка в тексте SQL: несколько операторов в одном тексте"},
        {"SecondNativeSelect",
         [](sql::Connection& c) { c.selectNative(QStringLiteral("select 1; delete from Bulk")); },
         "Ошибка в тексте SQL: несколько операторов в одном тексте"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.action(*db);
            ADD_FAILURE() << "not refused";
        } catch (const sql::EDatabaseError& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
    }
    EXPECT_TRUE(db->selectNative(QStringLiteral("pragma table_info(Bulk)")).size() == 5);
}

TEST_F(PreparedStatement, WritesNothingToAFileThatRefusesWrites) {
    sql::Statement s = insert();
    s.bind(QStringLiteral("d"), QVariant())
        .bind(QStringLiteral("yes"), false)
        .bind(QStringLiteral("amount"), 1)
        .bind(QStringLiteral("note"), QVariant());
    sql::refuseWrites(testDb_.path(), QStringLiteral("Файл повреждён"));
    EXPECT_THROW(s.execute(), sql::EDatabaseWriteRefused);
    EXPECT_THROW(db->executeNative(QStringLiteral("delete from Bulk")), sql::EDatabaseWriteRefused);
    sql::refuseWrites(testDb_.path(), QString());
    EXPECT_EQ(db->scalar(QStringLiteral("select count(*) from Bulk")).toInt(), 0);
    EXPECT_EQ(s.execute(), 1);
}

}  // namespace
