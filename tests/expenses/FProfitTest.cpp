/*
 * Tests the profit window, whose labels show sales, returns, net sales and margin, each as a total
 * with cash and non-cash parts, then expenses, write-offs and the resulting profit or loss over a
 * date range. Date edits start a delay timer and only its firing recalculates; a periodic timer
 * recalculates on its own. ProfitFixture supplies waybill and expense helpers over a test
 * database, and texts reads every label in one fixed order so a whole state compares as one list.
 */
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLabel>
#include <QTimer>

#include "ProfitFixture.h"
#include "expenses/FProfit.h"
#include "fixtures/ScriptedDialogsScope.h"
#include "fixtures/TempSettings.h"
#include "platform/data/DisplayFormat.h"

using namespace expenses;

namespace {

class FProfitTest : public ProfitFixture {
protected:
    QStringList texts(const TFProfit& w) {
        QStringList out;
        // The order here is the order of the expected lists below: total, cash part and non-cash
        // part for each of sales, returns, net sales and margin, then expenses, write-offs, the
        // caption and the figure.
        for (const QLabel* l : {w.lbTotProd, w.lbProd, w.lbProdBzn, w.lbTotVzvrt, w.lbVzvrt, w.lbVzvrtBzn,
                                w.lbTotPureProd, w.lbPureProd, w.lbPureProdBzn, w.lbTotMargin, w.lbMargin,
                                w.lbMargBzn, w.lbExpns, w.lbBrak, w.ProfitCap, w.lbProfit})
            out << l->text();
        return out;
    }
    // A figure with the locale's blank between the thousands.
    static QString money(const char* text) {
        return QString::fromUtf8(text).replace(u' ', data::DisplayFormat::locale().groupSeparator());
    }
    TempSettings settings;
    ScriptedDialogsScope dialogs;
};

TEST_F(FProfitTest, OpensOnTodayWithZerosAndProfit) {
    // The waybill lies on another day, so with both dates on today every figure is 0,00; the test
    // also pins the size, the title, the 60 s update timer running and the 2 s delay timer idle.
    waybill(2, at(2024, 3, 10), 0, 1, 3, 100, 70);  // another day
    TFProfit w(nullptr);
    EXPECT_EQ(w.StartDate->date(), QDate::currentDate());
    EXPECT_EQ(w.FinDate->date(), QDate::currentDate());
    EXPECT_EQ(w.size(), QSize(475, 294));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Прибыль"));
    EXPECT_EQ(w.tmrUpdate->interval(), 60000);
    EXPECT_TRUE(w.tmrUpdate->isActive());
    EXPECT_EQ(w.tmrDelay->interval(), 2000);
    EXPECT_FALSE(w.tmrDelay->isActive());
    const QString c = QStringLiteral("=  (нал) 0,00"), n = QStringLiteral("+  (б\\нал) 0,00"),
                  z = QStringLiteral("0,00");
    EXPECT_EQ(texts(w),
              QStringList({z, c, n, z, c, n, z, c, n, z, c, n, z, z, QStringLiteral("Прибыль"), z}));
    EXPECT_TRUE(dialogs->shown().empty());
}

TEST_F(FProfitTest, DateChangesRecalculateOnceWhenTheDelayFires) {
    waybill(2, at(2024, 3, 10), 0, 1, 3, 100, 70);    // cash sale 300, margin 90
    waybill(2, at(2024, 3, 11), 5, 1, 1, 1000, 400);  // non-cash sale 1000, margin 600
    waybill(6, at(2024, 3, 12), 1, 5, 1, 100, 70);    // non-cash return 100, margin 30
    waybill(7, at(2024, 3, 13), 0, 1, 2, 50, 30);     // write-off 100
    expense(at(2024, 3, 14), QStringLiteral("Аренда"), 1000);
    TFProfit w(nullptr);
    const QStringList opened = texts(w);

    w.StartDate->setDate(QDate(2024, 3, 1));
    ASSERT_TRUE(w.tmrDelay->isActive());
    // The delay timer is still active after the second change and the labels keep their opening
    // texts until tmrDelayTimer is called directly.
    w.FinDate->setDate(QDate(2024, 3, 31));  // a second change within the delay
    EXPECT_TRUE(w.tmrDelay->isActive());
    EXPECT_EQ(texts(w), opened) << "nothing is recalculated before the delay fires";

    // Traced: sales 300 cash + 1000 non-cash = 1300, net of the 100 non-cash return 1200; margin
    // 90 + 600 - 30 = 660; less expenses 1000 and write-off 100 gives -440, shown as a loss of
    // 440,00.
    w.tmrDelayTimer();
    EXPECT_FALSE(w.tmrDelay->isActive());
    EXPECT_EQ(
        texts(w),
        QStringList({money("1 300,00"), QStringLiteral("=  (нал) 300,00"),
                     QStringLiteral("+  (б\\нал) ") + money("1 000,00"), QStringLiteral("100,00"),
                     QStringLiteral("=  (нал) 0,00"), QStringLiteral("+  (б\\нал) 100,00"), money("1 200,00"),
                     QStringLiteral("=  (нал) 300,00"), QStringLiteral("+  (б\\нал) 900,00"),
                     QStringLiteral("660,00"), QStringLiteral("=  (нал) 90,00"),
                     QStringLiteral("+  (б\\нал) 570,00"), money("1 000,00"), QStringLiteral("100,00"),
                     QStringLiteral("Убыток"), QStringLiteral("440,00")}));

    // Every figure stands right-aligned, the parts too, so they line up under one another.
    for (const QLabel* l : {w.lbTotProd, w.lbProd, w.lbProdBzn, w.lbVzvrt, w.lbPureProdBzn, w.lbMargin,
                            w.lbMargBzn, w.lbExpns, w.lbBrak, w.lbProfit})
        EXPECT_TRUE(l->alignment() & Qt::AlignRight) << l->objectName().toStdString();

    // The minute's update reads what was posted meanwhile.
    waybill(2, at(2024, 3, 20), 0, 1, 10, 100, 10);  // margin 900
    // Calling the update slot directly re-reads the same range: margin 660 + 900 = 1560, less 1100
    // gives 460,00 and the caption turns back to profit.
    w.tmrUpdateTimer();
    EXPECT_EQ(w.ProfitCap->text(), QStringLiteral("Прибыль"));
    EXPECT_EQ(w.lbProfit->text(), QStringLiteral("460,00"));
}

TEST_F(FProfitTest, FailureIsShownAndLabelsKeepTheirTexts) {
    waybill(2, sql::toJetDateTime(QDateTime(QDate::currentDate(), QTime(1, 0))), 0, 1, 1, 100, 60);
    TFProfit w(nullptr);
    ASSERT_EQ(w.lbProfit->text(), QStringLiteral("40,00"));
    // The waybill at 01:00 today gives 40,00 at opening; with Charges dropped the next update
    // fails, an "Ошибка" dialog is shown and every label keeps its previous text.
    db.conn().executeNative(QStringLiteral("DROP TABLE Charges"));
    w.tmrUpdateTimer();
    EXPECT_EQ(w.lbProfit->text(), QStringLiteral("40,00"));
    EXPECT_EQ(w.lbTotProd->text(), QStringLiteral("100,00"));
    ASSERT_NE(dialogs->last(), nullptr);
    EXPECT_EQ(dialogs->last()->caption, QStringLiteral("Ошибка"));
}

}  // namespace
