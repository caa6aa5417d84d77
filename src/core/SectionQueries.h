#pragma once

#include <QString>
#include <QVariant>

namespace sql {
class Connection;
}

// Queries over the section tree of the goods catalogue (table Types) and the goods' sections.
// Missing rows give neutral values (0 or empty); database errors propagate.

// The parent section of a section number of at least 1; 0 when absent or null.
int TypeParent(sql::Connection& connection, int idtype);
// The name of a section number above 0; empty when absent or null.
QString TypeName(sql::Connection& connection, int idtype);
// The section of an article number above 0; 0 when absent or null.
int GoodsType(sql::Connection& connection, int idgoods);
// The names of the article's section and its parents from the top down, separated by "\"; empty
// for a null or non-positive article.
QString GoodsSectionPath(sql::Connection& connection, const QVariant& idgoods);
