#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>

#include "fixtures/TestDatabase.h"
#include "platform/sql/JetDate.h"
#include "waybills/JournalSql.h"
#include "waybills/NakladKinds.h"

// A shop for the journal of waybills: a supplier, a buyer and waybills put at chosen moments.
class JournalFixture : public ::testing::Test {
protected:
    void SetUp() override {
        supplier = db.addRequisites(2, QStringLiteral("Оптторг"));
        buyer = db.addRequisites(3, QStringLiteral("Иванов"));
    }

    // The stored day number of a moment.
    static double at(int year, int month, int day, int hour = 0, int minute = 0) {
        return sql::toJetDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute)));
    }
    // A retail sale from the shop at the moment.
    qint64 saleAt(double data) {
        return db.addWaybill({.data = data,
                              .idow = waybills::kShop,
                              .otkogo = waybills::kShop,
                              .komu = 0,
                              .idk = waybills::kSale});
    }
    // The numbers the journal lists for the period, in its order.
    QStringList listed(const DateNode& period) const {
        QStringList numbers;
        const sql::ResultSet rows = db.conn().select(waybills::journal_sql::Statement(period));
        for (const QVariantList& row : rows.rows) numbers << row.value(rows.columnIndex("idnakl")).toString();
        return numbers;
    }

    TestDatabase db;
    qint64 supplier = 0;
    qint64 buyer = 0;
};
