/*
 * Implements the catalogue's goods table on top of a TGoodsGridModel bound to a data source. The
 * header's filter entries become one dataset filter and sort string, and title clicks build a list
 * of sort markers. A footer strip of labels under the viewport shows totals lined up with the
 * visible columns. The view and the dataset keep each other's current row in step, and syncing_ is
 * set while one side moves the other so the echo is ignored. A pending row is posted before the
 * row changes, a mark toggles, a search jumps or a row is inserted; column visibility goes to the
 * registry and widths to the owning form's layout.
 */
#include "goods/TGoodsGrid.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QScrollBar>

#include "core/IMyDictionary.h"
#include "core/IMyRegistry.h"
#include "goods/GoodsFilterHeader.h"
#include "goods/GoodsGridDelegate.h"
#include "goods/GoodsGridModel.h"
#include "goods/GoodsHooks.h"
#include "goods/GoodsMime.h"
#include "goods/GoodsTotals.h"
#include "goods/WindowLayout.h"
#include "grid/FilterText.h"
#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"
#include "platform/ui/Dialogs.h"

namespace goods {

namespace {
using M = TGoodsGridModel;
// Used both as the view's object name and as the registry section that holds the VisibleCols
// dictionary.
const QString kGridKey = QStringLiteral("GoodsGrid");
// Shown when the dataset rejects the built filter; the filters are then reset.
const QString kInvalidFilter =
    QStringLiteral("Не удается применить указанный фильтр. Попробуйте уточнить условия фильтрации.");

// Tested in this order; a type that none of the checks accepts becomes Other.
grid::FilterFieldType filterTypeOf(const data::Field& f) {
    if (data::isTextType(f.type())) return grid::FilterFieldType::Text;
    if (data::isFloatType(f.type())) return grid::FilterFieldType::Float;
    if (data::isIntegerType(f.type())) return grid::FilterFieldType::Integer;
    if (data::isDateType(f.type())) return grid::FilterFieldType::Date;
    return grid::FilterFieldType::Other;
}

// The code column sorts by the number, not by its text.
QString sortFieldFor(const QString& name) {
    // Only the name ID is redirected: ID becomes idgoods, while mark stays mark.
    return name == QLatin1String("ID") ? QStringLiteral("idgoods") : name;
}

// Columns that appear in the column menu and in the stored VisibleCols dictionary; the check, mark
// and sold columns are excluded, so the user cannot hide them.
bool isMenuColumn(int c) {
    return c != M::colChk && c != M::colMark && c != M::colSold;
}

// Two decimals in the default locale with no group separators, e.g. 12345.5 becomes 12345.50, or
// 12345,50 where the locale uses a decimal comma.
QString money(double v) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(v, 'f', 2);
}
}  // namespace

// The filter header is installed before setModel so that it takes the model's sections. The
// filterable flags come from the static column table, in model column order.
TGoodsGrid::TGoodsGrid(QWidget* parent) : QTableView(parent) {
    setObjectName(kGridKey);
    model_ = new TGoodsGridModel(this);
    header_ = new TGoodsFilterHeader(this);
    setHorizontalHeader(header_);
    setModel(model_);
    setItemDelegate(new TGoodsGridDelegate(model_, this));
    QVector<bool> filtered;
    for (const TGoodsColumn& c : M::columns()) filtered << c.filtered;
    header_->setFilterColumns(filtered);
    // Each edited entry is cleaned for its field's type and written back, then the whole filter
    // set is rebuilt; a column without a field keeps its raw text.
    connect(header_, &TGoodsFilterHeader::entryChanged, this, [this](int column) {
        if (data::Field* f = model_->fieldOf(column))
            header_->setEntry(column, grid::cleanFilterEntry(filterTypeOf(*f), header_->entry(column)));
        ApplyColumnFilters();
    });
    // Title clicks drive sorting and the check-mark reset; a right click on the header opens the
    // column visibility menu.
    connect(header_, &QHeaderView::sectionClicked, this, &TGoodsGrid::titleClicked);
    header_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header_, &QWidget::customContextMenuRequested, this, &TGoodsGrid::showColumnMenu);

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Only a double click opens an editor by default; currentChanged widens this for the sold
    // column in order views.
    setEditTriggers(QAbstractItemView::DoubleClicked);
    setAlternatingRowColors(true);
    QPalette pal = palette();
    pal.setColor(QPalette::AlternateBase, QColor(0xff, 0xf8, 0xe1));  // cream
    setPalette(pal);
    setWordWrap(false);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of the font height plus 8 pixels, so the user cannot resize them.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    setToolTip(QStringLiteral("Чтобы изменить значение в строке нажми <F2>"));

    // The footer is a child of the view that sits in the bottom viewport margin reserved by
    // updateGeometries. It holds one bold label per model column, aligned like that column, and
    // footerCells_ is indexed by column number.
    footer_ = new QWidget(this);
    footer_->setObjectName(QStringLiteral("GoodsGridFooter"));
    footer_->setAutoFillBackground(true);
    QPalette fp = footer_->palette();
    fp.setColor(QPalette::Window, QColor(0xff, 0xfb, 0xd6));  // the info colour
    footer_->setPalette(fp);
    for (int c = 0; c < M::kColumnCount; ++c) {
        auto* l = new QLabel(footer_);
        l->setObjectName(QStringLiteral("footer%1").arg(c));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(M::columns()[c].align);
        l->setContentsMargins(3, 0, 3, 0);
        footerCells_.push_back(l);
    }
    footerCells_[M::colRecnomer]->setToolTip(QStringLiteral("Количество товаров"));
    footerCells_[M::colZak]->setToolTip(QStringLiteral("Остаток в магазине по закупочным ценам"));
    footerCells_[M::colProcent]->setToolTip(QStringLiteral("Ожидаемая наценка остатка в магазине"));
    footerCells_[M::colRest1]->setToolTip(QStringLiteral("Остаток в магазине по розничным ценам"));
    footerCells_[M::colRest2]->setToolTip(QStringLiteral("Остаток на складе по закупочным ценам"));
    // Resizing or moving a section moves the footer labels along with it.
    connect(header_, &QHeaderView::sectionResized, this, &TGoodsGrid::placeFooter);
    connect(header_, &QHeaderView::sectionMoved, this, &TGoodsGrid::placeFooter);
    // Called only after the footer exists, because setViewMode ends in placeFooter.
    ArrangeColumns();
}

data::Dataset* TGoodsGrid::dataset() const {
    return model_->dataset();
}

// The previous source is kept as a dynamic property on the model, so its connections to this view
// can be dropped before the new one is attached. A null source detaches the model and connects
// nothing.
void TGoodsGrid::setDataSource(data::DataSource* source) {
    if (auto* old = qobject_cast<data::DataSource*>(model_->property("source").value<QObject*>()))
        disconnect(old, nullptr, this, nullptr);
    model_->setDataSource(source);
    model_->setProperty("source", QVariant::fromValue<QObject*>(source));
    if (!source) return;
    // Follows the dataset's cursor: the current index moves to the new row, keeping the current
    // column, or the mark column when there is none. syncing_ stops currentChanged from moving the
    // dataset back or posting the row.
    connect(source, &data::DataSource::currentRowChanged, this, [this](int row) {
        if (row < 0 || row == currentIndex().row()) return;
        syncing_ = true;
        const int col = currentIndex().isValid() ? currentIndex().column() : M::colMark;
        selectionModel()->setCurrentIndex(model_->index(row, col), QItemSelectionModel::NoUpdate);
        scrollTo(model_->index(row, col));
        syncing_ = false;
    });
    // Bookmarks collected before a reset no longer apply, so the selection order is cleared and
    // the current index goes back to the dataset's row in the mark column.
    connect(source, &data::DataSource::reset, this, [this] {
        selectionOrder_.clear();
        if (data::Dataset* ds = dataset(); ds && ds->currentRow() >= 0) {
            syncing_ = true;
            selectionModel()->setCurrentIndex(model_->index(ds->currentRow(), M::colMark),
                                              QItemSelectionModel::NoUpdate);
            syncing_ = false;
        }
    });
}

// Returns each logical column to its own visual position and default width, and the mark column
// takes the remaining width. The view mode is reapplied at the end, which also reapplies the
// stored hidden columns.
void TGoodsGrid::ArrangeColumns() {
    // The fixed order, whatever order a stored layout had.
    for (int c = 0; c < M::kColumnCount; ++c) {
        const int visual = header_->visualIndex(c);
        // moveSection works on visual positions; going left to right, every position before c
        // already holds its own column, so one move per column is enough.
        if (visual != c) header_->moveSection(visual, c);
        header_->resizeSection(c, M::columns()[c].width);
    }
    header_->setSectionResizeMode(QHeaderView::Interactive);
    header_->setSectionResizeMode(M::colMark, QHeaderView::Stretch);
    header_->setMinimumSectionSize(20);
    setViewMode(mode_);
}

// The sold and procent columns share one width. When isOrderView is true, sold is shown in
// procent's place with procent's width; otherwise procent comes back with that width.
void TGoodsGrid::setViewMode(ViewMode mode) {
    mode_ = mode;
    const bool order = isOrderView(mode);
    // The width is captured only while procent is visible. Example: procent is 75 pixels in the
    // catalogue view; switching to an order view stores 75, hides procent and gives sold 75.
    if (!isColumnHidden(M::colProcent)) procentWidth_ = columnWidth(M::colProcent);
    setColumnHidden(M::colSold, !order);
    setColumnHidden(M::colProcent, order);
    setColumnWidth(order ? M::colSold : M::colProcent, procentWidth_);
    // Stored hidden columns are applied after the mode, so a column the user hid stays hidden even
    // when the mode would show it.
    applyVisibleCols();
    placeFooter();
}

// Only hides columns, never shows them. A failed registry read leaves every column as it is, and a
// missing key leaves that column unchanged.
void TGoodsGrid::applyVisibleCols() {
    IMyDictionaryPtr stored;
    try {
        stored = CreateMyRegistry()->ReadDict(kGridKey, QStringLiteral("VisibleCols"));
    } catch (const Exception&) {
        return;
    }
    for (int c = 0; c < M::kColumnCount; ++c) {
        if (!isMenuColumn(c) || c == M::colProcent) continue;
        const QString name = M::columns()[c].field;
        // GetInteger falls back to 1, so only an explicit 0 hides a column; procent is read after
        // the loop under the literal key procent.
        if (stored && stored->HasKey(name) && stored->GetInteger(name, 1) == 0) setColumnHidden(c, true);
    }
    if (stored && stored->HasKey(QStringLiteral("procent")) &&
        stored->GetInteger(QStringLiteral("procent"), 1) == 0)
        setColumnHidden(M::colProcent, true);
}

// Adds one checkable entry for each menu column that has a title; procent is left out in order
// views, where sold stands in its place.
void TGoodsGrid::showColumnMenu(const QPoint& pos) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("GoodsGridColumnMenu"));
    for (int c = 0; c < M::kColumnCount; ++c) {
        if (!isMenuColumn(c) || M::columns()[c].title.isEmpty()) continue;
        if (c == M::colProcent && isOrderView(mode_)) continue;
        QAction* a = menu.addAction(M::columns()[c].title);
        a->setCheckable(true);
        a->setChecked(!isColumnHidden(c));
        connect(a, &QAction::triggered, this, [this, c] {
            // Counts every shown column, including those not in the menu. Hiding is refused when
            // it would leave no column visible, while showing a hidden column always goes through.
            int shown = 0;
            for (int i = 0; i < M::kColumnCount; ++i) shown += isColumnHidden(i) ? 0 : 1;
            if (!isColumnHidden(c) && shown <= 1) return;
            setColumnHidden(c, !isColumnHidden(c));
            // Writes the whole visibility state of every menu column, keyed by field name, 1 for
            // shown and 0 for hidden. A failed write is ignored, and the change still holds for
            // this session.
            IMyDictionaryPtr dict = CreateMyDictionary();
            for (int i = 0; i < M::kColumnCount; ++i)
                if (isMenuColumn(i)) dict->AddInteger(M::columns()[i].field, isColumnHidden(i) ? 0 : 1);
            try {
                CreateMyRegistry()->WriteDict(kGridKey, QStringLiteral("VisibleCols"), dict);
            } catch (const Exception&) {
            }
            placeFooter();
        });
    }
    // exec blocks until the menu closes; the menu lives on the stack, so its actions and their
    // connections end with it.
    menu.exec(header_->mapToGlobal(pos));
}

// --- Filtering and sorting

void TGoodsGrid::setFilterEntry(int column, const QString& text) {
    // Does in code what typing in the filter row does: the text is cleaned for the field's type,
    // then every filter is reapplied.
    if (data::Field* f = model_->fieldOf(column))
        header_->setEntry(column, grid::cleanFilterEntry(filterTypeOf(*f), text));
    ApplyColumnFilters();
}

// Builds one filter string and one sort string from the non-empty entries, in column order. The
// first filtered column leads the sort, followed by mark unless it is mark itself; later columns
// are appended. Example: entries under fields A and then B give the sort A,mark,B.
void TGoodsGrid::ApplyColumnFilters() {
    data::Dataset* ds = dataset();
    if (!ds || !ds->isActive()) return;
    QString filter;
    QString sort;
    std::vector<std::pair<int, bool>> markers;
    for (int c = 0; c < M::kColumnCount; ++c) {
        const QString entry = header_->entry(c);
        data::Field* f = model_->fieldOf(c);
        // A column without a field or with an empty entry neither filters nor sorts.
        if (entry.isEmpty() || !f) continue;
        const QString name = f->name();
        markers.push_back({c, false});
        if (sort.isEmpty())
            sort = sortFieldFor(name) + (name == QLatin1String("mark") ? QString() : QStringLiteral(",mark"));
        else
            sort += QLatin1Char(',') + sortFieldFor(name);
        // Conditions are joined with and. An empty condition is skipped but its column still
        // sorts. If building a condition throws, only that entry is cleared and the other columns
        // still apply.
        try {
            const QString cond = grid::typeCondition(filterTypeOf(*f), name, entry);
            if (cond.isEmpty()) continue;
            if (!filter.isEmpty()) filter += QStringLiteral(" and ");
            filter += cond;
        } catch (const Exception&) {
            header_->setEntry(c, QString());
        }
    }
    try {
        // A pending edit is cancelled, not posted, before the filter changes. Controls stay
        // disabled during the change, so bound views do not refresh at every step.
        if (ds->isEditing()) ds->cancel();
        ds->disableControls();
        ds->setFilter(filter);
        ds->setFiltered(!filter.isEmpty());
        if (ds->isFiltered()) {
            ds->setSort(sort);
            // Moving to the last row and then the first leaves the cursor on the first row of the
            // filtered set.
            if (!ds->isEmpty()) {
                ds->last();
                ds->first();
            }
        }
        ds->enableControls();
    } catch (const Exception&) {
        // When the dataset rejects the filter, controls are re-enabled first, then the filter is
        // dropped, the entries and sort are cleared and the error is shown; filterApplied is still
        // emitted.
        ds->enableControls();
        ds->setFilter(QString());
        ds->setFiltered(false);
        ResetColumnFilters();
        ui::showError(kInvalidFilter);
        emit filterApplied();
        return;
    }
    // If every condition came out empty, the result is unfiltered, so the entries and sort are
    // cleared too. Otherwise the title markers become the filtered columns, all ascending, with
    // the indicator on the first.
    if (!ds->isFiltered())
        ResetColumnFilters();
    else {
        sortMarkers_ = markers;
        header_->setSortIndicatorShown(true);
        header_->setSortIndicator(markers.front().first, Qt::AscendingOrder);
    }
    emit filterApplied();
}

// Clears the entries, markers and indicator and drops the dataset's sort; the dataset filter
// itself is left alone. A failure while resetting the sort is ignored.
void TGoodsGrid::ResetColumnFilters() {
    header_->clearEntries();
    sortMarkers_.clear();
    header_->setSortIndicatorShown(false);
    if (data::Dataset* ds = dataset(); ds && ds->isActive()) {
        try {
            ds->setSort(QString());
        } catch (const Exception&) {
        }
    }
}

// The check column's title clears every check mark and the row-number title does nothing. Any
// other column cycles through ascending, descending and off. Without Ctrl the clicked column
// becomes the only marker and the third click clears all; with Ctrl the other markers stay, so
// columns sort in the order clicked.
void TGoodsGrid::titleClicked(int section) {
    if (section == M::colChk) {
        clearCheckMarks();
        return;
    }
    if (section == M::colRecnomer) return;
    auto it =
        std::find_if(sortMarkers_.begin(), sortMarkers_.end(), [&](auto& m) { return m.first == section; });
    const bool ctrl = QApplication::keyboardModifiers() & Qt::ControlModifier;
    if (it == sortMarkers_.end()) {
        if (!ctrl) sortMarkers_.clear();
        sortMarkers_.push_back({section, false});
    } else if (!it->second) {
        it->second = true;
        // *it is copied into the new one-element vector before the old vector is replaced.
        if (!ctrl) sortMarkers_ = {*it};
    } else {
        sortMarkers_.erase(it);
        if (!ctrl) sortMarkers_.clear();
    }
    applySortMarkers();
}

// Turns the markers, in order, into a sort string such as idgoods DESC,mark, and skips columns
// without a field. A pending edit is posted first; an abort is silent and any other error is
// shown. The header indicator follows the first marker either way.
void TGoodsGrid::applySortMarkers() {
    data::Dataset* ds = dataset();
    if (!ds || !ds->isActive()) return;
    QString sort;
    for (const auto& [col, desc] : sortMarkers_) {
        data::Field* f = model_->fieldOf(col);
        if (!f) continue;
        sort += sortFieldFor(f->name()) + (desc ? QStringLiteral(" DESC,") : QStringLiteral(","));
    }
    try {
        if (ds->isEditing()) ds->checkBrowseMode();
        ds->setSort(sort);
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        ui::showError(e.message());
    }
    header_->setSortIndicatorShown(!sortMarkers_.empty());
    if (!sortMarkers_.empty())
        header_->setSortIndicator(sortMarkers_.front().first,
                                  sortMarkers_.front().second ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Reapplies only when there are markers, so a reopened table without markers keeps the dataset's
// own order.
void TGoodsGrid::reapplySorting() {
    if (!sortMarkers_.empty()) applySortMarkers();
}

// --- Footer

void TGoodsGrid::setFooterTotals(const TGoodsTotals& t) {
    // Only these five labels get text; no other footer label is given text here. The markup value
    // comes from the totals' markup().
    footerCells_[M::colRecnomer]->setText(QString::number(t.count));
    footerCells_[M::colZak]->setText(money(t.purchase1));
    footerCells_[M::colProcent]->setText(money(t.markup()));
    footerCells_[M::colRest1]->setText(money(t.retail1));
    footerCells_[M::colRest2]->setText(money(t.purchase2));
}

QString TGoodsGrid::footerText(int column) const {
    // A column out of range gives an empty string instead of indexing past the labels.
    return column >= 0 && column < M::kColumnCount ? footerCells_[size_t(column)]->text() : QString();
}

// Reserves a bottom viewport margin of the font height plus 10 pixels for the footer. The margin
// is set only when it differs, so the scroll area is not laid out again on every geometry update;
// then the footer is repositioned.
void TGoodsGrid::updateGeometries() {
    QTableView::updateGeometries();
    const int h = fontMetrics().height() + 10;
    const QMargins m = viewportMargins();
    if (m.bottom() != h) setViewportMargins(m.left(), m.top(), m.right(), h);
    placeFooter();
}

void TGoodsGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // Only horizontal scrolling shifts the sections against the viewport, so only then are the
    // footer labels moved.
    if (dx != 0) placeFooter();
}

// Puts the strip just below the viewport, as wide as the viewport and as tall as the reserved
// margin. Each label sits under its section at the section's viewport position, which already
// includes the horizontal scroll.
void TGoodsGrid::placeFooter() {
    if (!footer_) return;
    const QRect vp = viewport()->geometry();
    const int h = viewportMargins().bottom();
    footer_->setGeometry(vp.left(), vp.bottom() + 1, vp.width(), h);
    for (int c = 0; c < M::kColumnCount; ++c) {
        QLabel* l = footerCells_[size_t(c)];
        // The markup is summed under the column that stands in its place.
        const int shownAt = (c == M::colProcent && isColumnHidden(c)) ? M::colSold : c;
        // When procent and sold are both hidden, the markup label is hidden as well.
        if (isColumnHidden(shownAt)) {
            l->hide();
            continue;
        }
        l->setGeometry(header_->sectionViewportPosition(shownAt), 0, header_->sectionSize(shownAt), h);
        l->show();
    }
}

// --- Rows, selection and check marks

bool TGoodsGrid::isEditingRow() const {
    data::Dataset* ds = dataset();
    return ds && ds->isEditing();
}

// Posts a pending edit or insert through checkBrowseMode. An abort leaves the row as it is; any
// other error is shown and the edit is cancelled, so the dataset leaves edit state.
void TGoodsGrid::postPendingRow() {
    data::Dataset* ds = dataset();
    if (!ds || !ds->isEditing()) return;
    try {
        ds->checkBrowseMode();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        ui::showError(e.message());
        if (ds->isEditing()) ds->cancel();
    }
}

// Keeps the dataset cursor on the view's current row. While syncing_ is set the change came from
// the dataset and is not sent back. Leaving a row posts its pending edit before the cursor moves,
// and rows at or past recordCount are not moved to.
void TGoodsGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (syncing_ || !current.isValid()) return;
    data::Dataset* ds = dataset();
    if (!ds || !ds->isActive()) return;
    if (previous.isValid() && previous.row() != current.row()) postPendingRow();
    if (current.row() != ds->currentRow() && current.row() < ds->recordCount()) {
        syncing_ = true;
        ds->moveTo(current.row());
        syncing_ = false;
    }
    // The order quantity is typed at once; elsewhere typing searches.
    setEditTriggers(current.column() == M::colSold && isOrderView(mode_)
                        ? QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed
                        : QAbstractItemView::DoubleClicked);
    viewport()->update();
}

bool TGoodsGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // User triggers never open an editor on the check column; only NoEditTriggers and
    // CurrentChanged get through. Check marks are toggled in mousePressEvent instead.
    if (trigger != QAbstractItemView::NoEditTriggers && trigger != QAbstractItemView::CurrentChanged &&
        index.column() == M::colChk)
        return false;
    return QTableView::edit(index, trigger, event);
}

// Records the order of selection as dataset bookmarks, using only column-0 indexes so each row
// counts once. Deselected rows are removed before selected ones are added. The tooltip shows the
// Esc hint while anything is selected.
void TGoodsGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    data::Dataset* ds = dataset();
    if (!ds) return;
    for (const QModelIndex& i : deselected.indexes())
        if (i.column() == 0) selectionOrder_.removeAll(ds->bookmarkAt(i.row()));
    for (const QModelIndex& i : selected.indexes())
        if (i.column() == 0 && !selectionOrder_.contains(ds->bookmarkAt(i.row())))
            selectionOrder_ << ds->bookmarkAt(i.row());
    setToolTip(selectionModel()->hasSelection()
                   ? QStringLiteral("Чтобы снять выделение строк нажми <Esc>")
                   : QStringLiteral("Чтобы изменить значение в строке нажми <F2>"));
}

// Maps the bookmarks back to rows, keeping only rows that are found and are still selected, in the
// order they were selected.
std::vector<int> TGoodsGrid::selectedRowsInOrder() const {
    std::vector<int> rows;
    data::Dataset* ds = dataset();
    if (!ds) return rows;
    for (qint64 b : selectionOrder_) {
        const int r = ds->rowOfBookmark(b);
        if (r >= 0 && selectionModel()->isRowSelected(r, {})) rows.push_back(r);
    }
    return rows;
}

// add extends the selection; otherwise it replaces it. Rows out of range are ignored. The change
// reaches selectionChanged, which records the order.
void TGoodsGrid::selectRow(int row, bool add) {
    if (row < 0 || row >= model_->rowCount()) return;
    const auto flags =
        (add ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect) | QItemSelectionModel::Rows;
    selectionModel()->select(model_->index(row, 0), flags);
}

void TGoodsGrid::clearRowSelection() {
    // Clearing reaches selectionChanged as well; the order list is then emptied outright.
    selectionModel()->clearSelection();
    selectionOrder_.clear();
}

// With no selection, the dataset's current row is selected first, so the result holds that row's
// id. Ids come from idgoods in selection order, and values of 0 or less are left out.
QList<qint64> TGoodsGrid::selectedIds() {
    QList<qint64> ids;
    data::Dataset* ds = dataset();
    if (!ds || !ds->isActive() || ds->isEmpty()) return ids;
    std::vector<int> rows = selectedRowsInOrder();
    if (rows.empty() && ds->currentRow() >= 0) {
        selectRow(ds->currentRow(), false);
        rows = selectedRowsInOrder();
    }
    const int idx = ds->field(QStringLiteral("idgoods")).index();
    for (int r : rows) {
        const qint64 id = ds->valueAt(r, idx).toLongLong();
        if (id > 0) ids << id;
    }
    return ids;
}

// Same fallback to the current row as selectedIds, but it reads the ID field's text, keeps every
// value, and puts a comma after each one, the last included.
QString TGoodsGrid::SelectedIdList() {
    QString list;
    data::Dataset* ds = dataset();
    if (!ds || !ds->isActive() || ds->isEmpty()) return list;
    if (selectedRowsInOrder().empty() && ds->currentRow() >= 0) selectRow(ds->currentRow(), false);
    const int idx = ds->field(QStringLiteral("ID")).index();
    for (int r : selectedRowsInOrder()) list += ds->valueAt(r, idx).toString() + QLatin1Char(',');
    return list;
}

// Flips chk on one row with its own edit and post, after posting any other pending row. Invalid
// rows and a row still pending insert are skipped. Example: chk false on row 3 becomes true and is
// posted at once.
void TGoodsGrid::toggleCheckMark(int row) {
    data::Dataset* ds = dataset();
    if (!ds || !ds->isActive() || row < 0 || row >= ds->recordCount() || ds->isPendingInsertRow(row)) return;
    try {
        postPendingRow();
        ds->moveTo(row);
        ds->edit();
        ds->setValue(QStringLiteral("chk"), !ds->value(QStringLiteral("chk")).toBool());
        ds->post();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        if (ds->isEditing()) ds->cancel();
        ui::showError(e.message());
    }
}

// Runs the update straight on the connection, then closes and reopens the dataset to reload it and
// reapplies the title markers.
void TGoodsGrid::clearCheckMarks() {
    data::Dataset* ds = dataset();
    if (!ds || !ds->isActive() || ds->isEmpty() || !ds->connection()) return;
    try {
        if (ds->isEditing()) ds->cancel();
        // Every article of the database, not only the ones shown.
        ds->connection()->execute(QStringLiteral("UPDATE Goods SET chk=false"));
        ds->close();
        ds->open();
        reapplySorting();
    } catch (const Exception& e) {
        ui::showError(e.message());
    }
    // Emitted even when the update failed.
    emit checkMarksCleared();
}

// --- Keys and mouse

void TGoodsGrid::keyPressEvent(QKeyEvent* e) {
    // Adds the catalogue keys on top of the table's own. Each handled key except Insert clears the
    // row selection. Dataset errors are shown and the key is consumed; an abort is consumed
    // silently.
    data::Dataset* ds = dataset();
    const int key = e->key();
    const bool editorOpen = state() == QAbstractItemView::EditingState;
    auto done = [this] { clearRowSelection(); };
    // With no active dataset, every key goes to the table unchanged.
    if (!ds || !ds->isActive()) {
        QTableView::keyPressEvent(e);
        return;
    }
    try {
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !editorOpen) {
            IWaybillTarget* w = TGoodsHooks::instance().waybill;
            if (mode_ == ViewMode::Catalogue && !ds->isEditing() && w && w->isOpen()) {
                e->accept();
                const int kind = w->kind();
                const int place = w->idow();
                const int col = place == 2 ? M::colRest2 : M::colRest1;
                const QVariant stock =
                    ds->value(place == 2 ? QStringLiteral("rest2") : QStringLiteral("rest1"));
                // For waybill kinds 2 and 5, an article with no stock is not added and its stock
                // cell is marked instead; place 2 reads rest2 and any other place reads rest1.
                // Otherwise any mark is cleared and the selected ids, or the current row's, are
                // added.
                if ((kind == 2 || kind == 5) && (stock.isNull() || stock.toDouble() <= 0)) {
                    model_->setAlertCell(ds->currentRow(), col);
                } else {
                    model_->setAlertCell(-1, -1);
                    w->AddGoods(selectedIds());
                }
                done();
                return;
            }
            // Enter stores a new row, or moves on to the next cell.
            if (ds->state() == data::DatasetState::Insert) {
                postPendingRow();
            } else {
                // Hidden columns are skipped; at the last visible column the current cell stays
                // where it is.
                int next = currentIndex().column() + 1;
                while (next < M::kColumnCount && isColumnHidden(next)) ++next;
                if (next < M::kColumnCount) setCurrentIndex(model_->index(currentIndex().row(), next));
            }
            e->accept();
            done();
            return;
        }
        if (key == Qt::Key_F2 && !editorOpen) {
            if (currentIndex().isValid()) {
                // The dataset enters edit before the editor opens, unless it is empty.
                if (!ds->isEditing() && !ds->isEmpty()) ds->edit();
                QTableView::edit(currentIndex(), QAbstractItemView::EditKeyPressed, e);
            }
            e->accept();
            done();
            return;
        }
        // Only when no edit is pending; otherwise Left goes on to the table.
        if (key == Qt::Key_Left && !editorOpen && !ds->isEditing()) {
            const int c = currentIndex().column();
            if (c == M::colRecnomer || c == M::colChk || c == M::colMark) {
                emit treeFocusRequested();
                e->accept();
                done();
                return;
            }
        }
        if (key == Qt::Key_Escape && !editorOpen) {
            if (ds->isEditing()) ds->cancel();
            e->accept();
            done();
            return;
        }
        // The pending row is posted before inserting. The editor opens on the mark column of the
        // new row, or row 0 when the dataset reports no row, and the selection is kept.
        if (key == Qt::Key_Insert && !editorOpen) {
            postPendingRow();
            ds->insert();
            setCurrentIndex(model_->index(std::max(0, ds->currentRow()), M::colMark));
            QTableView::edit(currentIndex(), QAbstractItemView::EditKeyPressed, e);
            e->accept();
            return;
        }
        // Delete without Ctrl goes on to the table.
        if (key == Qt::Key_Delete && (e->modifiers() & Qt::ControlModifier) && !editorOpen) {
            ds->deleteRecord();
            e->accept();
            done();
            return;
        }
    } catch (const EAbort&) {
        e->accept();
        return;
    } catch (const Exception& ex) {
        ui::showError(ex.message());
        e->accept();
        return;
    }
    // Unhandled keys reach the table. Afterwards the selection is cleared unless an editor was
    // open or the key was Ctrl or Shift alone, so holding a modifier does not drop a selection
    // being extended.
    QTableView::keyPressEvent(e);
    if (!editorOpen && key != Qt::Key_Control && key != Qt::Key_Shift) done();
}

// A right click makes the clicked cell current, adds its row to the selection and pops up the
// provider's menu if there is one; the table never sees right clicks. A plain left click on the
// check column toggles the mark after normal handling, and with Ctrl or Shift it only selects.
void TGoodsGrid::mousePressEvent(QMouseEvent* e) {
    const QModelIndex idx = indexAt(e->position().toPoint());
    if (e->button() == Qt::RightButton) {
        if (idx.isValid()) {
            setCurrentIndex(idx);
            selectRow(idx.row(), true);
        }
        if (popupProvider_)
            if (QMenu* m = popupProvider_()) m->popup(e->globalPosition().toPoint());
        e->accept();
        return;
    }
    QTableView::mousePressEvent(e);
    if (e->button() == Qt::LeftButton && idx.isValid() && idx.column() == M::colChk &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)))
        toggleCheckMark(idx.row());
}

// Drags the selected ids, or the current row's, as copy-only goods data; when there are no ids,
// nothing starts.
void TGoodsGrid::startDrag(Qt::DropActions) {
    const QList<qint64> ids = selectedIds();
    if (ids.isEmpty()) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(GoodsMime::goodsData(ids));
    drag->exec(Qt::CopyAction);
}

void TGoodsGrid::focusMarkColumn() {
    setFocus();
    // With no valid current index, row 0 is used; an empty model gets the focus but no current
    // cell.
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    if (model_->rowCount() > 0) setCurrentIndex(model_->index(row, M::colMark));
}

// Searches forward from the row after the current one and wraps round, comparing display text
// without regard to case; the current row is tested last. Example: 5 rows with row 3 current tests
// 4, 0, 1, 2, 3. Unknown fields or no match return false.
bool TGoodsGrid::findNext(const QString& field, const QString& fragment) {
    data::Dataset* ds = dataset();
    if (!ds || !ds->isActive() || ds->isEmpty()) return false;
    const data::Field* f = ds->findField(field);
    if (!f) return false;
    const int n = ds->recordCount();
    const int start = std::max(0, ds->currentRow());
    for (int i = 1; i <= n; ++i) {
        const int row = (start + i) % n;
        if (ds->displayTextAt(row, f->index()).contains(fragment, Qt::CaseInsensitive)) {
            postPendingRow();
            setCurrentIndex(model_->index(row, M::colMark));
            scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
            return true;
        }
    }
    return false;
}

// Reads each column's width from the form's layout, with the default widths as fallback. The
// stretched mark column is skipped and widths of 0 or less are ignored. procentWidth_ is read from
// the entry with index 8, and the mode is then reapplied so it takes effect.
void TGoodsGrid::restoreLayout(const QWidget* form) {
    for (int c = 0; c < M::kColumnCount; ++c) {
        if (c == M::colMark) continue;
        const int w = WindowLayout::readInt(form, QStringLiteral("GoodsGrid.Columns[%1].Width").arg(c),
                                            M::columns()[c].width);
        if (w > 0) setColumnWidth(c, w);
    }
    procentWidth_ = WindowLayout::readInt(form, QStringLiteral("GoodsGrid.Columns[8].Width"), procentWidth_);
    setViewMode(mode_);
}

void TGoodsGrid::saveLayout(const QWidget* form) const {
    // Only visible columns are written, so a hidden column keeps the width saved for it earlier.
    for (int c = 0; c < M::kColumnCount; ++c)
        if (!isColumnHidden(c))
            WindowLayout::writeInt(form, QStringLiteral("GoodsGrid.Columns[%1].Width").arg(c),
                                   columnWidth(c));
}

}  // namespace goods
