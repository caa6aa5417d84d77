/*
 * Builds the profit window in code: a period row of two date edits, then a grid of captions with
 * right-aligned figure labels, plus two timers. Every recalculation goes through
 * RecalculateShowingErrors, which wraps Recalculate in ui::guarded. Recalculate asks
 * TProfitFigures::Calculate for the chosen period, and Show copies the formatted figures into the
 * labels. The dates are set before their signals are connected, so the opening calculation runs
 * directly and not through the delay timer. tmrUpdate repeats every minute. tmrDelay is stopped by
 * its own handler, so it fires once per series of date changes.
 */
#include "expenses/FProfit.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/Exception.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guarded.h"
#include "shared/windows/StayOnTopInProgram.h"
#include "shared/windows/WindowLayout.h"

namespace expenses {

namespace {

// Each label gets its object name here. Figure labels are made with no text and get their text
// later from Show.
QLabel* label(QWidget* parent, const QString& name, const QString& text = QString()) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QDateEdit* dateEdit(QWidget* parent, const QString& name) {
    auto* e = new QDateEdit(parent);
    e->setObjectName(name);
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return e;
}

}  // namespace

TFProfit::TFProfit(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FProfit"));
    setWindowTitle(QStringLiteral("Прибыль"));
    setProperty("helpContext", 10155);

    StartDate = dateEdit(this, QStringLiteral("StartDate"));
    FinDate = dateEdit(this, QStringLiteral("FinDate"));
    auto* period = new QHBoxLayout;
    period->addWidget(label(this, QStringLiteral("lbStart"), QStringLiteral("с")));
    period->addWidget(StartDate);
    period->addSpacing(12);
    period->addWidget(label(this, QStringLiteral("lbFin"), QStringLiteral("по ")));
    period->addWidget(FinDate);
    period->addStretch();

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    // row counts grid rows as they are filled. Rows 0 to 3 are sales, returns, net sales and
    // margin, row 4 is a spacer, rows 5 and 6 are expenses and write-offs, row 7 is a spacer and
    // row 8 is the profit.
    int row = 0;
    // Caption, total, cash part, non-cash part.
    auto addRow = [&](const QString& capName, const QString& caption, QLabel*& total,
                      const QString& totalName, QLabel*& cash, const QString& cashName, QLabel*& nonCash,
                      const QString& nonCashName) {
        grid->addWidget(label(this, capName, caption), row, 0);
        total = label(this, totalName);
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(total, row, 1);
        // Every figure stands right-aligned, so the parts line up under one another as well.
        cash = label(this, cashName);
        cash->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(cash, row, 2);
        // With an empty non-cash name the row ends after the cash label: column 3 stays empty and
        // the nonCash pointer is left as it was.
        if (nonCashName.isEmpty()) {
            ++row;
            return;
        }
        nonCash = label(this, nonCashName);
        nonCash->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(nonCash, row, 3);
        ++row;
    };
    addRow(QStringLiteral("Label7"), QStringLiteral("Продажа"), lbTotProd, QStringLiteral("lbTotProd"),
           lbProd, QStringLiteral("lbProd"), lbProdBzn, QStringLiteral("lbProdBzn"));
    addRow(QStringLiteral("lbVozvrat"), QStringLiteral("Возврат"), lbTotVzvrt, QStringLiteral("lbTotVzvrt"),
           lbVzvrt, QStringLiteral("lbVzvrt"), lbVzvrtBzn, QStringLiteral("lbVzvrtBzn"));
    addRow(QStringLiteral("lbPureProdCaption"), QStringLiteral("Чист.продажа"), lbTotPureProd,
           QStringLiteral("lbTotPureProd"), lbPureProd, QStringLiteral("lbPureProd"), lbPureProdBzn,
           QStringLiteral("lbPureProdBzn"));
    addRow(QStringLiteral("Label3"), QStringLiteral("Наценка "), lbTotMargin, QStringLiteral("lbTotMargin"),
           lbMargin, QStringLiteral("lbMargin"), lbMargBzn, QStringLiteral("lbMargBzn"));
    // An empty row at least 8 pixels high separates the four split rows from the single figures
    // below.
    grid->setRowMinimumHeight(row++, 8);

    auto single = [&](const QString& capName, const QString& caption, QLabel*& value,
                      const QString& valueName) {
        grid->addWidget(label(this, capName, caption), row, 0);
        value = label(this, valueName);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(value, row, 1);
        ++row;
    };
    single(QStringLiteral("Label4"), QStringLiteral("Расходы"), lbExpns, QStringLiteral("lbExpns"));
    single(QStringLiteral("Label5"), QStringLiteral("Брак"), lbBrak, QStringLiteral("lbBrak"));
    grid->setRowMinimumHeight(row++, 8);
    ProfitCap = label(this, QStringLiteral("ProfitCap"), QStringLiteral("Прибыль"));
    lbProfit = label(this, QStringLiteral("lbProfit"));
    lbProfit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The profit caption and value take a bold copy of the caption's current font, so only the
    // weight differs from the other rows.
    QFont bold = ProfitCap->font();
    bold.setBold(true);
    ProfitCap->setFont(bold);
    lbProfit->setFont(bold);
    grid->addWidget(ProfitCap, row, 0);
    grid->addWidget(lbProfit, row, 1);
    // Column 4 holds nothing and takes all spare width, which keeps the figure columns at their
    // natural width.
    grid->setColumnStretch(4, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 6, 8);
    layout->addLayout(period);
    layout->addSpacing(10);
    layout->addLayout(grid);
    layout->addStretch();

    // tmrUpdate recalculates every 60000 ms even when no date changes. tmrDelay waits 2000 ms
    // after a date change.
    tmrUpdate = new QTimer(this);
    tmrUpdate->setObjectName(QStringLiteral("tmrUpdate"));
    tmrUpdate->setInterval(60000);
    tmrDelay = new QTimer(this);
    tmrDelay->setObjectName(QStringLiteral("tmrDelay"));
    tmrDelay->setInterval(2000);
    connect(tmrUpdate, &QTimer::timeout, this, &TFProfit::tmrUpdateTimer);
    connect(tmrDelay, &QTimer::timeout, this, &TFProfit::tmrDelayTimer);

    // The size is fixed before centring because width() and height() are used to put the window's
    // middle on the main window's middle. The cascade step then starts from that centred position.
    setFixedSize(475, 294);
    if (mainWindow) {
        const QRect main = mainWindow->frameGeometry();
        move(main.center() - QPoint(width() / 2, height() / 2));
        windows::WindowLayout::cascade(this, mainWindow);
    }
    windows::TStayOnTopInProgram::install(this);

    // Opening: today..today.
    const QDate today = QDate::currentDate();
    StartDate->setDate(today);
    FinDate->setDate(today);
    // Connecting after the two setDate calls keeps them from starting tmrDelay.
    connect(StartDate, &QDateEdit::dateChanged, this, &TFProfit::StartDateChange);
    connect(FinDate, &QDateEdit::dateChanged, this, &TFProfit::FinDateChange);
    // The first figures are computed at once. tmrUpdate starts only after that, so its first tick
    // comes a minute after opening.
    RecalculateShowingErrors();
    tmrUpdate->start();
}

void TFProfit::Recalculate() {
    Show(TProfitFigures::Calculate(StartDate->date(), FinDate->date()));
}

// Cash and non-cash parts get their prefixed texts and totals a bare amount. The caption follows
// the sign, while lbProfit shows the absolute value: margin 1000, expenses 300 and write-offs 800
// give -100, shown as "Убыток" with 100.
void TFProfit::Show(const TProfitFigures& f) {
    lbProd->setText(TProfitFigures::Cash(f.SalesCash()));
    lbProdBzn->setText(TProfitFigures::NonCash(f.SalesNonCash()));
    lbTotProd->setText(TProfitFigures::Amount(f.SalesTotal()));
    lbVzvrt->setText(TProfitFigures::Cash(f.ReturnsCash()));
    lbVzvrtBzn->setText(TProfitFigures::NonCash(f.ReturnsNonCash()));
    lbTotVzvrt->setText(TProfitFigures::Amount(f.ReturnsTotal()));
    lbPureProd->setText(TProfitFigures::Cash(f.NetCash()));
    lbPureProdBzn->setText(TProfitFigures::NonCash(f.NetNonCash()));
    lbTotPureProd->setText(TProfitFigures::Amount(f.NetTotal()));
    lbMargin->setText(TProfitFigures::Cash(f.MarginCash()));
    lbMargBzn->setText(TProfitFigures::NonCash(f.MarginNonCash()));
    lbTotMargin->setText(TProfitFigures::Amount(f.MarginTotal()));
    lbExpns->setText(TProfitFigures::Amount(f.Expenses()));
    lbBrak->setText(TProfitFigures::Amount(f.WriteOffs()));
    lbProfit->setText(f.ProfitText());
    ProfitCap->setText(f.ProfitCaption());
}

void TFProfit::RecalculateShowingErrors() {
    ui::guarded([this] { Recalculate(); });
}

// A series of date changes recalculates once, two seconds after its first change.
void TFProfit::StartDateChange() {
    // Checking isActive keeps later changes from restarting the countdown. The recalculation then
    // reads both edits, so every change made within the two seconds is included.
    if (!tmrDelay->isActive()) tmrDelay->start();
}

void TFProfit::FinDateChange() {
    if (!tmrDelay->isActive()) tmrDelay->start();
}

void TFProfit::tmrUpdateTimer() {
    RecalculateShowingErrors();
}

void TFProfit::tmrDelayTimer() {
    // Stopping first makes the repeating timer act as a single shot, so the next date change
    // starts a fresh countdown.
    tmrDelay->stop();
    RecalculateShowingErrors();
}

}  // namespace expenses
