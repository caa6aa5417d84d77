#pragma once

#include <QString>
#include <vector>

#include "pricing/CennicRep.h"

namespace data {
class Dataset;
}
namespace sql {
class Connection;
}

namespace pricing {

// Where the tags of a sheet come from; every source repeats each tag `repeat` times in a row.
struct TTagSources {
    // The catalogue's current list (its sections, filter and order): the articles with a check mark,
    // or every article of the list when none has one.
    static std::vector<TagRow> fromGoodsList(data::Dataset& goods, int repeat);
    // Every article with a check mark that is not hidden, by name (the catalogue's marks).
    static std::vector<TagRow> marked(sql::Connection& conn, int repeat);
    // The lines of a waybill with the catalogue's price, by name; one set of tags per line.
    static std::vector<TagRow> waybill(sql::Connection& conn, qint64 idnakl, int repeat);
    // The prices a receipt changed at posting, from the new-price file (already repeated there).
    static std::vector<TagRow> newPrices(sql::Connection& conn, const QString& path, qint64 idnakl);
    // The own firm's short name, empty when the requisites have none.
    static QString ownFirmName(sql::Connection& conn);
};

}  // namespace pricing
