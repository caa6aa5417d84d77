/*
 * Reads and writes payment orders in the Platezhka table through one shared connection, with every
 * value bound as a parameter. Tree builds the navigation list in three levels of queries: distinct
 * years, then the months of each year, then the orders of each month joined to Rekvizit for the
 * recipient's short name. Single fields are written through set, which throws EPlatezhkaError when
 * the order's row is gone. Dates are stored as Jet date numbers and converted with sql::toJetDate
 * and sql::jetToDate.
 */
#include "payorders/PlatezhkaStore.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "core/CommonFunctions.h"
#include "platform/sql/JetDate.h"

namespace payorders {

std::vector<qint64> TPlatezhkaStore::Ids() const {
    std::vector<qint64> ids;
    const sql::ResultSet rs = c_->select(QStringLiteral("select idplat from Platezhka order by idplat"));
    ids.reserve(size_t(rs.size()));
    for (int i = 0; i < rs.size(); ++i) ids.push_back(rs.value(i, QStringLiteral("idplat")).toLongLong());
    return ids;
}

int TPlatezhkaStore::Count() const {
    return c_->scalar(QStringLiteral("select count(*) from Platezhka")).toInt();
}

std::optional<PlatezhkaOrder> TPlatezhkaStore::Read(qint64 idplat) const {
    const sql::ResultSet rs = c_->select(QStringLiteral("select * from Platezhka where idplat=:idplat;"),
                                         {{QStringLiteral("idplat"), idplat}});
    // An unknown number yields no order rather than an empty one.
    if (rs.isEmpty()) return std::nullopt;
    PlatezhkaOrder o;
    o.idplat = idplat;
    const QVariant d = rs.value(0, QStringLiteral("data"));
    // A Null date leaves data as an invalid QDate. The sum and the two counterparties stay raw
    // QVariants, so Null remains visible to the caller.
    if (!d.isNull()) o.data = sql::jetToDate(d.toDouble());
    o.otkogo = rs.value(0, QStringLiteral("otkogo"));
    o.komu = rs.value(0, QStringLiteral("komu"));
    o.suma = rs.value(0, QStringLiteral("suma"));
    o.text = rs.value(0, QStringLiteral("text")).toString();
    return o;
}

qint64 TPlatezhkaStore::AddNew(const QDate& date) {
    c_->execute(QStringLiteral("insert into Platezhka(data, suma) values(:data, 0)"),
                {{QStringLiteral("data"), sql::toJetDate(date)}});
    return c_->lastInsertId();
}

bool TPlatezhkaStore::Delete(qint64 idplat) {
    // The count and the delete share one transaction. When the order is the last one, the function
    // returns before commit and deletes nothing.
    sql::Transaction t(*c_);
    if (Count() <= 1) return false;
    const int n = c_->execute(QStringLiteral("delete from Platezhka where idplat=:idplat"),
                              {{QStringLiteral("idplat"), idplat}});
    t.commit();
    return n > 0;
}

void TPlatezhkaStore::set(qint64 idplat, const QString& column, const QVariant& value) {
    // The column name is spliced into the text and comes only from the fixed setters below. Zero
    // affected rows means the order no longer exists, which throws.
    const int n = c_->execute(
        QStringLiteral("update Platezhka set ") + column + QStringLiteral("=:v where idplat=:idplat"),
        {{QStringLiteral("v"), value}, {QStringLiteral("idplat"), idplat}});
    if (n == 0)
        throw EPlatezhkaError(QStringLiteral("Платежное поручение № %1 не найдено: его удалили").arg(idplat));
}

void TPlatezhkaStore::SetDate(qint64 idplat, const QDate& date) {
    set(idplat, QStringLiteral("data"), date.isValid() ? QVariant(sql::toJetDate(date)) : QVariant());
}

void TPlatezhkaStore::SetPayer(qint64 idplat, const QVariant& idr) {
    set(idplat, QStringLiteral("otkogo"), idr);
}

void TPlatezhkaStore::SetRecipient(qint64 idplat, const QVariant& idr) {
    set(idplat, QStringLiteral("komu"), idr);
}

void TPlatezhkaStore::SetSum(qint64 idplat, const QVariant& suma) {
    set(idplat, QStringLiteral("suma"), suma);
}

void TPlatezhkaStore::SetText(qint64 idplat, const QString& text) {
    set(idplat, QStringLiteral("text"), text.left(kTextLength));
}

std::vector<OrderNode> TPlatezhkaStore::Tree() const {
    std::vector<OrderNode> nodes;
    std::vector<int> years;
    const sql::ResultSet ys = c_->select(QStringLiteral("select distinct Year(data) as Ye from Platezhka"));
    for (int i = 0; i < ys.size(); ++i)
        if (!ys.value(i, QStringLiteral("Ye")).isNull())
            years.push_back(ys.value(i, QStringLiteral("Ye")).toInt());
    std::sort(years.begin(), years.end());
    for (int year : years) {
        std::vector<int> months;
        const sql::ResultSet ms = c_->select(
            QStringLiteral(
                "select distinct Year(data) as Ye, Month(data) as Mo from Platezhka  where Year(data)=") +
            QString::number(year));
        // Years and months are sorted here because the queries carry no order by.
        for (int i = 0; i < ms.size(); ++i) months.push_back(ms.value(i, QStringLiteral("Mo")).toInt());
        std::sort(months.begin(), months.end());
        for (int month : months) {
            const sql::ResultSet os = c_->select(
                QStringLiteral(
                    "select distinct Year(p.data) as Ye, Month(p.data) as Mo, Day(p.data) as "
                    "Dy,p.idplat,r.nik "
                    "from Platezhka as p left join Rekvizit as r  on p.komu=r.idr where (Year(p.data)=") +
                QString::number(year) + QStringLiteral(") and (Month(p.data)=") + QString::number(month) +
                QStringLiteral(")"));
            std::vector<OrderNode> part;
            for (int i = 0; i < os.size(); ++i) {
                const qint64 id = os.value(i, QStringLiteral("idplat")).toLongLong();
                // A missing recipient, including an idr with no Rekvizit row, comes back from the
                // left join as a Null nik.
                part.push_back({year, month, id, NodeText(id, os.value(i, QStringLiteral("nik")))});
            }
            // Within a month, orders go by number, not by day: order 7 dated the 20th comes before
            // order 9 dated the 3rd.
            std::sort(part.begin(), part.end(),
                      [](const OrderNode& a, const OrderNode& b) { return a.idplat < b.idplat; });
            nodes.insert(nodes.end(), part.begin(), part.end());
        }
    }
    return nodes;
}

QString TPlatezhkaStore::NodeText(qint64 idplat, const QVariant& nik) {
    const QString name = nik.isNull() || !nik.isValid() ? QStringLiteral("[нет Получателя]") : nik.toString();
    return QStringLiteral("№") + QString::number(idplat) + QStringLiteral(" - ") + name;
}

QString TPlatezhkaStore::DatePropis(const QDate& date) {
    if (!date.isValid()) return QString();
    // Day, month name and year are joined with no blanks added here, then two blanks and г.
    // follow.
    return QString::number(date.day()) + MonthNameGenitive(date.month()) + QString::number(date.year()) +
           QStringLiteral("  г.");
}

std::optional<double> TPlatezhkaStore::ParseSum(const QString& text) {
    // The pattern allows one to twelve digits and at most two decimals after a point or comma, so
    // a sign, an exponent or a third decimal fails. For example, " 1 234,5 " becomes "1234,5",
    // matches, and is read as 1234.5.
    static const QRegularExpression re(QStringLiteral("^\\d{1,12}([.,]\\d{0,2})?$"));
    QString s = text.trimmed();
    s.remove(QLatin1Char(' '));
    s.remove(QChar(0x00A0));
    if (!re.match(s).hasMatch()) return std::nullopt;
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

}  // namespace payorders
