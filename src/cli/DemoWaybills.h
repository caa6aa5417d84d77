#pragma once

#include <QRandomGenerator>
#include <functional>

#include "platform/sql/Connection.h"

namespace cli {

// The waybills of the demo shop: receipts, sales, transfers and returns over the demo catalogue,
// each posted through the program's own posting code, so that stock, journal and sales figures
// agree. The waybills module installs the filler (from the admin tool's main) once posting
// exists, and adds the option --waybills M to the demo command with it; until then createDemo with
// waybills is refused with a message.
class DemoWaybills {
public:
    // Writes and posts count waybills; returns the number written.
    using Filler = std::function<int(sql::Connection& c, int count, QRandomGenerator& random)>;

    static void install(Filler filler);
    static bool available();
    static QString unavailableMessage() {
        return QStringLiteral("Создание накладных демо-магазина пока не поддерживается этой версией");
    }
    static int fill(sql::Connection& c, int count, QRandomGenerator& random);
};

}  // namespace cli
