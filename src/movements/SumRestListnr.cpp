/*
 * Registers with the broker's mediator on construction. On binding, it points the grid at the
 * provider's data source and colours each row by that row's own diff value.
 */
#include "movements/SumRestListnr.h"

#include "core/Broker.h"
#include "movements/SumRestData.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "shared/grid/DBGridEh.h"

namespace movements {

TSumRestListnr::TSumRestListnr(IDataProvPtr provider) : provider_(std::move(provider)) {
    Broker::GetMediator().Register(this);
}

void TSumRestListnr::Bind(TDBGridEh& grid) {
    grid.setDataSource(provider_->GetDataSource());
    data::DataSource* source = provider_->GetDataSource();
    // The style reads the colours at paint time and holds this, so the listener has to outlive the
    // grid. An inactive dataset, or one without diff, keeps the default style.
    grid.datasetModel()->onCellStyle = [this, source](int row, int, data::DatasetModel::CellStyle& style) {
        data::Dataset* ds = source->dataset();
        if (!ds || !ds->isActive()) return;
        const data::Field* diff = ds->findField(QStringLiteral("diff"));
        if (!diff || !TSumRestData::IsJump(ds->valueAt(row, diff->index()).toDouble())) return;
        style.background = HighlightBackground;
        style.foreground = HighlightText;
    };
}

}  // namespace movements
