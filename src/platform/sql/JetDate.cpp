#include "platform/sql/JetDate.h"

#include <cmath>

namespace sql {

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
}  // namespace

bool jetDateInRange(double v) {
    // The fraction of a day before the epoch counts forward, so the whole part decides.
    return std::isfinite(v) && std::trunc(v) >= kJetFirstDay && std::trunc(v) <= kJetLastDay;
}

double toJetDate(const QDate& date) {
    return date.isValid() ? double(kEpoch.daysTo(date)) : 0.0;
}

double toJetDateTime(const QDateTime& dateTime) {
    if (!dateTime.isValid()) return 0.0;
    const double day = double(kEpoch.daysTo(dateTime.date()));
    const double frac = dateTime.time().msecsSinceStartOfDay() / kMsPerDay;
    return day >= 0 ? day + frac : day - frac;
}

double jetTimeOfDay(double v) {
    const double whole = std::trunc(v);
    return std::fabs(v - whole);
}

QDate jetToDate(double v) {
    if (!jetDateInRange(v)) return {};
    return kEpoch.addDays(static_cast<qint64>(std::trunc(v)));
}

QDateTime jetToDateTime(double v) {
    if (!jetDateInRange(v)) return {};
    qint64 day = static_cast<qint64>(std::trunc(v));
    qint64 ms = std::llround(jetTimeOfDay(v) * kMsPerDay);
    if (ms >= qint64(kMsPerDay)) {
        ms -= qint64(kMsPerDay);
        day += v >= 0 ? 1 : -1;
    }
    return QDateTime(kEpoch.addDays(day), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QVariant jetToVariant(const QVariant& stored) {
    if (stored.isNull()) return QVariant(QMetaType::fromType<QDateTime>());
    bool ok = false;
    const double v = stored.toDouble(&ok);
    if (!ok) return stored;
    return jetToDateTime(v);
}

// Howard Hinnant's days-from-civil algorithms, shifted to the 1899-12-30 epoch.
namespace {
constexpr long long kEpochFromUnix = -25569;  // 1899-12-30 is 25569 days before 1970-01-01
}

void jetCivilFromDay(long long day, int& year, int& month, int& dayOfMonth) {
    long long z = day + kEpochFromUnix + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    dayOfMonth = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

long long jetDayFromCivil(int y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 - kEpochFromUnix;
}

}  // namespace sql
