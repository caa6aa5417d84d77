/*
 * Computes and stores percentage price changes over Goods. RoundPrice turns a raw result into a
 * rounded price, and newValue picks the source column by kind and applies the factor. apply checks
 * the percentage first. Then, for each distinct article, it reads, computes, checks and writes the
 * value and chk, all in one transaction, and collects the old and new values.
 */
#include "pricing/PriceChange.h"

#include <cmath>
#include <unordered_set>

#include "platform/sql/Connection.h"

namespace pricing {

double RoundPrice(double x, bool round) {
    if (!round || !std::isfinite(x) || x <= 0) return x;
    // Small values are scaled, rounded and scaled back: 0.0432 becomes 4.32, rounds to 4.5 and
    // returns 0.045.
    if (x < 0.1) return RoundPrice(x * 100, true) / 100;
    if (x < 1) return RoundPrice(x * 10, true) / 10;
    // To the cent first, an exact half to the even cent (the default rounding mode), then up to the
    // next half unit.
    const double cents = std::nearbyint(x * 100);
    const double whole = std::floor(cents / 100);
    const double fraction = cents - whole * 100;
    if (fraction <= 0) return whole;
    return fraction <= 50 ? whole + 0.5 : whole + 1;
}

void TPriceChange::checkPercent(double percent) {
    if (!std::isfinite(percent) || percent <= -100 || percent > kMaxPercent)
        throw EPriceChange(
            QStringLiteral("Процент изменения цены должен быть больше -100 и не больше %1").arg(kMaxPercent));
}

std::optional<double> TPriceChange::newValue(PriceKind kind, const QVariant& price, const QVariant& zak,
                                             double percent, bool round) {
    // A percentage of 10 gives 1.1 and −20 gives 0.8.
    const double f = percent / 100 + 1;
    switch (kind) {
        case PriceKind::Price:
            return RoundPrice(price.toDouble() * f, round);
        case PriceKind::Markup:
            // Without a purchase price the article would get the price 0 and sell for nothing.
            if (zak.isNull() || zak.toDouble() <= 0) return std::nullopt;
            return RoundPrice(zak.toDouble() * f, round);
        case PriceKind::Purchase:
            // A null purchase price reads as 0 here, so the new purchase price is 0.
            return RoundPrice(zak.toDouble() * f, round);
    }
    return std::nullopt;
}

PriceChangeResult TPriceChange::apply(sql::Connection& conn, const QList<qint64>& ids, PriceKind kind,
                                      double percent, bool round, const Progress& progress) {
    checkPercent(percent);
    PriceChangeResult result;
    result.changed.reserve(size_t(ids.size()));
    const QString column = columnOf(kind);
    const QString select = QStringLiteral("select price, zak, mark from Goods where idgoods=:idgoods");
    const QString update =
        QStringLiteral("update Goods set %1=:value, chk=True where idgoods=:idgoods").arg(column);
    // A repeated id is handled once; i still counts positions in ids, so the progress total is the
    // full list size.
    std::unordered_set<qint64> seen;
    sql::Transaction tr(conn);
    const int total = int(ids.size());
    for (int i = 0; i < total; ++i) {
        const qint64 id = ids[i];
        if (!seen.insert(id).second) continue;
        const sql::ResultSet rs = conn.select(select, {{QStringLiteral("idgoods"), id}});
        // Each of these errors is raised before the commit, so none of the change is stored.
        if (rs.isEmpty()) throw EPriceChange(QStringLiteral("Товар с кодом %1 не найден").arg(id));
        if (rs.value(0, QStringLiteral("mark")).toString().trimmed().isEmpty())
            throw EPriceChange(
                QStringLiteral("Название товара не может быть пустой строкой. Код товара %1").arg(id));
        const QVariant price = rs.value(0, QStringLiteral("price"));
        const QVariant zak = rs.value(0, QStringLiteral("zak"));
        const std::optional<double> v = newValue(kind, price, zak, percent, round);
        if (!v) {
            result.withoutPurchasePrice.push_back(id);
            continue;
        }
        if (!std::isfinite(*v) || std::abs(*v) >= kMaxValue)
            throw EPriceChange(QStringLiteral("Новая цена товара с кодом %1 слишком велика").arg(id));
        conn.execute(update, {{QStringLiteral("value"), *v}, {QStringLiteral("idgoods"), id}});
        // The old value comes from the column being changed: zak for Purchase, price otherwise.
        result.changed.push_back({id, (kind == PriceKind::Purchase ? zak : price).toDouble(), *v});
        // Progress is reported every 250 positions and at the last one; a false reply raises
        // EAbort before the commit.
        if (progress && (i % 250 == 249 || i + 1 == total) && !progress(i + 1, total)) throw EAbort();
    }
    tr.commit();
    return result;
}

}  // namespace pricing
