/*
 * Implements the payment order window. On the left is a tree of orders grouped by year and month.
 * On the right is a form laid out like the paper order: payer and recipient picked from Rekvizit
 * with their requisites, then the sum, the sum in words and the purpose. Every edit is written at
 * once to the TPlatezhkaStore built on the data module's connection, and ShowOrder reads an order
 * back into the form. loading_ is raised while the form or the tree is filled, so signals from
 * changes made in code do not write back. Sum and text are committed before any move, new order,
 * print or close, and the window keeps at least one order in the store.
 */
#include "payorders/FPlatezhka.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include "core/CommonFunctions.h"
#include "db/DataMod.h"
#include "payorders/FPlatezhkaDocument.h"
#include "platform/reportengine/ReportFunctions.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guarded.h"
#include "shared/windows/WindowLayout.h"

namespace payorders {

namespace {

const QString kWindowName = QStringLiteral("FPlatezhka");
// Tree items and combo rows carry the order id or the counterparty id under this role.
constexpr int kIdRole = Qt::UserRole;
constexpr int kRequisitesRole = Qt::UserRole + 1;  // okpo, bank, mfo, rs as a list

// A plain label for a field's name, bold for the main headings.
QLabel* caption(const QString& text, QWidget* parent, bool bold = false) {
    auto* l = new QLabel(text, parent);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// A requisite shown beside a box: framed like a field of the paper form, selectable.
QLabel* value(QWidget* parent, const QString& name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumHeight(22);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setStyleSheet(QStringLiteral("background: white;"));
    return l;
}

// Maps a null value to an empty string.
QString text(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

}  // namespace

TFPlatezhka::TFPlatezhka(QWidget* mainWindow, db::TDataMod& dataMod, PlatezhkaActions actions)
    : QMainWindow(mainWindow, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                  Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                  Qt::WindowCloseButtonHint),
      data_(dataMod),
      store_(std::make_unique<TPlatezhkaStore>(dataMod.MakConn())),
      actions_(actions) {
    setObjectName(kWindowName);
    setWindowTitle(QStringLiteral("Платежное поручение"));
    setProperty("helpContext", 10140);
    setMinimumWidth(785);
    setMinimumHeight(425);

    // Creates an action only when the caller passed none. An action created here is parented to
    // the window, which is how the connects below tell the window's own actions apart.
    auto own = [this](QAction*& slot, const QString& name, const QString& text, const QString& hint) {
        if (slot) return;
        slot = new QAction(text, this);
        slot->setObjectName(name);
        slot->setToolTip(hint);
    };
    own(actions_.addNew, QStringLiteral("actPltzkAddNew"), QStringLiteral("Новая"),
        QStringLiteral("Набрать новую платежку"));
    own(actions_.remove, QStringLiteral("actPltzkDelete"), QStringLiteral("Удалить"),
        QStringLiteral("Удалить платежку"));
    own(actions_.document, QStringLiteral("PlatezhkaDocument"), QStringLiteral("Документ"),
        QStringLiteral("Просмотр платежки"));
    // The window's own actions (no main window) do the work themselves.
    if (actions_.addNew->parent() == this)
        connect(actions_.addNew, &QAction::triggered, this, [this] { NewOrder(); });
    if (actions_.remove->parent() == this)
        connect(actions_.remove, &QAction::triggered, this, [this] { DeleteOrder(); });
    if (actions_.document->parent() == this)
        connect(actions_.document, &QAction::triggered, this, [this] { PrintDocument(); });

    toolbar_ = addToolBar(QStringLiteral("tbPlatezhka"));
    toolbar_->setObjectName(QStringLiteral("tbPlatezhka"));
    toolbar_->setMovable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolbar_->addAction(actions_.addNew);
    toolbar_->addAction(actions_.remove);
    toolbar_->addSeparator();
    toolbar_->addAction(actions_.document);
    // Requisites appears only when the caller supplies the action; the window makes no default for
    // it.
    if (actions_.requisites) {
        toolbar_->addSeparator();
        toolbar_->addAction(actions_.requisites);
    }

    splitter_ = new QSplitter(Qt::Horizontal, this);
    PlatTreeView = new QTreeWidget(splitter_);
    PlatTreeView->setObjectName(QStringLiteral("PlatTreeView"));
    PlatTreeView->setHeaderHidden(true);
    PlatTreeView->installEventFilter(this);
    // Ignored during loading_, so filling the tree or selecting a node in code does not reload the
    // form. Year and month nodes carry no id; they only expand.
    connect(PlatTreeView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!item || loading_) return;
        if (item->childCount() > 0) item->setExpanded(true);
        const QVariant id = item->data(0, kIdRole);
        // Reselecting the order already shown does nothing.
        if (id.isValid() && id.toLongLong() != current_) ShowOrder(id.toLongLong());
    });
    splitter_->addWidget(buildForm());
    splitter_->setStretchFactor(1, 1);
    setCentralWidget(splitter_);

    // Places the window from the saved layout at 0.7 of the main window, then caps its height at
    // 450.
    windows::WindowLayout::placeWorkingWindow(this, kWindowName, mainWindow, 0.7);
    if (height() > 450) resize(width(), 450);
    // The tree width comes from the saved PlatTreeView.<P>.Width, 200 by default; the form gets
    // the rest, but at least 600.
    splitter_->setSizes({windows::WindowLayout::readInt(this, QStringLiteral("PlatTreeView.<P>.Width"), 200),
                         std::max(600, width() - 200)});

    ReloadCounterparties();
    // The table is never empty while the window is open.
    if (store_->Count() == 0) store_->AddNew(QDate::currentDate());
    // The window opens on the last id the store lists.
    const std::vector<qint64> ids = store_->Ids();
    current_ = ids.empty() ? 0 : ids.back();
    BuildOrdersTree();
    ShowOrder(current_);
}

TFPlatezhka::~TFPlatezhka() = default;

QWidget* TFPlatezhka::buildForm() {
    auto* form = new QWidget(splitter_);
    form->setObjectName(QStringLiteral("pnlForm"));
    form->setAutoFillBackground(true);
    QPalette p = form->palette();
    p.setColor(QPalette::Window, QColor(0xFF, 0xF8, 0xDC));  // cream, like the paper form
    form->setPalette(p);
    auto* g = new QGridLayout(form);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(5);

    auto* title = caption(QStringLiteral("ПЛАТЕЖНОЕ ПОРУЧЕНИЕ  №"), form, true);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() + 3);
    title->setFont(big);
    lblNumber = caption(QString(), form, true);
    lblNumber->setObjectName(QStringLiteral("idplat"));
    lblNumber->setFont(big);
    data = new QDateEdit(form);
    data->setObjectName(QStringLiteral("data"));
    data->setCalendarPopup(true);
    data->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    data->installEventFilter(this);
    // A date change is written at once and the tree is rebuilt, because the date decides the
    // order's year and month node. It is ignored while loading or when no order is shown.
    connect(data, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (loading_ || !current_) return;
        ui::guarded([&] {
            store_->SetDate(current_, d);
            BuildOrdersTree();
        });
    });
    auto* top = new QHBoxLayout;
    top->addWidget(title);
    top->addWidget(lblNumber);
    top->addSpacing(20);
    top->addWidget(caption(QStringLiteral("от"), form));
    top->addWidget(data);
    top->addStretch();
    g->addLayout(top, 0, 0, 1, 4);

    // Each box pops up a two-column tree (short name, full name) but shows column 1 when closed.
    // Header labels are set when the box is filled.
    auto makeBox = [this, form](const QString& name) {
        auto* box = new QComboBox(form);
        box->setObjectName(name);
        auto* view = new QTreeView(box);
        view->setRootIsDecorated(false);
        view->setHeaderHidden(false);
        view->header()->setStretchLastSection(true);
        view->header()->setSectionsMovable(false);
        view->setToolTip(QStringLiteral("Ширину столбцов можно изменять"));
        box->setModel(new QStandardItemModel(0, 2, box));
        box->setView(view);
        box->setModelColumn(1);
        box->setMinimumWidth(360);
        box->installEventFilter(this);
        return box;
    };
    spdnamelookup = makeBox(QStringLiteral("spdnamelookup"));
    recipname = makeBox(QStringLiteral("recipname"));
    // activated fires only on a user's choice, not on setCurrentIndex, so rows selected in code
    // are not written to the store.
    connect(spdnamelookup, &QComboBox::activated, this,
            [this](int row) { ChoosePayer(spdnamelookup->itemData(row, kIdRole).toLongLong()); });
    connect(recipname, &QComboBox::activated, this,
            [this](int row) { ChooseRecipient(recipname->itemData(row, kIdRole).toLongLong()); });

    // The labels are kept in the order okpo, bank, mfo, rs, matching the list stored under
    // kRequisitesRole that showRequisites spreads over them.
    for (const char* n : {"payerOkpo", "payerBank", "payerMfo", "payerRs"})
        payerLabels_.push_back(value(form, QString::fromLatin1(n)));
    for (const char* n : {"recipOkpo", "recipBank", "recipMfo", "recipRs"})
        recipientLabels_.push_back(value(form, QString::fromLatin1(n)));

    // r counts grid rows and moves down only after the right-hand column of a row is placed.
    int r = 1;
    g->addWidget(caption(QStringLiteral("Плательщик"), form, true), r, 0);
    g->addWidget(spdnamelookup, r, 1);
    g->addWidget(caption(QStringLiteral("Код"), form), r, 2);
    g->addWidget(payerLabels_[0], r++, 3);
    g->addWidget(caption(QStringLiteral("Банк плательщика"), form), r, 0);
    g->addWidget(payerLabels_[1], r, 1);
    g->addWidget(caption(QStringLiteral("Код банка"), form), r, 2);
    g->addWidget(payerLabels_[2], r++, 3);
    g->addWidget(caption(QStringLiteral("Дебет"), form), r, 2);
    g->addWidget(payerLabels_[3], r, 3);
    suma = new QLineEdit(form);
    suma->setObjectName(QStringLiteral("suma"));
    suma->setAlignment(Qt::AlignRight);
    suma->installEventFilter(this);
    // Finishing the edit commits the sum; CommitSum itself rejects text that is not a sum.
    connect(suma, &QLineEdit::editingFinished, this, [this] { CommitSum(); });
    g->addWidget(caption(QStringLiteral("Сумма"), form, true), r, 0);
    g->addWidget(suma, r++, 1);
    g->addWidget(caption(QStringLiteral("Получатель"), form, true), r, 0);
    g->addWidget(recipname, r, 1);
    g->addWidget(caption(QStringLiteral("Код"), form), r, 2);
    g->addWidget(recipientLabels_[0], r++, 3);
    g->addWidget(caption(QStringLiteral("Банк получателя"), form), r, 0);
    g->addWidget(recipientLabels_[1], r, 1);
    g->addWidget(caption(QStringLiteral("Код банка"), form), r, 2);
    g->addWidget(recipientLabels_[2], r++, 3);
    g->addWidget(caption(QStringLiteral("Кредит"), form), r, 2);
    g->addWidget(recipientLabels_[3], r++, 3);
    g->addWidget(caption(QStringLiteral("Сумма словами"), form), r, 0);
    lblSumapropis = value(form, QStringLiteral("sumapropis"));
    lblSumapropis->setWordWrap(true);
    g->addWidget(lblSumapropis, r++, 1, 1, 3);
    g->addWidget(caption(QStringLiteral("Назначение платежа"), form), r, 0, Qt::AlignTop);
    textbox = new QPlainTextEdit(form);
    textbox->setObjectName(QStringLiteral("textbox"));
    textbox->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    textbox->setMaximumHeight(70);
    textbox->installEventFilter(this);
    connect(textbox, &QPlainTextEdit::textChanged, this, [this] {
        // The column holds 255 signs; what goes beyond is not taken.
        const QString t = textbox->toPlainText();
        if (t.size() > TPlatezhkaStore::kTextLength) {
            // textChanged is blocked while trimming, so the rewrite does not run this handler
            // again.
            const QSignalBlocker block(textbox);
            textbox->setPlainText(t.left(TPlatezhkaStore::kTextLength));
            textbox->moveCursor(QTextCursor::End);
        }
    });
    g->addWidget(textbox, r++, 1, 1, 3);
    g->addWidget(buildNavigator(), r++, 0, 1, 4);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 2);
    // The empty row after the last one takes the stretch, so the form stays at the top.
    g->setRowStretch(r, 1);
    return form;
}

QWidget* TFPlatezhka::buildNavigator() {
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("dbnvgrPltzk"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 4, 0, 0);
    struct B {
        const char* name;
        QStyle::StandardPixmap icon;
        const char* hint;
        std::function<void()> work;
    };
    // Every button's work runs through ui::guarded. Cancel rereads the order from the store and
    // drops the sum and text typed but not saved; Post commits both.
    const std::vector<B> buttons = {
        {"nbFirst", QStyle::SP_MediaSkipBackward, "Первая запись", [this] { MoveToEnd(false); }},
        {"nbPrior", QStyle::SP_MediaSeekBackward, "Предыдущая запись <Page Up> ", [this] { MoveBy(-1); }},
        {"nbNext", QStyle::SP_MediaSeekForward, "Следующая запись <Page Down>", [this] { MoveBy(1); }},
        {"nbLast", QStyle::SP_MediaSkipForward, "Последняя запись", [this] { MoveToEnd(true); }},
        {"nbInsert", QStyle::SP_FileDialogNewFolder, "Новая платежка", [this] { NewOrder(); }},
        {"nbDelete", QStyle::SP_TrashIcon, "Удалить платежку", [this] { DeleteOrder(); }},
        {"nbEdit", QStyle::SP_FileDialogDetailedView, "Редактировать поле <F2>",
         [this] { suma->setFocus(); }},
        {"nbPost", QStyle::SP_DialogApplyButton, "Подтвердить редактирование",
         [this] {
             CommitSum();
             CommitText();
         }},
        {"nbCancel", QStyle::SP_DialogCancelButton, "Отменить  <Esc>", [this] { ShowOrder(current_); }},
        {"nbRefresh", QStyle::SP_BrowserReload, "Обновить данные",
         [this] {
             // The counterparties are reread first, so ShowOrder finds the order's payer and
             // recipient in the new lists.
             ReloadCounterparties();
             BuildOrdersTree();
             ShowOrder(current_);
         }},
    };
    for (const B& b : buttons) {
        auto* t = new QToolButton(bar);
        t->setObjectName(QString::fromLatin1(b.name));
        t->setIcon(style()->standardIcon(b.icon));
        t->setToolTip(QString::fromUtf8(b.hint));
        t->setAutoRaise(true);
        // work is captured by value because buttons is a local vector.
        connect(t, &QToolButton::clicked, this, [this, work = b.work] { ui::guarded(work); });
        row->addWidget(t);
    }
    row->addStretch();
    return bar;
}

void TFPlatezhka::fillCounterparties(QComboBox* box, const QString& sql) {
    auto* model = static_cast<QStandardItemModel*>(box->model());
    // Signals are blocked while the model is cleared and refilled.
    const QSignalBlocker block(box);
    model->clear();
    model->setHorizontalHeaderLabels({QStringLiteral("сокращ имя"), QStringLiteral("полное имя")});
    const sql::ResultSet rs = data_.MakConn()->select(sql);
    for (int i = 0; i < rs.size(); ++i) {
        auto* nik = new QStandardItem(text(rs.value(i, QStringLiteral("nik"))));
        QString name = text(rs.value(i, QStringLiteral("name")));
        // A row with no full name shows the short name in both columns.
        if (name.isEmpty()) name = nik->text();
        auto* full = new QStandardItem(name);
        const QVariant idr = rs.value(i, QStringLiteral("idr"));
        const QStringList req{
            text(rs.value(i, QStringLiteral("okpo"))), text(rs.value(i, QStringLiteral("bank"))),
            text(rs.value(i, QStringLiteral("mfo"))), text(rs.value(i, QStringLiteral("rs")))};
        // Both cells of a row carry the id and the requisites, whichever column the box reads.
        for (QStandardItem* it : {nik, full}) {
            it->setData(idr, kIdRole);
            it->setData(req, kRequisitesRole);
        }
        model->appendRow({nik, full});
    }
    if (auto* view = qobject_cast<QTreeView*>(box->view())) {
        // The first column's width comes from the saved layout, 120 by default; closeEvent writes
        // it back.
        view->setColumnWidth(
            0, windows::WindowLayout::readInt(this, box->objectName() + QStringLiteral(".Col0"), 120));
        view->setMinimumWidth(480);
    }
    // No row is chosen after a refill; ShowOrder selects the order's own.
    box->setCurrentIndex(-1);
}

void TFPlatezhka::ReloadCounterparties() {
    ui::guarded([this] {
        fillCounterparties(spdnamelookup,
                           QStringLiteral("select * from Rekvizit where (special=1)  order by name;"));
        fillCounterparties(recipname,
                           QStringLiteral("select * from Rekvizit where (special>1)  order by nik;"));
    });
}

void TFPlatezhka::showRequisites(QComboBox* box, const std::vector<QLabel*>& labels) {
    // With nothing chosen every label is cleared; a shorter list leaves the later labels blank.
    const QStringList req =
        box->currentIndex() < 0 ? QStringList() : box->currentData(kRequisitesRole).toStringList();
    for (size_t i = 0; i < labels.size(); ++i)
        labels[i]->setText(int(i) < req.size() ? req[int(i)] : QString());
}

// Read back from the labels, so it gives what the form currently shows.
QStringList TFPlatezhka::payerRequisites() const {
    QStringList out;
    for (QLabel* l : payerLabels_) out << l->text();
    return out;
}

QStringList TFPlatezhka::recipientRequisites() const {
    QStringList out;
    for (QLabel* l : recipientLabels_) out << l->text();
    return out;
}

void TFPlatezhka::showWords(const QVariant& sum) {
    QString words;
    // The report function GETSUMPROPRUS gives the words; a null or invalid sum, or no result,
    // leaves the label empty.
    if (!sum.isNull() && sum.isValid())
        if (const std::optional<QVariant> w =
                reportengine::callReportFunction(QStringLiteral("GETSUMPROPRUS"), {sum}))
            words = w->toString();
    lblSumapropis->setText(words);
}

bool TFPlatezhka::ShowOrder(qint64 idplat) {
    std::optional<PlatezhkaOrder> o;
    // Returns false without touching the form when the read fails or no order has that id;
    // current_ changes only after a successful read.
    if (!ui::guarded([&] { o = store_->Read(idplat); })) return false;
    if (!o) return false;
    loading_ = true;
    current_ = idplat;
    lblNumber->setText(QString::number(idplat));
    // An order with no valid date shows today's date; loading_ stops the dateChanged handler from
    // writing it.
    data->setDate(o->data.isValid() ? o->data : QDate::currentDate());
    auto choose = [](QComboBox* box, const QVariant& id) {
        const QSignalBlocker block(box);
        // A null id clears the box, and an id not in the list also gives -1 from findData.
        box->setCurrentIndex(id.isNull() ? -1 : box->findData(id, kIdRole));
    };
    choose(spdnamelookup, o->otkogo);
    choose(recipname, o->komu);
    showRequisites(spdnamelookup, payerLabels_);
    showRequisites(recipname, recipientLabels_);
    // Shown with two decimals and a comma: 1250.5 becomes 1250,50.
    suma->setText(
        o->suma.isNull()
            ? QString()
            : QString::number(o->suma.toDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
    showWords(o->suma);
    {
        const QSignalBlocker block(textbox);
        // The stored text uses CRLF and the editor gets LF; CommitText converts it back.
        textbox->setPlainText(QString(o->text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    selectNode(idplat);
    loading_ = false;
    return true;
}

QTreeWidgetItem* TFPlatezhka::nodeOf(qint64 idplat) const {
    // Walks every item; only order nodes carry an id, so year and month nodes never match.
    for (QTreeWidgetItemIterator it(PlatTreeView); *it; ++it)
        if ((*it)->data(0, kIdRole).isValid() && (*it)->data(0, kIdRole).toLongLong() == idplat) return *it;
    return nullptr;
}

void TFPlatezhka::selectNode(qint64 idplat) {
    if (QTreeWidgetItem* node = nodeOf(idplat)) {
        // Restores the previous loading_ instead of clearing it, so a call made from inside
        // ShowOrder stays in loading mode.
        const bool was = loading_;
        loading_ = true;
        PlatTreeView->setCurrentItem(node);
        PlatTreeView->scrollToItem(node);
        loading_ = was;
    }
}

void TFPlatezhka::BuildOrdersTree() {
    std::vector<OrderNode> nodes;
    // A failed read leaves the old tree in place.
    if (!ui::guarded([&] { nodes = store_->Tree(); })) return;
    const bool was = loading_;
    loading_ = true;
    PlatTreeView->setUpdatesEnabled(false);
    PlatTreeView->clear();
    const QIcon yearIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon monthIcon = style()->standardIcon(QStyle::SP_FileDialogListView);
    const QIcon orderIcon = style()->standardIcon(QStyle::SP_FileIcon);
    QTreeWidgetItem* year = nullptr;
    QTreeWidgetItem* month = nullptr;
    int y = -1, m = -1;
    QList<QTreeWidgetItem*> tops;
    for (const OrderNode& n : nodes) {
        // A new year or month node starts whenever the value changes from the previous node, so
        // the store's nodes must come sorted by year, then month.
        if (n.year != y) {
            year = new QTreeWidgetItem(QStringList{QString::number(n.year)});
            year->setIcon(0, yearIcon);
            tops << year;
            y = n.year;
            // The month is reset so that a new year always opens its own month node, even when its
            // first month equals the previous year's last.
            m = -1;
        }
        if (n.month != m) {
            month = new QTreeWidgetItem(year, QStringList{MonthName(n.month)});
            month->setIcon(0, monthIcon);
            m = n.month;
        }
        auto* order = new QTreeWidgetItem(month, QStringList{n.text});
        order->setIcon(0, orderIcon);
        order->setData(0, kIdRole, n.idplat);
    }
    // The top-level items are added in one call while updates are off; then the current order is
    // selected again.
    PlatTreeView->addTopLevelItems(tops);
    PlatTreeView->setUpdatesEnabled(true);
    loading_ = was;
    selectNode(current_);
}

// Commits pending edits, then steps through the store's ids. From position 3 of five ids, delta 1
// shows index 4, and a further step shows nothing. An order missing from the list falls back to
// the last id.
void TFPlatezhka::MoveBy(int delta) {
    CommitSum();
    CommitText();
    const std::vector<qint64> ids = store_->Ids();
    const auto it = std::find(ids.begin(), ids.end(), current_);
    if (it == ids.end()) {
        if (!ids.empty()) ShowOrder(ids.back());
        return;
    }
    const long pos = long(it - ids.begin()) + delta;
    if (pos >= 0 && pos < long(ids.size())) ShowOrder(ids[size_t(pos)]);
}

// Commits pending edits, then shows the first or the last id.
void TFPlatezhka::MoveToEnd(bool last) {
    CommitSum();
    CommitText();
    const std::vector<qint64> ids = store_->Ids();
    if (!ids.empty()) ShowOrder(last ? ids.back() : ids.front());
}

void TFPlatezhka::NewOrder() {
    ui::guarded([this] {
        CommitSum();
        CommitText();
        // The new order is dated today and the tree is rebuilt so its node exists before ShowOrder
        // selects it.
        current_ = store_->AddNew(QDate::currentDate());
        BuildOrdersTree();
        ShowOrder(current_);
    });
}

void TFPlatezhka::DeleteOrder() {
    ui::guarded([this] {
        // The last order is never deleted, and nothing is asked then.
        if (store_->Count() <= 1 || !current_) return;
        if (ui::Dialogs::instance().messageBox(QStringLiteral("Удалить эту платежку?"),
                                               QStringLiteral("Подтверждение"), ui::Icon::Question,
                                               ui::Ok | ui::Cancel, ui::Ok) != ui::Ok)
            return;
        const qint64 gone = current_;
        // The ids are read before the delete so the neighbour of the deleted order can still be
        // found.
        const std::vector<qint64> before = store_->Ids();
        if (!store_->Delete(gone)) return;
        // The tree is pruned in place rather than rebuilt.
        if (QTreeWidgetItem* node = nodeOf(gone)) {
            QTreeWidgetItem* parent = node->parent();
            delete node;
            // A month or year left without orders goes with its last one.
            while (parent && parent->childCount() == 0) {
                QTreeWidgetItem* up = parent->parent();
                delete parent;
                parent = up;
            }
        }
        const auto it = std::find(before.begin(), before.end(), gone);
        qint64 next = 0;
        if (it != before.end())
            next = (it + 1 != before.end()) ? *(it + 1) : (it != before.begin() ? *(it - 1) : 0);
        ShowOrder(next);
    });
}

void TFPlatezhka::PrintDocument() {
    ui::guarded([this] {
        CommitSum();
        CommitText();
        // Pending edits are saved first, so the document shows what the form holds.
        TFPlatezhkaDocument(data_.MakConn(), current_).Show();
    });
}

void TFPlatezhka::ChoosePayer(qint64 idr) {
    // An idr of 0 stores null; the box is then set to that choice with signals blocked, and the
    // requisite labels follow it.
    ui::guarded([&] {
        store_->SetPayer(current_, idr ? QVariant(idr) : QVariant());
        const QSignalBlocker block(spdnamelookup);
        spdnamelookup->setCurrentIndex(idr ? spdnamelookup->findData(idr, kIdRole) : -1);
        showRequisites(spdnamelookup, payerLabels_);
    });
}

void TFPlatezhka::ChooseRecipient(qint64 idr) {
    ui::guarded([&] {
        // Same as ChoosePayer, and it also renames the order's node.
        store_->SetRecipient(current_, idr ? QVariant(idr) : QVariant());
        const QSignalBlocker block(recipname);
        const int row = idr ? recipname->findData(idr, kIdRole) : -1;
        recipname->setCurrentIndex(row);
        showRequisites(recipname, recipientLabels_);
        // The order's node takes the recipient's short name at once.
        const QVariant nik =
            row >= 0 ? QVariant(static_cast<QStandardItemModel*>(recipname->model())->item(row, 0)->text())
                     : QVariant();
        if (QTreeWidgetItem* node = nodeOf(current_))
            node->setText(0, TPlatezhkaStore::NodeText(current_, nik));
    });
}

bool TFPlatezhka::CommitSum() {
    // Returns true when there is nothing to commit: no order, or a form being loaded.
    if (!current_ || loading_) return true;
    const std::optional<PlatezhkaOrder> o = store_->Read(current_);
    if (!o) return false;
    const QString typed = suma->text().trimmed();
    QVariant value;
    // Empty text stores null. Text that ParseSum rejects shows an error, reloads the order and
    // returns false, which keeps Enter in the field.
    if (!typed.isEmpty()) {
        const std::optional<double> d = TPlatezhkaStore::ParseSum(typed);
        if (!d) {
            ui::showError(
                QStringLiteral(
                    "«%1» — не сумма. Введите сумму цифрами, копейки после запятой, например 1250,50.")
                    .arg(typed));
            ShowOrder(current_);
            return false;
        }
        value = *d;
    }
    // Values within half a kopeck count as unchanged, so 1250,50 typed over a stored 1250.5 writes
    // nothing.
    const bool same = value.isNull()
                          ? o->suma.isNull()
                          : (!o->suma.isNull() && qAbs(o->suma.toDouble() - value.toDouble()) < 0.005);
    if (!same) {
        if (!ui::guarded([&] { store_->SetSum(current_, value); })) return false;
    }
    // The words are redrawn even when nothing was written.
    showWords(value);
    return true;
}

void TFPlatezhka::CommitText() {
    if (!current_ || loading_) return;
    // LF is converted back to CRLF before comparing, so unchanged text is not written again.
    const QString t = textbox->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const std::optional<PlatezhkaOrder> o = store_->Read(current_);
    if (o && o->text != t) ui::guarded([&] { store_->SetText(current_, t); });
}

bool TFPlatezhka::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the text box saves its text.
    if (event->type() == QEvent::FocusOut && watched == textbox) CommitText();
    if (event->type() == QEvent::FocusIn && (watched == spdnamelookup || watched == recipname)) {
        // An empty payer or recipient opens its list at once.
        auto* box = static_cast<QComboBox*>(watched);
        // isVisible keeps the popup from opening while the window is not shown.
        if (box->currentIndex() < 0 && box->count() > 0 && isVisible()) box->showPopup();
    }
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Page Up and Page Down move between orders from any widget this filter watches.
        if (k->key() == Qt::Key_PageUp || k->key() == Qt::Key_PageDown) {
            MoveBy(k->key() == Qt::Key_PageUp ? -1 : 1);
            return true;
        }
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (enter && watched == textbox) {
            // Ctrl+Enter inserts a line break; plain Enter saves the text and moves on.
            if (k->modifiers() & Qt::ControlModifier) {
                textbox->insertPlainText(QStringLiteral("\n"));
            } else {
                CommitText();
                focusNextChild();
            }
            return true;
        }
        if (enter &&
            (watched == suma || watched == data || watched == spdnamelookup || watched == recipname)) {
            // A rejected sum keeps the focus in the field.
            if (watched == suma && !CommitSum()) return true;
            focusNextChild();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFPlatezhka::keyPressEvent(QKeyEvent* event) {
    // Page keys that reach the window itself, not through a watched widget, also move between
    // orders.
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        MoveBy(event->key() == Qt::Key_PageUp ? -1 : 1);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TFPlatezhka::closeEvent(QCloseEvent* event) {
    // Commits pending edits, then saves the layout, the tree width and each popup's first column
    // width under the keys that are read at construction and in fillCounterparties.
    CommitSum();
    CommitText();
    windows::WindowLayout::save(this);
    windows::WindowLayout::writeInt(this, QStringLiteral("PlatTreeView.<P>.Width"), PlatTreeView->width());
    for (QComboBox* box : {spdnamelookup, recipname})
        if (auto* view = qobject_cast<QTreeView*>(box->view()))
            windows::WindowLayout::writeInt(this, box->objectName() + QStringLiteral(".Col0"),
                                            view->columnWidth(0));
    QMainWindow::closeEvent(event);
}

}  // namespace payorders
