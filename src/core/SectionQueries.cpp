/*
 * Scalar queries over the Types and Goods tables that append a positive number to the SQL text and
 * map a null result to 0 or an empty string. GoodsSectionPath uses them to climb from an article's
 * section up to the root, collecting names.
 */
#include "core/SectionQueries.h"

#include <QSet>
#include <QStringList>

#include "platform/sql/Connection.h"

namespace {
int intOrZero(const QVariant& v) {
    return v.isNull() ? 0 : v.toInt();
}
}  // namespace

int TypeParent(sql::Connection& connection, int idtype) {
    // Numbers below 1 skip the query entirely.
    if (idtype < 1) return 0;
    return intOrZero(
        connection.scalar(QStringLiteral("select prnt from Types where idtype =") + QString::number(idtype)));
}

QString TypeName(sql::Connection& connection, int idtype) {
    if (idtype <= 0) return {};
    const QVariant name =
        connection.scalar(QStringLiteral("select name from Types where idtype =") + QString::number(idtype));
    return name.isNull() ? QString() : name.toString();
}

int GoodsType(sql::Connection& connection, int idgoods) {
    if (idgoods <= 0) return 0;
    return intOrZero(connection.scalar(QStringLiteral("select idtype from Goods where idgoods =") +
                                       QString::number(idgoods)));
}

QString GoodsSectionPath(sql::Connection& connection, const QVariant& idgoods) {
    if (idgoods.isNull() || !idgoods.isValid()) return {};
    bool ok = false;
    const int article = idgoods.toInt(&ok);
    // Text that is not a number, or a value of 0 or below, gives an empty path without querying.
    if (!ok || article <= 0) return {};

    QStringList names;
    QSet<int> seen;  // a damaged tree whose parents loop must not hang the program
    // Stops at parent 0 or at a repeated section. For example, an article in section 7 whose
    // parent is 3, whose parent is 0, gives the name of 3, then "\", then the name of 7.
    for (int section = GoodsType(connection, article); section > 0 && !seen.contains(section);
         section = TypeParent(connection, section)) {
        seen.insert(section);
        // Prepending puts the topmost section first.
        names.prepend(TypeName(connection, section));
    }
    return names.join(QLatin1Char('\\'));
}
