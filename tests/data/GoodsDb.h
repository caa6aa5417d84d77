/*
 * Gives each dataset test a fresh database with three units and six articles, and exposes its
 * connection as conn. SetUp adds the units before the articles that refer to them, then builds
 * each article from a row of plain values. TearDown drops conn while the database member still
 * exists.
 */
#pragma once

#include <gtest/gtest.h>

#include "fixtures/TestDatabase.h"

// A test database with three units and six articles, shared by the dataset tests.
class GoodsDb : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* ed : {"шт", "кг", "м"}) testDb_.addUnit(QString::fromUtf8(ed));
        // One article as plain values; chk is turned into a bool when the article is added, so -1
        // gives true and 0 gives false.
        struct G {
            int type;
            const char* mark;
            int ided;
            double price, zak, rest1, rest2;
            int chk;
        };
        const G goods[] = {
            {1, "Молоток", 1, 150, 100, 3, 0, -1},         {1, "Гвозди 100", 2, 4.996, 3, 120, 50, 0},
            {2, "Отвертка", 1, 5.004, 0, 0, 10, 0},        {2, "abc def", 1, 5.005, 4, 2, 200, -1},
            {1, "Abc Плоскогубцы", 1, 4.995, 4, -2, 0, 0}, {3, "Кабель", 3, 12.5, 9, 0, 100, 0},
        };
        for (const G& g : goods)
            testDb_.addArticle({.idtype = g.type,
                                .mark = QString::fromUtf8(g.mark),
                                .ided = g.ided,
                                .price = g.price,
                                .zak = g.zak,
                                .rest1 = g.rest1,
                                .rest2 = g.rest2,
                                .chk = g.chk != 0});
        // conn is taken only after all rows are added.
        conn = testDb_.connPtr();
    }
    // Releasing conn here means no connection outlives the test, because the TestDatabase member
    // is destroyed after TearDown.
    void TearDown() override { conn.reset(); }

    sql::ConnectionPtr conn;

private:
    TestDatabase testDb_;
};
