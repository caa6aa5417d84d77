/*
 * Turns typed filter entries into filter conditions and keeps the sort order of the dataset it was
 * given. SetDataSet keeps a memory table or any other dataset, and GetDataSet returns whichever
 * one is set, so sorting and conditions reach the same dataset. Data fields get a condition from
 * their filter type. Lookup fields are resolved through their lookup dataset into key comparisons.
 * Subclasses change sorting through SortFieldFor and SecondarySortFor, which AddSortField
 * consults.
 */
#include "shared/grid/FiltData.h"

#include "platform/data/Dataset.h"
#include "platform/data/FilterText.h"
#include "platform/data/MemTable.h"

// Both pointers are cleared first, so a null dataset leaves nothing set, and a new dataset never
// leaves the old one behind.
void TFiltData::SetDataSet(data::Dataset* dataset) {
    memTable_ = nullptr;
    query_ = nullptr;
    if (!dataset) return;
    if (auto* table = dynamic_cast<data::MemTable*>(dataset)) {
        memTable_ = table;
        memTable_->setFilterCaseInsensitive(true);
    } else {
        query_ = dataset;
    }
}

data::Dataset* TFiltData::GetDataSet() const {
    if (query_) return query_;
    return memTable_;
}

QString TFiltData::GetSort() const {
    const data::Dataset* ds = GetDataSet();
    return ds ? ds->sort() : QString();
}

void TFiltData::setSort(const QString& sort) {
    if (data::Dataset* ds = GetDataSet()) ds->setSort(sort);
}

void TFiltData::ClearSort() {
    setSort(QString());
}

// A later column is appended to the current order. Only the first column also gets its secondary
// field. For example, with an empty order and "name" whose secondary is "id", the result is
// "name,id". Adding "price" after that gives "name,id,price".
void TFiltData::AddSortField(const QString& fieldName) {
    const QString current = GetSort();
    const QString sortField = SortFieldFor(fieldName);
    if (!current.isEmpty()) {
        setSort(current + sortSeparator_ + sortField);
        return;
    }
    const QString secondary = SecondarySortFor(fieldName);
    setSort(secondary.isEmpty() ? sortField : sortField + sortSeparator_ + secondary);
}

QString TFiltData::BuildCondition(const data::Field& field, const QString& entry) {
    // Calculated and other non-data, non-lookup fields fall through and yield no condition.
    if (field.isData()) return data::typeCondition(data::filterTypeOf(field.type()), field.name(), entry);
    if (field.isLookup()) return lookupCondition(field, entry);
    return {};
}

// The typed entry selects rows of the lookup dataset by its result field; the condition keeps the
// rows whose key equals the key of any of them: "(ided = 1 or ided = 3)".
QString TFiltData::lookupCondition(const data::Field& field, const QString& entry) const {
    const data::LookupDef& def = field.lookup();
    data::Dataset* lookup = def.dataset;
    if (!lookup || !lookup->isActive()) return {};
    const QString condition = data::typeCondition(data::filterTypeOf(field.type()), def.resultField, entry);

    const QStringList keyFields = def.keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QStringList lookupKeys = def.lookupKeyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Key fields of the edited dataset and of the lookup dataset are paired by position, so both
    // lists must be the same length. An empty or mismatched pair yields no condition.
    if (keyFields.isEmpty() || keyFields.size() != lookupKeys.size()) return {};

    // The lookup dataset may carry a filter of its own (the goods list of the waybill lines keeps
    // hidden articles out): it is put back afterwards.
    const QString previousFilter = lookup->filter();
    const bool previouslyFiltered = lookup->isFiltered();
    QString joined;
    // Controls stay disabled while the lookup's filter is swapped and its rows are walked. Both
    // the normal path and the exception path enable them again.
    lookup->disableControls();
    try {
        lookup->setFilter(condition);
        // An empty condition leaves the lookup unfiltered, so every row with complete keys enters
        // the result.
        lookup->setFiltered(!condition.isEmpty());
        std::vector<int> keyIndexes;
        for (const QString& name : lookupKeys) keyIndexes.push_back(lookup->field(name).index());
        for (int row = 0; row < lookup->recordCount(); ++row) {
            QStringList parts;
            for (int k = 0; k < keyFields.size(); ++k) {
                const data::Field& keyField = lookup->field(keyIndexes[size_t(k)]);
                const QVariant v = lookup->valueAt(row, keyIndexes[size_t(k)]);
                if (v.isNull()) break;  // a row without a key matches nothing
                const QString text =
                    data::isTextType(keyField.type()) ? data::sqlQuoted(v.toString()) : v.toString();
                parts << QStringLiteral("%1 = %2").arg(keyFields[k], text);
            }
            // A row that stopped at a null key has fewer parts and is skipped.
            if (parts.size() != keyFields.size()) continue;
            const QString one = parts.join(QStringLiteral(" and "));
            joined = joined.isEmpty() ? one : QStringLiteral("%1 or %2").arg(joined, one);
        }
        // The filter is switched off before the old filter text goes back, and the previous
        // filtered state is set last.
        lookup->setFiltered(false);
        lookup->setFilter(previousFilter);
        lookup->setFiltered(previouslyFiltered);
    } catch (...) {
        lookup->setFiltered(false);
        lookup->setFilter(previousFilter);
        lookup->setFiltered(previouslyFiltered);
        lookup->enableControls();
        throw;
    }
    lookup->enableControls();
    return joined.isEmpty() ? QString() : QLatin1Char('(') + joined + QLatin1Char(')');
}
