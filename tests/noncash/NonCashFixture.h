/*
 * Gives each non-cash test its own shop database and points the shared connection source at it in
 * SetUp, then clears the source in TearDown so nothing keeps a connection that db is about to
 * close. The helpers build the state a test checks. Waybills and their lines, payments and debt
 * transfers go straight into the tables. Invoices are made and closed through a TNonCashLedger
 * built anew on each call.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDate>

#include "core/DataIntf.h"
#include "fixtures/TestDatabase.h"
#include "noncash/NonCashLedger.h"
#include "platform/sql/JetDate.h"

// A shop database whose connection is the shared one the non-cash data objects work on, with two
// buyers, an own firm, two articles and helpers for posted sales and returns, invoices, payments and
// transfers.
class NonCashFixture : public ::testing::Test {
public:
    void SetUp() override {
        // The lambda returns the same connection pointer on every call, so objects that take their
        // connection from the shared source see the rows written through db.
        SetSharedConnectionSource([c = db.connPtr()] { return c; });
        seller = int(db.addRequisites(1, QStringLiteral("ИП Смирнова")));
        romashka = int(db.addRequisites(3, QStringLiteral("ООО Ромашка")));
        vasilek = int(db.addRequisites(3, QStringLiteral("Василек")));
        tea = db.addArticle(0, QStringLiteral("Чай"), 100, 70, 1000);
        sugar = db.addArticle(0, QStringLiteral("Сахар"), 50, 40, 1000);
    }
    void TearDown() override { SetSharedConnectionSource(nullptr); }

    // No ledger is kept between calls; each helper that needs one builds it over db's connection.
    noncash::TNonCashLedger ledger() { return noncash::TNonCashLedger(db.conn()); }

    // One posted waybill line: a sale to the buyer (kind 2) or a return from the buyer (kind 6).
    int line(int kind, int buyer, qint64 article, double amount, double price, bool done = true) {
        // A sale runs from party 1 to the buyer and a return runs from the buyer to party 1. Every
        // waybill gets the same date and is posted unless done is false.
        const qint64 id = db.addWaybill({.data = sql::toJetDate(QDate(2024, 3, 1)),
                                         .otkogo = kind == 2 ? 1 : buyer,
                                         .komu = kind == 2 ? buyer : 1,
                                         .idk = kind,
                                         .done = done});
        return int(
            db.addLine({.idgoods = article, .amount = amount, .price = price, .idnakl = id, .idaccnt = 0}));
    }
    // An article of 0 means tea, so sale(romashka, 2, 100) writes a posted tea line of 2 at 100.
    int sale(int buyer, double amount, double price, qint64 article = 0) {
        return line(2, buyer, article ? article : tea, amount, price);
    }
    int giveBack(int buyer, double amount, double price, qint64 article = 0) {
        return line(6, buyer, article ? article : tea, amount, price);
    }
    int invoice(int buyer) { return ledger().NewInvoice(buyer, QStringLiteral("1"), QDate(2024, 3, 2)); }
    void pay(int idaccnt, double suma) {
        db.insert(QStringLiteral("Payment"), {{QStringLiteral("idaccnt"), idaccnt},
                                              {QStringLiteral("data"), sql::toJetDate(QDate(2024, 3, 3))},
                                              {QStringLiteral("numpp"), QStringLiteral("п/п 1")},
                                              {QStringLiteral("suma"), suma}});
    }
    void transfer(int from, int to, int kind, double suma) {
        db.insert(QStringLiteral("DolgTrans"), {{QStringLiteral("idaccnt"), from},
                                                {QStringLiteral("idacctrans"), to},
                                                {QStringLiteral("idtrans"), kind},
                                                {QStringLiteral("suma"), suma}});
    }
    void close(int idaccnt) { ledger().CloseInvoice(idaccnt); }

    TestDatabase db;
    int seller = 0, romashka = 0, vasilek = 0;
    qint64 tea = 0, sugar = 0;
};
