#pragma once

#include "platform/data/Field.h"
#include "shared/grid/IFiltData.h"

namespace data {
class MemTable;
}

// The base filtering object: conditions by field type, sort order by the filtered columns.
// It works on a memory table (filtered case-insensitively) or on a query; the memory table, when
// set, is what it sorts and filters.
class TFiltData : public IFiltData {
public:
    void SetDataSet(data::Dataset* dataset) override;
    void AddSortField(const QString& fieldName) override;
    void ClearSort() override;
    QString GetSort() const override;
    data::Dataset* GetDataSet() const override;
    QString BuildCondition(const data::Field& field, const QString& entry) override;

protected:
    // The field the sort order uses for a filtered column.
    virtual QString SortFieldFor(const QString& fieldName) const { return fieldName; }
    // A field sorted after it when it is the first filtered column; empty for none.
    virtual QString SecondarySortFor(const QString& fieldName) const { return {}; }

private:
    QString lookupCondition(const data::Field& field, const QString& entry) const;
    void setSort(const QString& sort);

    data::MemTable* memTable_ = nullptr;
    data::Dataset* query_ = nullptr;
    const QString sortSeparator_ = QStringLiteral(",");
};
