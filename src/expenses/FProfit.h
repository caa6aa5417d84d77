#pragma once

#include <QDate>
#include <QWidget>

#include "expenses/ProfitFigures.h"

class QDateEdit;
class QLabel;
class QTimer;

namespace expenses {

// "Прибыль": sales, returns, net sales and margin of a period split into cash and non-cash, the
// expenses, the write-offs and the profit or loss. The figures are computed when the window opens,
// two seconds after the first of a series of date changes and every minute.
class TFProfit : public QWidget {
    Q_OBJECT
public:
    explicit TFProfit(QWidget* mainWindow);

    QDateEdit* StartDate = nullptr;
    QDateEdit* FinDate = nullptr;
    QLabel* lbTotProd = nullptr;
    QLabel* lbProd = nullptr;
    QLabel* lbProdBzn = nullptr;
    QLabel* lbTotVzvrt = nullptr;
    QLabel* lbVzvrt = nullptr;
    QLabel* lbVzvrtBzn = nullptr;
    QLabel* lbTotPureProd = nullptr;
    QLabel* lbPureProd = nullptr;
    QLabel* lbPureProdBzn = nullptr;
    QLabel* lbTotMargin = nullptr;
    QLabel* lbMargin = nullptr;
    QLabel* lbMargBzn = nullptr;
    QLabel* lbExpns = nullptr;
    QLabel* lbBrak = nullptr;
    QLabel* ProfitCap = nullptr;
    QLabel* lbProfit = nullptr;
    QTimer* tmrUpdate = nullptr;
    QTimer* tmrDelay = nullptr;

    // Runs the ten statements for the chosen period and fills the labels; on a failure the labels
    // keep their texts and EProfitCalcException passes on.
    void Recalculate();
    // Puts the figures into the labels.
    void Show(const TProfitFigures& figures);

public slots:
    void StartDateChange();
    void FinDateChange();
    void tmrUpdateTimer();
    void tmrDelayTimer();

private:
    // Recalculates and shows a failure in the error box (timers and the opening must not throw).
    void RecalculateShowingErrors();
};

}  // namespace expenses
