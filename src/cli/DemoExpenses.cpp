/*
 * Builds a year of dated shop expenses in memory from a fixed monthly schedule plus random extras,
 * then inserts them into Charges in one transaction. fill walks month by month, starting with the
 * first month that touches the window. Each month's items are drawn from the shared generator and
 * passed to add, which drops any item dated outside the window and rounds its amount to kopecks.
 * weekday and between shape the days and amounts, and fill returns the number of rows written.
 */
#include "cli/DemoExpenses.h"

#include <cmath>
#include <vector>

#include "platform/sql/JetDate.h"

namespace cli {

namespace {

struct Expense {
    QDate day;
    QString name;
    double suma;
};

// Rounds to two decimals, e.g. 812.3456 becomes 812.35.
double kopecks(double v) {
    return std::round(v * 100) / 100;
}

// A whole amount between low and high, in steps of `step` roubles.
double between(QRandomGenerator& random, int low, int high, int step = 10) {
    // There are (high - low) / step + 1 choices. For 6000..14000 by 500 that is 17, so results run
    // 6000, 6500 … 14000, both ends included.
    return double(low + step * random.bounded((high - low) / step + 1));
}

// The working day on or after `day` (the shop pays nothing on Sundays).
QDate weekday(QDate day) {
    // A Sunday moves to Monday, which can fall in the next month; add still judges the day only by
    // the window.
    return day.dayOfWeek() == Qt::Sunday ? day.addDays(1) : day;
}

}  // namespace

int DemoExpenses::fill(sql::Connection& c, QRandomGenerator& random, const QDate& today) {
    // first is the day after the same date a year back, so first..today spans exactly one year,
    // both ends included.
    const QDate first = today.addYears(-1).addDays(1);
    std::vector<Expense> out;
    auto add = [&](const QDate& day, const QString& name, double suma) {
        if (day >= first && day <= today) out.push_back({day, name, kopecks(suma)});
    };

    // The loop starts on the 1st of first's month, so days of that month before first are
    // generated but dropped by add.
    const QDate firstMonth(first.year(), first.month(), 1);
    for (QDate month = firstMonth; month <= today; month = month.addMonths(1)) {
        const int days = month.daysInMonth();
        // Clamps the day to the month's length, so on(31) in February gives the 28th or 29th
        // before the Sunday shift.
        auto on = [&](int d) { return weekday(QDate(month.year(), month.month(), std::min(d, days))); };
        // November to March count as winter, which raises the electricity base from 5600 to 8200.
        const bool winter = month.month() <= 3 || month.month() >= 11;
        // The rent went up once, at the start of the year.
        add(on(5), QStringLiteral("Аренда помещения"), month.year() > first.year() ? 48000 : 45000);
        add(on(10), QStringLiteral("Заработная плата (аванс)"), 3 * 12000);
        add(on(25), QStringLiteral("Заработная плата"), 3 * 12000 + between(random, 6000, 14000, 500));
        // The bill falls on the 12th to 17th; random.bounded(180000) / 100.0 adds 0.00 to 1799.99
        // in kopeck steps.
        add(on(12 + random.bounded(6)), QStringLiteral("Электроэнергия"),
            (winter ? 8200 : 5600) + random.bounded(180000) / 100.0);
        add(on(12 + random.bounded(6)), QStringLiteral("Водоснабжение и водоотведение"),
            780 + random.bounded(42000) / 100.0);
        add(on(20), QStringLiteral("Вывоз мусора"), 1650);
        add(on(3), QStringLiteral("Связь и интернет"), 1290);
        add(on(1), QStringLiteral("Обслуживание расчетного счета"), 990);
        add(on(1), QStringLiteral("Охрана (пульт)"), 3200);

        // Three to six transport trips, each on any day of the month.
        const int trips = 3 + random.bounded(4);
        for (int i = 0; i < trips; ++i)
            add(on(1 + random.bounded(days)), QStringLiteral("Транспортные расходы"),
                between(random, 700, 3500, 50));
        const int packs = 1 + random.bounded(2);
        for (int i = 0; i < packs; ++i)
            add(on(1 + random.bounded(days)), QStringLiteral("Пакеты и упаковка"),
                between(random, 1200, 4200, 10));
        const int needs = 1 + random.bounded(3);
        for (int i = 0; i < needs; ++i)
            add(on(1 + random.bounded(days)), QStringLiteral("Хозяйственные нужды"),
                between(random, 250, 1800, 10) + random.bounded(100) / 100.0);
        if (random.bounded(4) == 0) {
            static const char* const repairs[] = {"Ремонт холодильной витрины", "Ремонт кассового аппарата",
                                                  "Замена замка входной двери", "Мелкий ремонт помещения"};
            add(on(1 + random.bounded(days)), QString::fromUtf8(repairs[random.bounded(4)]),
                between(random, 1500, 18000, 100));
        }
        // The simplified tax is paid for each quarter in the month after it.
        if (month.month() % 3 == 1)
            add(on(25), QStringLiteral("Налог (УСН)"), between(random, 18000, 32000, 1));
    }
    // One scales check, within the first 120 days of the window.
    add(weekday(first.addDays(random.bounded(120))), QStringLiteral("Поверка весов"), 2400);

    // The rows are collected before the transaction opens, so the transaction spans only the
    // inserts and commits them together.
    sql::Transaction t(c);
    const QString insert =
        QStringLiteral("insert into Charges (data, name, suma) values (:data, :name, :suma)");
    for (const Expense& e : out)
        c.execute(insert, {{QStringLiteral("data"), sql::toJetDate(e.day)},
                           {QStringLiteral("name"), e.name},
                           {QStringLiteral("suma"), e.suma}});
    t.commit();
    return int(out.size());
}

}  // namespace cli
