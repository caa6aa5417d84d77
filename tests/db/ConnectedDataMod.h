#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/IWaybillWindow.h"
#include "db/DataMod.h"
#include "db/ShellView.h"
#include "fixtures/ScriptedDialogsScope.h"
#include "fixtures/TempSettings.h"
#include "fixtures/TestDataModule.h"
#include "fixtures/TestDatabase.h"

// A waybill window that records what the data module asks of it.
class RecordingWaybillWindow : public IWaybillWindow {
public:
    void ResetLinePickers() override { ++pickerResets; }
    void SetToolbarEnabled(bool enabled) override { toolbarEnabled = enabled; }
    void AdjustToWaybill(int idk, int idow, bool done) override {
        adjusted = QStringLiteral("%1/%2/%3").arg(idk).arg(idow).arg(done ? 1 : 0);
    }
    void TakeSelectedArticle() override { ++articlesTaken; }
    void ShowWindow() override { ++shown; }

    int pickerResets = 0;
    bool toolbarEnabled = false;
    QString adjusted;
    int articlesTaken = 0;
    int shown = 0;
};

// A test database with two units and two articles, and the data module connected to it.
class ConnectedDataMod : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs statements on the file behind the module's back (another user of the same file).
    void exec(const QString& statement);
    QVariant scalar(const QString& statement);
    // A new waybill of the kind, current in the waybill list.
    int newWaybill(int kind = 1);

    TestDatabase db_;
    std::unique_ptr<TempSettings> settings_;
    std::unique_ptr<ScriptedDialogsScope> dialogs_;
    QuietShell shell_;
    std::unique_ptr<db::TDataMod> module_;
};
