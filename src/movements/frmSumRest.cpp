/*
 * Builds the stock-sum history window: a date tree on the left whose period changes load
 * TSumRestData, and on the right a grid bound by TSumRestListnr with a navigator under it. The
 * data object, its provider and the listener are made first, and the grid's style chains the
 * listener's highlight with date grouping. The date tree is built last so its first selection
 * finds the grid and the data ready. Window placement and tree width are saved on close and
 * restored on opening.
 */
#include "movements/frmSumRest.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "core/Broker.h"
#include "core/BrokerCommands.h"
#include "movements/PromptGrid.h"
#include "movements/SumRestData.h"
#include "movements/SumRestListnr.h"
#include "movements/SumRestProv.h"
#include "platform/data/Dataset.h"
#include "platform/data/DisplayFormat.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guarded.h"
#include "shared/windows/StayOnTopInProgram.h"
#include "shared/windows/WindowLayout.h"

namespace movements {

namespace {
const QString kTreeWidth = QStringLiteral("TreeWidth");
}

TfrmSumRest::TfrmSumRest(QWidget* parent, datetree::TToday today) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmSumRest"));
    setWindowTitle(QStringLiteral("Изменение суммы остатка товара"));
    setAttribute(Qt::WA_DeleteOnClose);

    data_ = TMyADOData::Create<TSumRestData>();
    auto provider = std::make_shared<TSumRestProv>();
    provider->SetData(data_);
    listener_ = std::make_shared<TSumRestListnr>(provider);

    splitter_ = new QSplitter(Qt::Horizontal, this);
    tree_ = new QTreeWidget(splitter_);
    tree_->setObjectName(QStringLiteral("tvDates"));
    tree_->setHeaderHidden(true);
    auto* right = new QWidget(splitter_);
    grid_ = new TPromptGrid(QStringLiteral("<нет данных>"), right);
    grid_->setObjectName(QStringLiteral("grdSumRest"));
    // Bind installs the highlight style before the style below is set, which chains to it. If Bind
    // ran afterwards, it would replace the grouping.
    listener_->Bind(*grid_);
    grid_->setColumns(QList<data::GridColumn>{
        {.field = QStringLiteral("data"), .title = QStringLiteral("дата"), .width = 80},
        {.field = QStringLiteral("saletime"), .title = QStringLiteral("время"), .width = 60},
        {.field = QStringLiteral("idnakl"), .title = QStringLiteral("№ накладной"), .width = 70},
        {.field = QStringLiteral("nakind"), .title = QStringLiteral("тип накладной"), .width = 110},
        {.field = QStringLiteral("naksuma"), .title = QStringLiteral("сумма по накладной"), .width = 100},
        {.field = QStringLiteral("instrestsuma"),
         .title = QStringLiteral("сумма товара после проводки"),
         .width = 110},
        {.field = QStringLiteral("restsuma"), .title = QStringLiteral("сумма всего товара"), .width = 100},
        {.field = QStringLiteral("diff"), .title = QStringLiteral("разница"), .width = 80},
    });
    grid_->setAutoSortMarking(false);
    grid_->setSortLocal(false);
    ui::DataGrid::Options o = grid_->options();
    o.twoLineTitles = true;
    grid_->setOptions(o);
    // Rows of one day read as a group: the date shows on the first of them only.
    auto& style = grid_->datasetModel()->onCellStyle;
    // The earlier style is captured by value and called first, so a highlighted row keeps its
    // colours and the date is blanked on top of them.
    style = [highlight = style, dateColumn = grid_->columnOfField(QStringLiteral("data")),
             ds = data_->GetDataSet()](int row, int column, data::DatasetModel::CellStyle& s) {
        if (highlight) highlight(row, column, s);
        if (!ds->isActive()) return;
        if (column != dateColumn || row <= 0) return;
        const int f = ds->field(QStringLiteral("data")).index();
        // Only the whole part of each value is compared, so times within one day group together:
        // values 3.25 and 3.75 both truncate to 3, and the second row shows no date.
        if (std::trunc(ds->valueAt(row, f).toDouble()) == std::trunc(ds->valueAt(row - 1, f).toDouble()))
            s.text = QString();
    };
    navigator_ = new ui::DBNavigator(right);
    navigator_->setObjectName(QStringLiteral("navSumRest"));
    navigator_->setDataSource(grid_->dataSource());
    navigator_->setVisibleButtons({ui::DBNavigator::First, ui::DBNavigator::Prior, ui::DBNavigator::Next,
                                   ui::DBNavigator::Last, ui::DBNavigator::SetBookmark,
                                   ui::DBNavigator::GotoBookmark});
    auto* rightLay = new QVBoxLayout(right);
    rightLay->setContentsMargins(0, 0, 0, 0);
    rightLay->addWidget(grid_);
    rightLay->addWidget(navigator_);
    splitter_->setStretchFactor(1, 1);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(splitter_);

    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { ShowCurrentNaklad(); });

    PlaceWindow();
    // The tree starts 180 days back and selects "Сегодня", which loads today's postings.
    dateTree_ = datetree::NewcxDateTreeVw(std::move(today));
    dateTree_->SetTreeView(tree_);
    dateTree_->SetOnPeriodChange(
        [this](const datetree::TDatePeriod& p) { ui::guarded([&] { LoadPeriod(p); }); });

    dateTree_->Build();
}

TfrmSumRest::~TfrmSumRest() {
    if (dateTree_) {
        // The tree is detached from its handler and view so nothing it does while being destroyed
        // reaches this window's loading or its tree widget.
        dateTree_->SetOnPeriodChange(nullptr);
        dateTree_->SetTreeView(nullptr);
    }
    delete grid_;  // before the data it shows
    grid_ = nullptr;
}

void TfrmSumRest::PlaceWindow() {
    // The default size of 1120 by 640 is kept when no saved layout exists; the window is then
    // centred on the primary screen's free area.
    resize(1120, 640);
    if (!windows::WindowLayout::restore(this)) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect desk = screen->availableGeometry();
            move(desk.center() - QPoint(width() / 2, height() / 2));
        }
    }
    windows::WindowLayout::cascade(this, parentWidget());
    const int tree = windows::WindowLayout::readInt(this, kTreeWidth, 160);
    // The tree gets its saved width, 160 by default, and the grid the rest but at least 200: at a
    // width of 1120 that is 160 and 960.
    splitter_->setSizes({tree, std::max(200, width() - tree)});
    windows::TStayOnTopInProgram::install(this);
}

void TfrmSumRest::LoadPeriod(const datetree::TDatePeriod& period) {
    // A null period loads nothing and leaves the shown rows as they are.
    if (period.isNull()) return;
    data_->Load(period.start, period.end);
}

void TfrmSumRest::ShowCurrentNaklad() {
    data::Dataset* ds = data_->GetDataSet();
    if (!ds->isActive() || ds->isEmpty()) return;
    bool ok = false;
    const int idnakl = ds->value(QStringLiteral("idnakl")).toInt(&ok);
    // A value that is not a number sends 0.
    Broker::SendInts(Broker::cmdShowNaklad, {ok ? idnakl : 0});
}

void TfrmSumRest::closeEvent(QCloseEvent* event) {
    windows::WindowLayout::save(this);
    // The tree width is written under TreeWidth for PlaceWindow to read on the next opening.
    if (!splitter_->sizes().isEmpty())
        windows::WindowLayout::writeInt(this, kTreeWidth, splitter_->sizes().first());
    QWidget::closeEvent(event);
}

}  // namespace movements
