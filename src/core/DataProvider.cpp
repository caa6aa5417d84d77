/*
 * Owns one data source for its lifetime and keeps it pointed at the current data object's dataset,
 * or at none when the object is null.
 */
#include "core/DataProvider.h"

#include "platform/data/DataSource.h"

TDataProv::TDataProv() : dataSource_(std::make_unique<data::DataSource>()) {}

TDataProv::~TDataProv() = default;

void TDataProv::DoSetData(const IDataPtr& data) {
    data_ = data;
    dataSource_->setDataset(data_ ? data_->GetDataSet() : nullptr);
}
