#pragma once

#include <QStringList>
#include <QWidget>

class QHeaderView;

namespace ui {

// One footer row under a grid: a text per column, aligned with the columns, bold on the info
// colour. The owner sets the texts (the grid does not sum by itself).
class GridFooter : public QWidget {
    Q_OBJECT
public:
    GridFooter(QHeaderView* header, QWidget* parent);

    void setText(int column, const QString& text);
    QString text(int column) const { return texts_.value(column); }
    void setAlignment(int column, Qt::Alignment alignment);
    void clear();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QHeaderView* header_;
    QStringList texts_;
    QList<Qt::Alignment> alignments_;
};

}  // namespace ui
