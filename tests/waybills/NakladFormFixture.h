#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <memory>

#include "core/WindowMessages.h"
#include "db/DataMod.h"
#include "fixtures/ScriptedDialogsScope.h"
#include "fixtures/TempSettings.h"
#include "fixtures/TestDataModule.h"
#include "fixtures/WaybillTestDb.h"
#include "waybills/NakladForm.h"
#include "waybills/NakladKinds.h"

// Stands for the goods catalogue: counts the messages that ask it to reopen its goods.
class CatalogueStandIn : public QWidget {
public:
    int reopened = 0;
    int opened = 0;

protected:
    bool event(QEvent* e) override {
        if (e->type() == ReopenGoodsMessage()) {
            ++reopened;
            return true;
        }
        return QWidget::event(e);
    }
};

// The waybill window over the main data module of a small shop: a supplier, a buyer and three
// articles (sugar 15 in the shop and 40 in the warehouse, rice 0 and 7, juice Null and 3).
class NakladFormFixture : public ::testing::Test {
protected:
    void SetUp() override {
        supplier = db.addCounterparty(QStringLiteral("Оптторг"), 2);
        buyer = db.addCounterparty(QStringLiteral("Иванов"), 3);
        sugar = db.addArticle(QStringLiteral("Сахар"), 15, 40, 50, 40);
        rice = db.addArticle(QStringLiteral("Рис"), 0, 7, 30, 20);
        juice = db.addArticle(QStringLiteral("Сок"), QVariant(), 3, 80, 60);
        module = std::make_unique<TestDataModule>(db.path());
    }
    void TearDown() override {
        closeForm();
        module.reset();
    }

    db::TDataMod& data() { return **module; }
    data::Dataset& headers() { return data().NakladQuery; }
    data::Dataset& lines() { return data().JournalQuery; }

    // Opens the window as the program does (the links reach a stand-in catalogue).
    waybills::TNakladForm& openForm() {
        if (!form) {
            waybills::NakladFormLinks links{[this] { ++catalogue.opened; }, [this] { return &catalogue; },
                                            nullptr};
            form = new waybills::TNakladForm(nullptr, data(), links);
        }
        return *form;
    }
    void closeForm() {
        delete form;
        form = nullptr;
    }
    // A new waybill of the kind, current in the list and in the window.
    qint64 create(int kind) {
        EXPECT_TRUE(waybills::TNakladForm::CreateNaklad(data(), kind));
        openForm();
        return headers().value(QStringLiteral("idnakl")).toLongLong();
    }
    // Stores header values as another window would.
    void setHeader(const QString& field, const QVariant& value) {
        headers().edit();
        headers().setValue(field, value);
        headers().post();
    }
    int lineCount() { return int(lines().recordCount()); }

    TempSettings settings;
    ScriptedDialogsScope dialogs;
    WaybillTestDb db;
    std::unique_ptr<TestDataModule> module;
    CatalogueStandIn catalogue;
    waybills::TNakladForm* form = nullptr;
    qint64 supplier = 0, buyer = 0, sugar = 0, rice = 0, juice = 0;
};
