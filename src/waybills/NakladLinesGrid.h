#pragma once

#include <QList>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "shared/grid/DBGridEh.h"
#include "shared/grid/GridGlobMenu.h"

class QComboBox;

namespace db {
class TDataMod;
}

namespace waybills {

class TArticleListModel;
class TArticlePicker;

// The lines of the waybill window: the program grid over the main data module's line list, set up
// for the current waybill's kind, place and posted flag. It shows and accepts the fields each kind
// needs, lets the article of a line be chosen by code or by name (the line then takes the
// article's prices, unit and catalogue number), turns a counted stock into the difference a
// stocktaking posts, takes articles and sections dropped from the catalogue, colours short stock,
// and shows the totals the database sums. Everything it cannot decide alone (pouring, clearing, a
// new article, opening the catalogue) it asks for with a signal.
class TNakladLinesGrid : public TDBGridEh {
    Q_OBJECT
public:
    explicit TNakladLinesGrid(db::TDataMod& data, QWidget* parent = nullptr);
    ~TNakladLinesGrid() override;

    // The columns shown and the fields that take input, for the kind, place and posted flag.
    void Configure(int kind, int place, bool done);
    int kind() const { return kind_; }
    int place() const { return place_; }
    bool isDone() const { return done_; }
    // The column of a field (-1 when the grid has none).
    int column(const QString& field) const { return columnOfField(field); }

    // Whether every line of a posted waybill whose stock went below 0 is drawn yellow.
    void setColouring(bool on);
    bool colouring() const { return colouring_; }

    // --- Articles of the lines
    // Writes the article into the current line (a new line when there is none) with its prices,
    // unit and catalogue number; then, unless told otherwise, the quantity takes the focus.
    void TakeArticle(qint64 idgoods, bool focusQuantity = true);
    // The goods table's current article into the line being edited, while the code list is open.
    void TakeFromGoodsTable();
    // Closes the pickers without a change (before a new line).
    void ResetPickers();
    // Empties the article and its values in the line being edited.
    void ClearLineFields();
    // Opens the picker of an article column (code or name) with a typed text.
    void OpenPicker(int column, const QString& text, bool showList);
    TArticlePicker* namePicker() const { return namePicker_; }
    TArticlePicker* codePicker() const { return codePicker_; }
    bool isPicking() const;
    // The pause before the quantity takes the focus; tests fire it directly.
    QTimer* focusTimer() const { return focusTimer_; }
    // "остаток" when it is shown, else "кол-во".
    void FocusQuantity();

    // Runs the totals statement and puts its figures under their columns.
    void RecalcTotals();
    // The current line's number and those of the selected lines (for the price changes).
    QList<qint64> selectedIdopers() const;

    // The column menu of the lines (it keeps the article and figure columns).
    TJournalGridGlobMenu& columnMenu() { return columnMenu_; }
    // Column order and widths, kept with the window's layout.
    void SaveLayout(const QWidget* window) const;
    void RestoreLayout(const QWidget* window);

signals:
    void articlesDropped(const QList<qint64>& ids);
    void sectionDropped(int idtype);
    void catalogueRequested();
    void clearRequested();
    // A name typed in a line that is not in the list.
    void unknownName(const QString& text);
    // The code list moved to an article while a line is being edited.
    void codeHighlighted(qint64 idgoods);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    friend class TNakladLinesDelegate;
    void setUpColumns();
    void styleCell(int row, int column, data::DatasetModel::CellStyle& style) const;
    bool isArticleColumn(int column) const;
    bool canEditLines() const;
    // Enter: the next column that takes input; after the last one the line is stored and the next
    // line (a new one after the last) is entered at its name.
    void moveToNextColumn();
    void enterNextLine();
    // The counted stock typed into "остаток" becomes the line's quantity as a difference.
    void countedEntered();
    void OpenUnitPicker();
    QRect cellRect(int column) const;
    // The name column takes the room the other columns leave, never less than a readable width.
    void fitNameColumn();

    db::TDataMod& data_;
    int kind_ = 0;
    int place_ = 0;
    bool done_ = false;
    bool colouring_ = false;
    bool fitting_ = false;
    TArticleListModel* names_;
    TArticleListModel* codes_;
    TArticlePicker* namePicker_;
    TArticlePicker* codePicker_;
    QPointer<QComboBox> unitPicker_;
    QTimer* focusTimer_;
    TJournalGridGlobMenu columnMenu_;
};

}  // namespace waybills
