#pragma once

#include <QStringList>
#include <QTableWidget>

namespace counterparties {

// The two-column grid of the requisites window: bold captions in the first column, the values of
// the selected counterparty in the second. It keeps its columns and rows fitted to its size and
// widens the value column when a typed text needs it.
class TRequisitesGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TRequisitesGrid(QWidget* parent = nullptr);

    // Fills the value column without counting as a change; an empty list empties it.
    void setValues(const QStringList& values);
    QStringList values() const;
    // Whether the value cells can be edited (only while a counterparty is selected).
    void setEditable(bool editable);
    bool isEditable() const { return editable_; }
    // Ends the editing of a cell, keeping what was typed.
    void endEditing();

    // Fits the columns and rows to the grid's size.
    void fitLayout();
    // Widens the value column when the text does not fit in it.
    void widenFor(const QString& text);

signals:
    // The user typed into a value cell.
    void edited();
    // Left arrow outside a cell editor: the focus goes back to the tree.
    void leaveLeft();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool loading_ = false;
    bool editable_ = false;
};

}  // namespace counterparties
