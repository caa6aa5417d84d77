#include "waybills/FJournal.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include "core/ShowWaybill.h"
#include "db/DataMod.h"
#include "platform/data/ControlsDisabled.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guarded.h"
#include "shared/grid/DBGridEh.h"
#include "shared/grid/GridSorting.h"
#include "shared/grid/JrnlFiltering.h"
#include "shared/windows/WindowLayout.h"
#include "waybills/JournalSql.h"
#include "waybills/JournalTree.h"

namespace waybills {

namespace {

const QString kForm = QStringLiteral("FJournal");
const QString kTreeWidth = QStringLiteral("TreeWidth");
const QString kIdnakl = QStringLiteral("idnakl");

// The grid's columns: field, title, the design's width and the widest text it usually shows.
struct ColumnDef {
    const char* field;
    const char* title;
    int width;
    const char* sample;
};

const ColumnDef kColumns[] = {
    {"data", "дата", 63, "31.12.2008 14:30"},
    {"idnakl", "№ накл", 57, "100000"},
    {"kind", "тип", 102, "Переброска"},
    {"otkogo", "от кого", 101, ""},
    {"komu", "кому", 94, ""},
    {"done", "проведено", 48, ""},
    {"person", "отв.лицо", 160, ""},
};

bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

}  // namespace

TFJournal::TFJournal(QWidget* mainWindow, db::TDataMod& data)
    : QWidget(mainWindow, Qt::Window), mainWindow_(mainWindow), data_(data) {
    setObjectName(kForm);
    setWindowTitle(QStringLiteral("Журнал накладных"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(600, 400);

    declareFields();
    source_.setDataset(&list_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("Splitter"));
    splitter_->setChildrenCollapsible(false);
    tree_ = new TJournalTree(splitter_);
    auto* right = new QWidget(splitter_);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(2);
    grid_ = new TDBGridEh(right);
    grid_->setObjectName(QStringLiteral("JournalGrid"));
    auto* bottom = new QHBoxLayout;
    navigator_ = new ui::DBNavigator(right);
    using B = ui::DBNavigator;
    navigator_->setVisibleButtons({B::First, B::Prior, B::Next, B::Last});
    navigator_->setDataSource(&source_);
    navigator_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    chkRefresh_ = new QCheckBox(QStringLiteral("обновлять данные"), right);
    chkRefresh_->setObjectName(QStringLiteral("chkRefresh"));
    bottom->addWidget(navigator_);
    bottom->addSpacing(12);
    bottom->addWidget(chkRefresh_);
    bottom->addStretch();
    rightLayout->addWidget(grid_, 1);
    rightLayout->addLayout(bottom);
    splitter_->addWidget(tree_);
    splitter_->addWidget(right);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({150, 700});
    layout->addWidget(splitter_);

    setUpGrid();

    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("JournalPopup"));
    QAction* open = popup_->addAction(QStringLiteral("Открыть накладную"));
    open->setObjectName(QStringLiteral("actOpenNaklad"));
    connect(open, &QAction::triggered, this, &TFJournal::OpenCurrentNaklad);
    grid_->setPopupProvider([this] { return popup_; });
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) OpenCurrentNaklad();
    });

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("RefreshTimer"));
    timer_->setInterval(kRefreshInterval);
    connect(timer_, &QTimer::timeout, this, &TFJournal::AutoRefreshTick);
    connect(chkRefresh_, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            timer_->start();
        else
            timer_->stop();
    });
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { NodeSelected(); });

    // The first opening takes 0.8 of the main window's client area; later ones the stored layout.
    resize(900, 560);
    windows::WindowLayout::placeWorkingWindow(this, kForm, mainWindow_, 0.8);
    restoreLayout();

    list_.setConnection(data_.MakConn());
    buildTree();
    chkRefresh_->setChecked(true);
    qApp->installEventFilter(this);
}

TFJournal::~TFJournal() {
    qApp->removeEventFilter(this);
    // The children go after the window's own members: nothing of theirs may call back into it.
    disconnect(tree_, nullptr, this, nullptr);
    disconnect(chkRefresh_, nullptr, this, nullptr);
    timer_->stop();
    grid_->setDataSource(nullptr);
    navigator_->setDataSource(nullptr);
}

void TFJournal::declareFields() {
    using data::FieldType;
    list_.addField(QStringLiteral("data"), FieldType::DateTime)
        .setDisplayFormat(QStringLiteral("dd.mm.yyyy hh:nn"));
    list_.addField(kIdnakl, FieldType::Integer);
    list_.addField(QStringLiteral("kind"), FieldType::String, 50);
    list_.addField(QStringLiteral("done"), FieldType::Boolean);
    list_.addField(QStringLiteral("otkogo"), FieldType::String, 255);
    list_.addField(QStringLiteral("komu"), FieldType::String, 255);
    list_.addField(QStringLiteral("idprsn"), FieldType::Integer);
    list_.addLookupField(
        QStringLiteral("person"), FieldType::String, 255,
        {&data_.dstPerson, QStringLiteral("idprsn"), QStringLiteral("idprsn"), QStringLiteral("name")});
    list_.setReadOnly(true);
}

void TFJournal::setUpGrid() {
    ui::DataGrid::Options o;
    o.highlightCurrentRow = true;
    o.fitColumnsToWidth = true;
    grid_->setOptions(o);
    grid_->setDataSource(&source_);
    QList<data::GridColumn> columns;
    const QFontMetrics fm = grid_->fontMetrics();
    for (const ColumnDef& c : kColumns) {
        const QString title = QString::fromUtf8(c.title);
        // The design's widths, widened where this font needs more room for the title or a value.
        const int text =
            std::max(fm.horizontalAdvance(title), fm.horizontalAdvance(QString::fromUtf8(c.sample)));
        // The names (from whom, to whom, the person) share the free width; the others fit their
        // content.
        const bool name = QString::fromUtf8(c.sample).isEmpty() && qstrcmp(c.field, "done") != 0;
        columns << data::GridColumn{.field = QString::fromLatin1(c.field),
                                    .title = title,
                                    .width = std::max(c.width, text + 14),
                                    .minimumWidth = name ? std::max(c.width, text + 14) : 0,
                                    .fixedWidth = !name};
    }
    grid_->setColumns(columns);
    grid_->setReadOnly(true);
    grid_->horizontalHeader()->setSectionsMovable(true);
    grid_->SetFiltering(std::make_shared<TJrnlFiltering>());
    grid_->SetSorting(std::make_shared<TGridSorting>());
}

// ---------------------------------------------------------------- the tree and the list

void TFJournal::buildTree() {
    const sql::ConnectionPtr conn = data_.MakConn();
    if (conn) {
        ui::guarded([&] {
            tree_->Build(*conn);
            treeJustBuilt_ = true;
        });
    }
    // The node chosen by the building is taken as a chosen node is.
    NodeSelected();
}

void TFJournal::NodeSelected() {
    chkRefresh_->setChecked(false);
    if (QTreeWidgetItem* node = tree_->currentItem())
        if (node->childCount() > 0) node->setExpanded(true);
    RefreshJournal();
    // The filter row narrows the new list as it did the old one.
    bool filtered = false;
    for (const QString& entry : grid_->filterTexts()) filtered = filtered || !entry.isEmpty();
    if (!filtered) return;
    ui::guarded([this] { grid_->ApplyColumnFilters(); });
}

void TFJournal::RefreshJournal() {
    const sql::ConnectionPtr conn = data_.MakConn();
    if (!conn) return;
    ui::guarded([&] {
        // A waybill of a day the tree does not have yet gets that day's node (a tree just built has
        // them all).
        if (!treeJustBuilt_) tree_->AddMissingNodes(*conn);
        treeJustBuilt_ = false;
        list_.setConnection(conn);
        data::ControlsDisabled held(list_);
        list_.close();
        list_.setSql(journal_sql::Statement(tree_->SelectedPeriod()));
        list_.open();
        if (!list_.isEmpty()) list_.last();
    });
}

void TFJournal::reopenList() {
    if (!list_.connection() || list_.sql().isEmpty()) return;
    data::ControlsDisabled held(list_);
    list_.close();
    list_.open();
    if (!list_.isEmpty()) list_.last();
}

void TFJournal::AutoRefreshTick() {
    try {
        reopenList();
    } catch (const Exception&) {
        // The next tick tries again (the database may be busy with another program's write).
    }
}

// ---------------------------------------------------------------- opening a waybill

void TFJournal::OpenCurrentNaklad() {
    if (!list_.isActive() || list_.isEmpty()) return;
    OpenNaklad(list_.value(kIdnakl));
}

void TFJournal::OpenNaklad(const QVariant& idnakl) {
    if (idnakl.isNull() || !idnakl.isValid()) return;
    ui::guarded([&] {
        if (ShowWaybill(data_, idnakl.toLongLong(), &data_.JournalQuery)) return;
        // A waybill gone meanwhile: the window opens on the last one.
        data::Dataset& headers = data_.NakladQuery;
        if (!headers.isActive()) return;
        if (!headers.isEmpty()) {
            const data::ControlsDisabled held(headers);
            headers.last();
        }
        data_.ShowWaybillWindow();
    });
}

bool TFJournal::eventFilter(QObject* watched, QEvent* event) {
    // The window sees Enter before its controls, the date tree's and the grid's included.
    if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this && !QApplication::activePopupWidget()) {
            OpenCurrentNaklad();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- layout and lifetime

void TFJournal::restoreLayout() {
    // The tree's width is given back once the window is laid out (at its first showing).
    storedTreeWidth_ = windows::WindowLayout::readInt(this, kTreeWidth, 0);
    try {
        grid_->RestoreColumnLayout();
    } catch (const Exception&) {
        // A layout that cannot be read leaves the design's columns.
    }
}

void TFJournal::saveLayout() {
    windows::WindowLayout::save(this);
    windows::WindowLayout::writeInt(this, kTreeWidth, splitter_->sizes().value(0));
    try {
        grid_->SaveColumnLayout();
    } catch (const Exception&) {
        // A layout that cannot be stored is not worth an error on closing.
    }
}

void TFJournal::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (storedTreeWidth_ > 0) {
        const int total = splitter_->sizes().value(0) + splitter_->sizes().value(1);
        splitter_->setSizes({storedTreeWidth_, std::max(total - storedTreeWidth_, 1)});
        storedTreeWidth_ = 0;
    }
}

void TFJournal::closeEvent(QCloseEvent* e) {
    timer_->stop();
    saveLayout();
    e->accept();
}

}  // namespace waybills
