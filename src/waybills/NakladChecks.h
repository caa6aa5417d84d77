#pragma once

#include <QString>

#include "platform/sql/Connection.h"

namespace waybills {

// What is checked in a waybill before its stock moves.
class TNakladChecks {
public:
    // The largest quantity or price a line may hold: far above any shop's figures, and low enough
    // that no sum of postings ever leaves the range of numbers (or of money) the program keeps.
    static constexpr double kLargestNumber = 1e12;

    // The header's kind and place and the lines' articles, quantities and prices that are not
    // numbers of the right kind: a kind or place that is not a whole number (an unknown whole one
    // is refused by the posting itself), an article number that is not a whole number or no article of the
    // catalogue, a quantity, price or purchase price that is text, not finite or beyond kLargestNumber, a
    // unit that is not a whole number. Empty when everything is sound; otherwise the message for
    // the user, naming the lines (by their number in the waybill and their article).
    static QString BadNumbers(sql::Connection& c, qint64 idnakl);

    // A receipt's lines without a quantity (Null or 0) or without a selling price (Null), named
    // as above; empty when there are none or the waybill is of another kind. The question asked
    // before such a receipt is posted.
    static QString IncompleteReceiptLines(sql::Connection& c, qint64 idnakl);

    // How many lines with an article the waybill holds, counted over the lines table itself (never
    // through an index, which a damaged file may have lost entries of).
    static qint64 LineCount(sql::Connection& c, qint64 idnakl);
};

}  // namespace waybills
