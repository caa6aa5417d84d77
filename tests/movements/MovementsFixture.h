#pragma once

#include <QDateTime>

#include "fixtures/TestDatabase.h"
#include "platform/sql/JetDate.h"

// A shop on 15 March 2009 with two articles and the waybills around the edges of the default period
// of the goods movements (14.01.2009 to 15.03.2009).
struct MovementsShop {
    static QDate today() { return QDate(2009, 3, 15); }
    static double at(int y, int m, int d, int h = 0, int min = 0, int s = 0) {
        return sql::toJetDateTime(QDateTime(QDate(y, m, d), QTime(h, min, s)));
    }

    MovementsShop() {
        const int tools = db.addSection(QStringLiteral("Инструмент"));
        hammer = db.addArticle(tools, QStringLiteral("Молоток"), 10);
        nails = db.addArticle(tools, QStringLiteral("Гвозди"), 2);
        // Waybill 57, a sale at 23:59 of the period's last day, posted half a minute later: line 803.
        line(waybill(57, at(2009, 3, 15, 23, 59), true, 2), 803, hammer, 2, 10, 5,
             at(2009, 3, 15, 23, 59, 30));
        // The next day's first minute is outside.
        line(waybill(58, at(2009, 3, 16), true, 2), 804, hammer, 1, 10, 4, at(2009, 3, 16, 0, 1));
        // Not posted: never listed.
        line(waybill(59, at(2009, 3, 1, 10), false, 2), 805, hammer, 3, 10, QVariant(), QVariant());
        // The period's first day at midnight counts; the minute before it does not.
        const qint64 receipt = waybill(60, at(2009, 1, 14), true, 1);
        line(receipt, 806, hammer, 7, 9.5, 7, at(2009, 1, 14, 0, 5));
        line(receipt, 807, nails, 100, 2, 100, at(2009, 1, 14, 0, 5));
        line(waybill(61, at(2009, 1, 13, 23, 59), true, 1), 808, hammer, 1, 9, 1,
             at(2009, 1, 13, 23, 59, 40));
    }

    qint64 waybill(qint64 idnakl, double data, bool done, int idk) {
        return db.addWaybill({.idnakl = idnakl, .data = data, .idow = 1, .idk = idk, .done = done});
    }
    void line(qint64 idnakl, qint64 idoper, qint64 idgoods, double amount, double price,
              const QVariant& frest, const QVariant& saletime) {
        db.addLine({.idoper = idoper,
                    .idgoods = idgoods,
                    .amount = amount,
                    .price = price,
                    .frest = frest,
                    .idnakl = idnakl,
                    .ided = 1,
                    .saletime = saletime});
    }
    QString ids(std::initializer_list<qint64> list) const {
        QString text;
        for (qint64 id : list) text += QString::number(id) + QLatin1Char(',');
        return text;
    }

    TestDatabase db;
    qint64 hammer = 0;
    qint64 nails = 0;
};
