#pragma once

#include <memory>

#include "core/DataIntf.h"

// The base provider: holds its data object and a data source on the object's dataset.
class TDataProv : public IDataProv {
public:
    TDataProv();
    ~TDataProv() override;

    data::DataSource* GetDataSource() const override { return dataSource_.get(); }
    void SetData(const IDataPtr& data) override { DoSetData(data); }
    void GetData(IDataPtr& data) const override { data = data_; }

protected:
    // Descendants add work (opening the data, filling a cache) and call the base.
    virtual void DoSetData(const IDataPtr& data);
    const IDataPtr& Data() const { return data_; }

private:
    IDataPtr data_;
    std::unique_ptr<data::DataSource> dataSource_;
};
