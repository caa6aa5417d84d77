#include "platform/sql/JetDate.h"

#include <cmath>
#include <vector>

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

namespace {
// The day and the millisecond of the day a day number in range stands for: the time is rounded to
// the millisecond, and a fraction that rounds up to a whole day is the next day's midnight.
void splitJet(double v, qint64& day, qint64& ms) {
    day = static_cast<qint64>(std::trunc(v));
    ms = std::llround(jetTimeOfDay(v) * kMsPerDay);
    if (ms >= qint64(kMsPerDay)) {
        ms -= qint64(kMsPerDay);
        day += v >= 0 ? 1 : -1;
    }
}
}  // namespace

QDateTime jetToDateTime(double v) {
    if (!jetDateInRange(v)) return {};
    qint64 day = 0, ms = 0;
    splitJet(v, day, ms);
    return QDateTime(kEpoch.addDays(day), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// A format split into the numeric fields written directly and the text between them.
struct JetLocalText::Pattern {
    struct Part {
        char field;  // 0 for literal text
        int width;   // digits at least (the year: 2 is its last two digits)
        QString text;
    };
    std::vector<Part> parts;

    // Null for a format with a field or quoting only Qt writes.
    static std::unique_ptr<Pattern> parse(const QString& format) {
        auto p = std::make_unique<Pattern>();
        for (qsizetype i = 0; i < format.size();) {
            const QChar c = format[i];
            qsizetype run = 1;
            while (i + run < format.size() && format[i + run] == c) ++run;
            const char f = c.unicode() < 128 ? char(c.unicode()) : 0;
            const bool letter = c.isLetter() || c == u'\'';
            if (!letter) {
                p->parts.push_back({0, 0, QString(format.mid(i, run))});
            } else if (((f == 'd' || f == 'M' || f == 'h' || f == 'H' || f == 'm' || f == 's') && run <= 2) ||
                       (f == 'y' && (run == 2 || run == 4)) || (f == 'z' && run == 3)) {
                p->parts.push_back({f, int(run), {}});
            } else {
                return nullptr;
            }
            i += run;
        }
        return p;
    }

    QString write(qint64 day, qint64 ms) const {
        int y = 0, m = 0, d = 0;
        jetCivilFromDay(day, y, m, d);
        const int seconds = int(ms / 1000);
        // The characters are gathered on the stack: a date of a long list costs one allocation.
        constexpr qsizetype kRoom = 64;
        char16_t buffer[kRoom];
        qsizetype n = 0;
        QString text;
        const auto flush = [&](qsizetype needed) {
            if (n + needed <= kRoom) return;
            text.append(reinterpret_cast<const QChar*>(buffer), n);
            n = 0;
        };
        const auto number = [&](int value, int width) {
            char16_t digits[12];
            int count = 0;
            do {
                digits[count++] = char16_t(u'0' + value % 10);
                value /= 10;
            } while (value > 0);
            while (count < width) digits[count++] = u'0';
            flush(count);
            while (count > 0) buffer[n++] = digits[--count];
        };
        for (const Part& part : parts) {
            switch (part.field) {
                case 0:
                    if (part.text.size() > kRoom) {
                        flush(kRoom + 1);
                        text += part.text;
                    } else {
                        flush(part.text.size());
                        for (const QChar c : part.text) buffer[n++] = c.unicode();
                    }
                    break;
                case 'd':
                    number(d, part.width);
                    break;
                case 'M':
                    number(m, part.width);
                    break;
                case 'y':
                    number(part.width == 2 ? y % 100 : y, part.width);
                    break;
                case 'h':
                case 'H':
                    number(seconds / 3600, part.width);
                    break;
                case 'm':
                    number(seconds / 60 % 60, part.width);
                    break;
                case 's':
                    number(seconds % 60, part.width);
                    break;
                case 'z':
                    number(int(ms % 1000), 3);
                    break;
            }
        }
        if (text.isEmpty()) return QString(reinterpret_cast<const QChar*>(buffer), n);
        text.append(reinterpret_cast<const QChar*>(buffer), n);
        return text;
    }
};

JetLocalText::JetLocalText(QString format)
    : format_(std::move(format)), pattern_(Pattern::parse(format_)), zoneField_(format_.contains(u't')) {}

JetLocalText::~JetLocalText() = default;

bool JetLocalText::plainDay(qint64 day) {
    const auto known = plainDays_.constFind(day);
    if (known != plainDays_.cend()) return *known;
    // The day's midnight exists, the next midnight exists too and comes 24 hours later at the same
    // offset from UTC: no clock change falls within the day (no zone changes its clocks twice a day).
    const QDate date = kEpoch.addDays(day);
    const QDateTime start(date, QTime(0, 0)), next(date.addDays(1), QTime(0, 0));
    const bool plain = start.isValid() && next.isValid() && start.date() == date &&
                       start.time() == QTime(0, 0) && next.date() == date.addDays(1) &&
                       next.time() == QTime(0, 0) && start.offsetFromUtc() == next.offsetFromUtc() &&
                       start.msecsTo(next) == qint64(kMsPerDay);
    plainDays_.insert(day, plain);
    return plain;
}

QString JetLocalText::operator()(double v) {
    if (!jetDateInRange(v)) return {};
    qint64 day = 0, ms = 0;
    splitJet(v, day, ms);
    if (zoneField_ || !plainDay(day)) return jetToDateTime(v).toString(format_);
    if (pattern_) return pattern_->write(day, ms);
    // A date and time in UTC carry the same fields without asking for a zone.
    return QDateTime(kEpoch.addDays(day), QTime::fromMSecsSinceStartOfDay(int(ms)), Qt::UTC)
        .toString(format_);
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
