/*
 * Reads one row per waybill and posting moment for a period. Each row holds the waybill's lines
 * summed as price times amount, joined to the RestSuma record of the same date and time. The
 * waybill kind is looked up by name, and the difference of the two stock values is calculated per
 * row. Load opens the kinds before the rows so the lookup has names to show.
 */
#include "movements/SumRestData.h"

#include <QDateTime>

#include "core/DatePeriod.h"
#include "movements/Nakind.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/data/Money.h"

namespace movements {

TSumRestData::TSumRestData() : kinds_(TMyADOData::Create<TNakind>()) {}

// Load binds both parameters. A journal line counts only when RestSuma holds a record whose date
// and time match its waybill's date and sale time exactly.
QString TSumRestData::GetSQL() const {
    return QStringLiteral(
        "select n.data, j.saletime, n.idnakl, n.idk, Sum(j.price*j.amount) as naksuma,  rs.instrestsuma, "
        "rs.restsuma from (Naklad as n inner join Journal as j on n.idnakl = j.idnakl) inner join RestSuma "
        "as "
        "rs on (rs.operdate = n.data) and (rs.opertime = j.saletime) group by n.data, j.saletime, n.idnakl, "
        "n.idk, rs.instrestsuma, rs.restsuma having (n.data between :date1 and :date2)");
}

void TSumRestData::CreateFields(data::Dataset& ds) {
    using data::FieldType;
    ds.addField(QStringLiteral("data"), FieldType::DateTime)
        .setDisplayFormat(QStringLiteral("dd.mm.yyyy"))
        .setDisplayLabel(QStringLiteral("дата"));
    ds.addField(QStringLiteral("saletime"), FieldType::DateTime)
        .setDisplayFormat(QStringLiteral("hh:nn:ss"))
        .setDisplayLabel(QStringLiteral("время"));
    ds.addField(QStringLiteral("idnakl"), FieldType::Integer).setDisplayLabel(QStringLiteral("№ накладной"));
    ds.addField(QStringLiteral("idk"), FieldType::Integer).setVisible(false);
    // The kind name comes from the Kind rows whose idk matches this row's idk, and is up to 15
    // characters long.
    data::LookupDef kind;
    kind.dataset = kinds_->GetDataSet();
    kind.keyFields = QStringLiteral("idk");
    kind.lookupKeyFields = QStringLiteral("idk");
    kind.resultField = QStringLiteral("kind");
    ds.addLookupField(QStringLiteral("nakind"), FieldType::String, 15, kind)
        .setDisplayLabel(QStringLiteral("тип накладной"));
    ds.addField(QStringLiteral("naksuma"), FieldType::Float)
        .setDisplayFormat(data::moneyFormat())
        .setDisplayLabel(QStringLiteral("сумма по накладной"));
    ds.addField(QStringLiteral("instrestsuma"), FieldType::Float)
        .setDisplayFormat(data::moneyFormat())
        .setDisplayLabel(QStringLiteral("сумма товара после проводки"));
    ds.addField(QStringLiteral("restsuma"), FieldType::Float)
        .setDisplayFormat(data::moneyFormat())
        .setDisplayLabel(QStringLiteral("сумма всего товара"));
    ds.addCalcField(QStringLiteral("diff"), FieldType::Float)
        .setDisplayFormat(data::moneyFormat())
        .setDisplayLabel(QStringLiteral("разница"));
    ds.setReadOnly(true);
}

void TSumRestData::CalcFields(data::Dataset& ds) {
    // For example, 5200 after the posting against 5050 in all stock gives 150, which IsJump counts
    // as a jump.
    ds.setValue(QStringLiteral("diff"), ds.field(QStringLiteral("instrestsuma")).asFloat() -
                                            ds.field(QStringLiteral("restsuma")).asFloat());
}

void TSumRestData::Load(const QDate& from, const QDate& to) {
    // The lookup reads the kinds dataset, so it is opened here if it is not yet active.
    data::Dataset* kinds = kinds_->GetDataSet();
    if (!kinds->isActive()) kinds->open();
    data::Dataset* ds = GetDataSet();
    // The last day is taken whole: a posting at 23:59:59 of it counts.
    const DatePeriod days{from, to};
    ds->setParam(QStringLiteral("date1"), days.startTime());
    ds->setParam(QStringLiteral("date2"), days.lastInstant());
    Refresh(false);
}

}  // namespace movements
