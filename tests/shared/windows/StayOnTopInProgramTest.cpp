#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "shared/windows/StayOnTopInProgram.h"

using windows::TStayOnTopInProgram;

// The catalogue and the waybill are both kept on top: neither is raised over the other when it is
// made active, and the one active last comes last in the raising order, so it ends on top.
TEST(TStayOnTopInProgram, TwoKeptWindowsKeepTheOrderTheyWereUsedIn) {
    QWidget catalogue;
    QWidget waybill;
    QWidget mainWindow;
    TStayOnTopInProgram::install(&catalogue);
    TStayOnTopInProgram::install(&waybill);
    catalogue.show();
    waybill.show();
    mainWindow.show();
    EXPECT_EQ(TStayOnTopInProgram::keptWindows(), QList<QWidget*>({&catalogue, &waybill}));

    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&catalogue, &activate);
    EXPECT_EQ(TStayOnTopInProgram::keptWindows(), QList<QWidget*>({&waybill, &catalogue}));

    EXPECT_FALSE(TStayOnTopInProgram::shouldRaiseOver(&catalogue, waybill.windowHandle()));
    EXPECT_FALSE(TStayOnTopInProgram::shouldRaiseOver(&waybill, catalogue.windowHandle()));
    EXPECT_TRUE(TStayOnTopInProgram::shouldRaiseOver(&waybill, mainWindow.windowHandle()));
}

TEST(TStayOnTopInProgram, ClosedWindowLeavesTheList) {
    auto* waybill = new QWidget;
    TStayOnTopInProgram::install(waybill);
    EXPECT_TRUE(TStayOnTopInProgram::keptWindows().contains(waybill));
    delete waybill;
    EXPECT_TRUE(TStayOnTopInProgram::keptWindows().isEmpty());
}
