#pragma once

#include <QString>

namespace data {
class Dataset;
class Field;
}  // namespace data

namespace fields {

// Typed fields for the data objects of the non-cash trade and the stock-sum history: each is named
// and labelled with the given name and attached to the dataset.
data::Field& AddMoneyField(data::Dataset& ds, const QString& name);
data::Field& AddCalcMoneyField(data::Dataset& ds, const QString& name);
data::Field& AddQuantityField(data::Dataset& ds, const QString& name);
// displayWidth 0: the size.
data::Field& AddTextField(data::Dataset& ds, const QString& name, int size, int displayWidth = 0);
data::Field& AddLookupTextField(data::Dataset& ds, data::Dataset& lookupDataset, const QString& name,
                                int displayWidth, int size, const QString& resultField,
                                const QString& lookupKeyFields, const QString& keyFields);
data::Field& AddIntegerField(data::Dataset& ds, const QString& name);
data::Field& AddDateTimeField(data::Dataset& ds, const QString& name);

}  // namespace fields
