#pragma once

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/sql/Connection.h"

// A small goods table in a temporary database file, shared by the dataset tests.
class GoodsDb : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        conn = sql::Connection::open(dir_.filePath(QStringLiteral("shop.db")), sql::Connection::OpenMode::CreateIfMissing);
        conn->execute(QStringLiteral(
            "create table Goods (idgoods INTEGER PRIMARY KEY AUTOINCREMENT, idtype INTEGER, catnomer TEXT, "
            "mark TEXT, ided INTEGER, price REAL, zak REAL, rest1 REAL, rest2 REAL, "
            "hidden INTEGER NOT NULL DEFAULT 0, chk INTEGER NOT NULL DEFAULT 0, sold REAL)"));
        conn->execute(QStringLiteral("create table Edizm (ided INTEGER PRIMARY KEY AUTOINCREMENT, ed TEXT)"));
        conn->execute(QStringLiteral("insert into Edizm(ed) values ('шт')"));
        conn->execute(QStringLiteral("insert into Edizm(ed) values ('кг')"));
        conn->execute(QStringLiteral("insert into Edizm(ed) values ('м')"));
        struct G { int type; const char* mark; int ided; double price, zak, rest1, rest2; int chk; };
        const G goods[] = {
            {1, "Молоток", 1, 150, 100, 3, 0, -1},       {1, "Гвозди 100", 2, 4.996, 3, 120, 50, 0},
            {2, "Отвертка", 1, 5.004, 0, 0, 10, 0},      {2, "abc def", 1, 5.005, 4, 2, 200, -1},
            {1, "Abc Плоскогубцы", 1, 4.995, 4, -2, 0, 0}, {3, "Кабель", 3, 12.5, 9, 0, 100, 0},
        };
        for (const G& g : goods)
            conn->execute(QStringLiteral("insert into Goods(idtype, mark, ided, price, zak, rest1, rest2, chk) "
                                         "values (:t, :m, :e, :p, :z, :r1, :r2, :c)"),
                          {{QStringLiteral("t"), g.type}, {QStringLiteral("m"), QString::fromUtf8(g.mark)},
                           {QStringLiteral("e"), g.ided}, {QStringLiteral("p"), g.price},
                           {QStringLiteral("z"), g.zak}, {QStringLiteral("r1"), g.rest1},
                           {QStringLiteral("r2"), g.rest2}, {QStringLiteral("c"), g.chk}});
    }
    void TearDown() override { conn.reset(); }

    sql::ConnectionPtr conn;

private:
    QTemporaryDir dir_;
};
