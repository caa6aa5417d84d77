#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class ICatalogue;
class IWaybillTarget;
class QWidget;

namespace data {
class Dataset;
}
namespace sql {
class Connection;
using ConnectionPtr = std::shared_ptr<Connection>;
}  // namespace sql

// A new article as the user confirmed it in the new-name dialog: its name and section.
struct TNewArticleChoice {
    QString name;
    int idtype = 0;
};

// The seams through which one business module offers a piece of itself to another without either
// including the other: the owner fills its part when it registers (or while its window is open),
// the user calls it only when it is set.
struct TModuleSeams {
    // The open waybill window (waybills module): Enter and drops in the catalogue add articles to it.
    IWaybillTarget* waybill = nullptr;
    // "Добавить новое название?" (goods module): the user checks a name typed into a receipt and
    // picks its section; nothing when cancelled.
    std::function<std::optional<TNewArticleChoice>(QWidget* owner, sql::Connection& conn,
                                                   const QString& typedName)>
        newArticle;
    // The staff dialog over a persons list, shown modally (counterparties module).
    std::function<void(QWidget* owner, data::Dataset& persons)> editPersons;
    // The goods movements frame for the panel at the bottom of the catalogue (movements module), made
    // in `parent` on the catalogue's database connection.
    std::function<QWidget*(QWidget* catalogue, QWidget* parent, const sql::ConnectionPtr& conn)>
        goodsMovementsFrame;

    // The open goods catalogue (goods module): price changes, the order, tags and the price list work
    // on it.
    ICatalogue* catalogue = nullptr;
    // Computes the order for a number of weeks before the order view shows (pricing module).
    std::function<void(ICatalogue& catalogue, int weeks)> computeOrder;

    static TModuleSeams& instance();
};
