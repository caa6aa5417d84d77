/*
 * The goods grid of the catalogue window is a TDBGridEh with a fixed column set, goods filtering,
 * sorting and a column menu. A dataset model hook colours it: negative stock shows in red and
 * order quantities are coloured. One slot switches between markup and order quantity by view mode,
 * and the footer shows the totals handed in by setFooterTotals. Enter, Left and drags become
 * adding to an open waybill, moving focus to the tree and a goods MIME drag. Column widths are
 * kept per window under "GoodsGrid.Columns[n].Width".
 */
#include "goods/GoodsGrid.h"

#include <QDrag>
#include <QKeyEvent>
#include <QLocale>

#include "core/GoodsMime.h"
#include "core/IWaybillTarget.h"
#include "core/ModuleSeams.h"
#include "goods/GoodsFiltering.h"
#include "goods/GoodsGridDelegate.h"
#include "goods/GoodsGridGlobMenu.h"
#include "goods/GoodsSorting.h"
#include "goods/GoodsTotals.h"
#include "platform/data/Dataset.h"
#include "platform/data/Money.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guarded.h"
#include "shared/windows/WindowLayout.h"

namespace goods {

namespace {

using Kind = data::GridColumn::Kind;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCenter = Qt::AlignCenter;
const QString kGridKey = QStringLiteral("GoodsGrid");
const QString kMarkupTip = QStringLiteral("Ожидаемая наценка остатка в магазине");

QString money(double v) {
    return data::moneyText(v);
}

// A column is not squeezed below the width its title needs in two lines (the grid sees to that),
// below a typical value (numbers are never cut), nor much below its default; the name keeps room
// to be read and, with the serial number, takes whatever width the others leave.
QList<data::GridColumn> sizedColumns(const QFontMetrics& fm) {
    QList<data::GridColumn> columns = TGoodsGrid::goodsColumns();
    for (int c = 0; c < columns.size(); ++c) {
        data::GridColumn& col = columns[c];
        // The name never drops below 180. Other columns may shrink to four fifths of their
        // default: 52 gives 41 and 32 gives 25.
        int floor = c == TGoodsGrid::colMark ? 180 : col.width * 4 / 5;
        QString sample;
        switch (c) {
            case TGoodsGrid::colZak:
            case TGoodsGrid::colPrice:
                sample = QStringLiteral("00 000,00");
                break;
            case TGoodsGrid::colProcent:
                sample = QStringLiteral("000,00 %");
                break;
            case TGoodsGrid::colRecnomer:
            case TGoodsGrid::colID:
            case TGoodsGrid::colSold:
            case TGoodsGrid::colRest1:
            case TGoodsGrid::colRest2:
                sample = QStringLiteral("00000");
                break;
            default:
                break;
        }
        // A numeric column also needs its sample's width plus 12, and the larger floor wins.
        if (!sample.isEmpty()) floor = std::max(floor, fm.horizontalAdvance(sample) + 12);
        col.minimumWidth = floor;
        // The name and the serial number take the free width; the other columns fit their content.
        if (c != TGoodsGrid::colMark && c != TGoodsGrid::colCatnomer) {
            col.fixedWidth = true;
            // A fixed-width column never starts below its floor. "ед. изм." keeps 32 because its
            // floor is 25.
            col.width = std::max(col.width, floor);
        }
    }
    return columns;
}

}  // namespace

const QList<data::GridColumn>& TGoodsGrid::goodsColumns() {
    // Built once on first call and handed out by reference to the grid and its layout code.
    static const QList<data::GridColumn> columns = {
        {.field = QStringLiteral("recnomer"),
         .title = QStringLiteral("№"),
         .kind = Kind::RowNumber,
         .width = 40,
         .alignment = kRight,
         .readOnly = true,
         .filterCell = false,
         .footerToolTip = QStringLiteral("Количество товаров")},
        {.field = QStringLiteral("chk"),
         .title = QStringLiteral("✔"),
         .kind = Kind::CheckMark,
         .width = 24,
         .alignment = kCenter,
         .readOnly = true,
         .filterCell = false,
         .fixedWidth = true,
         .titleToolTip = QStringLiteral("Чтобы сбросить все флажки, нажмите на заголовок столбца")},
        {.field = QStringLiteral("ID"),
         .title = QStringLiteral("код товара"),
         .width = 48,
         .alignment = kRight,
         .readOnly = true},
        {.field = QStringLiteral("mark"),
         .title = QStringLiteral("название"),
         .width = 220,
         .alignment = kLeft},
        {.field = QStringLiteral("catnomer"),
         .title = QStringLiteral("серийный номер"),
         .width = 80,
         .alignment = kLeft},
        {.field = QStringLiteral("edizm"),
         .title = QStringLiteral("ед. изм."),
         .width = 32,
         .alignment = kCenter,
         .filterCell = false},
        {.field = QStringLiteral("zak"),
         .title = QStringLiteral("закупка"),
         .width = 52,
         .alignment = kRight,
         .footerToolTip = QStringLiteral("Остаток в магазине по закупочным ценам")},
        {.field = QStringLiteral("price"), .title = QStringLiteral("цена"), .width = 52, .alignment = kRight},
        {.field = QStringLiteral("procent"),
         .title = QStringLiteral("наценка"),
         .width = 60,
         .alignment = kRight,
         .readOnly = true,
         .filterCell = false,
         .displayFormat = QStringLiteral("0.00 %"),
         .footerToolTip = kMarkupTip},
        // The markup total stands under the order column while that one takes its place.
        {.field = QStringLiteral("sold"),
         .title = QStringLiteral("1 нед."),
         .width = 60,
         .alignment = kCenter,
         .footerToolTip = kMarkupTip},
        {.field = QStringLiteral("rest1"),
         .title = QStringLiteral("Магазин"),
         .width = 52,
         .alignment = kRight,
         .readOnly = true,
         .footerToolTip = QStringLiteral("Остаток в магазине по розничным ценам")},
        {.field = QStringLiteral("rest2"),
         .title = QStringLiteral("Склад"),
         .width = 52,
         .alignment = kRight,
         .readOnly = true,
         .footerToolTip = QStringLiteral("Остаток на складе по закупочным ценам")},
    };
    return columns;
}

TGoodsGrid::TGoodsGrid(QWidget* parent) : TDBGridEh(parent) {
    setObjectName(kGridKey);
    filterHeader()->setObjectName(QStringLiteral("GoodsGridTitles"));
    Options o;
    o.frozenColumns = kFrozen;
    o.twoLineTitles = true;
    o.fitColumnsToWidth = true;
    o.rowIndicator = false;
    o.enterMovesToNextCell = true;
    o.movesSelectNothing = true;
    o.highlightCurrentRow = true;
    o.dropRefusedRow = true;
    o.rowDrag = true;
    o.filterPauseMs = 500;
    o.deleteConfirmation.clear();
    setColumns(sizedColumns(fontMetrics()));
    setOptions(o);
    setHomeColumn(colMark);
    setGridDelegate(new TGoodsGridDelegate(datasetModel(), colMark, this));
    setToolTip(QStringLiteral("Чтобы изменить значение в строке, нажмите <F2>"));
    setFooterVisible(true);

    SetFiltering(std::make_shared<TGoodsFiltering>());
    SetSorting(std::make_shared<TGoodsSorting>());
    menu_ = std::make_shared<TGoodsGridGlobMenu>();
    SetColumnMenu(menu_);
    // Stock below zero shows in red.
    datasetModel()->onCellStyle = [this](int row, int column, data::DatasetModel::CellStyle& style) {
        // The sold column is coloured only in an order view; in the catalogue view it gets no
        // styling at all. Only the two stock columns are checked for a negative value.
        if (column == colSold) {
            if (isOrderView(mode_)) orderCellStyle(row, style);
            return;
        }
        if (column != colRest1 && column != colRest2) return;
        const QVariant v = datasetModel()->index(row, column).data(data::DatasetModel::FieldValueRole);
        if (v.toDouble() < 0) style.foreground = QColor(0xb0, 0x1c, 0x1c);
    };
    // A click on the check column's title clears the marks of every article in the database.
    connect(this, &ui::DataGrid::checkMarkTitleClicked, this, [this] { clearCheckMarks(); });
    // Runs last so that the default widths and the view mode's markup/order swap apply to the
    // configured columns.
    ArrangeColumns();
}

TGoodsGrid::~TGoodsGrid() = default;

// Restores every column to its default width, keeping only which columns are hidden. It then
// reapplies the view mode so the swap and the footer follow.
void TGoodsGrid::ArrangeColumns() {
    // The fixed order and widths, whatever a stored layout had.
    QList<ColumnState> layout;
    for (int c = 0; c < kColumnCount; ++c)
        layout << ColumnState{goodsColumns()[c].field, goodsColumns()[c].width, !isColumnHidden(c)};
    applyColumnLayout(layout);
    setViewMode(mode_);
}

TGoodsGrid::OrderColour TGoodsGrid::orderColour(const QVariant& sold, const QVariant& rest1,
                                                const QVariant& rest2) {
    // Compared as single-precision numbers, as the order column stores them.
    const float a = sold.isNull() ? 0.0f : float(sold.toDouble());
    const float b = rest1.isNull() ? 0.0f : float(rest1.toDouble());
    const float c = rest2.isNull() ? 0.0f : float(rest2.toDouble());
    // d is what remains after both stocks. Sold 10, rest1 4 and rest2 6 give d = 0, which is
    // Covered. Sold 10, rest1 3 and rest2 2 give d = 5, which is ToOrder. A sold value of 0, or
    // stock above it, gives None.
    const float d = a - b - c;
    if (d == 0.0f && a != 0.0f) return OrderColour::Covered;
    if (d > 0.0f && a > 0.0f) return OrderColour::ToOrder;
    return OrderColour::None;
}

void TGoodsGrid::orderCellStyle(int row, data::DatasetModel::CellStyle& style) const {
    data::Dataset* ds = dataset();
    if (!ds) return;
    auto value = [&](const char* field) {
        const data::Field* f = ds->findField(QString::fromLatin1(field));
        // A field the dataset lacks reads as null, which orderColour counts as 0.
        return f ? ds->valueAt(row, f->index()) : QVariant();
    };
    switch (orderColour(value("sold"), value("rest1"), value("rest2"))) {
        case OrderColour::Covered:
            style.background = QColor(Qt::yellow);
            break;
        case OrderColour::ToOrder:
            style.background = QColor(Qt::red);
            break;
        case OrderColour::None:
            return;
    }
    // Black text is set only with a coloured background; cells left as None keep their default
    // colours.
    style.foreground = QColor(Qt::black);
}

void TGoodsGrid::showOrderWeeks(int weeks) {
    // For weeks = 2 the title is "заказ", then "2 недел." on a second line.
    setColumnTitle(colSold, QStringLiteral("заказ\n%1 недел.").arg(weeks));
}

void TGoodsGrid::setViewMode(ViewMode mode) {
    const bool order = isOrderView(mode);
    // The order column and the markup column stand in each other's place with each other's width.
    if (order && !isColumnHidden(colProcent)) setColumnBaseWidth(colSold, columnBaseWidth(colProcent));
    if (!order && !isColumnHidden(colSold)) setColumnBaseWidth(colProcent, columnBaseWidth(colSold));
    mode_ = mode;
    // Exactly one of the two columns is withheld. applyVisibleCols then lets the column menu
    // settle visibility, and showTotals moves the markup total under whichever column is shown.
    setColumnWithheld(colSold, !order);
    setColumnWithheld(colProcent, order);
    applyVisibleCols();
    showTotals();
}

void TGoodsGrid::applyVisibleCols() {
    menu_->ApplyVisibleCols();
}

// --- Filtering and sorting

void TGoodsGrid::setFilterEntry(int column, const QString& text) {
    // Flushing at once skips the 500 ms pause set in the constructor's options.
    setFilterText(column, text);
    flushFilter();
}

void TGoodsGrid::reapplySorting() {
    reapplySortMarkers();
}

// --- Footer

void TGoodsGrid::setFooterTotals(const TGoodsTotals& t) {
    // Keeps a copy so showTotals can rewrite the footer after a view mode change without new
    // totals.
    totals_ = std::make_unique<TGoodsTotals>(t);
    showTotals();
}

void TGoodsGrid::showTotals() {
    // Until totals arrive, only fitColumns runs.
    if (totals_) {
        const TGoodsTotals& t = *totals_;
        setFooterText(colRecnomer, QString::number(t.count));
        setFooterText(colZak, money(t.purchase1));
        setFooterText(colRest1, money(t.retail1));
        setFooterText(colRest2, money(t.purchase2));
        // The markup's total stands under the order column while that one takes its place.
        const bool underOrder = isColumnWithheld(colProcent);
        // In an order view the markup total goes under colSold and colProcent's footer is blanked;
        // in the catalogue view it is the other way round.
        setFooterText(underOrder ? colSold : colProcent, money(t.markup()));
        setFooterText(underOrder ? colProcent : colSold, QString());
    }
    fitColumns();
}

// --- Rows, selection and check marks

void TGoodsGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    TDBGridEh::currentChanged(current, previous);
    // The order quantity is typed at once; elsewhere typing searches.
    setIncrementalSearch(!(current.column() == colSold && isOrderView(mode_)));
}

void TGoodsGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    TDBGridEh::selectionChanged(selected, deselected);
    setToolTip(selectionModel()->hasSelection()
                   ? QStringLiteral("Чтобы снять выделение строк, нажмите <Esc>")
                   : QStringLiteral("Чтобы изменить значение в строке, нажмите <F2>"));
}

// Reads idgoods for the selected rows, or the current row when none is selected. Values of 0 or
// less, including nulls that toLongLong turns into 0, are dropped.
QList<qint64> TGoodsGrid::selectedIds() {
    QList<qint64> ids;
    const std::vector<int> rows = selectedRowsOrCurrent();
    data::Dataset* ds = dataset();
    if (rows.empty() || !ds) return ids;
    const int idx = ds->field(QStringLiteral("idgoods")).index();
    for (int r : rows) {
        const qint64 id = ds->valueAt(r, idx).toLongLong();
        if (id > 0) ids << id;
    }
    return ids;
}

QString TGoodsGrid::SelectedIdList() {
    QString list;
    const std::vector<int> rows = selectedRowsOrCurrent();
    data::Dataset* ds = dataset();
    if (rows.empty() || !ds) return list;
    // Uses the ID field, not idgoods, and keeps every row with a trailing comma: three rows give
    // "5,8,13,". No rows gives an empty string.
    const int idx = ds->field(QStringLiteral("ID")).index();
    for (int r : rows) list += ds->valueAt(r, idx).toString() + QLatin1Char(',');
    return list;
}

void TGoodsGrid::clearCheckMarks() {
    data::Dataset* ds = dataset();
    // Needs an open, non-empty dataset that has a connection; otherwise nothing is changed and no
    // signal is sent.
    if (!ds || !ds->isActive() || ds->isEmpty() || !ds->connection()) return;
    ui::guarded([&] {
        // A pending edit is cancelled before the UPDATE. The close and reopen then read the
        // cleared marks back, and the sort markers are applied again afterwards.
        if (ds->isEditing()) ds->cancel();
        // Every article of the database, not only the ones shown.
        ds->connection()->execute(QStringLiteral("UPDATE Goods SET chk=false"));
        ds->close();
        ds->open();
        reapplySorting();
    });

    emit checkMarksCleared();
}

// --- Keys and dragging

// Enter in the catalogue view while a waybill is open adds the current or selected articles to it,
// unless a sale or transfer would take an article that is not in stock at the waybill's place:
// then that stock cell is framed in red and nothing is added.
bool TGoodsGrid::addToWaybill() {
    data::Dataset* ds = dataset();
    IWaybillTarget* w = TModuleSeams::instance().waybill;
    // Returns false outside the catalogue view, during an edit, or with no open waybill, which
    // leaves Enter to the grid.
    if (mode_ != ViewMode::Catalogue || ds->isEditing() || !w || !w->isOpen()) return false;
    const int kind = w->kind();
    const int place = w->idow();
    // Place 2 checks the Склад stock (rest2); any other place checks the Магазин stock (rest1) of
    // the current row.
    const QVariant stock = ds->value(place == 2 ? QStringLiteral("rest2") : QStringLiteral("rest1"));
    // For kinds 2 and 5, a null or non-positive stock refuses the add. Either way the function
    // returns true, so the caller uses up the key.
    if ((kind == 2 || kind == 5) && (stock.isNull() || stock.toDouble() <= 0)) {
        datasetModel()->setAlertCell(ds->currentRow(), place == 2 ? colRest2 : colRest1);
    } else {
        // A successful add clears any earlier red frame with (-1, -1).
        datasetModel()->setAlertCell(-1, -1);
        w->AddGoods(selectedIds());
    }
    return true;
}

void TGoodsGrid::keyPressEvent(QKeyEvent* e) {
    data::Dataset* ds = dataset();
    const int key = e->key();
    // Only with an active dataset and no cell editor open; otherwise the base grid handles the
    // key.
    if (ds && ds->isActive() && state() != QAbstractItemView::EditingState) {
        bool handled = false;
        // A key that failed or was refused is used up all the same.
        const bool done = ui::guarded([&] {
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                handled = addToWaybill();
            } else if (key == Qt::Key_Left && !ds->isEditing()) {
                const int c = currentIndex().column();
                // Left leaves for the tree only from the row number, check or name column;
                // elsewhere it moves between cells as usual.
                handled = c == colRecnomer || c == colChk || c == colMark;
                if (handled) emit treeFocusRequested();
            }
        });
        if (!done) handled = true;

        if (handled) {
            e->accept();
            clearRowSelection();
            return;
        }
    }
    TDBGridEh::keyPressEvent(e);
}

void TGoodsGrid::startDrag(Qt::DropActions) {
    const QList<qint64> ids = selectedIds();
    // Only ids above 0 are carried, and the drag is always offered as a copy. With nothing to
    // carry, no QDrag is made.
    if (ids.isEmpty()) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(GoodsMime::goodsData(ids));
    drag->exec(Qt::CopyAction);
}

// --- Layout kept with the window

void TGoodsGrid::restoreLayout(const QWidget* form) {
    // Stored widths become base widths, with the goodsColumns default when nothing is stored.
    // setViewMode then repeats the markup/order width swap.
    for (int c = 0; c < kColumnCount; ++c)
        setColumnBaseWidth(
            c, windows::WindowLayout::readInt(form, QStringLiteral("GoodsGrid.Columns[%1].Width").arg(c),
                                              goodsColumns()[c].width));
    setViewMode(mode_);
}

void TGoodsGrid::saveLayout(const QWidget* form) const {
    // Only visible columns are written, so a hidden column keeps whatever width was stored before.
    for (int c = 0; c < kColumnCount; ++c)
        if (!isColumnHidden(c))
            windows::WindowLayout::writeInt(form, QStringLiteral("GoodsGrid.Columns[%1].Width").arg(c),
                                            columnWidth(c));
}

}  // namespace goods
