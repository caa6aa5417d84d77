/*
 * Shows a DatasetModel in a QTableView with its own filter header, an optional overlay of fixed
 * columns, a footer and proportional column widths. Typed filter entries go into entries_ after a
 * pause or Return, pass through onStoreFilterEntry, and become a filter through onApplyFilter or
 * applyDefaultFilter. Title clicks cycle sort markers, which can be applied to the dataset as a
 * sort text. The footer sits under the rows, so updateGeometries replaces QTableView's layout.
 * placeOverlays moves the footer, the menu button, the filter editors and the fixed columns after
 * any change of columns, size or horizontal scroll. entries_, withheld_ and the footer are resized
 * to the model's column count whenever the columns change.
 */
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

#include "platform/data/FilterText.h"
#include "platform/ui/ColumnFitter.h"
#include "platform/ui/DataGridDelegate.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FrozenColumns.h"
#include "platform/ui/Guarded.h"

#include "platform/ui/GridFooter.h"
#include "platform/ui/RowSelection.h"

namespace ui {

namespace {
// The typed search text is forgotten after this many milliseconds without a key.
const int kSearchPauseMs = 1500;
// The base width given to the fitter for a column whose spec has no positive width.
const int kDefaultWidth = 80;
}  // namespace

DataGrid::DataGrid(QWidget* parent) : QTableView(parent) {
    // The filter header replaces the table's default titles; the filter cells, sort markers and
    // title widths all come from it.
    header_ = new FilterHeader(this);
    header_->setObjectName(QStringLiteral("titles"));
    setHorizontalHeader(header_);
    model_ = new data::DatasetModel(nullptr, this);
    setModel(model_);
    header_->setSortIndicatorShown(false);
    header_->setContextMenuPolicy(Qt::CustomContextMenu);
    header_->setMinimumSectionSize(20);  // a check-mark column is narrower than the style's minimum
    delegate_ = new DataGridDelegate(model_, this);
    setItemDelegate(delegate_);
    rows_ = new RowSelection(selectionModel(), model_, this);

    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of the font's line height plus 8 pixels, which keeps vertical
    // scrolling in whole pixels consistent with updateGeometries.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setMinimumWidth(14);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setWordWrap(false);
    setAlternatingRowColors(true);
    setAlternateRowColor(QColor(0xff, 0xf8, 0xe1));  // cream
    setCornerButtonEnabled(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    menuButton_ = new QToolButton(this);
    menuButton_->setObjectName(QStringLiteral("columnMenuButton"));
    menuButton_->setArrowType(Qt::DownArrow);
    menuButton_->setAutoRaise(true);
    menuButton_->setToolTip(QStringLiteral("Столбцы"));
    connect(menuButton_, &QToolButton::clicked, this,
            [this] { showColumnMenu(menuButton_->mapToGlobal(QPoint(0, menuButton_->height()))); });

    footer_ = new GridFooter(this);
    footer_->hide();

    filterTimer_ = new QTimer(this);
    filterTimer_->setObjectName(QStringLiteral("filterTimer"));
    filterTimer_->setSingleShot(true);
    // This is the default interval; setOptions sets it again from the options it is given.
    filterTimer_->setInterval(options_.filterPauseMs);
    connect(filterTimer_, &QTimer::timeout, this, &DataGrid::flushFilter);
    searchTimer_ = new QTimer(this);
    searchTimer_->setSingleShot(true);
    searchTimer_->setInterval(kSearchPauseMs);
    connect(searchTimer_, &QTimer::timeout, this, [this] { searchText_.clear(); });

    // Each keystroke restarts the single-shot timer, so the filter is applied only after a pause
    // of filterPauseMs; Return applies it at once.
    connect(header_, &FilterHeader::filterTextEdited, this, [this](int) { filterTimer_->start(); });
    connect(header_, &FilterHeader::filterReturnPressed, this, [this](int) { flushFilter(); });
    // A cleared cell applies at once, unless a typed change is already waiting, in which case the
    // timer applies both.
    connect(header_, &FilterHeader::filterTextCleared, this, [this](int) {
        if (!filterTimer_->isActive()) flushFilter();
    });
    connect(header_, &QHeaderView::sectionClicked, this,
            [this](int column) { clickTitle(column, QApplication::keyboardModifiers()); });
    connect(header_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { showColumnMenu(header_->mapToGlobal(p)); });
    connect(header_, &QHeaderView::sectionResized, this, &DataGrid::placeOverlays);
    // The fixed columns keep their places; the others can be moved among themselves.
    connect(header_, &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        // Example with 2 fixed columns: a drag from visual 4 to visual 1 is undone by moving 1
        // back to 4. arranging_ stops the undo move from being undone in turn, and lets
        // applyColumnLayout move sections freely.
        const int fixed = options_.frozenColumns;
        if (!arranging_ && (from < fixed || to < fixed)) {
            arranging_ = true;
            header_->moveSection(to, from);
            arranging_ = false;
        }
        placeOverlays();
    });

    connect(model_, &data::DatasetModel::operationFailed, this, [](const QString& m) { showError(m); });
    connect(model_, &data::DatasetModel::editRefused, this, [this] { editRefused_ = true; });
    connect(model_, &data::DatasetModel::currentRowChanged, this, &DataGrid::followDatasetRow);
    // After a reset, the row selection is forgotten, the filter editors resync, entries_ keeps one
    // entry per column, the footer is recalculated and the current cell follows the dataset's row.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        rows_->forget();
        header_->syncEditors();
        entries_.resize(model_->columnCount());
        recalcFooter();
        if (dataset()) followDatasetRow(dataset()->currentRow());
    });
    connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] { recalcFooter(); });
}

DataGrid::~DataGrid() = default;

void DataGrid::setOptions(const Options& options) {
    options_ = options;
    filterTimer_->setInterval(options_.filterPauseMs);
    header_->setTwoLineTitles(options_.twoLineTitles);
    verticalHeader()->setVisible(options_.rowIndicator);
    menuButton_->setVisible(options_.rowIndicator);
    delegate_->setHighlightCurrentRow(options_.highlightCurrentRow);
    setDragEnabled(options_.rowDrag);
    setDragDropMode(options_.rowDrag ? QAbstractItemView::DragOnly : QAbstractItemView::NoDragDrop);
    updateFrozenColumns();
    updateFitter();
    updateGeometries();
}

void DataGrid::setGridDelegate(DataGridDelegate* delegate) {
    if (!delegate || delegate == delegate_) return;
    delegate->setHighlightCurrentRow(options_.highlightCurrentRow);
    setItemDelegate(delegate);
    if (frozen_) frozen_->setItemDelegate(delegate);
    // The old delegate is deleted only when the grid owns it, and only later rather than at once;
    // a delegate owned elsewhere is left to its owner.
    if (delegate_ && delegate_->parent() == this) delegate_->deleteLater();
    delegate_ = delegate;
}

QString DataGrid::cellText(const QModelIndex& index) const {
    return delegate_->cellText(index);
}

// ---------------------------------------------------------------- data and columns

void DataGrid::setDataSource(data::DataSource* source) {
    const QStringList before = model_->columns();
    model_->setDataSource(source);
    // The columns are rebuilt only when the field list actually changed; the same columns keep
    // their widths and places.
    if (model_->columns() != before) columnsChanged();  // every visible field of another dataset
    if (source)
        connect(source, &data::DataSource::stateChangedSignal, this, [this, source] {
            if (model_->dataSource() == source && source->state() == data::DatasetState::Browse)
                recalcFooter();
        });
    updateEditTriggers();
    // The columns stay (their widths and places too); their fields are the new dataset's.
    entries_.resize(model_->columnCount());
    updateFilterCells();
    placeOverlays();
    if (dataset()) followDatasetRow(dataset()->currentRow());
}

void DataGrid::setColumns(const QList<data::GridColumn>& columns) {
    model_->setColumns(columns);
    header_->clearSortMarkers();
    // New columns drop every sort marker and every filter entry.
    entries_ = QStringList();
    columnsChanged();
}

void DataGrid::setColumns(const QStringList& fieldNames) {
    QList<data::GridColumn> columns;
    for (const QString& name : fieldNames) columns << data::GridColumn{.field = name};
    setColumns(columns);
}

// The model's columns changed: editors, entries, footer cells, widths and the fixed columns follow.
void DataGrid::columnsChanged() {
    const int n = model_->columnCount();
    entries_.resize(n);
    withheld_.resize(size_t(n), false);
    footer_->setColumnCount(n);
    for (int c = 0; c < n; ++c) {
        const data::GridColumn& spec = model_->columnSpec(c);
        // The footer cell takes the first row's text alignment, or right and vertically centred
        // when there are no rows; the spec's own alignment overrides that.
        footer_->setAlignment(c, Qt::Alignment(model_->index(0, c).isValid()
                                                   ? model_->index(0, c).data(Qt::TextAlignmentRole).toInt()
                                                   : int(Qt::AlignRight | Qt::AlignVCenter)));
        if (spec.alignment) footer_->setAlignment(c, spec.alignment);
        footer_->setCellToolTip(c, spec.footerToolTip);
        // With a fitter, the spec widths become base widths in updateFitter instead of being set
        // here.
        if (spec.width > 0 && !fitter_) setColumnWidth(c, spec.width);
    }
    updateFilterCells();
    updateFitter();
    updateFrozenColumns();
    placeOverlays();
}

QString DataGrid::fieldName(int column) const {
    return model_->columns().value(column);
}

void DataGrid::setColumnVisible(int column, bool visible) {
    // A withheld column cannot be shown this way; only setColumnWithheld(column, false) shows it
    // again.
    if (visible && isColumnWithheld(column)) return;
    setColumnHidden(column, !visible);
    placeOverlays();
}

int DataGrid::visibleColumnCount() const {
    int n = 0;
    for (int c = 0; c < model_->columnCount(); ++c)
        if (!isColumnHidden(c)) ++n;
    return n;
}

void DataGrid::setColumnWithheld(int column, bool withheld) {
    if (column < 0 || column >= model_->columnCount()) return;
    // withheld_ grows on demand, so a column can be withheld before columnsChanged has sized the
    // vector.
    if (size_t(column) >= withheld_.size()) withheld_.resize(size_t(column) + 1, false);
    withheld_[size_t(column)] = withheld;
    setColumnHidden(column, withheld);
    placeOverlays();
}

bool DataGrid::isColumnWithheld(int column) const {
    return column >= 0 && size_t(column) < withheld_.size() && withheld_[size_t(column)];
}

void DataGrid::setReadOnly(bool readOnly) {
    model_->setReadOnly(readOnly);
    updateEditTriggers();
}

void DataGrid::setIncrementalSearch(bool on) {
    incrementalSearch_ = on;
    updateEditTriggers();
}

void DataGrid::updateEditTriggers() {
    if (isReadOnly()) {
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        return;
    }
    // Double click and the edit key always start editing; any key does so only when the source
    // edits automatically.
    EditTriggers t = QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed;
    // An editable grid starts editing when the user types into a cell that can be edited; the
    // incremental search is for the cells that cannot.
    if (dataSource() && dataSource()->autoEdit()) t |= QAbstractItemView::AnyKeyPressed;
    setEditTriggers(t);
}

void DataGrid::setCurrentColumn(int column) {
    // Row 0 is used when there is no current cell.
    const int row = std::max(0, currentIndex().row());
    if (column < 0 || column >= model_->columnCount() || model_->rowCount() == 0) return;
    selectionModel()->setCurrentIndex(model_->index(row, column), QItemSelectionModel::NoUpdate);
}

int DataGrid::homeColumn() const {
    // An explicit home column is used when it is in range. Otherwise the first shown column after
    // the fixed ones in visual order is used, and 0 if none is shown.
    if (homeColumn_ >= 0 && homeColumn_ < model_->columnCount()) return homeColumn_;
    for (int v = std::max(0, options_.frozenColumns); v < header_->count(); ++v)
        if (!isColumnHidden(header_->logicalIndex(v))) return header_->logicalIndex(v);
    return 0;
}

void DataGrid::focusHomeColumn() {
    setFocus();
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    if (model_->rowCount() > 0) setCurrentIndex(model_->index(row, homeColumn()));
}

bool DataGrid::findNext(const QString& field, const QString& fragment) {
    data::Dataset* ds = dataset();
    if (!ds || !ds->isActive() || ds->isEmpty()) return false;
    const data::Field* f = ds->findField(field);
    if (!f) return false;
    const int n = ds->recordCount();
    const int start = std::max(0, ds->currentRow());
    // The search wraps around from the row after the current one. Example: n = 5 and start 3 test
    // rows 4, 0, 1, 2 and finally 3.
    for (int i = 1; i <= n; ++i) {
        const int row = (start + i) % n;
        if (ds->displayTextAt(row, f->index()).contains(fragment, Qt::CaseInsensitive)) {
            // postPendingRow is called before the current cell moves to the found row.
            postPendingRow();
            setCurrentIndex(model_->index(row, homeColumn()));
            scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- widths, fixed columns, layout

void DataGrid::updateFitter() {
    // With fitting off, the fitter is deleted and the columns keep the widths they have.
    if (!options_.fitColumnsToWidth) {
        delete fitter_;
        fitter_ = nullptr;
        return;
    }
    if (!fitter_) {
        fitter_ = new ColumnFitter(this, [this](int c) { return minimumColumnWidth(c); });
        connect(fitter_, &ColumnFitter::widthsChanged, this, &DataGrid::placeOverlays);
    }
    std::vector<int> widths;
    for (int c = 0; c < model_->columnCount(); ++c) {
        const int w = model_->columnSpec(c).width;
        widths.push_back(w > 0 ? w : kDefaultWidth);
    }
    fitter_->setBaseWidths(widths);
    for (int c = 0; c < model_->columnCount(); ++c)
        fitter_->setFixedWidth(c, model_->columnSpec(c).fixedWidth);
    // Interactive mode lets the user drag section edges, which the fitter turns into new
    // proportions.
    header_->setSectionResizeMode(QHeaderView::Interactive);
    // Setting -1 makes the next updateGeometries fit again, even if the viewport's width is
    // unchanged.
    fittedWidth_ = -1;
    fitter_->fit();
}

int DataGrid::minimumColumnWidth(int column) const {
    const data::GridColumn& spec = model_->columnSpec(column);
    // A column of fixed width still shows its title and its footer's figure whole.
    if (spec.fixedWidth)
        return std::max({spec.width, header_->titleMinimumWidth(column), footer_->textWidth(column)});
    return std::max({spec.minimumWidth, header_->titleMinimumWidth(column), footer_->textWidth(column)});
}

int DataGrid::columnBaseWidth(int column) const {
    // With a fitter this is the stored proportion; without one it is the shown width.
    return fitter_ ? fitter_->baseWidth(column) : columnWidth(column);
}

void DataGrid::setColumnBaseWidth(int column, int width) {
    if (fitter_)
        fitter_->setBaseWidth(column, width);
    else if (width > 0)
        setColumnWidth(column, width);
}

void DataGrid::fitColumns() {
    if (fitter_) fitter_->fit();
}

void DataGrid::updateFrozenColumns() {
    if (options_.frozenColumns <= 0) {
        delete frozen_;
        frozen_ = nullptr;
        updateFilterCells();
        return;
    }
    if (!frozen_) {
        frozen_ = new FrozenColumns(this);
        frozen_->setItemDelegate(delegate_);
        FilterHeader* fh = frozen_->filterHeader();
        connect(fh, &QHeaderView::sectionClicked, this,
                [this](int column) { clickTitle(column, QApplication::keyboardModifiers()); });
        connect(fh, &QWidget::customContextMenuRequested, this,
                [this, fh](const QPoint& p) { showColumnMenu(fh->mapToGlobal(p)); });
        // Resizing a fixed column (by its edge or a double click on it) resizes the grid's column.
        connect(fh, &QHeaderView::sectionResized, this, [this](int c, int, int size) {
            // The fixed header drives the grid's column. The size check stops the echo that comes
            // back when the grid's own resize reaches the overlay.
            if (size > 0 && size != columnWidth(c)) setColumnWidth(c, size);
        });
        connect(fh, &FilterHeader::filterTextEdited, this, [this](int) { filterTimer_->start(); });
        connect(fh, &FilterHeader::filterReturnPressed, this, [this](int) { flushFilter(); });
        connect(fh, &FilterHeader::filterTextCleared, this, [this](int) {
            if (!filterTimer_->isActive()) flushFilter();
        });
        connect(frozen_, &FrozenColumns::rowRightClicked, this, &DataGrid::rowRightClicked);
        connect(frozen_, &FrozenColumns::cellClicked, this, &DataGrid::cellClicked);
        connect(frozen_, &FrozenColumns::dragRequested, this, &DataGrid::dragRows);
    }
    frozen_->setCount(options_.frozenColumns);
    frozen_->setDragEnabled(dragEnabled());
    frozen_->setToolTip(toolTip());
    frozen_->filterHeader()->setTwoLineTitles(options_.twoLineTitles);
    frozen_->filterHeader()->setFilterRowVisible(header_->isFilterRowVisible());
    updateFilterCells();
    syncFrozenMarkers();
    placeOverlays();
}

bool DataGrid::isFrozenColumn(int column) const {
    // A column is fixed when the overlay exists and the column's visual position is below the
    // fixed count.
    return frozen_ && column >= 0 && header_->visualIndex(column) < options_.frozenColumns;
}

FilterHeader* DataGrid::headerFor(int column) const {
    return isFrozenColumn(column) ? frozen_->filterHeader() : header_;
}

// Each filter cell lives in the titles that show its column: the fixed ones or the grid's own.
void DataGrid::updateFilterCells() {
    const int n = model_->columnCount();
    QVector<bool> own(n), fixed(n);
    for (int c = 0; c < n; ++c) {
        const bool cell = model_->columnSpec(c).filterCell;
        fixed[c] = cell && isFrozenColumn(c);
        own[c] = cell && !fixed[c];
    }
    header_->setFilterColumns(own);
    if (frozen_) frozen_->filterHeader()->setFilterColumns(fixed);
    // Each stored entry is written into whichever header now holds its column, so a change in the
    // fixed count keeps the texts.
    for (int c = 0; c < n; ++c) headerFor(c)->setFilterText(c, entries_.value(c));
}

QList<DataGrid::ColumnState> DataGrid::columnLayout() const {
    QList<ColumnState> out;
    for (int v = 0; v < header_->count(); ++v) {
        const int c = header_->logicalIndex(v);
        // The state is listed in visual order. A withheld column is stored as visible, so it comes
        // back when it is no longer withheld.
        out << ColumnState{fieldName(c), columnBaseWidth(c), !isColumnHidden(c) || isColumnWithheld(c)};
    }
    return out;
}

void DataGrid::applyColumnLayout(const QList<ColumnState>& layout) {
    // arranging_ stops the sectionMoved handler from undoing the moves made below.
    arranging_ = true;
    // Non-fixed columns are placed in the layout's order, starting after the fixed ones. Example
    // with 1 fixed column and layout B, C: B goes to visual 1 and C to visual 2. Unknown fields
    // are skipped.
    int place = std::max(0, options_.frozenColumns);
    for (const ColumnState& s : layout) {
        const int c = columnOfField(s.field);
        if (c < 0) continue;
        if (!isFrozenColumn(c)) {
            if (place < header_->count() && header_->visualIndex(c) != place)
                header_->moveSection(header_->visualIndex(c), place);
            ++place;
        }
        if (s.width > 0) setColumnBaseWidth(c, s.width);
        // Withheld columns stay hidden whatever the layout says.
        if (!isColumnWithheld(c)) setColumnHidden(c, !s.visible);
    }
    arranging_ = false;
    fitColumns();
    placeOverlays();
}

// ---------------------------------------------------------------- filter row

void DataGrid::setFilterRowVisible(bool visible) {
    header_->setFilterRowVisible(visible);
    if (frozen_) frozen_->filterHeader()->setFilterRowVisible(visible);
    updateGeometries();
}

QLineEdit* DataGrid::filterEditor(int column) const {
    return headerFor(column)->filterEditor(column);
}

QString DataGrid::filterText(int column) const {
    return entries_.value(column);
}

QStringList DataGrid::filterTexts() const {
    QStringList out = entries_;
    // The list is padded to the column count, so callers can index every column.
    out.resize(model_->columnCount());
    return out;
}

void DataGrid::setFilterText(int column, const QString& text) {
    headerFor(column)->setFilterText(column, text);
    storeEntry(column);
}

void DataGrid::clearFilterTexts() {
    for (int c = 0; c < model_->columnCount(); ++c) headerFor(c)->setFilterText(c, QString());
    entries_ = QStringList();
    entries_.resize(model_->columnCount());
}

void DataGrid::storeEntry(int column) {
    if (column < 0 || column >= model_->columnCount()) return;
    if (entries_.size() < model_->columnCount()) entries_.resize(model_->columnCount());
    FilterHeader* h = headerFor(column);
    const QString typed = h->filterText(column);
    QString cleaned = typed;
    // The hook only sees non-empty text. A cleaned-up text is written back into the editor, so the
    // user sees what is stored.
    if (!typed.isEmpty() && onStoreFilterEntry) cleaned = onStoreFilterEntry(column, typed);
    if (cleaned != typed) h->setFilterText(column, cleaned);
    // filterEntryStored is emitted only when the stored entry really changed.
    if (entries_[column] == cleaned) return;
    entries_[column] = cleaned;
    emit filterEntryStored(column);
}

void DataGrid::applyFilter() {
    filterTimer_->stop();
    // Only columns that have a filter editor are read; the others keep their stored entries.
    for (int c = 0; c < model_->columnCount(); ++c)
        if (headerFor(c)->filterEditor(c)) storeEntry(c);
    try {
        if (onApplyFilter)
            onApplyFilter(*this);
        else
            applyDefaultFilter();
    } catch (...) {
        // The rows changed all the same (unfiltered): the footers follow.
        emit filterApplied();
        recalcFooter();
        throw;
    }
    emit filterApplied();
    recalcFooter();
}

void DataGrid::flushFilter() {
    showFailure([this] { applyFilter(); });
}

QString DataGrid::defaultCondition(const data::Field& field, const QString& entry) {
    const QString e = entry.trimmed();
    if (e.isEmpty()) return {};
    return data::typeCondition(data::filterTypeOf(field.type()), field.name(), e);
}

void DataGrid::applyDefaultFilter() {
    data::Dataset* ds = dataset();
    if (!ds) return;
    try {
        QStringList parts;
        for (int c = 0; c < model_->columnCount(); ++c) {
            data::Field* f = model_->fieldAt(c);
            // Empty entries and fields without a condition are skipped; the rest are joined with "
            // and ".
            if (!f || entries_.value(c).isEmpty()) continue;
            const QString cond = defaultCondition(*f, entries_.value(c));
            if (!cond.isEmpty()) parts << cond;
        }
        ds->applyFilter(parts.join(QStringLiteral(" and ")));
    } catch (const Exception&) {
        try {
            ds->applyFilter(QString());
        } catch (const Exception&) {
        }
        resetFilterEntries();
        throw EGridInvalidFilter(data::invalidFilterMessage());
    }
}

void DataGrid::resetFilterEntries() {
    clearFilterTexts();
    viewport()->update();
}

// ---------------------------------------------------------------- sorting

void DataGrid::setSortMarker(int column, SortMarker marker) {
    header_->setSortMarker(column, marker);
    syncFrozenMarkers();
}

void DataGrid::clearSortMarkers() {
    header_->clearSortMarkers();
    syncFrozenMarkers();
}

void DataGrid::syncFrozenMarkers() {
    if (frozen_) frozen_->filterHeader()->copySortMarkers(*header_);
}

QString DataGrid::sortTextFromMarkers() const {
    QStringList parts;
    for (int c : header_->markedColumns()) {
        QString name = fieldName(c);
        if (name.isEmpty()) continue;
        if (sortFieldFor) name = sortFieldFor(name);
        // Example: Name ascending and Date descending give "Name,Date DESC". sortFieldFor can map
        // a column's field to another sort name.
        parts << (header_->sortMarker(c) == SortMarker::Descending ? name + QStringLiteral(" DESC") : name);
    }
    return parts.join(u',');
}

void DataGrid::applySortMarkers() {
    data::Dataset* ds = dataset();
    if (!ds || !ds->isActive()) return;
    // A row being edited is brought back to browse mode before the sort.
    if (ds->isEditing()) ds->checkBrowseMode();
    ds->setSort(sortTextFromMarkers());
}

void DataGrid::reapplySortMarkers() {
    // With no markers, the dataset's current sort is left as it is.
    if (!header_->markedColumns().isEmpty()) showFailure([this] { applySortMarkers(); });
}

void DataGrid::clickTitle(int column, Qt::KeyboardModifiers modifiers) {
    if (column < 0 || column >= model_->columnCount()) return;
    emit titleClicked(column, modifiers);
    const data::GridColumn::Kind kind = model_->columnSpec(column).kind;
    if (kind == data::GridColumn::Kind::CheckMark) {
        emit checkMarkTitleClicked(column);
        return;
    }
    if (kind == data::GridColumn::Kind::RowNumber) return;
    if (onTitleClick) {
        showFailure([&] { onTitleClick(*this, column, modifiers); });
        return;
    }
    if (!autoSortMarking_) return;
    const SortMarker now = header_->sortMarker(column);
    // Each click moves the marker one step through None, Ascending, Descending and back to None.
    const SortMarker next = now == SortMarker::None        ? SortMarker::Ascending
                            : now == SortMarker::Ascending ? SortMarker::Descending
                                                           : SortMarker::None;
    // Ctrl adds to the existing markers only when multi-column marking is on; otherwise every
    // other marker is cleared.
    if (!(multiSortMarking_ && (modifiers & Qt::ControlModifier))) {
        const QList<int> marked = header_->markedColumns();
        for (int c : marked)
            if (c != column) header_->setSortMarker(c, SortMarker::None);
    }
    header_->setSortMarker(column, next);
    syncFrozenMarkers();
    emit sortMarkingChanged();
    if (onSortMarkingChanged) showFailure([&] { onSortMarkingChanged(*this); });
    // Only a grid that sorts locally applies the markers itself; otherwise onSortMarkingChanged or
    // the caller does.
    if (sortLocal_) showFailure([&] { applySortMarkers(); });
}

// ---------------------------------------------------------------- footer

void DataGrid::setFooterVisible(bool visible) {
    footer_->setVisible(visible);
    updateGeometries();
}

bool DataGrid::isFooterVisible() const {
    return !footer_->isHidden();
}

void DataGrid::setFooterText(int column, const QString& text) {
    footer_->setText(column, text);
}

QString DataGrid::footerText(int column) const {
    return footer_->text(column);
}

void DataGrid::clearFooter() {
    footer_->clear();
}

void DataGrid::recalcFooter() {
    // Without the hook, the footer texts are never changed here.
    if (!onFooterRecalc) return;
    try {
        onFooterRecalc(*this);
    } catch (const Exception&) {
        // Footers are informative; a failure leaves the previous texts.
    }
}

// ---------------------------------------------------------------- geometry

// The table's own layout leaves no room under the rows, so the grid lays out its headers, the
// viewport (with the footer's height kept free under it) and the pixel-wise scroll ranges itself.
void DataGrid::updateGeometries() {
    // inGeometries_ blocks re-entry from setViewportMargins and the header updates. Before the
    // footer exists, during construction, the default layout is used.
    if (inGeometries_ || !footer_) {
        if (!footer_) QTableView::updateGeometries();
        return;
    }
    inGeometries_ = true;
    QHeaderView* vh = verticalHeader();
    int left = 0;
    if (!vh->isHidden())
        left = std::min(std::max(vh->minimumWidth(), vh->sizeHint().width()), vh->maximumWidth());
    int top = 0;
    if (!header_->isHidden())
        top = std::min(std::max(header_->minimumHeight(), header_->sizeHint().height()),
                       header_->maximumHeight());
    // The footer's height is kept as the viewport's bottom margin.
    const int bottom = footer_->isHidden() ? 0 : footer_->sizeHint().height();
    setViewportMargins(left, top, 0, bottom);
    const QRect vg = viewport()->geometry();
    vh->setGeometry(vg.left() - left, vg.top(), left, vg.height());
    header_->setGeometry(vg.left(), vg.top() - top, vg.width(), top);
    if (!vh->isHidden()) QMetaObject::invokeMethod(vh, "updateGeometries");
    if (!header_->isHidden()) QMetaObject::invokeMethod(header_, "updateGeometries");
    const QSize vsize = viewport()->size();
    verticalScrollBar()->setPageStep(vsize.height());
    verticalScrollBar()->setSingleStep(vh->defaultSectionSize());
    // Example: 100 rows of 30 pixels give a length of 3000; with a 600-pixel viewport the range is
    // 0 to 2400.
    verticalScrollBar()->setRange(0, std::max(0, vh->length() - vsize.height()));
    horizontalScrollBar()->setPageStep(vsize.width());
    horizontalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setRange(0, std::max(0, header_->length() - vsize.width()));
    // QTableView's own layout is the one replaced here: it would give the footer's room back to the rows.
    QAbstractItemView::updateGeometries();  // NOLINT(bugprone-parent-virtual-call)
    // Widths are fitted again only when the viewport's width changed, or after updateFitter reset
    // fittedWidth_.
    if (fitter_ && vsize.width() != fittedWidth_) {
        fittedWidth_ = vsize.width();
        fitter_->fit();
    }
    placeOverlays();
    inGeometries_ = false;
}

void DataGrid::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    placeOverlays();
}

void DataGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // Only horizontal scrolling moves the overlays.
    if (dx != 0) placeOverlays();
}

// The footer, the corner button, the filter cells and the fixed columns follow the columns.
void DataGrid::placeOverlays() {
    if (!menuButton_ || !footer_) return;  // still being built
    const QRect vp = viewport()->geometry();
    const int headerHeight = header_->isHidden() ? 0 : header_->height();
    const int left = verticalHeader()->isHidden() ? 0 : verticalHeader()->width();
    if (!menuButton_->isHidden()) {
        menuButton_->setGeometry(vp.left() - left, vp.top() - headerHeight, std::max(left, 14),
                                 std::max(headerHeight, 14));
        menuButton_->raise();
    }
    if (!footer_->isHidden()) {
        // The footer lies just under the viewport and is as wide as it.
        footer_->setGeometry(vp.left(), vp.bottom() + 1, vp.width(), footer_->sizeHint().height());
        footer_->place(header_, frozen_ ? options_.frozenColumns : 0);
        footer_->raise();
    }
    header_->placeEditors();
    if (frozen_) frozen_->follow();
}

void DataGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid()) return;
    const int before = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (!frozen_) return;
    if (isFrozenColumn(index.column())) {
        horizontalScrollBar()->setValue(before);  // the fixed columns are always in sight
        return;
    }
    // A cell is not left under the fixed columns.
    const int hidden = frozen_->frozenWidth() - columnViewportPosition(index.column());
    if (hidden > 0) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
}

// ---------------------------------------------------------------- column menu and look

void DataGrid::buildColumnMenu(QMenu& menu) {
    if (onBuildColumnMenu) {
        onBuildColumnMenu(*this, menu);
        return;
    }
    for (int c = 0; c < model_->columnCount(); ++c) {
        const QString title = columnTitle(c);
        // Columns without a title and withheld columns get no menu entry.
        if (title.isEmpty() || isColumnWithheld(c)) continue;
        QAction* a = menu.addAction(title);
        a->setCheckable(true);
        a->setChecked(isColumnVisible(c));
        connect(a, &QAction::triggered, this, [this, c] {
            // The last visible column stays.
            if (isColumnVisible(c) && visibleColumnCount() <= 1) return;
            setColumnVisible(c, !isColumnVisible(c));
        });
    }
}

void DataGrid::showColumnMenu(const QPoint& globalPos) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("columnMenu"));
    buildColumnMenu(menu);
    // An empty menu is not shown.
    if (!menu.isEmpty()) menu.exec(globalPos);
}

void DataGrid::setAlternateRowColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::AlternateBase, color);
    setPalette(p);
    if (frozen_) frozen_->setPalette(p);
}

QString DataGrid::cutCellText(const QModelIndex& index) const {
    if (!index.isValid()) return {};
    const QString text = cellText(index);
    if (text.isEmpty()) return {};
    QFont font = this->font();
    const QVariant own = index.data(Qt::FontRole);
    if (own.canConvert<QFont>()) font = own.value<QFont>();
    // The cell's text margins as the style draws them, on both sides.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int room = columnWidth(index.column()) - 2 * margin;
    // Example: a 100-pixel column with a margin of 3 leaves room for 94 pixels. The text is
    // returned only when it is wider than that, and empty otherwise.
    return QFontMetrics(font).horizontalAdvance(text) > room ? text : QString();
}

bool DataGrid::viewportEvent(QEvent* e) {
    // A cell too narrow for its text shows the whole text as its tooltip; other cells show the
    // grid's own hint.
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const QModelIndex index = indexAt(help->pos());
        const QString whole = cutCellText(index);
        if (!whole.isEmpty()) {
            QToolTip::showText(help->globalPos(), whole, viewport(), visualRect(index));
            // Returning true keeps the default tooltip from replacing the cell's text.
            return true;
        }
    }
    return QTableView::viewportEvent(e);
}

bool DataGrid::event(QEvent* e) {
    // The fixed columns lie over the grid: they show its hint.
    if (e->type() == QEvent::ToolTipChange && frozen_) frozen_->setToolTip(toolTip());
    return QTableView::event(e);
}

// Work the grid starts itself (filtering, sorting): a failure is shown as at any window's edge.
void DataGrid::showFailure(const std::function<void()>& action) {
    // Every failure of filtering, sorting or title-click work started by the grid goes through
    // guarded, the same path the navigator uses.
    guarded(action);
}

}  // namespace ui
