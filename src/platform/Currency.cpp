/*
 * Converts Currency's integer ten-thousandths to and from doubles, text and QVariants, and formats
 * amounts for display. Every rounding here is half away from zero. Doubles are first printed to
 * fifteen significant digits so that binary error does not decide the rounding.
 */
#include "platform/Currency.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Half away from zero on the value's shortest round-trip decimal form, so 1.00005 becomes 1.0001.
qint64 roundScaled(double value) {
    char buf[64];
    // For 1.00005 the product is slightly under 10000.5; printed with %.15g it reads 10000.5,
    // which then rounds to 10001.
    std::snprintf(buf, sizeof buf, "%.15g", value * Currency::kScale);
    const double scaled = std::strtod(buf, nullptr);
    return static_cast<qint64>(scaled < 0 ? -std::floor(-scaled + 0.5) : std::floor(scaled + 0.5));
}

}  // namespace

Currency Currency::fromDouble(double value) {
    if (!std::isfinite(value)) return {};
    return fromScaled(roundScaled(value));
}

Currency Currency::parse(const QString& text, bool* ok) {
    auto fail = [&] {
        if (ok) *ok = false;
        return Currency{};
    };
    QString s;
    for (QChar c : text)
        if (!c.isSpace() && c != QChar(0x00A0) && c != QChar(0x202F)) s += c;
    if (s.isEmpty()) return fail();
    bool negative = false;
    int i = 0;
    if (s[0] == u'-' || s[0] == u'+') {
        negative = s[0] == u'-';
        ++i;
    }
    qint64 whole = 0, frac = 0;
    int fracDigits = 0;
    bool digits = false, inFrac = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isDigit()) {
            digits = true;
            const int d = c.digitValue();
            if (!inFrac) {
                // The check runs before the digit is added, so whole*10+d, and later whole*kScale
                // plus four decimals, stay within qint64.
                if (whole > (INT64_MAX / kScale - 9) / 10) return fail();
                whole = whole * 10 + d;
            } else if (fracDigits < 4) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (d != 0) {
                return fail();
            }
        } else if ((c == u',' || c == u'.') && !inFrac) {
            inFrac = true;
        } else {
            return fail();
        }
    }
    if (!digits) return fail();
    // The fraction is padded to four digits: "1,5" gives frac 5000 and units 15000.
    while (fracDigits < 4) {
        frac *= 10;
        ++fracDigits;
    }
    if (ok) *ok = true;
    const qint64 units = whole * kScale + frac;
    return fromScaled(negative ? -units : units);
}

Currency Currency::fromVariant(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return {};
    if (value.metaType() == QMetaType::fromType<Currency>()) return value.value<Currency>();
    if (value.typeId() == QMetaType::QString) return parse(value.toString());
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return fromScaled(value.toLongLong() * kScale);
    return fromDouble(value.toDouble());
}

QString Currency::toString(int decimals, bool groupThousands) const {
    decimals = std::clamp(decimals, 0, 4);
    qint64 div = 1;
    for (int i = decimals; i < 4; ++i) div *= 10;
    qint64 u = units_ < 0 ? -units_ : units_;
    // With two decimals div is 100: 12345678 units (1234.5678) become 123457, printed as "1
    // 234,57" when grouped. A negative amount that rounds to zero gets no minus.
    u = (u + div / 2) / div;  // half away from zero
    qint64 scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    QString whole = QString::number(u / scale);
    if (groupThousands)
        for (int pos = int(whole.size()) - 3; pos > 0; pos -= 3) whole.insert(pos, u' ');
    QString out = (units_ < 0 && u != 0) ? QStringLiteral("-") + whole : whole;
    if (decimals > 0) out += u',' + QStringLiteral("%1").arg(u % scale, decimals, 10, QChar(u'0'));
    return out;
}

Currency Currency::operator*(double k) const {
    return fromDouble(toDouble() * k);
}

Currency Currency::roundedToCents() const {
    const qint64 a = units_ < 0 ? -units_ : units_;
    // For 1.235 (12350 units) this gives (12350+50)/100*100 = 12400, that is 1.24.
    const qint64 r = (a + 50) / 100 * 100;
    return fromScaled(units_ < 0 ? -r : r);
}
