#pragma once

#include <gtest/gtest.h>

#include "core/DataIntf.h"
#include "core/MyADOData.h"
#include "fixtures/TestDatabase.h"
#include "platform/sql/Connection.h"

// A test database with three invoices and their lines, installed as the shared connection of the data
// objects for the lifetime of a test.
class DataObjectsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TestDatabase db_;
    sql::ConnectionPtr conn_;
};

// Invoices of a buyer (":idbuyer").
class TAccounts : public TMyADOData {
public:
    QStringList keys;
    QStringList wheres;

protected:
    QString ClassName() const override { return QStringLiteral("TAccounts"); }
    QString GetSQL() const override {
        return QStringLiteral(
            "select idaccnt, idbuyer, numaccnt, done from Accounts where idbuyer=:idbuyer order by idaccnt");
    }
    void CreateFields(data::Dataset& ds) override;
    void DefineKeyFields() override { SetKeyFields(keys); }
    void DefineWhereFields() override { SetWhereFields(wheres); }
};

// Lines of the master's current invoice (":idaccnt").
class TAccText : public TMyADOData {
public:
    int linkedCount = 0;
    IDataListenerPtr listenerToUse;

protected:
    QString ClassName() const override { return QStringLiteral("TAccText"); }
    QString GetSQL() const override {
        return QStringLiteral(
            "select id, idaccnt, mark, amount from AccText where idaccnt=:idaccnt order by id");
    }
    void MasterLinked(data::Dataset&) override { ++linkedCount; }
    IDataListenerPtr CreateListener() override { return listenerToUse; }
};
