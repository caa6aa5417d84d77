#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include "core/DataIntf.h"
#include "fixtures/TestDatabase.h"
#include "platform/sql/JetDate.h"

inline double at(int y, int m, int d, int h = 12, int min = 0) {
    return sql::toJetDateTime(QDateTime(QDate(y, m, d), QTime(h, min)));
}

// A shop database whose connection is the shared one the profit's data objects work on, with an
// article and helpers for one-line waybills and expenses.
class ProfitFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SetSharedConnectionSource([c = db.connPtr()] { return c; });
        article = db.addArticle(0, QStringLiteral("Чай"), 100, 70, 1000);
    }
    void TearDown() override { SetSharedConnectionSource(nullptr); }

    // One waybill of one line; komu and otkogo as given (0 is the shop itself or retail).
    qint64 waybill(int idk, double data, int komu, int otkogo, double amount, double price, double zak,
                   bool done = true) {
        const qint64 id =
            db.addWaybill({.data = data, .otkogo = otkogo, .komu = komu, .idk = idk, .done = done});
        db.addLine({.idgoods = article, .amount = amount, .price = price, .zak = zak, .idnakl = id});
        return id;
    }
    void expense(double data, const QString& name, double suma) {
        db.insert(
            QStringLiteral("Charges"),
            {{QStringLiteral("data"), data}, {QStringLiteral("name"), name}, {QStringLiteral("suma"), suma}});
    }

    TestDatabase db;
    qint64 article = 0;
};
