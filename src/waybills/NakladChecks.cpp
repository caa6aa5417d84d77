/*
 * Checks a stored waybill before posting, each check reading the database directly by the waybill
 * number. linesOf loads the lines in idoper order, each with its position and whether its article
 * is in the catalogue. BadNumbers and IncompleteReceiptLines both build on it and return a ready
 * message for the user, or an empty string when nothing is found. The helpers wholeNumber,
 * numberProblem and shown decide what counts as a proper number and how the offending value is
 * quoted back. LineCount counts the lines whose article exists in the goods table.
 */
#include "waybills/NakladChecks.h"

#include <cmath>
#include <optional>

#include "platform/VariantNumbers.h"
#include "waybills/NakladKinds.h"

namespace waybills {

namespace {

// The bound-parameter set for :idnakl used by every query here.
sql::Params number(qint64 idnakl) {
    return {{QStringLiteral("idnakl"), idnakl}};
}

// The value as the user typed it, for the message.
QString shown(const QVariant& v) {
    // Doubles are shown with 17 significant digits so the stored value appears exactly: 0.1 shows
    // as 0.10000000000000001.
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 17);
    return v.toString();
}

// A whole number stored as a number (2, or 2.0), or nothing.
std::optional<qint64> wholeNumber(const QVariant& v) {
    if (!isNumberValue(v)) return std::nullopt;
    // Numeric values that are not floating point convert directly.
    if (v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float) return v.toLongLong();
    const double d = v.toDouble();
    // A floating value counts only when it is finite, has no fraction and is at most 1e15 in
    // magnitude. So 2.0 gives 2, while 2.5 gives nothing.
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 1e15) return std::nullopt;
    return qint64(d);
}

// Why a quantity or price is not a sound number; empty when it is (Null is sound here).
QString numberProblem(const QVariant& v) {
    // An empty quantity or price is not reported here.
    if (v.isNull() || !v.isValid()) return {};
    if (!isNumberValue(v)) return QStringLiteral("«%1» — не число").arg(shown(v));
    const double d = v.toDouble();
    if (!std::isfinite(d)) return QStringLiteral("«%1» — не конечное число").arg(shown(v));
    // The limit is kLargestNumber, the 1e12 the message spells out.
    if (std::fabs(d) > TNakladChecks::kLargestNumber)
        return QStringLiteral("«%1» — слишком большое число (допускается не больше %2 по модулю)")
            .arg(shown(v), QStringLiteral("1 000 000 000 000"));
    return {};
}

// One Journal row as checked here, with its 1-based place in idoper order.
struct Line {
    int position = 0;
    QVariant idgoods, amount, price, zak, ided;
    QString mark;
    bool known = false;  // the article is in the catalogue
};

std::vector<Line> linesOf(sql::Connection& c, qint64 idnakl) {
    // The article is looked up by its number (the table's own key), not through the lines' index.
    const sql::ResultSet r =
        c.select(QStringLiteral(
                     "select j.idgoods, j.amount, j.price, j.zak, j.ided, g.mark, g.idgoods from Journal j "
                     "left join Goods g on g.idgoods = j.idgoods where j.idnakl = :idnakl order by j.idoper"),
                 number(idnakl));
    // A left join keeps lines whose article is gone; their g.idgoods is Null, which leaves known
    // false.
    std::vector<Line> lines;
    int position = 0;
    for (const QVariantList& row : r.rows) {
        Line l;
        // Positions start at 1 in idoper order, matching the order the lines are listed in.
        l.position = ++position;
        l.idgoods = row[0];
        l.amount = row[1];
        l.price = row[2];
        l.zak = row[3];
        l.ided = row[4];
        l.mark = row[5].toString();
        l.known = !row[6].isNull();
        lines.push_back(std::move(l));
    }
    return lines;
}

QString lineName(const Line& l) {
    // A line is named "Строка 3", or "Строка 3 (article name)" when it has an article name.
    if (l.mark.isEmpty()) return QStringLiteral("Строка %1").arg(l.position);
    return QStringLiteral("Строка %1 (%2)").arg(l.position).arg(l.mark);
}

}  // namespace

QString TNakladChecks::BadNumbers(sql::Connection& c, qint64 idnakl) {
    QStringList found;
    const sql::ResultSet header =
        c.select(QStringLiteral("select idk, idow from Naklad where idnakl = :idnakl"), number(idnakl));
    // Without a header row only the lines are checked.
    if (!header.isEmpty()) {
        const QVariant idk = header.rows.front()[0], idow = header.rows.front()[1];
        // An empty or unknown whole kind or place is refused by the posting with its own message.
        if (!idk.isNull() && !wholeNumber(idk))
            found << QStringLiteral("Тип накладной «%1» — нужен целый номер типа от 1 до 8").arg(shown(idk));
        if (!idow.isNull() && !wholeNumber(idow))
            found << QStringLiteral("Место хранения «%1» — нужно 1 (магазин) или 2 (склад)").arg(shown(idow));
    }
    for (const Line& l : linesOf(c, idnakl)) {
        QStringList problems;
        if (!l.idgoods.isNull()) {
            // A code that is not whole is not also reported as missing from the catalogue.
            if (!wholeNumber(l.idgoods))
                problems << QStringLiteral("код товара «%1» — не целое число").arg(shown(l.idgoods));
            else if (!l.known)
                problems << QStringLiteral("товара с кодом %1 нет в каталоге").arg(shown(l.idgoods));
        }
        // The three number columns are checked alike, through pointers into the line.
        const std::pair<const char*, const QVariant*> values[] = {
            {"количество", &l.amount}, {"цена", &l.price}, {"закупочная цена", &l.zak}};
        for (const auto& [what, value] : values)
            if (const QString p = numberProblem(*value); !p.isEmpty())
                problems << QString::fromUtf8(what) + QLatin1Char(' ') + p;
        if (!l.ided.isNull() && !wholeNumber(l.ided))
            problems << QStringLiteral("единица измерения «%1» — не номер единицы").arg(shown(l.ided));
        // Each faulty line becomes one message line, its problems joined by "; ".
        if (!problems.isEmpty())
            found << lineName(l) + QStringLiteral(": ") + problems.join(QStringLiteral("; "));
    }
    if (found.isEmpty()) return {};
    return QStringLiteral(
               "Накладная № %1 не проведена: в ней есть значения, которые не являются числами нужного вида.\n"
               "%2\nИсправьте их и проведите накладную снова; остатки не изменены.")
        .arg(idnakl)
        .arg(found.join(QLatin1Char('\n')));
}

QString TNakladChecks::IncompleteReceiptLines(sql::Connection& c, qint64 idnakl) {
    const QVariant idk =
        c.scalar(QStringLiteral("select idk from Naklad where idnakl = :idnakl"), number(idnakl));
    // A kind that is Null, text or fractional gives an empty optional, which never equals
    // kReceipt, so such waybills are not questioned.
    if (wholeNumber(idk) != qint64(kReceipt)) return {};
    QStringList found;
    for (const Line& l : linesOf(c, idnakl)) {
        // Lines without an article are skipped.
        if (l.idgoods.isNull()) continue;
        QStringList missing;
        // A quantity of 0 counts as missing, but a price of 0 does not; only a Null price is
        // reported.
        if (l.amount.isNull() || l.amount.toDouble() == 0) missing << QStringLiteral("нет количества");
        if (l.price.isNull()) missing << QStringLiteral("нет цены");
        if (!missing.isEmpty())
            found << lineName(l) + QStringLiteral(": ") + missing.join(QStringLiteral(", "));
    }
    if (found.isEmpty()) return {};
    return QStringLiteral(
               "В приходной накладной № %1 не заполнены строки:\n%2\n"
               "Цена каталога у таких товаров останется прежней. Проводить накладную?")
        .arg(idnakl)
        .arg(found.join(QLatin1Char('\n')));
}

qint64 TNakladChecks::LineCount(sql::Connection& c, qint64 idnakl) {
    // "+ 0" keeps the engine from answering through the index on the waybill number.
    return c
        .scalar(
            QStringLiteral("select count(*) from Journal j inner join Goods g on g.idgoods = j.idgoods + 0 "
                           "where j.idnakl + 0 = :idnakl"),
            number(idnakl))
        .toLongLong();
}

}  // namespace waybills
