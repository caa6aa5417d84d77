/*
 * Gives each SQL test a new database file in its own temporary directory, created with the tables
 * of the program's schema. It also adds fixed rows to Owner and Kind, which the tests refer to by
 * id. Tests work through db and read single-row results with row(). The directory, and with it the
 * file, goes away when the fixture is destroyed.
 */
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/sql/Connection.h"

// A temporary database file with the tables the statements under test touch.
class SqlFixture : public ::testing::Test {
protected:
    // A failed ASSERT here stops SetUp with db still null, and gtest then skips the test body.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // CreateIfMissing is needed because the file does not yet exist in the fresh directory.
        db = sql::Connection::open(dir_.filePath(QStringLiteral("test.db")), sql::Connection::OpenMode::CreateIfMissing);
        // The schema is written in the engine's own SQL, with AUTOINCREMENT keys, and runs through
        // executeNative. Owner ids 1 and 2 and Kind ids 1 to 8 are fixed, because tests select by
        // these numbers.
        db->executeNative(QStringLiteral(R"(
            CREATE TABLE Types (idtype INTEGER PRIMARY KEY AUTOINCREMENT, prnt INTEGER, name TEXT);
            CREATE TABLE Edizm (ided INTEGER PRIMARY KEY AUTOINCREMENT, ed TEXT);
            CREATE TABLE Goods (idgoods INTEGER PRIMARY KEY AUTOINCREMENT, idtype INTEGER, catnomer TEXT, mark TEXT,
                ided INTEGER, price REAL, zak REAL, rest1 REAL, rest2 REAL, hidden INTEGER NOT NULL DEFAULT 0,
                chk INTEGER NOT NULL DEFAULT 0, sold REAL);
            CREATE TABLE Owner (idow INTEGER PRIMARY KEY AUTOINCREMENT, owner TEXT);
            CREATE TABLE Kind (idk INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT);
            CREATE TABLE Naklad (idnakl INTEGER PRIMARY KEY AUTOINCREMENT, data DATETIME, idow INTEGER,
                otkogo INTEGER, komu INTEGER, idk INTEGER, done INTEGER NOT NULL DEFAULT 0, idprsn INTEGER, notes TEXT);
            CREATE TABLE Journal (idoper INTEGER PRIMARY KEY AUTOINCREMENT, idgoods INTEGER, amount REAL, price REAL,
                zak REAL, frest REAL, idnakl INTEGER, ided INTEGER, catnomer TEXT, idsl INTEGER, saletime DATETIME,
                idaccnt INTEGER);
            CREATE TABLE Rekvizit (idr INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, nik TEXT, okpo TEXT, rs TEXT,
                svid TEXT, inn TEXT, adr TEXT, tel TEXT, mfo TEXT, bank TEXT, special INTEGER, gosreg TEXT, note TEXT);
            CREATE TABLE Charges (idch INTEGER PRIMARY KEY AUTOINCREMENT, data DATETIME, name TEXT, suma REAL);
            CREATE TABLE ZakazExlExport (id INTEGER PRIMARY KEY AUTOINCREMENT, idtype INTEGER, tname TEXT, mark TEXT,
                catnomer TEXT, zak REAL, sold REAL, rest REAL);
            CREATE TABLE WSold (idgoods INTEGER, maxamount REAL);
            INSERT INTO Owner(idow, owner) VALUES (1, 'Магазин'), (2, 'Склад');
            INSERT INTO Kind(idk, kind) VALUES (1, 'Приход'), (2, 'Продажа'), (3, 'Переучет'), (4, 'Исправление'),
                (5, 'Переброска'), (6, 'Возврат'), (7, 'Брак'), (8, 'Возврат поставщику');
        )"));
    }

    // Runs a Jet select and records a failure unless it yields exactly one row. On no rows it
    // returns an empty list, so callers that index into the result must check it first. On several
    // rows it returns the first one.
    QVariantList row(const QString& jet, const sql::Params& params = {}) {
        const sql::ResultSet r = db->select(jet, params);
        EXPECT_EQ(r.size(), 1) << jet.toStdString();
        return r.isEmpty() ? QVariantList{} : r.rows[0];
    }

    // dir_ is declared before db, so db is destroyed first. The connection therefore closes before
    // the directory and its file are removed.
    QTemporaryDir dir_;
    sql::ConnectionPtr db;
};
