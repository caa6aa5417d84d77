#pragma once

#include <QHeaderView>
#include <QVector>

class QLineEdit;
class QTimer;

namespace goods {

// Column titles with the filter row under them: one entry per filtered column, applied on Enter or
// half a second after the user stopped typing. A click on a title is a title-button click. Titles
// take up to two lines.
class TGoodsFilterHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TGoodsFilterHeader(QWidget* parent = nullptr);

    // Which columns get a filter entry (call after the model is set).
    void setFilterColumns(const QVector<bool>& filtered);
    QString entry(int column) const;
    void setEntry(int column, const QString& text);
    void clearEntries();
    QLineEdit* editor(int column) const;
    // Puts the entries under their columns (after a resize, a move or a sideways scroll).
    void placeEditors();
    // The narrowest width at which a column's title still fits in two lines.
    int titleMinimumWidth(int logicalIndex) const;

    QSize sizeHint() const override;

signals:
    // The entry of a column was typed: the grid cleans it and applies all entries.
    void entryChanged(int column);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void updateGeometries() override;

private:
    int titleHeight() const;

    QVector<QLineEdit*> editors_;
    QTimer* pause_;
    int pending_ = -1;
};

}  // namespace goods
