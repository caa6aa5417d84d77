/*
 * Builds the non-cash window: a toolbar to choose the buyer and the own firm, left tabs with goods
 * shipped or returned but not yet invoiced plus a debtors list that starts hidden, and a right
 * side with the buyer's invoices, their payments, bound shipments and returns, invoice text, print
 * options and transfers between invoices. The constructor builds the widgets, fills both combo
 * boxes and starts a 100 ms single-shot timer. CreateProviders then makes the data providers, ties
 * the per-invoice lists to the invoice provider, registers three listeners with the broker
 * mediator, binds the grids and restores the stored seller and buyer. Most buttons change no data
 * here: they send broker commands, with the current invoice and operation ids where needed, to
 * whatever handles them. UpdateBalance derives the invoice debt from the same totals the grid
 * footers show, and UpdateButtons enables editing actions only for an open invoice.
 */
#include "noncash/BznalForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Broker.h"
#include "noncash/Accounts.h"
#include "noncash/BznDolg.h"
#include "noncash/BznalGUI.h"
#include "noncash/NonCashLedger.h"
#include "noncash/NonCashMoney.h"
#include "noncash/Payments.h"
#include "noncash/Produced.h"
#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guarded.h"
#include "shared/grid/DBGridEh.h"
#include "shared/windows/WindowLayout.h"

namespace noncash {

namespace {

// Object name of the window. It is also the key handed to placeWorkingWindow. The settings reads
// and writes below receive the window itself.
const QString kWindowName = QStringLiteral("frmBznal");

// Sets the object name as well as the text.
QPushButton* button(const QString& name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// Every grid of the window fits its columns to the width and moves to the next cell on Enter. The
// grid's own delete confirmation text is cleared; the delete buttons below ask through ui::confirm
// before they send their commands.
TDBGridEh* grid(const QString& name, QWidget* parent) {
    auto* g = new TDBGridEh(parent);
    g->setObjectName(name);
    ui::DataGrid::Options options;
    options.fitColumnsToWidth = true;
    options.enterMovesToNextCell = true;
    options.deleteConfirmation.clear();
    g->setOptions(options);
    return g;
}

// Tabs get their index in the order this is called. ShowDebtorsTab and the setTabVisible call in
// BuildLeft rely on the debtors page being the third page added to the left tab widget.
QWidget* page(QTabWidget* tabs, const QString& name, const QString& caption) {
    auto* w = new QWidget(tabs);
    w->setObjectName(name);
    tabs->addTab(w, caption);
    return w;
}

// Appends a horizontal row with 4-pixel spacing under the given vertical layout and returns it so
// buttons can be added.
QHBoxLayout* buttonRow(QVBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    layout->addLayout(row);
    return row;
}

// Builds a box with exactly two radio buttons, the first one checked. RadioValue depends on this
// order: it reports 0 while the first button is on and 1 when the second one is.
QGroupBox* radioGroup(const QString& name, const QString& caption, const QString& second, QWidget* parent) {
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(name);
    auto* layout = new QVBoxLayout(group);
    auto* first = new QRadioButton(QStringLiteral("указывать"), group);
    first->setChecked(true);
    layout->addWidget(first);
    layout->addWidget(new QRadioButton(second, group));
    return group;
}

// Returns null when the provider does not exist yet or hands back no data object. Before the
// creation timer has fired, every dataset accessor of the form therefore returns null, and the
// callers must check for that.
data::Dataset* datasetOf(const IDataProvPtr& prov) {
    if (!prov) return nullptr;
    IDataPtr d;
    prov->GetData(d);
    return d ? d->GetDataSet() : nullptr;
}

// A null dataset, a closed dataset and an empty dataset all count as having no rows, so the
// buttons that depend on rows stay disabled.
bool hasRows(const data::Dataset* ds) {
    return ds && ds->isActive() && ds->recordCount() > 0;
}

// Column lists of the grids.
QList<data::GridColumn> lineColumns() {
    // Shared by the four line grids: raw shipments, raw returns, bound shipments and bound
    // returns. Their footer handler looks up the "onsum" column by field name to show the total.
    return {{.field = QStringLiteral("data"), .title = QStringLiteral("дата"), .width = 80},
            {.field = QStringLiteral("idnakl"), .title = QStringLiteral("№ накл"), .width = 50},
            {.field = QStringLiteral("mark"), .title = QStringLiteral("название"), .width = 250},
            {.field = QStringLiteral("edizm"), .title = QStringLiteral("ед.изм"), .width = 40},
            {.field = QStringLiteral("amount"), .title = QStringLiteral("кол-во"), .width = 55},
            {.field = QStringLiteral("price"), .title = QStringLiteral("цена"), .width = 60},
            {.field = QStringLiteral("onsum"), .title = QStringLiteral("на сумму"), .width = 70}};
}

}  // namespace

// The window flags keep the title, the system menu, minimize and close, but give no maximize
// button.
TfrmBznal::TfrmBznal(QWidget* mainWindow)
    : QMainWindow(mainWindow, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                  Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                  Qt::WindowCloseButtonHint) {
    setObjectName(kWindowName);
    setWindowTitle(QStringLiteral("Безнал"));
    resize(894, 530);
    setMinimumSize(700, 300);

    // ConfigureGrids must come after BuildLeft and BuildRight, because it touches the grids that
    // those two functions create.
    BuildToolbar();
    mainSplitter_ = new QSplitter(Qt::Horizontal, this);
    mainSplitter_->setObjectName(QStringLiteral("splitterLeft"));
    mainSplitter_->addWidget(BuildLeft());
    mainSplitter_->addWidget(BuildRight());
    mainSplitter_->setChildrenCollapsible(false);
    setCentralWidget(mainSplitter_);
    ConfigureGrids();

    // The buyers and own firms of the toolbar.
    buyers_ = std::make_unique<TBuyer>();
    // Adding the first item to an empty combo box moves its current index from -1 to 0 and emits
    // currentIndexChanged. While this flag is set, both handlers ignore that signal. BuyerChanged
    // therefore does not run before the providers exist, and the seller index is not written to
    // settings during the fill.
    loadingBuyers_ = true;
    const data::Dataset& b = buyers_->Buyers();
    for (int row = 0; row < b.recordCount(); ++row)
        tbxcmbxBuyer->addItem(b.valueAt(row, 1).toString(), b.valueAt(row, 0));
    sellers_ = CreateSellers();
    // The items are added in dataset row order. ShowSellerNote relies on this when it reads a
    // seller's note by the combo index.
    sellers_->GetDataSet()->open();
    const data::Dataset& s = *sellers_->GetDataSet();
    for (int row = 0; row < s.recordCount(); ++row)
        tbxcmbxSeller->addItem(s.valueAt(row, 1).toString(), s.valueAt(row, 0));
    // No buyer until the lists exist; the stored one is chosen then.
    tbxcmbxBuyer->setCurrentIndex(-1);
    loadingBuyers_ = false;

    // The window is placed before RestoreLayout runs, so the splitter defaults are computed from
    // the placed width and height, not from the 894×530 set above.
    windows::WindowLayout::placeWorkingWindow(this, kWindowName, mainWindow, 0.9);
    RestoreLayout();
    UpdateButtons();

    // The providers, listeners and grid bindings are made 100 ms after construction on a
    // single-shot timer, not inside the constructor. Until then UpdateButtons sees no invoice and
    // treats it as closed, so the invoice-editing buttons start disabled.
    tmrCreate = new QTimer(this);
    tmrCreate->setSingleShot(true);
    tmrCreate->setInterval(100);
    connect(tmrCreate, &QTimer::timeout, this, [this] { ui::guarded([this] { CreateProviders(); }); });
    tmrCreate->start();
}

TfrmBznal::~TfrmBznal() {
    // The listeners go first, so no command reaches a half-destroyed window; the views before the
    // data sources they show.
    gui_.reset();
    buttons_.reset();
    toolbar_.reset();
    // Detaching the data sources first means no grid still points at a source that the provider
    // resets below release.
    for (TDBGridEh* g : Grids()) g->setDataSource(nullptr);
    // Cuts every connection from the providers' data sources to this window. Their reset and
    // row-changed signals would otherwise call ShowDoveren, UpdateButtons or footer handlers while
    // the window is being torn down.
    for (const IDataProvPtr& p :
         std::initializer_list<IDataProvPtr>{doveren_, dolgOut_, dolgIn_, payments_, vozvrt_, prodcd_, lines_,
                                             accounts_, rawVzvrt_, rawProd_})
        if (p) QObject::disconnect(p->GetDataSource(), nullptr, this, nullptr);
    // The lists under the invoices go before the invoices they hang under.
    doveren_.reset();
    dolgOut_.reset();
    dolgIn_.reset();
    payments_.reset();
    vozvrt_.reset();
    prodcd_.reset();
    lines_.reset();
    accounts_.reset();
}

void TfrmBznal::BuildToolbar() {
    tlbrTop = addToolBar(QStringLiteral("tlbrTop"));
    tlbrTop->setObjectName(QStringLiteral("tlbrTop"));
    tlbrTop->setMovable(false);
    tlbrTop->addWidget(new QLabel(QStringLiteral("    Покупатель "), tlbrTop));
    tbxcmbxBuyer = new QComboBox(tlbrTop);
    tbxcmbxBuyer->setObjectName(QStringLiteral("tbxcmbxBuyer"));
    tbxcmbxBuyer->setMinimumWidth(200);
    tlbrTop->addWidget(tbxcmbxBuyer);
    // Ignored while the combo boxes are being filled. Otherwise each index change, including one
    // made by SelectBuyer or CreateProviders, reloads the buyer's data.
    connect(tbxcmbxBuyer, &QComboBox::currentIndexChanged, this, [this] {
        if (!loadingBuyers_) BuyerChanged();
    });
    tlbrTop->addSeparator();
    tlbrTop->addWidget(new QLabel(QStringLiteral("     Продавец "), tlbrTop));
    tbxcmbxSeller = new QComboBox(tlbrTop);
    tbxcmbxSeller->setObjectName(QStringLiteral("tbxcmbxSeller"));
    tbxcmbxSeller->setMinimumWidth(160);
    tlbrTop->addWidget(tbxcmbxSeller);
    // The seller index is stored as "CurrSeller", and CreateProviders reads it back. Every change
    // also refreshes the seller's note on the print page.
    connect(tbxcmbxSeller, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (loadingBuyers_) return;
        windows::WindowLayout::writeInt(this, QStringLiteral("CurrSeller"), index);
        ShowSellerNote();
    });
    tlbrTop->addSeparator();
    // The Documents menu repeats the two print buttons of the print page. Its bill action saves
    // the power-of-attorney fields before sending the print command, while its invoice action
    // sends the command directly.
    auto* docs = new QMenu(QStringLiteral("    Документы    "), this);
    tbxtmAccntDoc = docs->addAction(QStringLiteral("Счет"));
    tbxtmAccntDoc->setObjectName(QStringLiteral("tbxtmAccntDoc"));
    tbxtmBillDoc = docs->addAction(QStringLiteral("Накладная"));
    tbxtmBillDoc->setObjectName(QStringLiteral("tbxtmBillDoc"));
    tbxsbmDocs = new QToolButton(tlbrTop);
    tbxsbmDocs->setObjectName(QStringLiteral("tbxsbmDocs"));
    tbxsbmDocs->setText(docs->title());
    tbxsbmDocs->setMenu(docs);
    tbxsbmDocs->setPopupMode(QToolButton::InstantPopup);
    tlbrTop->addWidget(tbxsbmDocs);
    tlbrTop->addSeparator();
    tbxtmDolg = tlbrTop->addAction(QStringLiteral("    Должники    "));
    tbxtmDolg->setObjectName(QStringLiteral("tbxtmDolg"));
    connect(tbxtmAccntDoc, &QAction::triggered, this, [this] { btnInvoiceClick(); });
    connect(tbxtmBillDoc, &QAction::triggered, this, [this] {
        SaveDoveren();
        btnBillClick();
    });
    connect(tbxtmDolg, &QAction::triggered, this, [this] { tbxtmDolgClick(); });
}

QWidget* TfrmBznal::BuildLeft() {
    pnlLeft = new QWidget(this);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    auto* layout = new QVBoxLayout(pnlLeft);
    layout->setContentsMargins(2, 2, 2, 2);
    pgcntrlRawProdcd = new QTabWidget(pnlLeft);
    pgcntrlRawProdcd->setObjectName(QStringLiteral("pgcntrlRawProdcd"));
    layout->addWidget(pgcntrlRawProdcd);

    QWidget* raw = page(pgcntrlRawProdcd, QStringLiteral("tbshtRawProd"),
                        QStringLiteral(" Товар выдан, счет не выписан  "));
    auto* rawLayout = new QVBoxLayout(raw);
    grvwRawProd = grid(QStringLiteral("grvwRawProd"), raw);
    rawLayout->addWidget(grvwRawProd, 1);
    QHBoxLayout* rawButtons = buttonRow(rawLayout);
    btnTrans = button(QStringLiteral("btnTrans"), QStringLiteral("Перенести в список выданного"), raw);
    btnRawUpdate = button(QStringLiteral("btnRawUpdate"), QStringLiteral("Обновить данные"), raw);
    rawButtons->addWidget(btnTrans);
    rawButtons->addWidget(btnRawUpdate);
    rawButtons->addStretch();

    QWidget* ret =
        page(pgcntrlRawProdcd, QStringLiteral("tbshtRawVzvrt"), QStringLiteral("  Товар возвращен  "));
    auto* retLayout = new QVBoxLayout(ret);
    grvwRawVzvrt = grid(QStringLiteral("grvwRawVzvrt"), ret);
    retLayout->addWidget(grvwRawVzvrt, 1);
    QHBoxLayout* retButtons = buttonRow(retLayout);
    btnRwVzvTrans =
        button(QStringLiteral("btnRwVzvTrans"), QStringLiteral("Перенести в список возвратов"), ret);
    btnRawVzvrUpdate = button(QStringLiteral("btnRawVzvrUpdate"), QStringLiteral("Обновить данные"), ret);
    retButtons->addWidget(btnRwVzvTrans);
    retButtons->addWidget(btnRawVzvrUpdate);
    retButtons->addStretch();

    tbshtDolg = page(pgcntrlRawProdcd, QStringLiteral("tbshtDolg"), QStringLiteral("Должники"));
    auto* dolgLayout = new QVBoxLayout(tbshtDolg);
    grvwDolg = grid(QStringLiteral("grvwDolg"), tbshtDolg);
    grvwDolg->setReadOnly(true);
    dolgLayout->addWidget(grvwDolg);
    // The debtors page is hidden until ShowDebtorsTab makes it visible. Index 2 is that page
    // because it is the third one added above.
    pgcntrlRawProdcd->setTabVisible(2, false);
    pgcntrlRawProdcd->setCurrentIndex(0);

    connect(btnTrans, &QPushButton::clicked, this, [this] { btnTransClick(); });
    // Both refresh buttons only send a reload command. Nothing is reread here, so the grids change
    // only when the command's handler reloads the data.
    connect(btnRawUpdate, &QPushButton::clicked, this,
            [] { Broker::SendCommand(Broker::cmdReloadUnbilledShipments); });
    connect(btnRwVzvTrans, &QPushButton::clicked, this, [this] { btnRwVzvTransClick(); });
    connect(btnRawVzvrUpdate, &QPushButton::clicked, this,
            [] { Broker::SendCommand(Broker::cmdReloadUnbilledReturns); });
    connect(grvwDolg, &QAbstractItemView::doubleClicked, this, [this] { grvwDolgDblClick(); });
    return pnlLeft;
}

QWidget* TfrmBznal::BuildRight() {
    pgcntrlAccnts = new QTabWidget(this);
    pgcntrlAccnts->setObjectName(QStringLiteral("pgcntrlAccnts"));
    QWidget* accPage = page(pgcntrlAccnts, QStringLiteral("tbshtAccnts"), QStringLiteral("  Счета  "));
    auto* accLayout = new QVBoxLayout(accPage);
    accLayout->setContentsMargins(2, 2, 2, 2);
    // The vertical splitter holds the invoices and payments on top and the tabbed lists below.
    // RestoreLayout and SaveLayout size it through the bottom part's height.
    rightSplitter_ = new QSplitter(Qt::Vertical, accPage);
    rightSplitter_->setObjectName(QStringLiteral("splitterBottom"));
    accLayout->addWidget(rightSplitter_, 1);

    topSplitter_ = new QSplitter(Qt::Horizontal, rightSplitter_);
    topSplitter_->setObjectName(QStringLiteral("splitterAccnts"));
    auto* invPanel = new QWidget(topSplitter_);
    invPanel->setObjectName(QStringLiteral("pnlAccnts"));
    auto* invLayout = new QVBoxLayout(invPanel);
    invLayout->setContentsMargins(0, 0, 0, 0);
    grvwAccnts = grid(QStringLiteral("grvwAccnts"), invPanel);
    invLayout->addWidget(grvwAccnts, 1);
    QHBoxLayout* invButtons = buttonRow(invLayout);
    btnAccNew = button(QStringLiteral("btnAccNew"), QStringLiteral("Новый"), invPanel);
    btnAccDel = button(QStringLiteral("btnAccDel"), QStringLiteral("Удалить"), invPanel);
    btnAccDone = button(QStringLiteral("btnAccDone"), QStringLiteral("Закрыть"), invPanel);
    invButtons->addWidget(btnAccNew);
    invButtons->addWidget(btnAccDel);
    invButtons->addWidget(btnAccDone);
    invButtons->addStretch();

    auto* payPanel = new QWidget(topSplitter_);
    payPanel->setObjectName(QStringLiteral("pnlPaymnt"));
    auto* payLayout = new QVBoxLayout(payPanel);
    payLayout->setContentsMargins(0, 0, 0, 0);
    grvwPaymnt = grid(QStringLiteral("grvwPaymnt"), payPanel);
    payLayout->addWidget(grvwPaymnt, 1);
    QHBoxLayout* payButtons = buttonRow(payLayout);
    btnPaymnNew = button(QStringLiteral("btnPaymnNew"), QStringLiteral("Новый"), payPanel);
    btnPaymnDel = button(QStringLiteral("btnPaymnDel"), QStringLiteral("Удалить"), payPanel);
    payButtons->addWidget(btnPaymnNew);
    payButtons->addWidget(btnPaymnDel);
    payButtons->addStretch();

    auto* bottom = new QWidget(rightSplitter_);
    bottom->setObjectName(QStringLiteral("pnlBottom"));
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    pgcntrlAccntBottm = new QTabWidget(bottom);
    pgcntrlAccntBottm->setObjectName(QStringLiteral("pgcntrlAccntBottm"));
    bottomLayout->addWidget(pgcntrlAccntBottm, 1);

    tbshtProdcd =
        page(pgcntrlAccntBottm, QStringLiteral("tbshtProdcd"), QStringLiteral("  Список выданного  "));
    auto* prodLayout = new QVBoxLayout(tbshtProdcd);
    grvwProdcd = grid(QStringLiteral("grvwProdcd"), tbshtProdcd);
    prodLayout->addWidget(grvwProdcd, 1);
    btnProdDel = button(QStringLiteral("btnProdDel"), QStringLiteral("Удалить строку"), tbshtProdcd);
    buttonRow(prodLayout)->addWidget(btnProdDel);

    tbshtAccVozvrt =
        page(pgcntrlAccntBottm, QStringLiteral("tbshtAccVozvrt"), QStringLiteral("  Список возвратов  "));
    auto* vozLayout = new QVBoxLayout(tbshtAccVozvrt);
    grvwVozvrt = grid(QStringLiteral("grvwVozvrt"), tbshtAccVozvrt);
    vozLayout->addWidget(grvwVozvrt, 1);
    btnVzvrtDel = button(QStringLiteral("btnVzvrtDel"), QStringLiteral("Удалить строку"), tbshtAccVozvrt);
    buttonRow(vozLayout)->addWidget(btnVzvrtDel);

    tbshtAccText = page(pgcntrlAccntBottm, QStringLiteral("tbshtAccText"), QStringLiteral("  Текст счета  "));
    auto* textLayout = new QVBoxLayout(tbshtAccText);
    grvwAccText = grid(QStringLiteral("grvwAccText"), tbshtAccText);
    textLayout->addWidget(grvwAccText, 1);
    QHBoxLayout* textButtons = buttonRow(textLayout);
    btnAccTxtCreate =
        button(QStringLiteral("btnAccTxtCreate"), QStringLiteral("Заполнить счет"), tbshtAccText);
    btnAccTxtClear = button(QStringLiteral("btnAccTxtClear"), QStringLiteral("Очистить счет"), tbshtAccText);
    btnAccTextNew = button(QStringLiteral("btnAccTextNew"), QStringLiteral("Новая строка"), tbshtAccText);
    btnAccTextDel = button(QStringLiteral("btnAccTextDel"), QStringLiteral("Удалить строку"), tbshtAccText);
    for (QPushButton* b : {btnAccTxtCreate, btnAccTxtClear, btnAccTextNew, btnAccTextDel})
        textButtons->addWidget(b);
    textButtons->addStretch();

    tbshtPrint =
        page(pgcntrlAccntBottm, QStringLiteral("tbshtPrint"), QStringLiteral("  Печать документов "));
    auto* printLayout = new QHBoxLayout(tbshtPrint);
    auto* radios = new QVBoxLayout;
    // The second choice of each group means "do not print this item". RadioValue turns each group
    // into the 0 or 1 flag passed with the print commands.
    rdgrpDate = radioGroup(QStringLiteral("rdgrpDate"), QStringLiteral("   дата документа   "),
                           QStringLiteral("не указывать"), tbshtPrint);
    rdgrpNomer = radioGroup(QStringLiteral("rdgrpNomer"), QStringLiteral("   номер документа   "),
                            QStringLiteral("не указывть"), tbshtPrint);
    rdgrpBuyer = radioGroup(QStringLiteral("rdgrpBuyer"), QStringLiteral("   покупатель   "),
                            QStringLiteral("не указывть"), tbshtPrint);
    for (QGroupBox* g : {rdgrpDate, rdgrpNomer, rdgrpBuyer}) radios->addWidget(g);
    radios->addStretch();
    printLayout->addLayout(radios);
    auto* fields = new QVBoxLayout;
    fields->addWidget(new QLabel(QStringLiteral("Доверенность"), tbshtPrint));
    // The typed text is limited to 100 characters here and to 50 for the person below. SaveDoveren
    // trims the text and stores it for the current invoice.
    dbedtDovrn = new QLineEdit(tbshtPrint);
    dbedtDovrn->setObjectName(QStringLiteral("dbedtDovrn"));
    dbedtDovrn->setMaxLength(100);
    fields->addWidget(dbedtDovrn);
    fields->addWidget(new QLabel(QStringLiteral("Через кого"), tbshtPrint));
    dbedtDovPerson = new QLineEdit(tbshtPrint);
    dbedtDovPerson->setObjectName(QStringLiteral("dbedtDovPerson"));
    dbedtDovPerson->setMaxLength(50);
    fields->addWidget(dbedtDovPerson);
    fields->addWidget(new QLabel(QStringLiteral("Примечание к счету"), tbshtPrint));
    dbmemNote = new QPlainTextEdit(tbshtPrint);
    dbmemNote->setObjectName(QStringLiteral("dbmemNote"));
    // Read-only: ShowSellerNote fills it from the "note" field of the seller chosen in the
    // toolbar.
    dbmemNote->setReadOnly(true);
    fields->addWidget(dbmemNote, 1);
    QHBoxLayout* printButtons = buttonRow(fields);
    btnInvoice = button(QStringLiteral("btnInvoice"), QStringLiteral("Счет"), tbshtPrint);
    btnBill = button(QStringLiteral("btnBill"), QStringLiteral("Накладная"), tbshtPrint);
    printButtons->addWidget(btnInvoice);
    printButtons->addWidget(btnBill);
    printButtons->addStretch();
    printLayout->addLayout(fields, 1);

    tbshtBalance = page(pgcntrlAccntBottm, QStringLiteral("tbshtBalance"), QStringLiteral("  Перенос   "));
    auto* balLayout = new QVBoxLayout(tbshtBalance);
    // The left box lists incoming transfers, which stay read-only. The right box lists outgoing
    // transfers, and these are the ones the new and delete buttons of this page act on.
    transSplitter_ = new QSplitter(Qt::Horizontal, tbshtBalance);
    transSplitter_->setObjectName(QStringLiteral("splitterTrans"));
    auto* inBox = new QGroupBox(QStringLiteral("со  счета"), transSplitter_);
    inBox->setObjectName(QStringLiteral("pnlDolgIn"));
    auto* inLayout = new QVBoxLayout(inBox);
    grvwDolgIn = grid(QStringLiteral("grvwDolgIn"), inBox);
    grvwDolgIn->setReadOnly(true);
    inLayout->addWidget(grvwDolgIn);
    auto* outBox = new QGroupBox(QStringLiteral("на  счет"), transSplitter_);
    outBox->setObjectName(QStringLiteral("pnlDolgOut"));
    auto* outLayout = new QVBoxLayout(outBox);
    grvwDolgOut = grid(QStringLiteral("grvwDolgOut"), outBox);
    outLayout->addWidget(grvwDolgOut);
    balLayout->addWidget(transSplitter_, 1);
    QHBoxLayout* transButtons = buttonRow(balLayout);
    btnDolgNew = button(QStringLiteral("btnDolgNew"), QStringLiteral("Новая строка"), tbshtBalance);
    btnDolgDel = button(QStringLiteral("btnDolgDel"), QStringLiteral("Удалить строку"), tbshtBalance);
    transButtons->addWidget(btnDolgNew);
    transButtons->addWidget(btnDolgDel);
    transButtons->addStretch();
    pgcntrlAccntBottm->setCurrentIndex(0);

    auto* balance = new QHBoxLayout;
    balance->addStretch();
    // UpdateBalance switches this label between debt and remainder. btnAccDoneClick quotes the
    // label and the figure in its warning.
    lbDolg = new QLabel(QStringLiteral("Долг по счету"), bottom);
    lbDolg->setObjectName(QStringLiteral("lbDolg"));
    lbDolg->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbDolg->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    edtDolg = new QLineEdit(bottom);
    edtDolg->setObjectName(QStringLiteral("edtDolg"));
    edtDolg->setReadOnly(true);
    edtDolg->setAlignment(Qt::AlignRight);
    edtDolg->setMaximumWidth(140);
    balance->addWidget(lbDolg);
    balance->addWidget(edtDolg);
    bottomLayout->addLayout(balance);

    connect(btnAccNew, &QPushButton::clicked, this, [this] { btnAccNewClick(); });
    connect(btnAccDel, &QPushButton::clicked, this, [this] { btnAccDelClick(); });
    connect(btnAccDone, &QPushButton::clicked, this, [this] { btnAccDoneClick(); });
    connect(btnPaymnNew, &QPushButton::clicked, this, [this] { btnPaymnNewClick(); });
    connect(btnPaymnDel, &QPushButton::clicked, this, [this] { btnPaymnDelClick(); });
    connect(btnProdDel, &QPushButton::clicked, this, [this] { btnProdDelClick(); });
    connect(btnVzvrtDel, &QPushButton::clicked, this, [this] { btnVzvrtDelClick(); });
    connect(btnAccTxtCreate, &QPushButton::clicked, this, [this] { btnAccTxtCreateClick(); });
    connect(btnAccTxtClear, &QPushButton::clicked, this, [this] { btnAccTxtClearClick(); });
    connect(btnAccTextNew, &QPushButton::clicked, this, [this] { btnAccTextNewClick(); });
    connect(btnAccTextDel, &QPushButton::clicked, this, [this] { btnAccTextDelClick(); });
    connect(btnDolgNew, &QPushButton::clicked, this, [this] { btnDolgNewClick(); });
    connect(btnDolgDel, &QPushButton::clicked, this, [this] { btnDolgDelClick(); });
    connect(btnInvoice, &QPushButton::clicked, this, [this] { btnInvoiceClick(); });
    connect(btnBill, &QPushButton::clicked, this, [this] { btnBillClick(); });
    // Leaving either field stores both values through SaveDoveren. That function does nothing for
    // a closed invoice or when nothing has changed.
    connect(dbedtDovrn, &QLineEdit::editingFinished, this, [this] { SaveDoveren(); });
    connect(dbedtDovPerson, &QLineEdit::editingFinished, this, [this] { SaveDoveren(); });
    return pgcntrlAccnts;
}

// The ten grids are used for detaching them in the destructor, for footer settings, and for column
// widths stored per object name and column index.
QList<TDBGridEh*> TfrmBznal::Grids() const {
    return {grvwRawProd, grvwRawVzvrt, grvwDolg,    grvwAccnts, grvwPaymnt,
            grvwProdcd,  grvwVozvrt,   grvwAccText, grvwDolgIn, grvwDolgOut};
}

void TfrmBznal::ConfigureGrids() {
    for (TDBGridEh* g : {grvwRawProd, grvwRawVzvrt, grvwProdcd, grvwVozvrt, grvwDolgIn}) g->setReadOnly(true);
    // Footers appear on every grid except the invoices grid and the debtors grid.
    for (TDBGridEh* g : Grids()) g->setFooterVisible(g != grvwAccnts && g != grvwDolg);
    // The invoice grid marks its current row in yellow.
    grvwAccnts->setStyleSheet(
        QStringLiteral("QTableView { selection-background-color: yellow; selection-color: black; }"));
}

// Dereferences every provider, so it may only run after CreateProviders has made them.
// CreateProviders calls it once, after the listeners are registered.
void TfrmBznal::BindGrids() {
    // Writes the sum of "onsum" into the footer when the grid has that column. It then recomputes
    // the invoice balance, because the bound shipment and return totals are two of its terms.
    const auto lineFooter = [this](ui::DataGrid& g) {
        if (g.dataset()) {
            const int column = g.columnOfField(QStringLiteral("onsum"));
            if (column >= 0) g.setFooterText(column, LinesTotal(*g.dataset()).toString(2));
        }
        UpdateBalance();
    };
    const struct {
        TDBGridEh* grid;
        data::DataSource* source;
    } lineGrids[] = {{grvwRawProd, rawProd_->GetDataSource()},
                     {grvwRawVzvrt, rawVzvrt_->GetDataSource()},
                     {grvwProdcd, prodcd_->GetDataSource()},
                     {grvwVozvrt, vozvrt_->GetDataSource()}};
    for (const auto& l : lineGrids) {
        l.grid->setDataSource(l.source);
        l.grid->setColumns(lineColumns());
        l.grid->onFooterRecalc = lineFooter;
    }

    grvwAccnts->setDataSource(accounts_->GetDataSource());
    // Only the date and the number of an invoice are typed. The code, the sum and the closed mark
    // are read-only; RecalcInvoiceSum sets the sum from the lines.
    grvwAccnts->setColumns(QList<data::GridColumn>{
        {.field = QStringLiteral("idaccnt"),
         .title = QStringLiteral("код счета"),
         .width = 60,
         .readOnly = true},
        {.field = QStringLiteral("data"), .title = QStringLiteral("дата"), .width = 80},
        {.field = QStringLiteral("numaccnt"), .title = QStringLiteral("№ счета"), .width = 70},
        {.field = QStringLiteral("suma"),
         .title = QStringLiteral("сумма счета"),
         .width = 80,
         .readOnly = true},
        {.field = QStringLiteral("done"),
         .title = QStringLiteral("закрыт"),
         .kind = data::GridColumn::Kind::CheckMark,
         .width = 50,
         .readOnly = true}});

    grvwPaymnt->setDataSource(payments_->GetDataSource());
    grvwPaymnt->setColumns(QList<data::GridColumn>{
        {.field = QStringLiteral("data"), .title = QStringLiteral("дата"), .width = 80},
        {.field = QStringLiteral("numpp"), .title = QStringLiteral("№ документа"), .width = 90},
        {.field = QStringLiteral("suma"), .title = QStringLiteral("сумма"), .width = 80}});
    // Payments are subtracted in the balance, so a change to the payments footer also refreshes
    // the debt shown under the lists.
    grvwPaymnt->onFooterRecalc = [this](ui::DataGrid& g) {
        if (g.dataset())
            g.setFooterText(g.columnOfField(QStringLiteral("suma")), PaymentsTotal(*g.dataset()).toString(2));
        UpdateBalance();
    };

    grvwAccText->setDataSource(lines_->GetDataSource());
    grvwAccText->setColumns(QList<data::GridColumn>{
        {.field = QStringLiteral("mark"), .title = QStringLiteral("название"), .width = 250},
        {.field = QStringLiteral("edizmlookup"), .title = QStringLiteral("ед.изм"), .width = 40},
        {.field = QStringLiteral("amount"), .title = QStringLiteral("кол-во"), .width = 55},
        {.field = QStringLiteral("price"), .title = QStringLiteral("цена"), .width = 60},
        {.field = QStringLiteral("onsum"),
         .title = QStringLiteral("на сумму"),
         .width = 70,
         .readOnly = true}});
    // The text footer takes the provider's own total, which RecalcInvoiceSum also writes to the
    // invoice. It does not call UpdateBalance, because the invoice text is not part of the
    // balance.
    grvwAccText->onFooterRecalc = [this](ui::DataGrid& g) {
        if (g.dataset())
            g.setFooterText(g.columnOfField(QStringLiteral("onsum")), lines_->GetTotal().toString(2));
    };
    // The article column offers the catalogue's names; a name typed freely stays as typed.
    grvwAccText->onEditorCreated = [this](QWidget* editor, const QModelIndex& index) {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line || grvwAccText->fieldName(index.column()) != QLatin1String("mark")) return;
        QStringList names;
        // The article list is queried again each time an editor opens in the name column. If the
        // query throws, the editor works without a completer.
        try {
            for (const QVariantList& row :
                 GetSharedConnection()
                     ->select(QStringLiteral("select mark from Goods where not hidden order by mark"))
                     .rows)
                names << row[0].toString();
        } catch (const Exception&) {
            return;
        }
        auto* completer = new QCompleter(names, line);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setFilterMode(Qt::MatchContains);
        line->setCompleter(completer);
    };
    // Every change of a line's article name is broadcast with the new value, so the command's
    // handler can react to the chosen article.
    Lines()->field(QStringLiteral("mark")).onChange = [](data::Field& f) {
        Broker::SendVariants(Broker::cmdLineArticleChosen, {f.value()});
    };

    // The incoming grid shows these columns. The outgoing grid copies them and shows "idacctrans"
    // in place of "idaccnt" in its second column.
    const QList<data::GridColumn> transColumns{
        {.field = QStringLiteral("trans"), .title = QStringLiteral("долг/остаток"), .width = 90},
        {.field = QStringLiteral("idaccnt"), .title = QStringLiteral("код счета"), .width = 60},
        {.field = QStringLiteral("suma"), .title = QStringLiteral("сумма"), .width = 80},
        {.field = QStringLiteral("calcsuma"),
         .title = QStringLiteral("с учетом вида"),
         .width = 80,
         .readOnly = true}};
    grvwDolgIn->setDataSource(dolgIn_->GetDataSource());
    grvwDolgIn->setColumns(transColumns);
    QList<data::GridColumn> outColumns = transColumns;
    outColumns[1].field = QStringLiteral("idacctrans");
    grvwDolgOut->setDataSource(dolgOut_->GetDataSource());
    grvwDolgOut->setColumns(outColumns);
    // Both transfer grids total "calcsuma" instead of "suma". Incoming transfers add to the
    // balance and outgoing ones subtract from it.
    const auto transFooter = [this](ui::DataGrid& g) {
        if (g.dataset())
            g.setFooterText(g.columnOfField(QStringLiteral("calcsuma")),
                            TransfersTotal(*g.dataset()).toString(2));
        UpdateBalance();
    };
    grvwDolgIn->onFooterRecalc = transFooter;
    grvwDolgOut->onFooterRecalc = transFooter;

    // The power of attorney follows the current invoice.
    if (data::Dataset* dov = Doveren()) {
        auto* source = doveren_->GetDataSource();
        connect(source, &data::DataSource::reset, this, [this] { ShowDoveren(); });
        connect(source, &data::DataSource::currentRowChanged, this, [this] { ShowDoveren(); });
        Q_UNUSED(dov);
    }
    // The button states follow the current invoice whenever its row changes and whenever the
    // invoice list is reloaded.
    connect(accounts_->GetDataSource(), &data::DataSource::currentRowChanged, this,
            [this] { UpdateButtons(); });
    connect(accounts_->GetDataSource(), &data::DataSource::reset, this, [this] { UpdateButtons(); });
    // Widths are read from "<grid name>.Columns[<n>].Width". A stored 0 or a missing key keeps the
    // width given by setColumns. This has to come after setColumns, since the column count comes
    // from it.
    for (TDBGridEh* g : Grids()) {
        const int count = g->columnCount();
        for (int c = 0; c < count; ++c) {
            const int w = windows::WindowLayout::readInt(
                this, QStringLiteral("%1.Columns[%2].Width").arg(g->objectName()).arg(c), 0);
            if (w > 0) g->setColumnBaseWidth(c, w);
        }
    }
}

void TfrmBznal::CreateProviders() {
    // A second call does nothing once the invoice provider exists.
    if (accounts_) return;
    rawProd_ = CreateRawProdProv();
    accounts_ = CreateAccountsProv();
    rawVzvrt_ = CreateRawVzvrtProv();
    lines_ = CreateAccTextProv();
    IDataPtr d;
    lines_->GetData(d);
    // The invoice text lines are tied to the invoice provider, so they follow the current invoice.
    // After each posted line, the invoice sum and the text footer are recomputed.
    d->SetMaster(accounts_);
    lines_->SetOnAfterPost([this](data::Dataset&) { RecalcInvoiceSum(); });
    prodcd_ = CreateProducedProv();
    vozvrt_ = CreateVozvrtProv();
    payments_ = CreatePaymntProv();
    dolgIn_ = CreateDolgInProv();
    dolgOut_ = CreateDolgOutProv();
    // The bound shipments, bound returns, payments and both transfer lists are tied to the invoice
    // provider and opened if they are still closed. UpdateBalance and UpdateButtons read all of
    // them.
    for (const IDataProvPtr& p :
         std::initializer_list<IDataProvPtr>{prodcd_, vozvrt_, payments_, dolgIn_, dolgOut_}) {
        p->GetData(d);
        d->SetMaster(accounts_);
        if (!d->GetDataSet()->isActive()) d->GetDataSet()->open();
    }
    // The power-of-attorney dataset is also tied to the invoice and is opened unconditionally.
    // BindGrids connects its signals to ShowDoveren.
    doveren_ = CreateDoverenProv();
    doveren_->GetData(d);
    d->SetMaster(accounts_);
    d->GetDataSet()->open();

    gui_ = std::make_unique<TBznGUIListener>();
    buttons_ = std::make_unique<TBznButtnsListener>();
    toolbar_ = std::make_unique<TBznToolbarLstnr>();
    // Each listener receives the form before it is registered with the mediator, so any command
    // that reaches a listener can already refer back to the window.
    for (TBznCustmGUIListnr* l :
         std::initializer_list<TBznCustmGUIListnr*>{gui_.get(), buttons_.get(), toolbar_.get()}) {
        l->SetForm(this);
        Broker::GetMediator().Register(l);
    }
    BindGrids();

    // An index outside the seller list is ignored. When the stored index is already current, the
    // combo box emits no signal, so the note is filled explicitly right after.
    const int seller = windows::WindowLayout::readInt(this, QStringLiteral("CurrSeller"), 0);
    if (seller >= 0 && seller < tbxcmbxSeller->count()) tbxcmbxSeller->setCurrentIndex(seller);
    ShowSellerNote();
    const int index = windows::WindowLayout::readInt(this, QStringLiteral("CurrBuyer"), 0);
    // A stored buyer index outside the list falls back to 0: with 3 buyers and a stored 5, the
    // first buyer is chosen. When the wanted index is already current, setCurrentIndex would emit
    // nothing, so BuyerChanged is called directly. An empty list still runs BuyerChanged, with
    // buyer 0.
    if (tbxcmbxBuyer->count() > 0) {
        const int wanted = index >= 0 && index < tbxcmbxBuyer->count() ? index : 0;
        if (tbxcmbxBuyer->currentIndex() == wanted)
            BuyerChanged();
        else
            tbxcmbxBuyer->setCurrentIndex(wanted);
    } else {
        BuyerChanged();
    }
}

data::Dataset* TfrmBznal::RawProd() const {
    return datasetOf(rawProd_);
}
data::Dataset* TfrmBznal::RawVzvrt() const {
    return datasetOf(rawVzvrt_);
}
data::Dataset* TfrmBznal::Prodcd() const {
    return datasetOf(prodcd_);
}
data::Dataset* TfrmBznal::Vozvrt() const {
    return datasetOf(vozvrt_);
}
data::Dataset* TfrmBznal::Lines() const {
    return datasetOf(lines_);
}
data::Dataset* TfrmBznal::Payments() const {
    return datasetOf(payments_);
}
data::Dataset* TfrmBznal::DolgIn() const {
    return datasetOf(dolgIn_);
}
data::Dataset* TfrmBznal::DolgOut() const {
    return datasetOf(dolgOut_);
}
data::Dataset* TfrmBznal::Doveren() const {
    return datasetOf(doveren_);
}

// Returns 0 before the providers exist. SaveDoveren treats any value of 0 or less as meaning there
// is no invoice.
int TfrmBznal::CurrentInvoice() const {
    return accounts_ ? accounts_->CurrentInvoice() : 0;
}

// No provider, an empty invoice list, or a closed current invoice all count as closed. Every
// editing action and both power-of-attorney fields therefore stay locked when there is no invoice.
bool TfrmBznal::CurrentInvoiceClosed() const {
    return !accounts_ || accounts_->Cache().isEmpty() || accounts_->CurrentClosed();
}

void TfrmBznal::BuyerChanged() {
    // The buyer is known by its number: two buyers may share a short name.
    buyer_ = tbxcmbxBuyer->currentIndex() >= 0 ? tbxcmbxBuyer->currentData().toInt() : 0;
    // The buyer filter of the three buyer-level providers is set only once they exist, inside
    // ui::guarded.
    if (accounts_) {
        ui::guarded([this] {
            rawProd_->SetBuyer(buyer_);
            accounts_->SetBuyer(buyer_);
            rawVzvrt_->SetBuyer(buyer_);
        });
    }
    // The combo index is stored, -1 when nothing is chosen, and the buyer-changed command is sent
    // even before the providers exist.
    windows::WindowLayout::writeInt(this, QStringLiteral("CurrBuyer"), tbxcmbxBuyer->currentIndex());
    Broker::SendCommand(Broker::cmdBuyerChanged);
    UpdateButtons();
}

// Looks the buyer up by id, not by name. For a buyer who is already current, it calls BuyerChanged
// itself, because the combo box would emit nothing. It returns false for an id not in the list.
bool TfrmBznal::SelectBuyer(int idr) {
    const int index = tbxcmbxBuyer->findData(idr);
    if (index < 0) return false;
    if (tbxcmbxBuyer->currentIndex() == index)
        BuyerChanged();
    else
        tbxcmbxBuyer->setCurrentIndex(index);
    return true;
}

void TfrmBznal::UpdateBalance() {
    if (!accounts_) return;
    const auto total = [](data::Dataset* ds, Currency (*sum)(const data::Dataset&)) {
        return ds ? sum(*ds) : Currency();
    };
    const Currency p = total(Prodcd(), LinesTotal);
    const Currency r = total(Vozvrt(), LinesTotal);
    const Currency y = total(Payments(), PaymentsTotal);
    const Currency i = total(DolgIn(), TransfersTotal);
    const Currency o = total(DolgOut(), TransfersTotal);
    balance_ = p - r - y + i - o;
    // Lines keep their money to four decimals; the balance is read in kopecks, so a settled invoice
    // shows "Долг по счету 0.00" whichever side of zero its ten-thousandths lie.
    const Currency shown = balance_.roundedToCents();
    // A negative figure is shown as a remainder with its sign dropped: −150.00 reads "Остаток по
    // счету" with "150.00", padded on the left to 8 characters.
    const bool debt = shown >= Currency();
    lbDolg->setText(debt ? QStringLiteral("Долг по счету") : QStringLiteral("Остаток по счету"));
    edtDolg->setText(QStringLiteral("%1").arg(PointText(debt ? shown : -shown), 8));
}

// A new invoice needs a chosen buyer. Deleting an invoice needs it to be open and to have no
// payments, shipments, returns or text lines left. All other actions need an open invoice, and the
// delete and transfer actions also need rows in the list they act on.
void TfrmBznal::UpdateButtons() {
    const bool closed = CurrentInvoiceClosed();
    const bool open = !closed;
    btnPaymnNew->setEnabled(open);
    btnAccDone->setEnabled(open);
    btnAccTextNew->setEnabled(open);
    btnDolgNew->setEnabled(open);
    btnPaymnDel->setEnabled(open && hasRows(Payments()));
    btnAccNew->setEnabled(buyer_ > 0);
    btnAccDel->setEnabled(open && !hasRows(Payments()) && !hasRows(Prodcd()) && !hasRows(Vozvrt()) &&
                          !hasRows(Lines()));
    btnProdDel->setEnabled(open && hasRows(Prodcd()));
    btnAccTxtCreate->setEnabled(open && hasRows(Prodcd()));
    btnVzvrtDel->setEnabled(open && hasRows(Vozvrt()));
    btnAccTxtClear->setEnabled(open && hasRows(Lines()));
    btnAccTextDel->setEnabled(open && hasRows(Lines()));
    btnTrans->setEnabled(open && hasRows(RawProd()));
    btnRwVzvTrans->setEnabled(open && hasRows(RawVzvrt()));
    btnDolgDel->setEnabled(open && hasRows(DolgOut()));
}

// Copies the lines' total into the current invoice's sum, so the sum column never differs from the
// invoice text.
void TfrmBznal::RecalcInvoiceSum() {
    if (accounts_ && lines_) accounts_->SetSuma(lines_->GetTotal());
    grvwAccText->recalcFooter();
}

// The payload holds the current invoice first and then the "idoper" of each selected row. For
// invoice 12 with selected rows whose operations are 501 and 503, it sends {12, 501, 503}. A list
// with one row and no selection uses that row. The selection is cleared before the command goes
// out.
void TfrmBznal::SendRowsCommand(TDBGridEh* g, uint8_t command) {
    data::Dataset* ds = g->dataset();
    if (!ds) return;
    QList<int> rows = g->selectedRowNumbers();
    if (rows.isEmpty() && ds->recordCount() == 1) rows << 0;
    if (rows.isEmpty()) {
        ui::showWarning(QStringLiteral("Выберите строки"), QStringLiteral("Внимание"));
        return;
    }
    QList<int> payload{CurrentInvoice()};
    const int idoper = ds->fieldNames().indexOf(QStringLiteral("idoper"));
    for (int row : rows) payload << ds->valueAt(row, idoper).toInt();
    g->clearRowSelection();
    Broker::SendInts(command, payload);
}

// The invoice grid gets focus before the new invoice is requested for the current buyer's id.
void TfrmBznal::btnAccNewClick() {
    Broker::SendCommand(Broker::cmdFocusInvoices);
    Broker::SendInts(Broker::cmdInvoiceNew, {buyer_});
}

void TfrmBznal::btnAccDelClick() {
    if (!ui::confirm(QStringLiteral("Удалить счет? "))) return;
    Broker::SendCommand(Broker::cmdFocusInvoices);
    Broker::SendInts(Broker::cmdInvoiceDelete, {CurrentInvoice()});
}

void TfrmBznal::btnAccDoneClick() {
    // The balance is recomputed first so the check uses the current totals. The invoice can be
    // closed only when the absolute balance is below kSettled; otherwise the warning repeats the
    // shown debt or remainder and asks for a transfer.
    UpdateBalance();
    if ((balance_ < Currency() ? -balance_ : balance_) < kSettled) {
        if (!ui::confirm(QStringLiteral("Закрыть счет? "))) return;
        Broker::SendCommand(Broker::cmdFocusInvoices);
        Broker::SendInts(Broker::cmdInvoiceClose, {CurrentInvoice()});
        return;
    }
    ui::showWarning(lbDolg->text() + QStringLiteral(" = ") + edtDolg->text() +
                        QStringLiteral("\n\nВыполните перенос на другой счет"),
                    QStringLiteral("Внимание!"));
}

// Focus moves to the payments before the new payment is requested.
void TfrmBznal::btnPaymnNewClick() {
    Broker::SendCommand(Broker::cmdFocusPayments);
    Broker::SendCommand(Broker::cmdPaymentNew);
}

void TfrmBznal::btnPaymnDelClick() {
    if (ui::confirm(QStringLiteral("Удалить строку? "))) Broker::SendCommand(Broker::cmdPaymentDelete);
}

void TfrmBznal::btnTransClick() {
    SendRowsCommand(grvwRawProd, Broker::cmdBindShipments);
}
void TfrmBznal::btnRwVzvTransClick() {
    SendRowsCommand(grvwRawVzvrt, Broker::cmdBindReturns);
}
void TfrmBznal::btnProdDelClick() {
    SendRowsCommand(grvwProdcd, Broker::cmdUnbindShipments);
}
void TfrmBznal::btnVzvrtDelClick() {
    SendRowsCommand(grvwVozvrt, Broker::cmdUnbindReturns);
}

void TfrmBznal::btnAccTextNewClick() {
    Broker::SendCommand(Broker::cmdLineNew);
    Broker::SendCommand(Broker::cmdFocusLines);
}

void TfrmBznal::btnAccTextDelClick() {
    if (ui::confirm(QStringLiteral("Удалить строку? "))) Broker::SendCommand(Broker::cmdLineDelete);
}

// All rows of the bound shipments are sent, whatever is selected in the grid.
void TfrmBznal::btnAccTxtCreateClick() {
    // Every bound shipment goes; what was returned on the invoice is taken off its article by the
    // ledger, so a partly returned article is billed for what the buyer kept.
    data::Dataset* ds = Prodcd();
    if (!ds) return;
    QList<int> ids;
    const int idoper = ds->fieldNames().indexOf(QStringLiteral("idoper"));
    for (int row = 0; row < ds->recordCount(); ++row) ids << ds->valueAt(row, idoper).toInt();
    Broker::SendInts(Broker::cmdLinesFromShipments, ids);
    Broker::SendCommand(Broker::cmdFocusLines);
}

void TfrmBznal::btnAccTxtClearClick() {
    if (ui::confirm(QStringLiteral("Очистить счет? "))) Broker::SendCommand(Broker::cmdLinesClear);
}

void TfrmBznal::btnDolgNewClick() {
    Broker::SendCommand(Broker::cmdTransferNew);
    Broker::SendCommand(Broker::cmdFocusTransfers);
}

void TfrmBznal::btnDolgDelClick() {
    if (ui::confirm(QStringLiteral("Удалить строку? "))) Broker::SendCommand(Broker::cmdTransferDelete);
}

// Depends on findChildren returning the two radio buttons in the order radioGroup created them.
int TfrmBznal::RadioValue(QGroupBox* group) const {
    const QList<QRadioButton*> radios = group->findChildren<QRadioButton*>();
    return radios.size() > 1 && radios[1]->isChecked() ? 1 : 0;
}

// Sends three flags, for the date, the number and the buyer. A flag of 1 means its group's "do not
// print" choice is selected.
void TfrmBznal::btnInvoiceClick() {
    Broker::SendVariants(Broker::cmdPrintInvoice,
                         {RadioValue(rdgrpDate), RadioValue(rdgrpNomer), RadioValue(rdgrpBuyer)});
}

void TfrmBznal::btnBillClick() {
    Broker::SendVariants(Broker::cmdPrintBill,
                         {RadioValue(rdgrpDate), RadioValue(rdgrpNomer), RadioValue(rdgrpBuyer)});
}

void TfrmBznal::tbxtmDolgClick() {
    Broker::SendCommand(Broker::cmdShowDebtors);
}

// Sends the short name and the id from the debtors grid's current row. An empty or missing dataset
// sends nothing.
void TfrmBznal::grvwDolgDblClick() {
    data::Dataset* ds = grvwDolg->dataset();
    if (!ds || ds->isEmpty()) return;
    Broker::SendVariants(Broker::cmdSelectBuyer,
                         {ds->value(QStringLiteral("nik")), ds->value(QStringLiteral("idbyr"))});
}

// Makes the hidden third tab visible and moves the focus into its grid.
void TfrmBznal::ShowDebtorsTab() {
    pgcntrlRawProdcd->setTabVisible(2, true);
    pgcntrlRawProdcd->setCurrentIndex(2);
    grvwDolg->setFocus();
    grvwDolg->setCurrentColumn(1);
}

// Stores the power of attorney and brings the lines dataset back to browse mode before printing.
// The seller passed to the printout is the id kept as item data of the chosen firm.
void TfrmBznal::PrintDocument(BznDocument document, BznPrintOptions options) {
    SaveDoveren();
    if (data::Dataset* lines = Lines()) lines->checkBrowseMode();
    NonCashPrinting printing(GetSharedConnection());
    printing.Show(document, CurrentInvoice(), tbxcmbxSeller->currentData().toInt(), options, CurrentBuyer());
}

void TfrmBznal::ShowDoveren() {
    data::Dataset* ds = Doveren();
    // With no dataset, a closed one, or no row for the invoice, both fields are cleared. For a
    // closed invoice they become read-only.
    const bool has = ds && ds->isActive() && !ds->isEmpty();
    dbedtDovrn->setText(has ? ds->value(QStringLiteral("doveren")).toString() : QString());
    dbedtDovPerson->setText(has ? ds->value(QStringLiteral("person")).toString() : QString());
    const bool open = !CurrentInvoiceClosed();
    dbedtDovrn->setReadOnly(!open);
    dbedtDovPerson->setReadOnly(!open);
}

void TfrmBznal::SaveDoveren() {
    data::Dataset* ds = Doveren();
    // Nothing is stored without an active dataset, without an invoice id above 0, or for a closed
    // invoice.
    if (!ds || !ds->isActive() || CurrentInvoice() <= 0 || CurrentInvoiceClosed()) return;
    const QString doveren = dbedtDovrn->text().trimmed();
    const QString person = dbedtDovPerson->text().trimmed();
    // A new row is added only when something was typed. If the typed values equal the stored ones,
    // the dataset is left untouched.
    if (ds->isEmpty() && doveren.isEmpty() && person.isEmpty()) return;
    if (!ds->isEmpty() && ds->value(QStringLiteral("doveren")).toString() == doveren &&
        ds->value(QStringLiteral("person")).toString() == person)
        return;
    try {
        if (ds->isEmpty())
            ds->append();
        else
            ds->edit();
        // Empty text is stored as null, not as an empty string.
        ds->setValue(QStringLiteral("doveren"), doveren.isEmpty() ? QVariant() : QVariant(doveren));
        ds->setValue(QStringLiteral("person"), person.isEmpty() ? QVariant() : QVariant(person));
        ds->post();
    } catch (const EAbort&) {
        if (ds->isEditing()) ds->cancel();
    } catch (const Exception& e) {
        if (ds->isEditing()) ds->cancel();
        ui::showError(e.message());
    }
}

void TfrmBznal::ShowSellerNote() {
    const data::Dataset& s = *sellers_->GetDataSet();
    const int row = tbxcmbxSeller->currentIndex();
    const int note = s.fieldNames().indexOf(QStringLiteral("note"));
    // Empty when no firm is chosen, when the index is outside the dataset, or when the dataset has
    // no "note" field.
    dbmemNote->setPlainText(row >= 0 && row < s.recordCount() && note >= 0 ? s.valueAt(row, note).toString()
                                                                           : QString());
}

void TfrmBznal::RestoreLayout() {
    // Defaults: the left panel takes half the width, the bottom tabs half the height, and the
    // invoices 3/5 of the right side. For a 894×530 window that gives 447 and 447 across, 265 and
    // 265 down, and 268 for the invoices with 179 for the payments. The right side and the
    // payments never get less than 300 and 100.
    const int left = windows::WindowLayout::readInt(this, QStringLiteral("pnlLeft.Width"), width() / 2);
    mainSplitter_->setSizes({left, std::max(300, width() - left)});
    const int bottom = windows::WindowLayout::readInt(this, QStringLiteral("pnlBottom.Height"), height() / 2);
    rightSplitter_->setSizes({std::max(100, height() - bottom), bottom});
    const int right = std::max(300, width() - left);
    const int invoices =
        windows::WindowLayout::readInt(this, QStringLiteral("pnlAccnts.Width"), right * 3 / 5);
    topSplitter_->setSizes({invoices, std::max(100, right - invoices)});
    // A stored width of 0 or less leaves the transfer splitter as it was built.
    const int incoming = windows::WindowLayout::readInt(this, QStringLiteral("pnlDolgIn.Width"), 0);
    if (incoming > 0) transSplitter_->setSizes({incoming, incoming});
}

void TfrmBznal::SaveLayout() {
    windows::WindowLayout::save(this);
    // These keys are the ones RestoreLayout reads. The first size of each horizontal splitter and
    // the second one of the vertical splitter are stored.
    windows::WindowLayout::writeInt(this, QStringLiteral("pnlLeft.Width"), mainSplitter_->sizes().value(0));
    windows::WindowLayout::writeInt(this, QStringLiteral("pnlBottom.Height"),
                                    rightSplitter_->sizes().value(1));
    windows::WindowLayout::writeInt(this, QStringLiteral("pnlAccnts.Width"), topSplitter_->sizes().value(0));
    windows::WindowLayout::writeInt(this, QStringLiteral("pnlDolgIn.Width"),
                                    transSplitter_->sizes().value(0));
    // Column widths are saved only after the providers exist, because BindGrids, which sets the
    // columns, runs only then. If the window closes sooner, the widths stored earlier are kept.
    if (!accounts_) return;
    for (TDBGridEh* g : Grids())
        for (int c = 0; c < g->columnCount(); ++c)
            windows::WindowLayout::writeInt(
                this, QStringLiteral("%1.Columns[%2].Width").arg(g->objectName()).arg(c),
                g->columnBaseWidth(c));
}

void TfrmBznal::closeEvent(QCloseEvent* event) {
    // The power of attorney is saved while the invoice is still current. Then the three editable
    // lists are brought back to browse mode, and the second callable given to ui::guarded cancels
    // a row that is still being edited.
    SaveDoveren();
    for (data::Dataset* ds : {Lines(), Payments(), DolgOut()}) {
        if (!ds) continue;
        ui::guarded([ds] { ds->checkBrowseMode(); },
                    [ds] {
                        if (ds->isEditing()) ds->cancel();
                    });
    }
    // The layout is saved on every close, before the base class handles the event.
    SaveLayout();
    QMainWindow::closeEvent(event);
}

}  // namespace noncash
