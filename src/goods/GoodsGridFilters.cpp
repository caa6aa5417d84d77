/*
 * Builds the goods dataset's filter and sort strings from the entries typed into two filter
 * headers: columns below frozenCount_ use the fixed header, the rest use the scrolled one. A
 * changed entry in either header goes through setEntry, which cleans it by field type, and then
 * ApplyColumnFilters rebuilds everything from all entries and emits filterApplied. Title clicks
 * edit sortMarkers_, and applySortMarkers turns them into the dataset sort and the single visible
 * sort indicator. reapplySorting repeats the sort from the kept markers.
 */
#include "goods/GoodsGridFilters.h"

#include <QApplication>

#include "goods/GoodsFilterHeader.h"
#include "goods/GoodsGridModel.h"
#include "shared/grid/FilterText.h"
#include "platform/data/Dataset.h"
#include "platform/ui/Dialogs.h"

namespace goods {

namespace {
using M = TGoodsGridModel;
// Shown when setting the built filter on the dataset throws.
const QString kInvalidFilter =
    QStringLiteral("Не удается применить указанный фильтр. Попробуйте уточнить условия фильтрации.");

// The field type picks how an entry is cleaned and turned into a condition. Types outside these
// four map to Other.
grid::FilterFieldType filterTypeOf(const data::Field& f) {
    if (data::isTextType(f.type())) return grid::FilterFieldType::Text;
    if (data::isFloatType(f.type())) return grid::FilterFieldType::Float;
    if (data::isIntegerType(f.type())) return grid::FilterFieldType::Integer;
    if (data::isDateType(f.type())) return grid::FilterFieldType::Date;
    return grid::FilterFieldType::Other;
}

// The code column sorts by the number, not by its text.
QString sortFieldFor(const QString& name) {
    return name == QLatin1String("ID") ? QStringLiteral("idgoods") : name;
}
}  // namespace

TGoodsGridFilters::TGoodsGridFilters(TGoodsGridModel* model, TGoodsFilterHeader* scrolled,
                                     TGoodsFilterHeader* fixed, int frozenCount, QObject* parent)
    : QObject(parent), model_(model), scrolled_(scrolled), fixed_(fixed), frozenCount_(frozenCount) {
    // Each edit is read back and passed through setEntry, so it is cleaned and the whole filter is
    // rebuilt.
    for (TGoodsFilterHeader* h : {scrolled, fixed})
        connect(h, &TGoodsFilterHeader::entryChanged, this,
                [this](int column) { setEntry(column, entry(column)); });
}

TGoodsFilterHeader* TGoodsGridFilters::headerOf(int column) const {
    // For example, with frozenCount_ 3, columns 0–2 use fixed_ and columns 3 and up use scrolled_.
    return column < frozenCount_ ? fixed_ : scrolled_;
}

QString TGoodsGridFilters::entry(int column) const {
    return headerOf(column)->entry(column);
}

void TGoodsGridFilters::clearEntries() {
    scrolled_->clearEntries();
    fixed_->clearEntries();
}

void TGoodsGridFilters::setEntry(int column, const QString& text) {
    if (data::Field* f = model_->fieldOf(column))
        headerOf(column)->setEntry(column, grid::cleanFilterEntry(filterTypeOf(*f), text));
    ApplyColumnFilters();
}

void TGoodsGridFilters::ApplyColumnFilters() {
    data::Dataset* ds = model_->dataset();
    // An inactive dataset is left alone, and no filterApplied is emitted.
    if (!ds || !ds->isActive()) return;
    QString filter;
    QString sort;
    std::vector<std::pair<int, bool>> markers;
    for (int c = 0; c < M::kColumnCount; ++c) {
        const QString text = entry(c);
        data::Field* f = model_->fieldOf(c);
        if (text.isEmpty() || !f) continue;
        const QString name = f->name();
        // Every non-empty entry gets an ascending marker and a sort key, even when its condition
        // turns out empty or throws.
        markers.push_back({c, false});
        // The first filtered column leads the sort and "mark" is added as the tiebreaker, unless
        // mark itself leads. Later columns are appended after it, so an entry under "ID" alone
        // gives "idgoods,mark".
        if (sort.isEmpty())
            sort = sortFieldFor(name) + (name == QLatin1String("mark") ? QString() : QStringLiteral(",mark"));
        else
            sort += QLatin1Char(',') + sortFieldFor(name);
        try {
            const QString cond = grid::typeCondition(filterTypeOf(*f), name, text);
            if (cond.isEmpty()) continue;
            if (!filter.isEmpty()) filter += QStringLiteral(" and ");
            filter += cond;
        } catch (const Exception&) {
            headerOf(c)->setEntry(c, QString());
        }
    }
    try {
        // A pending edit is cancelled rather than posted before the filter changes.
        if (ds->isEditing()) ds->cancel();
        ds->disableControls();
        ds->setFilter(filter);
        ds->setFiltered(!filter.isEmpty());
        if (ds->isFiltered()) {
            ds->setSort(sort);
            if (!ds->isEmpty()) {
                ds->last();
                ds->first();
            }
        }
        ds->enableControls();
    } catch (const Exception&) {
        ds->enableControls();
        ds->setFilter(QString());
        ds->setFiltered(false);
        ResetColumnFilters();
        ui::showError(kInvalidFilter);
        emit filterApplied();
        return;
    }
    // When no entry produced a condition, the entries left in the headers are cleared as well.
    if (!ds->isFiltered())
        ResetColumnFilters();
    else {
        // The markers are replaced by the filtered columns in ascending order. A filtered dataset
        // implies at least one marker, so front() has an element.
        sortMarkers_ = markers;
        showSortIndicator(markers.front().first, false);
    }
    emit filterApplied();
}

void TGoodsGridFilters::ResetColumnFilters() {
    clearEntries();
    sortMarkers_.clear();
    showSortIndicator(-1, false);
    // Errors while clearing the sort are ignored.
    if (data::Dataset* ds = model_->dataset(); ds && ds->isActive()) {
        try {
            ds->setSort(QString());
        } catch (const Exception&) {
        }
    }
}

void TGoodsGridFilters::titleClicked(int section) {
    // The row number and check columns never sort.
    if (section == M::colRecnomer || section == M::colChk) return;
    auto it =
        std::find_if(sortMarkers_.begin(), sortMarkers_.end(), [&](auto& m) { return m.first == section; });
    const bool ctrl = QApplication::keyboardModifiers() & Qt::ControlModifier;
    // Each click moves a column from unmarked to ascending, then descending, then removed. Without
    // Ctrl the other markers are dropped, and with Ctrl they are kept.
    if (it == sortMarkers_.end()) {
        if (!ctrl) sortMarkers_.clear();
        sortMarkers_.push_back({section, false});
    } else if (!it->second) {
        it->second = true;
        if (!ctrl) sortMarkers_ = {*it};
    } else {
        sortMarkers_.erase(it);
        if (!ctrl) sortMarkers_.clear();
    }
    applySortMarkers();
}

void TGoodsGridFilters::applySortMarkers() {
    data::Dataset* ds = model_->dataset();
    if (!ds || !ds->isActive()) return;
    QString sort;
    // For example, markers ID ascending and mark descending give "idgoods,mark DESC,".
    for (const auto& [col, desc] : sortMarkers_) {
        data::Field* f = model_->fieldOf(col);
        if (!f) continue;
        sort += sortFieldFor(f->name()) + (desc ? QStringLiteral(" DESC,") : QStringLiteral(","));
    }
    try {
        // A pending edit is posted before sorting. An EAbort is ignored silently, other errors are
        // shown, and the indicator is updated either way.
        if (ds->isEditing()) ds->checkBrowseMode();
        ds->setSort(sort);
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        ui::showError(e.message());
    }
    if (sortMarkers_.empty())
        showSortIndicator(-1, false);
    else
        showSortIndicator(sortMarkers_.front().first, sortMarkers_.front().second);
}

void TGoodsGridFilters::showSortIndicator(int column, bool descending) {
    const Qt::SortOrder order = descending ? Qt::DescendingOrder : Qt::AscendingOrder;
    // At most one header shows an indicator, and -1 hides both.
    scrolled_->setSortIndicatorShown(column >= frozenCount_);
    if (column >= frozenCount_) scrolled_->setSortIndicator(column, order);
    fixed_->setSortIndicatorShown(column >= 0 && column < frozenCount_);
    if (column >= 0 && column < frozenCount_) fixed_->setSortIndicator(column, order);
}

void TGoodsGridFilters::reapplySorting() {
    // With no markers, whatever sort the dataset has now is left as it is.
    if (!sortMarkers_.empty()) applySortMarkers();
}

}  // namespace goods
