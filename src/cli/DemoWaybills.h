#pragma once

#include <QDateTime>
#include <QRandomGenerator>

#include "platform/sql/Connection.h"

namespace cli {

// A year of waybills for the demo shop: receipts from suppliers, retail sales and sales to named
// buyers, customer returns, transfers between the warehouse and the shop both ways, write-offs,
// stocktakings of a shelf, corrections and returns to suppliers, dated over the twelve months
// before `now` in the shop's opening hours. Quantities follow the stock as it goes (sales take what
// is there, receipts refill what runs low, transfers bring it from the warehouse), and every
// waybill but the last few is posted through the program's posting code, so stock, lines and
// posted flags agree as the program itself would have left them.
class DemoWaybills {
public:
    static constexpr int kDefaultCount = 2000;

    struct Summary {
        int waybills = 0;
        int lines = 0;
        int open = 0;  // left unposted
    };

    // Runs on a database holding the demo shop; each waybill is written and posted in its own
    // transaction. The same seed and moment give the same history.
    static Summary fill(sql::Connection& c, int count, QRandomGenerator& random,
                        const QDateTime& now = QDateTime::currentDateTime());

    // How many of `count` waybills stay open: none of one, one of a few, up to six of many.
    static int openCount(int count);
};

}  // namespace cli
