/*
 * Builds one aggregate SELECT per figure kind. Waybill figures join Journal lines to posted Naklad
 * rows of the period; expenses read Charges directly. TCalc is the data object that carries a
 * kind's statement. CalcSum creates one, binds :start and :fin from the day range, opens it and
 * reads the single value as Currency.
 */
#include "expenses/Calc.h"

#include "core/DatePeriod.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"

namespace expenses {

namespace {

// Sales and returns differ only in the measure, the kind of waybill and who the other party is.
QString waybillSum(const QString& measure, const QString& party) {
    // %1 is the summed measure and %2 the party condition. n.done keeps only posted waybills.
    // Example: kCashSales gives Sum(j.amount * j.price) over lines whose waybill has komu = 0 and
    // idk = 2 and a date inside the period.
    return QStringLiteral(
               "select Sum(%1) from Journal j inner join Naklad n on j.idnakl = n.idnakl where (n.data >= "
               ":start) and (n.data <= :fin) and %2 and n.done")
        .arg(measure, party);
}

// The line's value at its price. Example: 3 units at 50 give 150.
const QString kValue = QStringLiteral("j.amount * j.price");
// The line's margin, using the line's zak for the purchase price. Example: 3 units at price 50
// with zak 40 give 3 × 10 = 30.
const QString kMargin = QStringLiteral("j.amount * (j.price - j.zak)");

}  // namespace

QString TCalc::Statement(int kind) {
    switch (kind) {
        case kCashSales:
            return waybillSum(kValue, QStringLiteral("(n.komu = 0) and (n.idk = 2)"));
        case kNonCashSales:
            return waybillSum(kValue, QStringLiteral("(n.komu > 0) and (n.idk = 2)"));
        case kCashReturns:
            return waybillSum(kValue, QStringLiteral("(n.otkogo = 0) and (n.idk = 6)"));
        case kNonCashReturns:
            return waybillSum(kValue, QStringLiteral("(n.otkogo > 0) and (n.idk = 6)"));
        case kCashSalesMargin:
            return waybillSum(kMargin, QStringLiteral("(n.komu = 0) and (n.idk = 2)"));
        case kNonCashSalesMargin:
            return waybillSum(kMargin, QStringLiteral("(n.komu > 0) and (n.idk = 2)"));
        case kCashReturnsMargin:
            return waybillSum(kMargin, QStringLiteral("(n.otkogo = 0) and (n.idk = 6)"));
        case kNonCashReturnsMargin:
            return waybillSum(kMargin, QStringLiteral("(n.otkogo > 0) and (n.idk = 6)"));
        case kExpenses:
            // Expenses do not use waybills: the sum is taken over the Charges rows dated inside
            // the period.
            return QStringLiteral("select Sum(suma) from Charges where (data >= :start) and (data <= :fin)");
        case kWriteOffs:
            return waybillSum(kValue, QStringLiteral("(n.idk = 7)"));
        default:
            break;
    }
    // Kinds outside the switch, including kCalcKindCount, land here.
    throw EProfitCalcException(QStringLiteral("Неизвестный вид расчета: %1").arg(kind));
}

TCalc::TCalc(int kind) : kind_(kind) {
    Statement(kind);  // refuses an unknown kind before the data object is built
}

Currency CalcSum(int kind, const QDate& start, const QDate& fin) {
    try {
        // The object is created through TMyADOData::Create, which may call the protected
        // constructor because TMyADOData is a friend of TCalc.
        const std::shared_ptr<TCalc> calc = TMyADOData::Create<TCalc>(kind);
        data::Dataset& ds = *calc->GetDataSet();
        const DatePeriod days{start, fin};
        // :start is the beginning of the first day and :fin the last instant of the last day. This
        // way rows stored with a time of day on the last day are still counted.
        ds.setParam(QStringLiteral("start"), days.startTime());
        ds.setParam(QStringLiteral("fin"), days.lastInstant());
        ds.open();
        // A result without a row gives a zero Currency.
        return ds.isEmpty() ? Currency() : Currency::fromVariant(ds.field(0).value());
    } catch (const EProfitCalcException&) {
        // An EProfitCalcException, for example an unknown kind, passes through as it is, so it is
        // not wrapped a second time.
        throw;
    } catch (const Exception& e) {
        throw EProfitCalcException(e.message());
    }
}

}  // namespace expenses
