#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <vector>

#include "platform/data/Dataset.h"

class QItemSelection;
class QItemSelectionModel;

namespace data {
class DatasetModel;
}

namespace ui {

// The selected rows of a grid in the order the user selected them, kept by the rows' bookmarks so
// that sorting and filtering do not mix them up.
class RowSelection : public QObject {
    Q_OBJECT
public:
    RowSelection(QItemSelectionModel* selection, data::DatasetModel* model, QObject* parent);

    std::vector<int> rowsInOrder() const;
    void selectRow(int row, bool add);
    void clear();
    // The rows were read again: the old bookmarks mean nothing.
    void forget() {
        order_.clear();
        members_.clear();
    }
    // The selected rows in selection order; with no row selected the current row becomes selected
    // first.
    std::vector<int> rowsOrCurrent();

private:
    void changed(const QItemSelection& selected, const QItemSelection& deselected);

    QItemSelectionModel* selection_;
    data::DatasetModel* model_;
    QList<data::Bookmark> order_;
    QSet<data::Bookmark> members_;
};

}  // namespace ui
