#pragma once

#include <gtest/gtest.h>

#include <QDateTime>

#include "fixtures/ServerDatabase.h"
#include "fixtures/TestDatabase.h"
#include "platform/sql/Connection.h"

// The shop's database under test with the calls its statements make: the file (sql::Connection) or
// the PostgreSQL server (sql::PgEngine), so the same statements run on both with the same results.
class ShopDb {
public:
    virtual ~ShopDb() = default;
    virtual sql::ResultSet select(const QString& jet, const sql::Params& params = {}) = 0;
    virtual int execute(const QString& jet, const sql::Params& params = {}) = 0;
    virtual QVariant scalar(const QString& jet, const sql::Params& params = {}) = 0;
    virtual qint64 lastInsertId() = 0;
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
};

template <class Db>
class ShopDbOn : public ShopDb {
public:
    explicit ShopDbOn(Db& db) : db_(db) {}
    sql::ResultSet select(const QString& jet, const sql::Params& params) override {
        return db_.select(jet, params);
    }
    int execute(const QString& jet, const sql::Params& params) override { return db_.execute(jet, params); }
    QVariant scalar(const QString& jet, const sql::Params& params) override {
        return db_.scalar(jet, params);
    }
    qint64 lastInsertId() override { return db_.lastInsertId(); }
    void begin() override { db_.begin(); }
    void commit() override { db_.commit(); }
    void rollback() override { db_.rollback(); }

private:
    Db& db_;
};

enum class Engine { File, Server };

// A test database with a small shop in it: three articles (one hidden), a supplier, a buyer, the own
// firm and waybills of several kinds, nothing posted yet. On the file unless setUpOn(Engine::Server).
class ShopFixture : public ::testing::Test {
protected:
    void SetUp() override { setUpOn(Engine::File); }

    void setUpOn(Engine engine) {
        if (engine == Engine::Server) {
            server_ = std::make_unique<ServerDatabase>();
            db = std::make_unique<ShopDbOn<sql::PgEngine>>(server_->db());
        } else {
            file_ = std::make_unique<TestDatabase>();
            db = std::make_unique<ShopDbOn<sql::Connection>>(file_->conn());
        }
        for (
            const char* s : {
                "insert into Types(idtype, prnt, name) values(1, 0, 'Инструмент')",
                "insert into Types(idtype, prnt, name) values(2, 1, 'Гвозди')",
                "insert into Edizm(ided, ed) values(1, 'шт')",
                "insert into Edizm(ided, ed) values(2, 'кг')",
                "insert into Goods(idgoods, idtype, catnomer, mark, ided, price, zak, rest1, rest2, hidden, "
                "chk, sold) "
                "values(1, 2, 'G-1', 'Гвоздь', 2, 2, 1, 10, null, false, false, 0)",
                "insert into Goods(idgoods, idtype, catnomer, mark, ided, price, zak, rest1, rest2, hidden, "
                "chk, sold) "
                "values(2, 1, 'M-7', 'Молоток', 1, 100, 60, null, 5, false, true, 0)",
                "insert into Goods(idgoods, idtype, catnomer, mark, ided, price, zak, rest1, rest2, hidden, "
                "chk, sold) "
                "values(3, 1, null, 'Клей', 1, 50, 30, 0, 0, true, false, 0)",
                "insert into Rekvizit(idr, name, nik, special, tel, adr) values(1, 'ИП Иванов И.И.', "
                "'Иванов', 1, '123', 'ул. Мира')",
                "insert into Rekvizit(idr, name, nik, special) values(2, 'ООО Гвоздь', 'Гвоздь-опт', 2)",
                "insert into Rekvizit(idr, name, nik, special) values(3, null, 'Петров', 3)",
                // 1 receipt into the shop, 2 retail sale, 3 sale to Петров, 4 transfer warehouse → shop
                "insert into Naklad(idnakl, data, idow, otkogo, komu, idk, done, idprsn) values(1, 45352, 1, "
                "2, 1, 1, false, 0)",
                "insert into Naklad(idnakl, data, idow, otkogo, komu, idk, done, idprsn) values(2, 45352.6, "
                "1, 1, 0, 2, false, 0)",
                "insert into Naklad(idnakl, data, idow, otkogo, komu, idk, done, idprsn) values(3, 45353.5, "
                "1, 1, 3, 2, false, 0)",
                "insert into Naklad(idnakl, data, idow, otkogo, komu, idk, done, idprsn) values(4, 45383, 2, "
                "2, 1, 5, false, 0)",
                "insert into Journal(idoper, idgoods, amount, price, zak, idnakl, ided, catnomer) values(1, "
                "1, 5, 3, 1.5, 1, 1, 'G-2')",
                "insert into Journal(idoper, idgoods, amount, price, zak, idnakl, ided, catnomer) values(2, "
                "2, 1, 100, 60, 1, 1, 'M-7')",
                "insert into Journal(idoper, idgoods, amount, price, zak, idnakl) values(3, 1, 3, 3, 1.5, 2)",
                "insert into Journal(idoper, idgoods, amount, price, zak, idnakl) values(4, 1, 4, 3, 1.5, 2)",
                "insert into Journal(idoper, idgoods, amount, price, zak, idnakl, idaccnt) values(5, 2, 1, "
                "110, 60, 3, 0)",
                "insert into Journal(idoper, idgoods, amount, price, zak, idnakl) values(6, 2, 2, 100, 60, "
                "4)",
                "insert into Charges(data, name, suma) values(45352, 'Аренда', 1000)",
                "insert into Charges(data, name, suma) values(45353, 'Аренда', 500)",
                "insert into Charges(data, name, suma) values(45383, 'Свет', 120.5)",
            })
            db->execute(QString::fromUtf8(s));
    }

    // The posting of one waybill as the waybill window runs it, statement by statement: the header is
    // read again inside the transaction, and a waybill found posted is left as it is (false).
    bool post(int idnakl) { return postOn(*db, idnakl); }
    static bool postOn(ShopDb& db, int idnakl) {
        db.begin();
        const sql::ResultSet h =
            db.select(QStringLiteral("select idk, idow, done from Naklad where idnakl=%1").arg(idnakl));
        if (h.rows[0][2].toInt() != 0) {
            db.rollback();
            return false;
        }
        const int kind = h.rows[0][0].toInt(), place = h.rows[0][1].toInt(), other = place == 1 ? 2 : 1;
        const QVariant moment = QDateTime(QDate(2024, 3, 5), QTime(10, 15));
        const QString p = QString::number(place), o = QString::number(other), n = QString::number(idnakl);
        QString s;
        switch (kind) {
            case 1:
                s = QStringLiteral(
                        "update Goods g inner join Journal j on g.idgoods=j.idgoods set g.price=j.price, "
                        "g.zak=j.zak, g.rest%1=IIF(IsNull(g.rest%1),0,g.rest%1)+IIF(IsNull(j.amount),0,"
                        "j.amount), g.ided=j.ided, g.catnomer=j.catnomer where j.idnakl=%2")
                        .arg(p, n);
                break;
            case 2:
            case 7:
            case 8:
                s = QStringLiteral(
                        "update Goods g inner join Journal j on g.idgoods=j.idgoods set g.rest%1=IIF(IsNull"
                        "(g.rest%1),0,g.rest%1)-IIF(IsNull(j.amount),0,j.amount) where j.idnakl=%2")
                        .arg(p, n);
                break;
            case 3:
            case 4:
                s = QStringLiteral(
                        "update Goods g inner join Journal j on g.idgoods=j.idgoods set g.rest%1=IIF(IsNull"
                        "(g.rest%1),0,g.rest%1)+IIF(IsNull(j.amount),0,j.amount) where j.idnakl=%2")
                        .arg(p, n);
                break;
            case 5:
                s = QStringLiteral(
                        "update Goods g inner join Journal j on g.idgoods=j.idgoods set g.rest%1=IIF(IsNull"
                        "(g.rest%1),0,g.rest%1)-IIF(IsNull(j.amount),0,j.amount), "
                        "g.rest%2=IIF(IsNull(g.rest%2)"
                        ",0,g.rest%2)+IIF(IsNull(j.amount),0,j.amount) where j.idnakl=%3")
                        .arg(p, o, n);
                break;
            case 6:
                s = QStringLiteral(
                        "update Goods g inner join Journal j on g.idgoods=j.idgoods set g.rest%1=IIF(IsNull"
                        "(g.rest%1),0,g.rest%1)+IIF(IsNull(j.amount),0, j.amount) where j.idnakl=%2")
                        .arg(p, n);
                break;
        }
        db.execute(s);
        db.execute(
            QStringLiteral("update Goods g inner join Journal j on g.idgoods=j.idgoods set j.frest=g.rest%1, "
                           "j.saletime = :saletime where j.idnakl=%2")
                .arg(p, n),
            {{QStringLiteral("saletime"), moment}});
        db.execute(QStringLiteral("update Naklad set done = true where idnakl=") + n);
        db.commit();
        return true;
    }

    std::unique_ptr<TestDatabase> file_;
    std::unique_ptr<ServerDatabase> server_;
    std::unique_ptr<ShopDb> db;
};

// The same shop on the test server.
class ServerShopFixture : public ShopFixture {
protected:
    void SetUp() override {
        SKIP_WITHOUT_SERVER();
        setUpOn(Engine::Server);
    }
};
