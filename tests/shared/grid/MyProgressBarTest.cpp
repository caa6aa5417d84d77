/*
 * Tests the status-bar progress indicator: its font size limits, its refusal to work without a
 * status bar, where it places its label and bar inside that status bar, and that both widgets are
 * freed with it. SetParentBar must receive a status bar before Show, otherwise Show throws.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>

#include "shared/grid/GridExceptions.h"
#include "shared/grid/MyProgressBar.h"

namespace {

TEST(MyProgressBar, FontSizeIsKeptWithinSevenAndTwentyFour) {
    TMyProgressBar p;
    EXPECT_EQ(p.fontSize(), 8);
    // Pairs of given and kept sizes: values below 7 or above 24 are pulled to the nearest limit,
    // values inside pass unchanged.
    const std::pair<int, int> cases[] = {{30, 24}, {5, 7}, {7, 7}, {24, 24}, {12, 12}};
    for (auto [given, kept] : cases) {
        p.SetFontSize(given);
        EXPECT_EQ(p.fontSize(), kept) << given;
    }
}

TEST(MyProgressBar, NeedsAStatusBar) {
    TMyProgressBar p;
    try {
        p.SetParentBar(nullptr);
        FAIL() << "an empty status bar was taken";
    } catch (const EMyProgressBarException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Неверный класс родителя"));
    }
    EXPECT_THROW(p.Show(), EMyProgressBarException);
}

TEST(MyProgressBar, SitsInTheStatusBarAreaRightOfItsLabel) {
    QMainWindow w;
    w.resize(800, 600);
    QStatusBar* status = w.statusBar();
    w.show();
    // A fixed status bar height of 24 makes the bar's vertical offset predictable: (24 - 11) / 2 =
    // 6.
    status->resize(800, 24);

    TMyProgressBar p;
    p.SetParentBar(status);
    p.SetRect({5, 1, 400, 23});
    p.SetCaption(QStringLiteral("Подключение ... "));
    p.SetMax(3);
    p.Show();

    QLabel* label = p.label();
    QProgressBar* bar = p.bar();
    EXPECT_EQ(label->parentWidget(), status);
    EXPECT_EQ(label->text(), QStringLiteral("Подключение ... "));
    // The label starts one pixel right of the rect's left edge of 5. The bar follows 10 pixels
    // after the label's right edge.
    EXPECT_EQ(label->x(), 6);
    EXPECT_EQ(label->font().pointSize(), 8);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(bar->parentWidget(), status);
    EXPECT_EQ(bar->x(), label->x() + label->width() + 10);
    EXPECT_EQ(bar->height(), 11);
    EXPECT_EQ(bar->width(), 400 - 5 - bar->x() - 2);
    EXPECT_EQ(bar->y(), (24 - 11) / 2);
    EXPECT_TRUE(bar->isVisible());

    // Three steps reach the maximum of 3 set above, with no step past it.
    for (int i = 0; i < 3; ++i) p.StepIt();
    EXPECT_EQ(bar->value(), 3);
    EXPECT_EQ(bar->maximum(), 3);

    // Hides only the bar; the label stays shown.
    p.SetVisible(false);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(label->isVisible());
}

TEST(MyProgressBar, FreesItsLabelAndBarWithItself) {
    QStatusBar status;
    QPointer<QLabel> label;
    QPointer<QProgressBar> bar;
    {
        // The status bar outlives p, so the label and bar can only be gone because destroying p
        // deletes them.
        TMyProgressBar p;
        p.SetParentBar(&status);
        p.Show();
        label = p.label();
        bar = p.bar();
    }
    EXPECT_TRUE(label.isNull());
    EXPECT_TRUE(bar.isNull());
}

}  // namespace
