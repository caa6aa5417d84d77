#pragma once

#include <QColor>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "platform/Exception.h"
#include "platform/data/DataSource.h"
#include "platform/data/DatasetModel.h"
#include "platform/ui/FilterHeader.h"

namespace ui {

class GridFooter;

// The filter the user typed cannot be applied: the grid drops it and shows this message.
TOVARIX_EXCEPTION(EGridInvalidFilter, Exception)

// The data grid of the program: a table over a data source with a filter row under the titles,
// sort markers on the titles, a footer row, row selection with Ctrl and Shift, incremental search,
// a column menu in the top-left corner cell and alternating row colours.
//
// Filtering: each typed entry is kept per column; after a short pause (or Enter) the entries are
// applied. By default the grid builds a local filter expression from them and filters its dataset;
// an owner that sets onApplyFilter does the whole job instead (and may raise EGridInvalidFilter or
// any Exception, which the grid shows). onStoreFilterEntry cleans a typed entry before it is kept.
// Sorting: a title click runs onTitleClick when set; otherwise the markers cycle (ascending,
// descending, none; with Ctrl further columns are added) and, with sortLocal, the dataset is sorted
// by them. Footers: onFooterRecalc is called whenever the rows change, and sets the texts.
class TDBGridEh : public QTableView {
    Q_OBJECT
public:
    explicit TDBGridEh(QWidget* parent = nullptr);
    ~TDBGridEh() override;

    // --- Data
    void setDataSource(data::DataSource* source);
    data::DataSource* dataSource() const { return model_->dataSource(); }
    data::Dataset* dataset() const { return model_->dataset(); }
    data::DatasetModel* datasetModel() const { return model_; }
    // Field names of the columns, in order (empty: every visible field).
    void setColumns(const QStringList& fieldNames);
    int columnOfField(const QString& fieldName) const { return model_->columnOf(fieldName); }
    QString fieldName(int column) const;
    data::Field* columnField(int column) const { return model_->fieldAt(column); }
    int columnCount() const { return model_->columnCount(); }
    void setColumnTitle(int column, const QString& title) { model_->setTitle(column, title); }
    QString columnTitle(int column) const { return model_->title(column); }
    void setColumnVisible(int column, bool visible);
    bool isColumnVisible(int column) const { return !isColumnHidden(column); }
    int visibleColumnCount() const;
    void setColumnReadOnly(int column, bool readOnly) { model_->setColumnReadOnly(column, readOnly); }
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return model_->isReadOnly(); }
    // The dataset field of the current column.
    data::Field* currentField() const { return columnField(currentIndex().column()); }
    void setCurrentColumn(int column);

    // --- Filter row
    void setFilterRowVisible(bool visible) { header_->setFilterRowVisible(visible); }
    bool isFilterRowVisible() const { return header_->isFilterRowVisible(); }
    // The entry kept for a column (after cleaning), and all of them by column.
    QString filterText(int column) const;
    QStringList filterTexts() const;
    // Puts a text into a column's entry as if typed (cleaned, not yet applied).
    void setFilterText(int column, const QString& text);
    // Empties every entry (no apply).
    void clearFilterTexts();
    QLineEdit* filterEditor(int column) const { return header_->filterEditor(column); }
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
    std::function<void(TDBGridEh&)> onApplyFilter;

    // --- Sort markers
    void setSortMarker(int column, SortMarker marker) { header_->setSortMarker(column, marker); }
    SortMarker sortMarker(int column) const { return header_->sortMarker(column); }
    QList<int> sortMarkedColumns() const { return header_->markedColumns(); }
    void clearSortMarkers() { header_->clearSortMarkers(); }
    void setAutoSortMarking(bool on) { autoSortMarking_ = on; }
    bool autoSortMarking() const { return autoSortMarking_; }
    void setMultiSortMarking(bool on) { multiSortMarking_ = on; }
    void setSortLocal(bool on) { sortLocal_ = on; }
    bool sortLocal() const { return sortLocal_; }
    // "price,mark DESC" from the markers.
    QString sortTextFromMarkers() const;
    // Sorts the dataset by the markers (empty markers: the order read).
    void applySortMarkers();
    // What a title click does (the same as a mouse click on the title).
    void clickTitle(int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    std::function<void(TDBGridEh&, int column, Qt::KeyboardModifiers)> onTitleClick;
    std::function<void(TDBGridEh&)> onSortMarkingChanged;

    // --- Footer
    void setFooterVisible(bool visible);
    bool isFooterVisible() const;
    void setFooterText(int column, const QString& text);
    QString footerText(int column) const;
    void clearFooter();
    // Asks the owner to recompute the footer texts now.
    void recalcFooter();
    std::function<void(TDBGridEh&)> onFooterRecalc;

    // --- Row selection
    // Selected rows (0-based, ascending) and their bookmarks.
    QList<int> selectedRowNumbers() const;
    QList<data::Bookmark> selectedBookmarks() const;
    void clearRowSelection();
    void selectRowNumber(int row, bool add = true);

    // --- Incremental search, column menu, look
    void setIncrementalSearch(bool on) { incrementalSearch_ = on; }
    bool incrementalSearch() const { return incrementalSearch_; }
    QString searchText() const { return searchText_; }
    // Types the text into the incremental search of the current column.
    void searchFor(const QString& text);
    QToolButton* columnMenuButton() const { return menuButton_; }
    // Fills the column menu: onBuildColumnMenu, else a check item per titled column.
    void buildColumnMenu(QMenu& menu);
    std::function<void(TDBGridEh&, QMenu&)> onBuildColumnMenu;
    void setAlternateRowColor(const QColor& color);
    // Confirmation text before Ctrl+Del deletes a row (empty: no confirmation).
    void setDeleteConfirmation(const QString& text) { deleteConfirmation_ = text; }

signals:
    void filterApplied();
    void filterEntryStored(int column);
    void titleClicked(int column, Qt::KeyboardModifiers modifiers);
    void sortMarkingChanged();
    void rowSelectionChanged();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void updateGeometries() override;
    void resizeEvent(QResizeEvent* e) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    void storeEntry(int column);
    void applyDefaultFilter();
    void resetFilterEntries();
    void followDatasetRow(int row);
    void showFailure(const std::function<void()>& action);
    void placeFooterAndButton();
    void updateEditTriggers();
    void showColumnMenu();

    data::DatasetModel* model_ = nullptr;
    FilterHeader* header_ = nullptr;
    GridFooter* footer_ = nullptr;
    QToolButton* menuButton_ = nullptr;
    QTimer* filterTimer_ = nullptr;
    QTimer* searchTimer_ = nullptr;
    QStringList entries_;
    bool autoSortMarking_ = true;
    bool multiSortMarking_ = true;
    bool sortLocal_ = true;
    bool incrementalSearch_ = true;
    bool syncing_ = false;
    bool inGeometries_ = false;
    QString searchText_;
    QString deleteConfirmation_ = QStringLiteral("Удалить запись?");
};

}  // namespace ui
