/*
 * Shows one row per entry of RequisitesStore::rows(), with read-only bold captions in column 0 and
 * values edited through ValueDelegate in column 1. The edited signal comes from keystrokes in the
 * editor and from item changes made outside setValues. The columns and rows are refitted on each
 * resize and each setValues, and typing only ever widens the value column.
 */
#include "counterparties/RequisitesGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "counterparties/RequisitesStore.h"

namespace counterparties {

namespace {

// The editor of a value cell: limited to the length of its column, and every keystroke both marks
// the grid changed and widens the column when needed.
class ValueDelegate : public QStyledItemDelegate {
public:
    // Parented to the grid, so it is deleted along with it.
    explicit ValueDelegate(TRequisitesGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        auto* editor = new QLineEdit(parent);
        const auto& rows = RequisitesStore::rows();
        // The editor's length limit is the row's column length; the nik row, for example, accepts
        // at most 50 characters.
        if (index.row() >= 0 && index.row() < int(rows.size()))
            editor->setMaxLength(rows[size_t(index.row())].maxLength);
        // textEdited fires only for user typing, never for setText.
        QObject::connect(editor, &QLineEdit::textEdited, grid_, [this](const QString& text) {
            grid_->widenFor(text);
            emit grid_->edited();
        });
        Q_UNUSED(option);
        return editor;
    }

private:
    TRequisitesGrid* grid_;
};

}  // namespace

TRequisitesGrid::TRequisitesGrid(QWidget* parent)
    : QTableWidget(int(RequisitesStore::rows().size()), 2, parent) {
    setObjectName(QStringLiteral("sgReq"));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // The delegate covers only column 1; the captions carry only ItemIsEnabled, so they stay
    // read-only even when edit triggers are on.
    setItemDelegateForColumn(1, new ValueDelegate(this));
    // The grid stays read-only until setEditable(true).
    setEditTriggers(QAbstractItemView::NoEditTriggers);

    QFont bold = font();
    bold.setBold(true);
    const auto& rows = RequisitesStore::rows();
    for (int r = 0; r < int(rows.size()); ++r) {
        auto* caption = new QTableWidgetItem(rows[size_t(r)].caption);
        caption->setFlags(Qt::ItemIsEnabled);
        caption->setFont(bold);
        // The button color makes the captions look like a header.
        caption->setBackground(palette().button());
        setItem(r, 0, caption);
        setItem(r, 1, new QTableWidgetItem);
    }
    setCurrentCell(0, 1);
    // itemChanged also fires for programmatic setText; loading_ screens out the fills made by
    // setValues.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!loading_ && item->column() == 1) emit edited();
    });
}

void TRequisitesGrid::setValues(const QStringList& values) {
    loading_ = true;
    // values.value(r) gives an empty string past the end of the list, so a short or empty list
    // blanks the remaining rows.
    for (int r = 0; r < rowCount(); ++r) item(r, 1)->setText(values.value(r));
    loading_ = false;
    fitLayout();
    // fitLayout resets the value column first, then it widens to the longest value.
    for (const QString& v : values) widenFor(v);
}

QStringList TRequisitesGrid::values() const {
    QStringList list;
    for (int r = 0; r < rowCount(); ++r) list << item(r, 1)->text();
    return list;
}

void TRequisitesGrid::setEditable(bool editable) {
    editable_ = editable;
    setEditTriggers(editable ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    // Turning editing off commits any open editor and then closes it.
    if (!editable) endEditing();
}

void TRequisitesGrid::endEditing() {
    if (QWidget* editor = indexWidget(currentIndex())) {
        // commitData writes the editor's text into the item before closing, and NoHint does not
        // move to another cell.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TRequisitesGrid::fitLayout() {
    QFont bold = font();
    bold.setBold(true);
    // The caption column width is the bold width of a fixed sample text plus 25 pixels; the value
    // column takes the rest, at least 40.
    const int first = QFontMetrics(bold).horizontalAdvance(QStringLiteral("СССвидет. плательщика НДС ")) + 25;
    setColumnWidth(0, first);
    setColumnWidth(1, std::max(40, viewport()->width() - first));
    const int rowHeight =
        height() <= 100 ? verticalHeader()->defaultSectionSize() : viewport()->height() / rowCount();
    for (int r = 0; r < rowCount(); ++r) setRowHeight(r, rowHeight);
}

void TRequisitesGrid::widenFor(const QString& text) {
    const int needed = QFontMetrics(font()).horizontalAdvance(text) + 10;
    // Only widens, adding 10 pixels of padding; narrowing happens only in fitLayout.
    if (needed > columnWidth(1)) setColumnWidth(1, needed);
}

void TRequisitesGrid::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    fitLayout();
}

void TRequisitesGrid::keyPressEvent(QKeyEvent* event) {
    // While a cell is being edited the Left arrow goes to the editor and moves the cursor.
    if (event->key() == Qt::Key_Left && state() != QAbstractItemView::EditingState) {
        emit leaveLeft();
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

}  // namespace counterparties
