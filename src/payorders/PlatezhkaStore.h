#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

#include "platform/Exception.h"
#include "platform/sql/Connection.h"

namespace payorders {

// A payment order that cannot be changed as asked (a wrong sum, a missing order).
TOVARIX_EXCEPTION(EPlatezhkaError, Exception)

// One payment order (table Platezhka).
struct PlatezhkaOrder {
    qint64 idplat = 0;
    QDate data;
    QVariant otkogo;  // the payer, an own firm
    QVariant komu;    // the recipient, any other counterparty
    QVariant suma;    // Null: no sum
    QString text;     // purpose of the payment
};

// An order node of the tree: year, month, "№" idplat " - " the recipient's short name.
struct OrderNode {
    int year = 0;
    int month = 0;
    qint64 idplat = 0;
    QString text;
};

// The payment orders without a window: the tree's rows, new and deleted orders, the fields written
// one by one as the window changes them. Every value goes into SQL as a bound parameter.
class TPlatezhkaStore {
public:
    explicit TPlatezhkaStore(sql::ConnectionPtr connection) : c_(std::move(connection)) {}

    // Orders in the order of their numbers.
    std::vector<qint64> Ids() const;
    int Count() const;
    std::optional<PlatezhkaOrder> Read(qint64 idplat) const;
    // A new order dated `date` with sum 0, stored at once; returns its number.
    qint64 AddNew(const QDate& date);
    // Deletes the order unless it is the last one; false when nothing was deleted.
    bool Delete(qint64 idplat);

    void SetDate(qint64 idplat, const QDate& date);
    void SetPayer(qint64 idplat, const QVariant& idr);
    void SetRecipient(qint64 idplat, const QVariant& idr);
    void SetSum(qint64 idplat, const QVariant& suma);
    void SetText(qint64 idplat, const QString& text);

    // The tree by year and month, years and months ascending, orders by number.
    std::vector<OrderNode> Tree() const;

    // "№12 - Водоканал", or "№12 - [нет Получателя]" without a recipient.
    static QString NodeText(qint64 idplat, const QVariant& nik);
    // 5, " марта ", 2024 and "  г." run together: "5 марта 2024  г.".
    static QString DatePropis(const QDate& date);
    // The sum typed by the user: a number with a point or comma, 0 to 999 999 999 999.99; nothing for
    // anything else (text, 1e308, a negative amount).
    static std::optional<double> ParseSum(const QString& text);
    static constexpr int kTextLength = 255;

private:
    void set(qint64 idplat, const QString& column, const QVariant& value);
    sql::ConnectionPtr c_;
};

}  // namespace payorders
