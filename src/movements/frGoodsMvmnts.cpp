/*
 * Builds the panel's toolbar of dates and buttons above a splitter holding the article grid and
 * the movement grid, both bound to one TGoodsMovements. Articles enter by drag and drop: an event
 * filter on both grid viewports checks the drag, then asks the catalogue through the mediator for
 * its selected articles. Every change of date or articles leads to RefreshMovements, which passes
 * the dates to the data object and rebuilds the detail columns. A double-click on a line opens its
 * waybill through three mediator commands.
 */
#include "movements/frGoodsMvmnts.h"

#include <QDateEdit>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Command.h"
#include "core/GoodsMime.h"
#include "core/Mediator.h"
#include "movements/PromptGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guarded.h"

namespace movements {

namespace {

QDateEdit* dateEdit(const QString& name, const QDate& date, QWidget* parent) {
    auto* e = new QDateEdit(date, parent);
    e->setObjectName(name);
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return e;
}

}  // namespace

TfrGoodsMvmnts::TfrGoodsMvmnts(QWidget* owner, QWidget* parent, sql::ConnectionPtr conn,
                               TGoodsMovements::TToday today)
    : QWidget(parent), owner_(owner), movements_(std::make_unique<TGoodsMovements>(std::move(conn), today)) {
    setObjectName(QStringLiteral("frGoodsMvmnts"));

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    bar->addWidget(new QLabel(QStringLiteral("Движение товара с"), this));
    dateFrom_ = dateEdit(QStringLiteral("deFrom"), movements_->DateFrom(), this);
    bar->addWidget(dateFrom_);
    bar->addWidget(new QLabel(QStringLiteral("по"), this));
    dateTo_ = dateEdit(QStringLiteral("deTo"), movements_->DateTo(), this);
    bar->addWidget(dateTo_);
    auto* clear = new QPushButton(QStringLiteral("Очистить все"), this);
    clear->setObjectName(QStringLiteral("btnClear"));
    bar->addWidget(clear);
    auto* print = new QPushButton(QStringLiteral("Документ"), this);
    print->setObjectName(QStringLiteral("btnDocument"));
    bar->addWidget(print);
    bar->addStretch();
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setText(QStringLiteral("X"));
    close->setToolTip(QStringLiteral("Закрыть"));
    close->setAutoRaise(true);
    bar->addWidget(close);

    master_ = new TPromptGrid(QStringLiteral("<Перетащите сюда товары>"), this);
    master_->setObjectName(QStringLiteral("grdGoods"));
    master_->setDataSource(movements_->MasterSource());
    master_->setColumns(QList<data::GridColumn>{
        {.field = QStringLiteral("mark"), .title = QStringLiteral("название товара")}});
    master_->horizontalHeader()->hide();
    master_->verticalHeader()->setDefaultSectionSize(25);

    detail_ = new TPromptGrid(QStringLiteral("<нет данных для отображения>"), this);
    detail_->setObjectName(QStringLiteral("grdMovements"));
    detail_->setDataSource(movements_->DetailSource());

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(master_);
    split->addWidget(detail_);
    // The detail grid gets twice the height of the article grid.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addLayout(bar);
    lay->addWidget(split);

    // Drops land on the viewport, not the grid, so both viewports accept drops and send their drag
    // events through this panel's filter.
    for (TPromptGrid* g : {master_, detail_}) {
        g->setAcceptDrops(true);
        g->viewport()->setAcceptDrops(true);
        g->viewport()->installEventFilter(this);
    }
    connect(detail_, &QAbstractItemView::doubleClicked, this,
            [this] { ui::guarded([this] { OpenCurrentLine(); }); });
    connect(dateFrom_, &QDateEdit::dateChanged, this,
            [this] { ui::guarded([this] { RefreshMovements(); }); });
    connect(dateTo_, &QDateEdit::dateChanged, this, [this] { ui::guarded([this] { RefreshMovements(); }); });
    connect(clear, &QPushButton::clicked, this, [this] { ui::guarded([this] { ClearAll(); }); });
    // Not wrapped like the other buttons: PrintDocument catches its own failures and shows them.
    connect(print, &QPushButton::clicked, this, [this] { PrintDocument(); });
    connect(close, &QToolButton::clicked, this, [this] { emit closeRequested(); });
    // Both handlers are set before the ClearGoods call below, so that call already runs
    // RefreshMovements. Because the detail is not yet active, this loads the detail for the
    // starting period and sets its columns.
    movements_->OnArticlesAdded = [this] { RefreshMovements(); };
    movements_->OnGoodsCleared = [this] { RefreshMovements(); };

    // The empty lists with their prompts.
    ui::guarded([this] { movements_->ClearGoods(); });
}

TfrGoodsMvmnts::~TfrGoodsMvmnts() {
    // Cleared first, so no reload during teardown can call back into this half-destroyed panel.
    movements_->OnArticlesAdded = nullptr;
    movements_->OnGoodsCleared = nullptr;
    // The grids go before the datasets they show.
    delete master_;
    delete detail_;
}

bool TfrGoodsMvmnts::AcceptsDrag(const QObject* source, const QMimeData* mime) {
    // A drag from outside the program has no source widget and fails the cast; a null mime is
    // refused too.
    const auto* grid = qobject_cast<const TDBGridEh*>(source);
    return grid && grid->objectName() == QStringLiteral("GoodsGrid") && mime &&
           mime->hasFormat(GoodsMime::goodsType());
}

bool TfrGoodsMvmnts::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both. Returning true
            // keeps the grid's own drag handling from seeing the event.
            auto* e = static_cast<QDragMoveEvent*>(event);
            if (AcceptsDrag(e->source(), e->mimeData()))
                e->acceptProposedAction();
            else
                e->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            if (!AcceptsDrag(e->source(), e->mimeData())) {
                e->ignore();
                return true;
            }
            // The articles are not read from the mime data: DropGoods asks the catalogue for its
            // current selection.
            e->acceptProposedAction();
            ui::guarded([this] { DropGoods(); });
            return true;
        }
        default:
            return QWidget::eventFilter(watched, event);
    }
}

void TfrGoodsMvmnts::DropGoods() {
    Mediator::TGetSelectedIdgoodsCommand command;
    Mediator::Send(command);
    // Only a command the catalogue answered (csDone) adds anything, and AddArticles may refuse a
    // result that is not article numbers and commas.
    if (command.State() == Mediator::TCustomCommand::csDone) movements_->AddArticles(command.Result);
}

void TfrGoodsMvmnts::ClearAll() {
    movements_->ClearGoods();
}

void TfrGoodsMvmnts::PrintDocument() {
    try {
        movements_->PreviewMovements(movements_->ReportTitle());
    } catch (const std::exception& e) {
        const auto* own = dynamic_cast<const Exception*>(&e);
        ui::showError(own ? own->message() : QString::fromUtf8(e.what()));
    }
}

void TfrGoodsMvmnts::OpenCurrentLine() {
    data::Dataset& d = movements_->Detail();
    if (!d.isActive() || d.isEmpty()) return;
    const QVariant number = d.value(QStringLiteral("idnakl"));
    // A null number becomes 0, and any number of 0 or less opens nothing.
    const int idnakl = number.isNull() ? 0 : number.toInt();
    const int idoper = d.value(QStringLiteral("idoper")).toInt();
    if (idnakl <= 0) return;
    // The commands run in this order: the waybill window is created, then moved to the waybill,
    // then to the line.
    Mediator::TCreateNakladFormCommand open;
    Mediator::Send(open);
    Mediator::TFindNakladFormCommand find(idnakl);
    Mediator::Send(find);
    Mediator::TSelectIdoperCmd select(idoper);
    Mediator::Send(select);
}

void TfrGoodsMvmnts::RefreshMovements() {
    // Guards against re-entry: a call made while a refresh is in progress returns at once.
    if (refreshing_) return;
    const QDate from = dateFrom_->date();
    const QDate to = dateTo_->date();
    if (!from.isValid() || !to.isValid()) return;
    refreshing_ = true;
    // Painting of the detail is held back while its data and columns change, and is restored on
    // both the normal and the failing path.
    detail_->setUpdatesEnabled(false);
    try {
        if (movements_->DateFrom() != from) movements_->SetDateFrom(from);
        // Each setter reloads the detail, so only a changed date is passed. The end date is also
        // passed when the detail has never been loaded, which is how the first refresh loads it
        // even with both dates unchanged.
        if (movements_->DateTo() != to || !movements_->Detail().isActive()) movements_->SetDateTo(to);
        SetupDetailColumns();
    } catch (...) {
        detail_->setUpdatesEnabled(true);
        refreshing_ = false;
        throw;
    }
    detail_->setUpdatesEnabled(true);
    refreshing_ = false;
}

void TfrGoodsMvmnts::SetupDetailColumns() {
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;  // a sum's type is not declared
    detail_->setColumns(QList<data::GridColumn>{
        {.field = QStringLiteral("data"), .title = QStringLiteral("дата"), .width = 260, .minimumWidth = 80},
        {.field = QStringLiteral("idnakl"),
         .title = QStringLiteral("№ наклад"),
         .width = 70,
         .minimumWidth = 70,
         .alignment = left},
        {.field = QStringLiteral("kind"),
         .title = QStringLiteral("тип наклад"),
         .width = 100,
         .minimumWidth = 80},
        {.field = QStringLiteral("amount"),
         .title = QStringLiteral("кол-во"),
         .width = 60,
         .minimumWidth = 52,
         .alignment = right},
        {.field = QStringLiteral("price"), .title = QStringLiteral("цена"), .width = 80, .minimumWidth = 80},
        {.field = QStringLiteral("frest"),
         .title = QStringLiteral("остаток"),
         .width = 80,
         .minimumWidth = 80},
    });
    detail_->setAutoSortMarking(false);
    // Equal numbers of neighbouring lines read as one cell: only the first shows it.
    data::Dataset* ds = &movements_->Detail();
    // The column is looked up once here; the columns are rebuilt on each refresh, and the style is
    // reinstalled with them.
    const int column = detail_->columnOfField(QStringLiteral("idnakl"));
    detail_->datasetModel()->onCellStyle = [ds, column](int row, int col,
                                                        data::DatasetModel::CellStyle& style) {
        // Example: idnakl values 7, 7, 9 show as 7, blank, 9. The first row always shows its
        // number.
        if (col != column || row <= 0 || !ds->isActive()) return;
        const int field = ds->field(QStringLiteral("idnakl")).index();
        if (ds->valueAt(row, field) == ds->valueAt(row - 1, field)) style.text = QString();
    };
    detail_->fitColumns();
}

}  // namespace movements
