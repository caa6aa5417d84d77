/*
 * Plugs the program's behaviour into the platform grid through its hook members. The constructor
 * sets the filter-entry cleaning and the decimal key filter for number editors, and SetFiltering
 * sets the hook that applies the filter row. ApplyColumnFilters turns the typed entries into one
 * expression joined with "and" plus a sort list, hands both to the filtering object's dataset, and
 * resets them on failure. Column layouts are stored in the registry as a dictionary keyed by field
 * name, under the grid's object name.
 */
#include "shared/grid/DBGridEh.h"

#include <QLineEdit>

#include "core/DecimalKeyFilter.h"
#include "core/IMyRegistry.h"
#include "platform/data/FilterText.h"
#include "shared/grid/GridExceptions.h"

TDBGridEh::TDBGridEh(QWidget* parent) : ui::DataGrid(parent) {
    onStoreFilterEntry = [this](int column, const QString& typed) { return StoreFilterEntry(column, typed); };
    // A number cell takes digits and one decimal comma (a point becomes the comma).
    onEditorCreated = [this](QWidget* editor, const QModelIndex& index) {
        const data::Field* field = datasetModel()->editFieldAt(index.column());
        // Only line editors of float-typed fields get the key filter; other columns and editors
        // keep their default typing.
        if (auto* line = qobject_cast<QLineEdit*>(editor); line && field && data::isFloatType(field->type()))
            TDecimalKeyFilter::install(line);
    };
}

void TDBGridEh::SetFiltering(const IFiltDataPtr& filtering) {
    filtering_ = filtering;
    setFilterRowVisible(true);
    onApplyFilter = [this](ui::DataGrid&) { ApplyColumnFilters(); };
}

void TDBGridEh::SetSorting(const IGridSortingPtr& sorting) {
    sorting_ = sorting;
    if (sorting_) sorting_->AttachGrid(this);
}

void TDBGridEh::SetColumnMenu(const IGridGlobMenuPtr& menu) {
    menu_ = menu;
    if (menu_) menu_->AttachGrid(this);
}

QString TDBGridEh::StoreFilterEntry(int column, const QString& typed) const {
    const data::Field* field = columnField(column);
    // An empty entry, or a column without a field, is stored exactly as typed.
    if (!field || typed.isEmpty()) return typed;
    return data::cleanFilterEntry(data::filterTypeOf(field->type()), typed);
}

void TDBGridEh::ApplyColumnFilters() {
    if (!filtering_) return;
    filtering_->SetDataSet(dataset());
    data::Dataset* ds = nullptr;
    try {
        // A filter typed over a row being edited (the new row of an empty list) drops that row.
        if (data::Dataset* own = dataset(); own && own->isEditing()) own->cancel();
        QString expression;
        QStringList sortFields;
        for (int c = 0; c < columnCount(); ++c) {
            // Every marker is reset first, so only the columns with an entry end up marked
            // ascending.
            setSortMarker(c, ui::SortMarker::None);
            const QString entry = filterText(c);
            const data::Field* field = columnField(c);
            if (entry.isEmpty() || !field) continue;
            setSortMarker(c, ui::SortMarker::Ascending);
            sortFields << field->name();
            if (!expression.isEmpty()) expression += QStringLiteral(" and ");
            // For example, entries in columns 1 and 3 give "cond1 and cond3" and a sort list of
            // those two field names, in column order.
            expression += filtering_->BuildCondition(*field, entry);
        }

        ds = filtering_->GetDataSet();
        if (!ds) return;
        // Controls are disabled around the change and enabled again on both the normal path and
        // the throwing path.
        ds->disableControls();
        try {
            // The filter first and the sort order of the filtered columns after it, so that only the
            // matching rows are sorted.
            if (!filtering_->GetSort().isEmpty()) filtering_->ClearSort();
            ds->setFilter(expression);
            ds->setFiltered(!expression.isEmpty());
            // An empty expression turns filtering off and also clears the entries and the sort
            // order.
            if (!ds->isFiltered()) {
                ResetColumnFilters();
            } else {
                for (const QString& name : sortFields) filtering_->AddSortField(name);
                if (!ds->isEmpty()) {
                    // Walks to the end and back so that every matching row is fetched.
                    ds->last();
                    ds->first();
                }
            }
        } catch (...) {
            ds->enableControls();
            throw;
        }
        ds->enableControls();
    } catch (const EAbort&) {
        throw;
    } catch (const Exception&) {
        // The dataset is fetched here when the failure happened before it was obtained.
        if (ds || (ds = filtering_->GetDataSet())) {
            try {
                ds->setFiltered(false);
                ds->setFilter(QString());
            } catch (const Exception&) {
            }
        }
        ResetColumnFilters();
        throw EMyDBGridEhInvalidFilter(data::invalidFilterMessage());
    }
}

void TDBGridEh::ResetColumnFilters() {
    clearSortMarkers();
    clearFilterTexts();
    viewport()->update();
    if (filtering_ && !filtering_->GetSort().isEmpty()) filtering_->ClearSort();
    applySortMarkers();
}

QStringList TDBGridEh::SpecialFilterListItems() {
    return {QStringLiteral("(Все)"), QStringLiteral("(Пустые)"), QStringLiteral("(Не пустые)"),
            QStringLiteral("(Настроить...)")};
}

void TDBGridEh::FillFilterList(QStringList& items) {
    // For example, the items (Все), A, B, C, D, E become A, B, C, D.
    for (const QString& special : SpecialFilterListItems()) items.removeAll(special);
    while (items.size() > 4) items.removeLast();
}

void TDBGridEh::SaveColumnLayout() const {
    IMyDictionaryPtr dict = CreateMyDictionary();
    for (const ColumnState& s : columnLayout())
        if (!s.field.isEmpty() && !dict->HasKey(s.field))
            dict->Add(s.field, QStringLiteral("%1;%2").arg(s.width).arg(s.visible ? 1 : 0));
    CreateMyRegistry()->WriteDict(objectName(), layoutValueName(), dict);
}

bool TDBGridEh::RestoreColumnLayout() {
    const IMyDictionaryPtr dict = CreateMyRegistry()->ReadDict(objectName(), layoutValueName());
    if (dict->Count() == 0) return false;
    QList<ColumnState> layout;
    for (int i = 0; i < dict->Count(); ++i) {
        const TDictnryItem item = dict->GetItem(i);
        const QStringList parts = item.Value.split(QLatin1Char(';'));
        // A missing width reads as 0 and a missing flag as shown; only "0" hides the column.
        layout << ColumnState{item.Key, parts.value(0).toInt(),
                              parts.value(1, QStringLiteral("1")) != QLatin1String("0")};
    }
    applyColumnLayout(layout);
    return true;
}
