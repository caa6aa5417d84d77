/*
 * In-memory dataset that hands reading and every row write to its data driver when one is set.
 * Without a driver, it reads an empty result whose columns are its data fields, and it keeps
 * posted or deleted rows only in memory.
 */
#include "platform/data/MemTable.h"

#include "platform/data/DataDriver.h"

namespace data {

MemTable::MemTable(QString name) : Dataset(std::move(name)) {
    setTemporaryCounterCodes(true);
}

sql::ResultSet MemTable::fetchRows() {
    if (dataDriver()) return Dataset::fetchRows();
    sql::ResultSet rs;
    for (auto& f : fields())
        if (f->isData()) {
            rs.columns << f->name();
            rs.declaredTypes << QString();
        }
    return rs;
}

void MemTable::writeInsert() {
    if (dataDriver()) dataDriver()->insertRecord(*this);
}

void MemTable::writeUpdate() {
    if (dataDriver()) dataDriver()->updateRecord(*this);
}

void MemTable::writeDelete() {
    if (dataDriver()) dataDriver()->deleteRecord(*this);
}

void MemTable::emptyTable() {
    removeAllRows();
}

void MemTable::appendRow(const QVariantList& values) {
    // Write-back is off around append and post so the row only enters memory; the old setting
    // comes back on both the normal and the throwing path.
    const bool wb = writeBack();
    setWriteBack(false);
    try {
        append();
        int i = 0;
        // i counts data fields only, so values map by data-field order; extra values are ignored
        // and fields past the list are not set.
        for (auto& f : fields())
            if (f->isData() && i < values.size()) f->setValue(values[i++]);
        post();
    } catch (...) {
        setWriteBack(wb);
        throw;
    }
    setWriteBack(wb);
}

}  // namespace data
