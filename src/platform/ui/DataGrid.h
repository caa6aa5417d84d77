#pragma once

#include <QColor>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <vector>

#include "platform/Exception.h"
#include "platform/data/DataSource.h"
#include "platform/data/DatasetModel.h"
#include "platform/data/GridColumn.h"
#include "platform/ui/FilterHeader.h"

namespace ui {

class ColumnFitter;
class DataGridDelegate;
class FrozenColumns;
class GridFooter;
class RowSelection;

// The filter the user typed cannot be applied: the grid drops it and shows this message.
TOVARIX_EXCEPTION(EGridInvalidFilter, Exception)

// The data grid: a table over a data source with a filter row under the titles, sort markers on the
// titles, a footer row, row selection with Ctrl and Shift (kept in selection order), incremental
// search in the current column, a column menu (top-left corner cell and right click on the titles)
// and alternating cream rows. What a window needs beyond that is switched on by its Options.
//
// Filtering: each typed entry is kept per column; after a short pause (or Enter, or the cell's clear
// button) the entries are applied. By default the grid builds a local filter expression from them
// by the field types and filters its dataset; an owner that sets onApplyFilter does the whole job
// instead (and may raise EGridInvalidFilter or any Exception, which the grid shows).
// onStoreFilterEntry cleans a typed entry before it is kept.
// Sorting: a title click runs onTitleClick when set; otherwise the markers cycle (ascending,
// descending, none; with Ctrl further columns are added) and, with sortLocal, the dataset is sorted
// by them (sortFieldFor may name another field to sort a column by). Row-number and check-mark
// columns do not sort; a click on a check-mark title is reported by checkMarkTitleClicked.
// Footers: onFooterRecalc is called whenever the rows change, and sets the texts.
// Typing: in an editable grid (not read-only, its data source editing by itself) a typed key opens the
// editor of an editable current cell with that key; cells that cannot be edited search instead.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    struct Options {
        // The first columns stay in place while the others scroll sideways; their filter cells and
        // footer cells stay with them, and no column moves into or out of them.
        int frozenColumns = 0;
        // Titles take up to two lines where one is too narrow.
        bool twoLineTitles = false;
        // The column widths fill the grid's width in the proportions of the columns' widths, never
        // below what a column's title, footer and minimum need (below that the grid scrolls).
        bool fitColumnsToWidth = false;
        // The row indicator column at the left (the column menu button sits above it).
        bool rowIndicator = true;
        // Enter stores a new row or moves on to the next cell (after the last one a new row is stored,
        // any other goes on to the home column of the next row); Enter in a cell editor does the same
        // once the value is stored, also when it takes the suggestion of the editor's completer.
        bool enterMovesToNextCell = false;
        // Moving the current row by keys, by a search or by the program selects no rows, and any key
        // first drops the row selection (Shift with the arrows selects afresh from the current row).
        bool movesSelectNothing = false;
        // The current row is drawn in light blue even when it is not selected.
        bool highlightCurrentRow = false;
        // A row the dataset refuses to store when the cursor leaves it is cancelled after the message
        // (instead of keeping the cursor on it).
        bool dropRefusedRow = false;
        // Rows can be dragged out of the grid (startDrag makes the payload).
        bool rowDrag = false;
        // The pause after typing in a filter cell before the entries are applied.
        int filterPauseMs = 700;
        // Asked before Ctrl+Del deletes a row; empty: no question.
        QString deleteConfirmation = QStringLiteral("Удалить запись?");
    };

    // A column's place, width and visibility as a window stores them.
    struct ColumnState {
        QString field;
        int width = 0;
        bool visible = true;
        bool operator==(const ColumnState&) const = default;
    };

    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    void setOptions(const Options& options);
    const Options& options() const { return options_; }

    // --- Data
    void setDataSource(data::DataSource* source);
    data::DataSource* dataSource() const { return model_->dataSource(); }
    data::Dataset* dataset() const { return model_->dataset(); }
    data::DatasetModel* datasetModel() const { return model_; }
    DataGridDelegate* gridDelegate() const { return delegate_; }
    // Puts an owner's delegate (derived from the grid's) on the grid and its fixed columns.
    void setGridDelegate(DataGridDelegate* delegate);
    // The text a cell shows (a row-number column numbers the rows).
    QString cellText(const QModelIndex& index) const;
    // The whole text of a cell too narrow to show it (which the cell's tooltip shows); empty when
    // the text fits.
    QString cutCellText(const QModelIndex& index) const;
    // Finishes every cell editor the delegate makes (a key filter for numbers).
    std::function<void(QWidget* editor, const QModelIndex& index)> onEditorCreated;

    // --- Columns
    void setColumns(const QList<data::GridColumn>& columns);
    // Field names of the columns, in order (empty: every visible field).
    void setColumns(const QStringList& fieldNames);
    int columnOfField(const QString& fieldName) const { return model_->columnOf(fieldName); }
    QString fieldName(int column) const;
    data::Field* columnField(int column) const { return model_->fieldAt(column); }
    const data::GridColumn& columnSpec(int column) const { return model_->columnSpec(column); }
    int columnCount() const { return model_->columnCount(); }
    void setColumnTitle(int column, const QString& title) { model_->setTitle(column, title); }
    QString columnTitle(int column) const { return model_->title(column); }
    void setColumnVisible(int column, bool visible);
    bool isColumnVisible(int column) const { return !isColumnHidden(column); }
    int visibleColumnCount() const;
    // A withheld column is hidden by the program whatever the user chose: the column menu does not
    // offer it and keeps the user's stored choice for it. Releasing it shows it again.
    void setColumnWithheld(int column, bool withheld);
    bool isColumnWithheld(int column) const;
    void setColumnReadOnly(int column, bool readOnly) { model_->setColumnReadOnly(column, readOnly); }
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return model_->isReadOnly(); }
    // The dataset field of the current column.
    data::Field* currentField() const { return columnField(currentIndex().column()); }
    void setCurrentColumn(int column);
    // The column a new row, the next row after the last cell and focusHomeColumn go to (default:
    // the first column after the fixed ones).
    void setHomeColumn(int column) { homeColumn_ = column; }
    int homeColumn() const;
    void focusHomeColumn();
    // Moves to the next row (after the current one, wrapping) whose field text holds the fragment.
    bool findNext(const QString& field, const QString& fragment);

    // --- Widths and the stored layout
    int columnBaseWidth(int column) const;
    // The width a column takes, or its share when the widths are fitted.
    void setColumnBaseWidth(int column, int width);
    // Fits the widths to the grid's width again (with fitted widths on).
    void fitColumns();
    // The columns in their visual order with their widths and visibility.
    QList<ColumnState> columnLayout() const;
    // Puts stored columns back: order (the fixed columns stay), widths and visibility (a withheld
    // column stays hidden). Fields the grid does not show are skipped.
    void applyColumnLayout(const QList<ColumnState>& layout);

    // --- Filter row
    void setFilterRowVisible(bool visible);
    bool isFilterRowVisible() const { return header_->isFilterRowVisible(); }
    // The entry kept for a column (after cleaning), and all of them by column.
    QString filterText(int column) const;
    QStringList filterTexts() const;
    // Puts a text into a column's entry as if typed (cleaned, not yet applied).
    void setFilterText(int column, const QString& text);
    // Empties every entry (no apply).
    void clearFilterTexts();
    QLineEdit* filterEditor(int column) const;
    // Applies the entries now: onApplyFilter, else the local filter. Raises EGridInvalidFilter (or
    // what onApplyFilter raised); the default path leaves the dataset unfiltered then.
    void applyFilter();
    // The pause after typing; tests fire it with filterTimer()->timeout() or flushFilter().
    QTimer* filterTimer() const { return filterTimer_; }
    // Runs a pending apply at once, showing a failure to the user.
    void flushFilter();
    // The condition the default local filter uses for one entry (empty: none).
    static QString defaultCondition(const data::Field& field, const QString& entry);

    std::function<QString(int column, const QString& typed)> onStoreFilterEntry;
    std::function<void(DataGrid&)> onApplyFilter;

    // --- Sort markers
    void setSortMarker(int column, SortMarker marker);
    SortMarker sortMarker(int column) const { return header_->sortMarker(column); }
    QList<int> sortMarkedColumns() const { return header_->markedColumns(); }
    void clearSortMarkers();
    void setAutoSortMarking(bool on) { autoSortMarking_ = on; }
    bool autoSortMarking() const { return autoSortMarking_; }
    void setMultiSortMarking(bool on) { multiSortMarking_ = on; }
    void setSortLocal(bool on) { sortLocal_ = on; }
    bool sortLocal() const { return sortLocal_; }
    // "price,mark DESC" from the markers, each column's field through sortFieldFor.
    QString sortTextFromMarkers() const;
    // Sorts the dataset by the markers (empty markers: the order read); a row being edited is
    // stored first.
    void applySortMarkers();
    // After the rows were read again: sorts them by the markers, when there are any.
    void reapplySortMarkers();
    // What a title click does (the same as a mouse click on the title).
    void clickTitle(int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    std::function<void(DataGrid&, int column, Qt::KeyboardModifiers)> onTitleClick;
    std::function<void(DataGrid&)> onSortMarkingChanged;
    // The field a column is sorted by (the code shown as text sorts by its number).
    std::function<QString(const QString& field)> sortFieldFor;

    // --- Footer
    void setFooterVisible(bool visible);
    bool isFooterVisible() const;
    void setFooterText(int column, const QString& text);
    QString footerText(int column) const;
    void clearFooter();
    // Asks the owner to recompute the footer texts now.
    void recalcFooter();
    std::function<void(DataGrid&)> onFooterRecalc;

    // --- Rows, selection and check marks
    // Selected rows (0-based, ascending) and their bookmarks.
    QList<int> selectedRowNumbers() const;
    QList<data::Bookmark> selectedBookmarks() const;
    // Selected rows in the order the user selected them.
    std::vector<int> selectedRowsInOrder() const;
    // The selected rows in selection order; with none selected the current row becomes selected.
    std::vector<int> selectedRowsOrCurrent();
    void clearRowSelection();
    void selectRowNumber(int row, bool add = true);
    // Turns over the mark of a check-mark column in a row and stores the row.
    void toggleCheckMark(int row, int column);
    // Shown by a right click on a row, after the row is added to the selection.
    void setPopupProvider(std::function<QMenu*()> provider) { popupProvider_ = std::move(provider); }
    // Starts dragging the selected rows (the fixed columns start it here too).
    void dragRows() { startDrag(Qt::CopyAction); }
    // Stores a row being edited; a refusal is shown (and the row cancelled with dropRefusedRow).
    void postPendingRow();

    // --- Incremental search, column menu, look
    void setIncrementalSearch(bool on);
    bool incrementalSearch() const { return incrementalSearch_; }
    QString searchText() const { return searchText_; }
    // Types the text into the incremental search of the current column.
    void searchFor(const QString& text);
    void keyboardSearch(const QString& search) override;
    QToolButton* columnMenuButton() const { return menuButton_; }
    // Fills the column menu: onBuildColumnMenu, else a check item per titled column.
    void buildColumnMenu(QMenu& menu);
    void showColumnMenu(const QPoint& globalPos);
    std::function<void(DataGrid&, QMenu&)> onBuildColumnMenu;
    void setAlternateRowColor(const QColor& color);
    // Confirmation text before Ctrl+Del deletes a row (empty: no confirmation).
    void setDeleteConfirmation(const QString& text) { options_.deleteConfirmation = text; }

    FilterHeader* filterHeader() const { return header_; }
    FrozenColumns* frozenColumns() const { return frozen_; }

signals:
    void filterApplied();
    void filterEntryStored(int column);
    void titleClicked(int column, Qt::KeyboardModifiers modifiers);
    void sortMarkingChanged();
    void rowSelectionChanged();
    void checkMarkTitleClicked(int column);

protected:
    bool event(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void updateGeometries() override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    // Whether a typed key starts editing the cell (an editable grid over an editing data source and
    // an editable cell); elsewhere typing searches.
    bool takesTyping(const QModelIndex& index) const;
    // Opens the cell editor of the current cell whatever the edit triggers are.
    void editCurrentCell(QEvent* event);
    void moveToNextCell();
    // A right click on a row (or in the fixed columns).
    void rowRightClicked(const QModelIndex& index, const QPoint& globalPos);
    bool isFrozenColumn(int column) const;

private:
    FilterHeader* headerFor(int column) const;
    void columnsChanged();
    void updateFilterCells();
    void storeEntry(int column);
    void applyDefaultFilter();
    void resetFilterEntries();
    void followDatasetRow(int row);
    void showFailure(const std::function<void()>& action);
    void placeOverlays();
    void updateEditTriggers();
    void updateFrozenColumns();
    void updateFitter();
    int minimumColumnWidth(int column) const;
    void cellClicked(const QModelIndex& index, Qt::KeyboardModifiers modifiers);
    void syncFrozenMarkers();

    Options options_;
    data::DatasetModel* model_ = nullptr;
    DataGridDelegate* delegate_ = nullptr;
    FilterHeader* header_ = nullptr;
    GridFooter* footer_ = nullptr;
    FrozenColumns* frozen_ = nullptr;
    ColumnFitter* fitter_ = nullptr;
    RowSelection* rows_ = nullptr;
    QToolButton* menuButton_ = nullptr;
    QTimer* filterTimer_ = nullptr;
    QTimer* searchTimer_ = nullptr;
    QStringList entries_;
    std::vector<bool> withheld_;
    std::function<QMenu*()> popupProvider_;
    int homeColumn_ = -1;
    int fittedWidth_ = -1;
    bool autoSortMarking_ = true;
    bool multiSortMarking_ = true;
    bool sortLocal_ = true;
    bool incrementalSearch_ = true;
    bool syncing_ = false;
    bool inGeometries_ = false;
    bool arranging_ = false;
    bool editRefused_ = false;
    QString searchText_;
};

}  // namespace ui
