/*
 * Wraps dataset field creation for each kind of column. Each helper adds the field with a fixed
 * type and sets its label to the field name. Money fields also get the shared money format, and
 * quantity fields get their own format. The field is returned so callers can chain further
 * setters.
 */
#include "shared/fields/TypedFields.h"

#include "platform/data/Dataset.h"
#include "platform/data/Money.h"

namespace fields {

using data::FieldType;

data::Field& AddMoneyField(data::Dataset& ds, const QString& name) {
    return ds.addField(name, FieldType::Float).setDisplayLabel(name).setDisplayFormat(data::moneyFormat());
}

// Same as a money field, but created as a calculated field, so its value comes from the dataset's
// calculation rather than from stored data.
data::Field& AddCalcMoneyField(data::Dataset& ds, const QString& name) {
    return ds.addCalcField(name, FieldType::Float)
        .setDisplayLabel(name)
        .setDisplayFormat(data::moneyFormat());
}

data::Field& AddQuantityField(data::Dataset& ds, const QString& name) {
    return ds.addField(name, FieldType::Float)
        .setDisplayLabel(name)
        .setDisplayFormat(QStringLiteral("0.###"));
}

data::Field& AddTextField(data::Dataset& ds, const QString& name, int size, int displayWidth) {
    Q_UNUSED(displayWidth);  // the grids size their columns themselves
    return ds.addField(name, FieldType::WideString, size).setDisplayLabel(name);
}

data::Field& AddLookupTextField(data::Dataset& ds, data::Dataset& lookupDataset, const QString& name,
                                int displayWidth, int size, const QString& resultField,
                                const QString& lookupKeyFields, const QString& keyFields) {
    Q_UNUSED(displayWidth);
    // LookupDef receives keyFields before lookupKeyFields, the reverse of the parameter order, and
    // displayWidth comes before size here, unlike in AddTextField.
    return ds
        .addLookupField(name, FieldType::WideString, size,
                        data::LookupDef{&lookupDataset, keyFields, lookupKeyFields, resultField})
        .setDisplayLabel(name);
}

data::Field& AddIntegerField(data::Dataset& ds, const QString& name) {
    return ds.addField(name, FieldType::Integer).setDisplayLabel(name);
}

data::Field& AddDateTimeField(data::Dataset& ds, const QString& name) {
    return ds.addField(name, FieldType::DateTime).setDisplayLabel(name);
}

}  // namespace fields
