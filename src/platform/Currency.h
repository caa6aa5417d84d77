#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>

// Money of the non-cash trade: a fixed-point amount with four decimals, held as an integer number of
// ten-thousandths, so sums and differences are exact.
class Currency {
public:
    static constexpr qint64 kScale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromScaled(qint64 units) {
        Currency c;
        c.units_ = units;
        return c;
    }
    // Rounds half away from zero to four decimals (on the decimal digits of the value).
    static Currency fromDouble(double value);
    // Reads "1 234,56", "1234.5", "-0,0001"; blanks (also non-breaking) are ignored; either decimal
    // separator is accepted. ok is false for anything else, or more than four decimals that are
    // not zeros.
    static Currency parse(const QString& text, bool* ok = nullptr);
    // A QVariant from the database or a field: a Currency, a number or a text. Null gives zero.
    static Currency fromVariant(const QVariant& value);

    constexpr qint64 scaled() const { return units_; }
    double toDouble() const { return double(units_) / kScale; }
    // With the Russian decimal comma and exactly `decimals` digits (0..4), rounded half away from
    // zero; groupThousands puts a blank between groups of three digits.
    QString toString(int decimals = 2, bool groupThousands = false) const;

    constexpr Currency operator-() const { return fromScaled(-units_); }
    constexpr Currency operator+(Currency o) const { return fromScaled(units_ + o.units_); }
    constexpr Currency operator-(Currency o) const { return fromScaled(units_ - o.units_); }
    constexpr Currency operator*(qint64 k) const { return fromScaled(units_ * k); }
    // Money times a quantity or a rate, rounded half away from zero to four decimals.
    Currency operator*(double k) const;
    Currency& operator+=(Currency o) {
        units_ += o.units_;
        return *this;
    }
    Currency& operator-=(Currency o) {
        units_ -= o.units_;
        return *this;
    }
    constexpr auto operator<=>(const Currency&) const = default;
    constexpr bool isZero() const { return units_ == 0; }
    // Rounded to whole kopecks (two decimals), half away from zero.
    Currency roundedToCents() const;

private:
    qint64 units_ = 0;
};

Q_DECLARE_METATYPE(Currency)
