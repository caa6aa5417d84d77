#pragma once

#include <QString>
#include <memory>

namespace data {
class Dataset;
class Field;
}  // namespace data

// The filtering strategy of a filtering grid: turns the typed filter entries into a filter
// expression and the sort order that goes with it.
class IFiltData {
public:
    virtual ~IFiltData() = default;
    virtual void SetDataSet(data::Dataset* dataset) = 0;
    virtual void AddSortField(const QString& fieldName) = 0;
    virtual void ClearSort() = 0;
    virtual QString GetSort() const = 0;
    virtual data::Dataset* GetDataSet() const = 0;
    // The condition of one column for its typed entry; empty when the field yields none.
    virtual QString BuildCondition(const data::Field& field, const QString& entry) = 0;
};

using IFiltDataPtr = std::shared_ptr<IFiltData>;
