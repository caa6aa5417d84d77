#include "shared/grid/DBGridEh.h"

#include "shared/grid/FiltData.h"
#include "shared/grid/GridExceptions.h"

TDBGridEh::TDBGridEh(QWidget* parent) : ui::TDBGridEh(parent) {
    onStoreFilterEntry = [this](int column, const QString& typed) { return StoreFilterEntry(column, typed); };
}

void TDBGridEh::SetFiltering(const IFiltDataPtr& filtering) {
    filtering_ = filtering;
    setFilterRowVisible(true);
    onApplyFilter = [this](ui::TDBGridEh&) { ApplyColumnFilters(); };
}

void TDBGridEh::SetSorting(const IGridSortingPtr& sorting) {
    sorting_ = sorting;
    if (sorting_) sorting_->AttachGrid(this);
}

QString TDBGridEh::StoreFilterEntry(int column, const QString& typed) const {
    const data::Field* field = columnField(column);
    if (!field || typed.isEmpty()) return typed;
    return grid::cleanFilterEntry(grid::filterTypeOf(field->type()), typed);
}

void TDBGridEh::ApplyColumnFilters() {
    if (!filtering_) return;
    filtering_->SetDataSet(dataset());
    data::Dataset* ds = nullptr;
    try {
        filtering_->ClearSort();
        QString expression;
        for (int c = 0; c < columnCount(); ++c) {
            setSortMarker(c, ui::SortMarker::None);
            const QString entry = filterText(c);
            const data::Field* field = columnField(c);
            if (entry.isEmpty() || !field) continue;
            setSortMarker(c, ui::SortMarker::Ascending);
            filtering_->AddSortField(field->name());
            if (!expression.isEmpty()) expression += QStringLiteral(" and ");
            expression += filtering_->BuildCondition(*field, entry);
        }

        ds = filtering_->GetDataSet();
        if (!ds) return;
        ds->disableControls();
        try {
            ds->setFilter(expression);
            ds->setFiltered(!expression.isEmpty());
            if (!ds->isFiltered()) {
                ResetColumnFilters();
            } else if (!ds->isEmpty()) {
                // Walks to the end and back so that every matching row is fetched.
                ds->last();
                ds->first();
            }
        } catch (...) {
            ds->enableControls();
            throw;
        }
        ds->enableControls();
    } catch (const EAbort&) {
        throw;
    } catch (const Exception&) {
        if (ds || (ds = filtering_->GetDataSet())) {
            try {
                ds->setFiltered(false);
                ds->setFilter(QString());
            } catch (const Exception&) {
            }
        }
        ResetColumnFilters();
        throw EMyDBGridEhInvalidFilter(grid::invalidFilterMessage());
    }
}

void TDBGridEh::ResetColumnFilters() {
    clearSortMarkers();
    clearFilterTexts();
    viewport()->update();
    if (filtering_) filtering_->ClearSort();
    applySortMarkers();
}

QStringList TDBGridEh::SpecialFilterListItems() {
    return {QStringLiteral("(Все)"), QStringLiteral("(Пустые)"), QStringLiteral("(Не пустые)"),
            QStringLiteral("(Настроить...)")};
}

void TDBGridEh::FillFilterList(QStringList& items) {
    for (const QString& special : SpecialFilterListItems()) items.removeAll(special);
    while (items.size() > 4) items.removeLast();
}
