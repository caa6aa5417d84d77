/*
 * Supplies the SQL of three goods data objects and factories that create them, turning any
 * std::exception thrown during creation into that object's own error type. GoodsNameList opens a
 * fresh goods dataset and copies its mark column into one static list.
 */
#include "goods/GoodsDataObjects.h"

#include "goods/GoodsErrors.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"

namespace goods {

QString TGoodsDS::GetSQL() const {
    return QStringLiteral(
        "select idgoods, mark, ided, price, [idgoods] & \"\" as ID from Goods order by mark");
}

QString TEdizmDS::GetSQL() const {
    return QStringLiteral("select e.ed, g.idgoods from Edizm e inner join Goods g on e.ided = g.ided");
}

QString TEdizmSmallDS::GetSQL() const {
    return QStringLiteral("select ided, ed from Edizm order by ed");
}

namespace {

const QString kCreationFailed = QStringLiteral("Ошибка создания интерфейса");

// Shared by the three factories; the Error parameter picks which exception carries the creation
// message.
template <class Object, class Error>
IDataPtr NewDataObject() {
    try {
        return TMyADOData::Create<Object>();
    } catch (const std::exception&) {
        throw Error(kCreationFailed);
    }
}

}  // namespace

IDataPtr NewGoodsDS() {
    return NewDataObject<TGoodsDS, EGoodsDSErr>();
}

IDataPtr NewEdizmDS() {
    return NewDataObject<TEdizmDS, EEdizmDSErr>();
}

IDataPtr NewEdizmSmallDS() {
    return NewDataObject<TEdizmSmallDS, EEdizmSmallDSErr>();
}

const QStringList& GoodsNameList() {
    static QStringList names;
    // The list is cleared before the dataset is read, so a failed open leaves it empty for every
    // holder of the reference.
    names.clear();
    const IDataPtr goods = NewGoodsDS();
    data::Dataset* ds = goods->GetDataSet();
    try {
        ds->close();
        ds->open();
        ds->first();
    } catch (const std::exception& e) {
        throw EGoodsItemsErr(QString::fromUtf8(e.what()));
    }
    names.reserve(ds->recordCount());
    const data::Field* mark = ds->findField(QStringLiteral("mark"));
    // A dataset without a mark field still yields one empty name per row.
    for (; !ds->eof(); ds->next()) names << (mark ? mark->asString() : QString());
    return names;
}

}  // namespace goods
