/*
 * A table view shows a dataset through a DatasetModel. It adds a header with a filter editor per
 * column, sort markers on the titles, a footer strip under the rows, a column-menu button in the
 * corner and typed incremental search. Owners adjust it through optional callbacks (onApplyFilter,
 * onTitleClick, onSortMarkingChanged, onFooterRecalc, onBuildColumnMenu, onStoreFilterEntry);
 * without them the grid builds its own filter conditions, cycles sort markers and lists columns
 * itself. The filter text lives in entries_, one string per column, copied from the editors by
 * storeEntry. The grid's current row and the dataset's current row follow each other, and syncing_
 * keeps either move from echoing back.
 */
#include "platform/ui/TDBGridEh.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

#include "platform/data/DisplayFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GridFooter.h"

namespace ui {

namespace {

// Each keystroke in a filter editor restarts a single-shot timer, so the filter is applied only
// after this pause with no key, or at once on Return.
const int kFilterPauseMs = 700;
// The incremental search text is dropped after this long without a key, so the next key starts a
// new search.
const int kSearchPauseMs = 1500;

QString invalidFilterMessage() {
    return QStringLiteral("Не удается применить указанный фильтр. Попробуйте уточнить условия фильтрации.");
}

// The text is wrapped in single quotes, and each quote inside it is doubled: O'Neil becomes
// 'O''Neil'.
QString quoted(const QString& text) { return QLatin1Char('\'') + QString(text).replace(u'\'', QStringLiteral("''")) + QLatin1Char('\''); }

// "<=100" -> "<=" and "100"; empty operator when the entry does not start with one.
QString leadingOperator(const QString& entry) {
    // Two-character operators are tried first, so "<=100" yields "<=" and not "<".
    for (const char* op : {"<=", ">=", "<>", "<", ">", "="})
        if (entry.startsWith(QLatin1String(op))) return QString::fromLatin1(op);
    return {};
}

}  // namespace

TDBGridEh::TDBGridEh(QWidget* parent) : QTableView(parent) {
    header_ = new FilterHeader(this);
    header_->setObjectName(QStringLiteral("titles"));
    setHorizontalHeader(header_);
    model_ = new data::DatasetModel(nullptr, this);
    setModel(model_);
    header_->setSortIndicatorShown(false);

    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of the font height plus 6 pixels, which updateGeometries also uses
    // as the vertical scroll step.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumWidth(14);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setWordWrap(false);
    setAlternatingRowColors(true);
    setAlternateRowColor(QColor(255, 255, 230));
    setCornerButtonEnabled(false);
    // Both directions scroll by pixels, which matches the pixel ranges that updateGeometries sets.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    menuButton_ = new QToolButton(this);
    menuButton_->setObjectName(QStringLiteral("columnMenuButton"));
    menuButton_->setArrowType(Qt::DownArrow);
    menuButton_->setAutoRaise(true);
    menuButton_->setToolTip(QStringLiteral("Столбцы"));
    connect(menuButton_, &QToolButton::clicked, this, &TDBGridEh::showColumnMenu);

    footer_ = new GridFooter(header_, this);
    footer_->hide();

    filterTimer_ = new QTimer(this);
    filterTimer_->setObjectName(QStringLiteral("filterTimer"));
    filterTimer_->setSingleShot(true);
    filterTimer_->setInterval(kFilterPauseMs);
    connect(filterTimer_, &QTimer::timeout, this, &TDBGridEh::flushFilter);
    searchTimer_ = new QTimer(this);
    searchTimer_->setSingleShot(true);
    searchTimer_->setInterval(kSearchPauseMs);
    connect(searchTimer_, &QTimer::timeout, this, [this] { searchText_.clear(); });

    // Each edit only restarts the timer, so a word typed quickly applies one filter, not one per
    // letter.
    connect(header_, &FilterHeader::filterTextEdited, this, [this](int) { filterTimer_->start(); });
    connect(header_, &FilterHeader::filterReturnPressed, this, [this](int) { flushFilter(); });
    connect(header_, &QHeaderView::sectionClicked, this,
            [this](int column) { clickTitle(column, QApplication::keyboardModifiers()); });
    // The footer is repainted whenever columns are resized, moved or scrolled, so its cells stay
    // under their columns.
    connect(header_, &QHeaderView::sectionResized, footer_, qOverload<>(&QWidget::update));
    connect(header_, &QHeaderView::sectionMoved, footer_, qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, footer_, qOverload<>(&QWidget::update));

    connect(model_, &data::DatasetModel::operationFailed, this, [](const QString& m) { showError(m); });
    connect(model_, &data::DatasetModel::currentRowChanged, this, &TDBGridEh::followDatasetRow);
    // After a reset, the editors, the entry list and the footer are brought to the new column
    // count, and the grid moves to the dataset's current row.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        header_->syncEditors();
        entries_.resize(model_->columnCount());
        recalcFooter();
        if (dataset()) followDatasetRow(dataset()->currentRow());
    });
    connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] { recalcFooter(); });
}

TDBGridEh::~TDBGridEh() = default;

// ---------------------------------------------------------------- data and columns

void TDBGridEh::setDataSource(data::DataSource* source) {
    model_->setDataSource(source);
    if (source)
        connect(source, &data::DataSource::stateChangedSignal, this, [this, source] {
            // The source is captured and compared with the model's current one, so a connection
            // left from an earlier source does nothing. Footers are recalculated only when the
            // source is back in Browse.
            if (model_->dataSource() == source && source->state() == data::DatasetState::Browse) recalcFooter();
        });
    updateEditTriggers();
    header_->syncEditors();
    entries_.resize(model_->columnCount());
    if (dataset()) followDatasetRow(dataset()->currentRow());
}

void TDBGridEh::setColumns(const QStringList& fieldNames) {
    model_->setColumns(fieldNames);
    header_->clearSortMarkers();
    // The entries are replaced by blank strings, one per new column; they are not kept by field
    // name.
    entries_ = QStringList();
    entries_.resize(model_->columnCount());
    header_->syncEditors();
}

QString TDBGridEh::fieldName(int column) const { return model_->columns().value(column); }

void TDBGridEh::setColumnVisible(int column, bool visible) {
    setColumnHidden(column, !visible);
    footer_->update();
}

int TDBGridEh::visibleColumnCount() const {
    int n = 0;
    for (int c = 0; c < model_->columnCount(); ++c)
        if (!isColumnHidden(c)) ++n;
    return n;
}

void TDBGridEh::setReadOnly(bool readOnly) {
    model_->setReadOnly(readOnly);
    updateEditTriggers();
}

void TDBGridEh::updateEditTriggers() {
    if (isReadOnly()) {
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        return;
    }
    EditTriggers t = QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed;
    // With auto-edit on, any key starts editing, except while incremental search is on, where
    // printable keys go to the search instead.
    if (dataSource() && dataSource()->autoEdit() && !incrementalSearch_) t |= QAbstractItemView::AnyKeyPressed;
    setEditTriggers(t);
}

void TDBGridEh::setCurrentColumn(int column) {
    // With no current index, row 0 is used.
    const int row = std::max(0, currentIndex().row());
    if (column < 0 || column >= model_->columnCount() || model_->rowCount() == 0) return;
    // NoUpdate moves the current cell without changing which rows are selected.
    selectionModel()->setCurrentIndex(model_->index(row, column), QItemSelectionModel::NoUpdate);
}

// ---------------------------------------------------------------- filter row

QString TDBGridEh::filterText(int column) const { return entries_.value(column); }

QStringList TDBGridEh::filterTexts() const {
    QStringList out = entries_;
    // The copy is padded with empty strings, or trimmed, to the model's column count.
    out.resize(model_->columnCount());
    return out;
}

void TDBGridEh::setFilterText(int column, const QString& text) {
    header_->setFilterText(column, text);
    storeEntry(column);
}

void TDBGridEh::clearFilterTexts() {
    for (int c = 0; c < model_->columnCount(); ++c) header_->setFilterText(c, QString());
    entries_ = QStringList();
    entries_.resize(model_->columnCount());
}

void TDBGridEh::storeEntry(int column) {
    if (column < 0 || column >= model_->columnCount()) return;
    // entries_ can be shorter than the column count after columns were added, so it is padded
    // before it is indexed.
    if (entries_.size() < model_->columnCount()) entries_.resize(model_->columnCount());
    const QString typed = header_->filterText(column);
    QString cleaned = typed;
    // onStoreFilterEntry may rewrite what was typed; the editor is then made to show the rewritten
    // text, so the editor and entries_ agree.
    if (!typed.isEmpty() && onStoreFilterEntry) cleaned = onStoreFilterEntry(column, typed);
    if (cleaned != typed) header_->setFilterText(column, cleaned);
    // filterEntryStored is emitted only when the stored text actually changes.
    if (entries_[column] == cleaned) return;
    entries_[column] = cleaned;
    emit filterEntryStored(column);
}

void TDBGridEh::applyFilter() {
    // The timer is stopped so that an edit still waiting does not apply the filter a second time.
    filterTimer_->stop();
    // All editors are copied into entries_ first, so a custom onApplyFilter reads the texts as
    // they stand on screen.
    for (int c = 0; c < model_->columnCount(); ++c) storeEntry(c);
    if (onApplyFilter)
        onApplyFilter(*this);
    else
        applyDefaultFilter();
    emit filterApplied();
    recalcFooter();
}

void TDBGridEh::flushFilter() {
    // A failure goes to the error box, and EAbort passes silently, since this runs from a timer or
    // the Return key, where nothing above can catch.
    showFailure([this] { applyFilter(); });
}

QString TDBGridEh::defaultCondition(const data::Field& field, const QString& entry) {
    const QString e = entry.trimmed();
    if (e.isEmpty()) return {};
    const QString name = field.name();
    // Text fields match anywhere in the value: "abc" gives (NAME Like '%abc%').
    if (data::isTextType(field.type()))
        return QStringLiteral("(%1 Like %2)").arg(name, quoted(QLatin1Char('%') + e + QLatin1Char('%')));
    if (data::isNumericType(field.type())) {
        const QString op = leadingOperator(e);
        // An entry that starts with an operator passes as typed: "<=100" gives (PRICE <=100).
        if (!op.isEmpty()) return QStringLiteral("(%1 %2)").arg(name, e);
        double x = 0;
        // Float entries match a band of 0.005 on either side of the parsed number: "12.3" gives
        // bounds built from 12.295 and 12.305.
        if (data::isFloatType(field.type()) && data::DisplayFormat::parseNumber(e, x))
            return QStringLiteral("(%1 >= %2) and (%1 < %3)")
                .arg(name, data::DisplayFormat::formatGeneral(x - 0.005), data::DisplayFormat::formatGeneral(x + 0.005));
        // Integer fields, and float entries that do not parse, are matched for equality with the
        // entry as typed.
        return QStringLiteral("(%1 = %2)").arg(name, e);
    }
    // Other field types yield no condition, so any text in their editor is ignored.
    return {};
}

void TDBGridEh::applyDefaultFilter() {
    data::Dataset* ds = dataset();
    if (!ds) return;
    QStringList parts;
    for (int c = 0; c < model_->columnCount(); ++c) {
        data::Field* f = model_->fieldAt(c);
        // Columns with no field behind them, or with an empty entry, add no condition.
        if (!f || entries_.value(c).isEmpty()) continue;
        const QString cond = defaultCondition(*f, entries_.value(c));
        if (!cond.isEmpty()) parts << cond;
    }
    try {
        // The conditions are joined with "and"; with no entries the filter text is empty.
        ds->applyFilter(parts.join(QStringLiteral(" and ")));
    } catch (const Exception&) {
        // When the dataset rejects the filter, the filter is removed (a failure to do so is
        // ignored), the editors are cleared, and one fixed message is thrown as
        // EGridInvalidFilter, so both the data and the editors show everything again.
        try {
            ds->applyFilter(QString());
        } catch (const Exception&) {
        }
        resetFilterEntries();
        throw EGridInvalidFilter(invalidFilterMessage());
    }
}

void TDBGridEh::resetFilterEntries() {
    clearFilterTexts();
    viewport()->update();
}

// ---------------------------------------------------------------- sorting

QString TDBGridEh::sortTextFromMarkers() const {
    QStringList parts;
    // The sort keys follow the order of markedColumns, and a descending marker appends DESC: for
    // example "NAME,PRICE DESC".
    for (int c : header_->markedColumns()) {
        const QString name = fieldName(c);
        if (name.isEmpty()) continue;
        parts << (header_->sortMarker(c) == SortMarker::Descending ? name + QStringLiteral(" DESC") : name);
    }
    return parts.join(u',');
}

void TDBGridEh::applySortMarkers() {
    // The sort is set only on an active dataset; otherwise the markers change on screen alone.
    if (data::Dataset* ds = dataset(); ds && ds->isActive()) ds->setSort(sortTextFromMarkers());
}

void TDBGridEh::clickTitle(int column, Qt::KeyboardModifiers modifiers) {
    if (column < 0 || column >= model_->columnCount()) return;
    emit titleClicked(column, modifiers);
    if (onTitleClick) {
        // A custom title handler replaces all the built-in marking below.
        showFailure([&] { onTitleClick(*this, column, modifiers); });
        return;
    }
    if (!autoSortMarking_) return;
    const SortMarker now = header_->sortMarker(column);
    // Each click moves the marker one step around the cycle None → Ascending → Descending → None.
    const SortMarker next = now == SortMarker::None        ? SortMarker::Ascending
                            : now == SortMarker::Ascending ? SortMarker::Descending
                                                           : SortMarker::None;
    // Unless multi-sort is on and Ctrl is held, every other marker is cleared, so only the clicked
    // column sorts.
    if (!(multiSortMarking_ && (modifiers & Qt::ControlModifier))) {
        const QList<int> marked = header_->markedColumns();
        for (int c : marked)
            if (c != column) header_->setSortMarker(c, SortMarker::None);
    }
    header_->setSortMarker(column, next);
    emit sortMarkingChanged();
    if (onSortMarkingChanged) showFailure([&] { onSortMarkingChanged(*this); });
    // The dataset is re-sorted only when sortLocal_ is set; otherwise the markers and the signals
    // are left for the owner to act on.
    if (sortLocal_) showFailure([&] { applySortMarkers(); });
}

// ---------------------------------------------------------------- footer

void TDBGridEh::setFooterVisible(bool visible) {
    footer_->setVisible(visible);
    // The viewport's bottom margin depends on whether the footer is shown, so the layout is
    // redone.
    updateGeometries();
}

// isHidden reports the footer's own setting even while the grid itself is not on screen, which
// isVisible would not.
bool TDBGridEh::isFooterVisible() const { return !footer_->isHidden(); }

void TDBGridEh::setFooterText(int column, const QString& text) { footer_->setText(column, text); }

QString TDBGridEh::footerText(int column) const { return footer_->text(column); }

void TDBGridEh::clearFooter() { footer_->clear(); }

void TDBGridEh::recalcFooter() {
    // Without the callback the footer keeps whatever texts the owner set.
    if (!onFooterRecalc) return;
    try {
        onFooterRecalc(*this);
    } catch (const Exception&) {
        // Footers are informative; a failure leaves the previous texts.
    }
}

// The table's own layout leaves no room under the rows, so the grid lays out its headers, the
// viewport (with the footer's height kept free under it) and the pixel-wise scroll ranges itself.
void TDBGridEh::updateGeometries() {
    // inGeometries_ stops re-entry when the calls below set off another layout pass. Before the
    // constructor has made the footer, the table's own layout runs instead.
    if (inGeometries_ || !footer_) {
        if (!footer_) QTableView::updateGeometries();
        return;
    }
    inGeometries_ = true;
    QHeaderView* vh = verticalHeader();
    int left = 0;
    // The vertical header's width is its size hint clamped between its minimum and maximum width;
    // the top header's height is clamped the same way.
    if (!vh->isHidden()) left = std::min(std::max(vh->minimumWidth(), vh->sizeHint().width()), vh->maximumWidth());
    int top = 0;
    if (!header_->isHidden())
        top = std::min(std::max(header_->minimumHeight(), header_->sizeHint().height()), header_->maximumHeight());
    // The bottom margin keeps the footer's height free under the rows.
    const int bottom = footer_->isHidden() ? 0 : footer_->sizeHint().height();
    setViewportMargins(left, top, 0, bottom);
    const QRect vg = viewport()->geometry();
    vh->setGeometry(vg.left() - left, vg.top(), left, vg.height());
    header_->setGeometry(vg.left(), vg.top() - top, vg.width(), top);
    // updateGeometries is protected in QHeaderView, so it is reached by name through the
    // meta-object.
    if (!vh->isHidden()) QMetaObject::invokeMethod(vh, "updateGeometries");
    if (!header_->isHidden()) QMetaObject::invokeMethod(header_, "updateGeometries");
    const QSize vsize = viewport()->size();
    verticalScrollBar()->setPageStep(vsize.height());
    verticalScrollBar()->setSingleStep(vh->defaultSectionSize());
    // The ranges are in pixels: 600 px of rows in a 400 px viewport scroll from 0 to 200.
    verticalScrollBar()->setRange(0, std::max(0, vh->length() - vsize.height()));
    horizontalScrollBar()->setPageStep(vsize.width());
    horizontalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setRange(0, std::max(0, header_->length() - vsize.width()));
    // QAbstractItemView's version is called rather than QTableView's, so the header and scroll
    // layout set above stays as it is.
    QAbstractItemView::updateGeometries();
    placeFooterAndButton();
    inGeometries_ = false;
}

void TDBGridEh::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    placeFooterAndButton();
}

void TDBGridEh::placeFooterAndButton() {
    if (!menuButton_ || !footer_) return;  // still being built
    const QRect vp = viewport()->geometry();
    const int headerHeight = header_->isHidden() ? 0 : header_->height();
    const int left = verticalHeader()->isHidden() ? 0 : verticalHeader()->width();
    // The button fills the corner where the two headers meet, and is at least 14×14 even when a
    // header is hidden.
    menuButton_->setGeometry(vp.left() - left, vp.top() - headerHeight, std::max(left, 14), std::max(headerHeight, 14));
    menuButton_->raise();
    if (!footer_->isHidden()) {
        const int h = footer_->sizeHint().height();
        // The footer goes just under the viewport, inside the bottom margin kept for it.
        footer_->setGeometry(vp.left(), vp.bottom() + 1, vp.width(), h);
        footer_->raise();
    }
}

// ---------------------------------------------------------------- rows and selection

void TDBGridEh::followDatasetRow(int row) {
    // syncing_ set means the move came from currentChanged, so nothing is done.
    if (syncing_ || row < 0 || row >= model_->rowCount()) return;
    int column = currentIndex().column();
    // When the current column is missing or hidden, the first visible column is used.
    if (column < 0 || isColumnHidden(column)) {
        column = 0;
        while (column < model_->columnCount() && isColumnHidden(column)) ++column;
    }
    if (column >= model_->columnCount()) return;
    const QModelIndex idx = model_->index(row, column);
    if (idx == currentIndex()) return;
    syncing_ = true;
    // A selection of several rows is kept while the current row moves; otherwise the new row alone
    // becomes selected.
    const bool keepSelection = selectionModel()->selectedRows().size() > 1;
    selectionModel()->setCurrentIndex(
        idx, keepSelection ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(idx);
    syncing_ = false;
}

void TDBGridEh::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    data::Dataset* ds = dataset();
    // Nothing is done when the dataset is already on the row, or when the change was made by
    // followDatasetRow.
    if (syncing_ || !ds || !ds->isActive() || !current.isValid() || current.row() == ds->currentRow()) return;
    try {
        // EAbort is quiet; any other Exception is shown, and in both cases the check below finds
        // the dataset still on its old row.
        ds->moveTo(current.row());
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        showError(e.message());
    }
    if (ds->currentRow() != current.row()) {
        // The dataset stayed where it was (a refused post): so does the grid.
        syncing_ = true;
        selectionModel()->setCurrentIndex(model_->index(ds->currentRow(), current.column()),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        syncing_ = false;
    }
}

QList<int> TDBGridEh::selectedRowNumbers() const {
    QList<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedRows()) rows << i.row();
    // The rows are sorted top to bottom, whatever the order the user selected them in.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<data::Bookmark> TDBGridEh::selectedBookmarks() const {
    QList<data::Bookmark> out;
    if (data::Dataset* ds = dataset())
        for (int row : selectedRowNumbers()) out << ds->bookmarkAt(row);
    return out;
}

void TDBGridEh::clearRowSelection() { selectionModel()->clearSelection(); }

void TDBGridEh::selectRowNumber(int row, bool add) {
    if (row < 0 || row >= model_->rowCount()) return;
    const auto flags = (add ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect) | QItemSelectionModel::Rows;
    selectionModel()->select(model_->index(row, 0), flags);
}

void TDBGridEh::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    emit rowSelectionChanged();
}

// ---------------------------------------------------------------- keys and search

void TDBGridEh::showFailure(const std::function<void()>& action) {
    try {
        action();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        showError(e.message());
    }
}

void TDBGridEh::searchFor(const QString& text) {
    data::Dataset* ds = dataset();
    data::Field* f = currentField();
    if (!ds || !ds->isActive() || !f) return;
    // Keys build up the search text: "ab" followed by "c" looks for "abc".
    const QString wanted = searchText_ + text;
    int found = -1;
    const int fi = f->index();
    // The first row from the top whose display text in the current column starts with the search
    // text, ignoring case, is the one found.
    for (int row = 0; row < ds->recordCount() && found < 0; ++row)
        if (ds->displayTextAt(row, fi).startsWith(wanted, Qt::CaseInsensitive)) found = row;
    // The timer restarts even when nothing matches, so a refused key still keeps the search text
    // alive.
    searchTimer_->start();
    if (found < 0) return;  // the key is refused: the text stays as it was
    searchText_ = wanted;
    showFailure([&] { ds->moveTo(found); });
}

void TDBGridEh::keyPressEvent(QKeyEvent* e) {
    data::Dataset* ds = dataset();
    if (state() == QAbstractItemView::EditingState || !ds) {
        QTableView::keyPressEvent(e);
        return;
    }
    const auto mods = e->modifiers();
    if (e->key() == Qt::Key_Escape) {
        searchText_.clear();
        // Escape drops the search text, cancels an edit in progress and clears the row selection.
        if (ds->isEditing()) showFailure([&] { ds->cancel(); });
        clearRowSelection();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Delete && (mods & Qt::ControlModifier)) {
        // Ctrl+Delete deletes the current record; the confirmation is asked only when
        // deleteConfirmation_ is set.
        if (!isReadOnly() && ds->isActive() && !ds->isEmpty() &&
            (deleteConfirmation_.isEmpty() || confirm(deleteConfirmation_)))
            showFailure([&] { ds->deleteRecord(); });
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Insert && mods == Qt::NoModifier) {
        if (!isReadOnly() && ds->isActive()) showFailure([&] { ds->insert(); });
        e->accept();
        return;
    }
    if (incrementalSearch_ && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        if (e->key() == Qt::Key_Backspace && !searchText_.isEmpty()) {
            // Backspace searches again from scratch with one character fewer: "abc" becomes "ab".
            // The text is cleared first so that searchFor does not append to the old text.
            const QString shorter = searchText_.chopped(1);
            searchText_.clear();
            if (!shorter.isEmpty()) searchFor(shorter);
            e->accept();
            return;
        }
        const QString t = e->text();
        // A space at the start of a search is not taken, so Space keeps its usual action; a space
        // later in a search text is.
        if (!t.isEmpty() && t.at(0).isPrint() && !(t == QStringLiteral(" ") && searchText_.isEmpty())) {
            searchFor(t);
            e->accept();
            return;
        }
    }
    QTableView::keyPressEvent(e);
}

// ---------------------------------------------------------------- column menu and look

void TDBGridEh::buildColumnMenu(QMenu& menu) {
    if (onBuildColumnMenu) {
        onBuildColumnMenu(*this, menu);
        return;
    }
    for (int c = 0; c < model_->columnCount(); ++c) {
        const QString title = columnTitle(c);
        // Columns with an empty title are not offered in the menu.
        if (title.isEmpty()) continue;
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

void TDBGridEh::showColumnMenu() {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("columnMenu"));
    buildColumnMenu(menu);
    // The menu opens just under the corner button, and only when it has at least one entry.
    if (!menu.isEmpty()) menu.exec(menuButton_->mapToGlobal(QPoint(0, menuButton_->height())));
}

void TDBGridEh::setAlternateRowColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::AlternateBase, color);
    setPalette(p);
}

}  // namespace ui
