#pragma once

#include <QObject>
#include <QString>
#include <utility>
#include <vector>

namespace goods {

class TGoodsFilterHeader;
class TGoodsGridModel;

// The filter row and the sort markers of the goods grid. The typed entries become the goods table's
// local filter (and sort it by the filtered columns); title clicks set the sort markers (Ctrl adds
// one), the code column sorting by number. The entries of the fixed columns live in the titles of
// the fixed columns, the others in the grid's own titles.
class TGoodsGridFilters : public QObject {
    Q_OBJECT
public:
    TGoodsGridFilters(TGoodsGridModel* model, TGoodsFilterHeader* scrolled, TGoodsFilterHeader* fixed,
                      int frozenCount, QObject* parent);

    QString entry(int column) const;
    // Cleans the entry by the field's type and applies all entries.
    void setEntry(int column, const QString& text);
    void ApplyColumnFilters();
    void ResetColumnFilters();
    void titleClicked(int section);
    // Sorting by the markers again (after the table was reopened).
    void reapplySorting();

signals:
    void filterApplied();

private:
    TGoodsFilterHeader* headerOf(int column) const;
    void clearEntries();
    void applySortMarkers();
    void showSortIndicator(int column, bool descending);

    TGoodsGridModel* model_;
    TGoodsFilterHeader* scrolled_;
    TGoodsFilterHeader* fixed_;
    int frozenCount_;
    std::vector<std::pair<int, bool>> sortMarkers_;  // column, descending; in marking order
};

}  // namespace goods
