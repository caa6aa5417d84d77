/*
 * Implements the catalogue's article rules: the markup percentage, the name checks, and hiding an
 * article inside a transaction only when neither stock is positive.
 */
#include "goods/GoodsRules.h"

#include <QLocale>

#include "goods/GoodsErrors.h"
#include "goods/GoodsSql.h"
#include "platform/sql/Connection.h"

namespace goods::GoodsRules {

std::optional<double> procent(const QVariant& price, const QVariant& zak) {
    if (zak.isNull() || !zak.isValid()) return std::nullopt;
    const double z = zak.toDouble();
    // The !(z > 0) form also rejects NaN. Example: price 150 with zak 100 gives (1.5 − 1) × 100 =
    // 50.
    if (!(z > 0)) return std::nullopt;
    return (price.toDouble() / z - 1.0) * 100.0;
}

QString capitalizeFirst(const QString& text) {
    if (text.isEmpty()) return text;
    // A surrogate pair counts as one character.
    const int len = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return QLocale().toUpper(text.left(len)) + text.mid(len);
}

bool isBlankName(const QString& name) {
    return name.trimmed().isEmpty();
}

void hideArticle(sql::Connection& conn, qint64 idgoods, const QVariant& rest1, const QVariant& rest2) {
    if (rest1.toDouble() > 0 || rest2.toDouble() > 0) throw ERestNotZero(kRestNotZero);
    sql::Transaction tr(conn);
    // Stock is read again inside the transaction; a missing row does not block hiding.
    const sql::ResultSet stock =
        conn.select(QStringLiteral("select rest1, rest2 from Goods where idgoods=:idgoods"),
                    {{QStringLiteral("idgoods"), idgoods}});
    if (!stock.isEmpty() && (stock.rows[0][0].toDouble() > 0 || stock.rows[0][1].toDouble() > 0))
        throw ERestNotZero(kRestNotZero);
    // hideWithoutStock only matches when both stocks are exactly zero. deleteStatement then sets
    // hidden without a stock test, which is how an article with negative stock gets hidden.
    conn.execute(GoodsSql::hideWithoutStock(idgoods));
    conn.execute(GoodsSql::deleteStatement(), {{QStringLiteral("idgoods"), idgoods}});
    tr.commit();
}

}  // namespace goods::GoodsRules
