#pragma once

#include <gtest/gtest.h>

#include "fixtures/TestDatabase.h"
#include "platform/sql/Connection.h"

// A test database of the program's own structure for the statements under test.
class SqlFixture : public ::testing::Test {
protected:
    void SetUp() override { db = testDb_.connPtr(); }

    QVariantList row(const QString& jet, const sql::Params& params = {}) {
        const sql::ResultSet r = db->select(jet, params);
        EXPECT_EQ(r.size(), 1) << jet.toStdString();
        return r.isEmpty() ? QVariantList{} : r.rows[0];
    }

    TestDatabase testDb_;
    sql::ConnectionPtr db;
};
