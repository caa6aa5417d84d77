#pragma once

#include <QDate>
#include <QString>

namespace waybills {

// What becomes of a date typed into a waybill's header: a date after today is today, silently; a
// date three or more days back is kept only if the user insists.
struct TNakladDateRule {
    QDate date;        // the date to keep (or to ask about)
    bool ask = false;  // whether the user is asked first; Cancel gives today
    QString question;  // "Вы указали дату 01.02.2026  несмотря на то, что сегодня 05.02.2026 . ..."

    static TNakladDateRule Check(const QDate& entered, const QDate& today);
};

}  // namespace waybills
