/*
 * Decides which date to keep for a typed waybill date. Check clamps future dates to today first,
 * so a date is only questioned after that step.
 */
#include "waybills/NakladDateRule.h"

namespace waybills {

TNakladDateRule TNakladDateRule::Check(const QDate& entered, const QDate& today) {
    TNakladDateRule r;
    r.date = entered > today ? today : entered;
    // With today as day 10, day 7 (exactly three days back) is asked about, while day 8 is kept
    // without a question.
    if (r.date <= today.addDays(-3)) {
        const QString format = QStringLiteral("dd.MM.yyyy");
        r.ask = true;
        r.question = QStringLiteral(
                         "Вы указали дату %1  несмотря на то, что сегодня %2 . Вы настаиваете на "
                         "сохранении указанной даты?")
                         .arg(r.date.toString(format), today.toString(format));
    }
    return r;
}

}  // namespace waybills
