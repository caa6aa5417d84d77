#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <vector>

class QItemSelection;
class QItemSelectionModel;

namespace goods {

class TGoodsGridModel;

// The selected rows of the goods grid in the order the user selected them (kept by the rows'
// bookmarks, so sorting and filtering do not mix them up).
class TGoodsRowSelection : public QObject {
    Q_OBJECT
public:
    TGoodsRowSelection(QItemSelectionModel* selection, TGoodsGridModel* model, QObject* parent);

    std::vector<int> rowsInOrder() const;
    void selectRow(int row, bool add);
    void clear();
    // The table was reopened: the old bookmarks mean nothing.
    void forget() { order_.clear(); }
    // The articles of the selected rows, in selection order; with no row selected the current row
    // becomes selected first.
    QList<qint64> ids();
    // " 12, 40,": the ID text of each of them followed by a comma.
    QString idList();

private:
    void changed(const QItemSelection& selected, const QItemSelection& deselected);
    std::vector<int> rowsOrCurrent();

    QItemSelectionModel* selection_;
    TGoodsGridModel* model_;
    QList<qint64> order_;  // bookmarks
};

}  // namespace goods
