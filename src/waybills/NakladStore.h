#pragma once

#include <QDateTime>
#include <QVariant>
#include <optional>

#include "platform/Exception.h"
#include "platform/sql/Connection.h"

namespace waybills {

// A waybill refused for what it is: missing, already posted, of no known kind or place.
TOVARIX_EXCEPTION(ENakladRefused, Exception)

// The header of one waybill as posting and deletion need it. Null numbers read as 0, except the
// two parties, which the required-field check tells apart.
struct WaybillRow {
    qint64 idnakl = 0;
    double data = 0;  // day number
    int idk = 0;
    int idow = 0;
    QVariant otkogo;
    QVariant komu;
    bool done = false;
};

class TNakladStore {
public:
    static std::optional<WaybillRow> Read(sql::Connection& c, qint64 idnakl);
    // Like Read, but a missing waybill raises ENakladRefused ("Накладная № 5 не найдена").
    static WaybillRow Require(sql::Connection& c, qint64 idnakl);

    // A new unposted waybill of the kind with the kind's place and parties, dated `date`; returns
    // its number. Raises ENakladRefused for a kind outside 1..8.
    static qint64 Create(sql::Connection& c, int idk, const QDateTime& date);

    // Deletes the waybill with its lines, both in one transaction, so a failure between them
    // leaves neither lines without their waybill nor a waybill without its lines. A posted
    // waybill stays (ENakladRefused): its stock has moved and only its lines record why.
    static void Delete(sql::Connection& c, qint64 idnakl);

    static QString NotFoundMessage(qint64 idnakl);
    static QString PostedMessage(qint64 idnakl);
};

}  // namespace waybills
