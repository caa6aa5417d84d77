/*
 * Checks that errors raised through sql::Connection carry a Russian lead sentence ahead of the
 * engine's own text. The cases run on the fixture's connection and provoke a missing table and
 * column, an empty required field, a read-only session and a lock held by a second connection. A
 * separate test damages a freshly created database file and then reads from it.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <functional>

#include "SqlFixture.h"
#include "db/DatabaseCreator.h"
#include "fixtures/DamagedDb.h"

namespace {

// What the engine refuses reaches the user as a Russian sentence that says what happened and what
// to do; the engine's own words stay at the end as the detail.
class EngineMessages : public SqlFixture {
protected:
    // Passes only when action throws sql::EDatabaseError whose message begins with lead and ends
    // with engineText; returning normally is recorded as a failure.
    void expectMessage(const std::function<void()>& action, const QString& lead, const QString& engineText) {
        try {
            action();
            ADD_FAILURE() << "the engine did not refuse";
        } catch (const sql::EDatabaseError& e) {
            EXPECT_TRUE(e.message().startsWith(lead)) << e.message().toStdString();
            EXPECT_TRUE(e.message().endsWith(engineText)) << e.message().toStdString();
        }
    }
};

TEST_F(EngineMessages, NameTheCauseAndTheRemedy) {
    struct Case {
        const char* name;
        std::function<void()> action;
        const char* lead;
        const char* engineText;
    };
    // Declared outside the cases so the second connection, and the transaction it keeps open,
    // outlive the Locked lambda until the rollback at the end.
    sql::ConnectionPtr other;
    // The cases run in order on one connection, so ReadOnly's query_only = 1 stays in force until
    // Locked turns it off before it writes.
    const Case cases[] = {
        {"NoSuchTable", [&] { db->select(QStringLiteral("select * from Nowhere")); },
         "В базе данных нет таблицы «Nowhere»", "no such table: Nowhere"},
        {"NoSuchColumn", [&] { db->select(QStringLiteral("select colour from Goods")); },
         "В базе данных нет столбца «colour»", "no such column: colour"},
        {"RequiredFieldEmpty",
         [&] { db->execute(QStringLiteral("insert into Goods (hidden) values (Null)")); },
         "Не заполнено обязательное поле «Goods.hidden»", "NOT NULL constraint failed: Goods.hidden"},
        {"ReadOnly",
         [&] {
             db->executeNative(QStringLiteral("pragma query_only = 1"));
             db->execute(QStringLiteral("delete from Goods"));
         },
         "Изменения не сохранены: база данных открыта только для чтения",
         "attempt to write a readonly database"},
        {"Locked",
         [&] {
             db->executeNative(QStringLiteral("pragma query_only = 0"));
             other = sql::Connection::open(testDb_.path());
             other->begin();
             other->execute(QStringLiteral("delete from Edizm"));
             // A zero busy timeout makes the write fail at once with "database is locked" instead
             // of waiting for the other transaction.
             sqlite3_busy_timeout(db->handle(), 0);
             db->execute(QStringLiteral("delete from Goods"));
         },
         "База данных занята", "database is locked"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        expectMessage(k.action, QString::fromUtf8(k.lead), QString::fromUtf8(k.engineText));
    }
    // Releases the write lock taken in the Locked case.
    other->rollback();
}

TEST_F(EngineMessages, DamagedFileIsCalledDamaged) {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shop.db"));
    db::DatabaseCreator::createNew(path, QStringLiteral("1"));
    // Fills Goods with 300 rows through a recursive CTE before the file is damaged.
    sql::Connection::open(path)->executeNative(
        QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                       "insert into Goods (idtype, mark) select i, 'товар' from n"));
    damageDatabase(path, Damage::TablePage);
    // The damaged file is reopened, and reading Goods must give the damaged-file lead.
    sql::ConnectionPtr c = sql::Connection::open(path);
    expectMessage([&] { c->select(QStringLiteral("select * from Goods")); },
                  QStringLiteral("Файл базы данных повреждён"),
                  QStringLiteral("database disk image is malformed"));
}

}  // namespace
