/*
 * Writes a money amount in Russian words. The amount is kept as an integer count of
 * ten-thousandths and split into whole units and hundredths, with the hundredths rounded half to
 * even. The whole part is cut into three-digit groups from trillions down to units. groupInWords
 * spells each group from the word tables, taking its noun forms and gender from GroupWords, and
 * the hundredths are appended as two digits with their own noun form.
 */
#include "pricing/SumToPropis.h"

#include <array>
#include <cmath>

namespace pricing {

namespace {

// Every word carries its trailing blank, so the pieces are simply appended.
const std::array<const char*, 10> kHundreds = {"",           "сто ",      "двести ",   "триста ",
                                               "четыреста ", "пятьсот ",  "шестьсот ", "семьсот ",
                                               "восемьсот ", "девятьсот "};
// Index 1 is empty because 10 to 19 come from kTeens instead.
const std::array<const char*, 10> kTens = {"",
                                           "",
                                           "двадцать ",
                                           "тридцать ",
                                           "сорок ",
                                           "пятьдесят ",
                                           "шестьдесят ",
                                           "семьдесят ",
                                           "восемьдесят ",
                                           "девяносто "};
const std::array<const char*, 10> kTeens = {"десять ",       "одиннадцать ", "двенадцать ",  "тринадцать ",
                                            "четырнадцать ", "пятнадцать ",  "шестнадцать ", "семнадцать ",
                                            "восемнадцать ", "девятнадцать "};
// The male forms serve roubles, millions and larger groups; the female ones serve thousands and
// hryvnias, as GroupWords::female selects.
const std::array<const char*, 10> kUnitsMale = {"",      "один ",  "два ",  "три ",    "четыре ",
                                                "пять ", "шесть ", "семь ", "восемь ", "девять "};
const std::array<const char*, 10> kUnitsFemale = {"",      "одна ",  "две ",  "три ",    "четыре ",
                                                  "пять ", "шесть ", "семь ", "восемь ", "девять "};

// One group of three digits: its three word forms (last digit 1, 2-4, otherwise), the gender of
// one and two, and whether a zero group still writes its word (the units group always does).
struct GroupWords {
    const char* one;
    const char* few;
    const char* many;
    bool female;
    bool wordWhenZero;
};

// Only the currency groups write their word when the group is zero. So 2 000 000 roubles reads
// "два миллиона рублей ", while a zero thousands group adds nothing.
const GroupWords kTrillions = {"триллион ", "триллиона ", "триллионов ", false, false};
const GroupWords kBillions = {"миллиард ", "миллиарда ", "миллиардов ", false, false};
const GroupWords kMillions = {"миллион ", "миллиона ", "миллионов ", false, false};
const GroupWords kThousands = {"тысяча ", "тысячи ", "тысяч ", true, false};
const GroupWords kRoubles = {"рубль ", "рубля ", "рублей ", false, true};
const GroupWords kHryvnias = {"гривна ", "гривни ", "гривен ", true, true};

// g must be 0 to 999 for the table lookups. For example, 112 with roubles gives "сто " and then,
// since 12 falls in 10 to 19, "двенадцать рублей ". 21 with thousands gives "двадцать одна тысяча
// ".
QString groupInWords(qint64 g, const GroupWords& w) {
    QString s = QString::fromUtf8(kHundreds[size_t(g / 100)]);
    const qint64 rest = g % 100;
    if (rest >= 10 && rest <= 19)
        return s + QString::fromUtf8(kTeens[size_t(rest - 10)]) + QString::fromUtf8(w.many);
    const qint64 last = rest % 10;
    s += QString::fromUtf8(kTens[size_t(rest / 10)]);
    s += QString::fromUtf8((w.female ? kUnitsFemale : kUnitsMale)[size_t(last)]);
    // A zero group without a word gives an empty string, since all three table entries are empty.
    // The units group goes on and gives "рублей ".
    if (g == 0 && !w.wordWhenZero) return s;
    if (last == 1) return s + QString::fromUtf8(w.one);
    if (last >= 2 && last <= 4) return s + QString::fromUtf8(w.few);
    return s + QString::fromUtf8(w.many);
}

// k is 0 to 99. 1 and 21 take "копейка"; 2 to 4 and 22 to 24 take "копейки"; 11 to 14 and all the
// rest take "копеек".
QString hundredthsWord(int k) {
    const int last = k % 10;
    if (last == 1 && k != 11) return QStringLiteral("копейка");
    if (last >= 2 && last <= 4 && (k < 10 || k > 14)) return QStringLiteral("копейки");
    return QStringLiteral("копеек");
}

}  // namespace

// llround rounds half away from zero: 1.23456 gives 12345.6, which becomes 12346.
qint64 toMoney4(double amount) {
    return std::llround(amount * 10000.0);
}

QString amountInWords(qint64 money4, WordsCurrency currency) {
    if (money4 < 0) return QStringLiteral("минус ") + amountInWords(-money4, currency);
    qint64 n = money4 / 10000;
    const qint64 fraction = money4 % 10000;  // ten-thousandths
    int k = int(fraction / 100);
    const int remainder = int(fraction % 100);
    // For example, 1.2350 is 12350, giving k=23 with remainder 50; since 23 is odd, k becomes 24.
    // For 1.2250, k=22 is even and stays 22.
    if (remainder > 50 || (remainder == 50 && k % 2 == 1)) ++k;  // an exact half goes to the even number
    if (k == 100) {  // 0.995 and up rounds to the next whole unit, never "100 копеек"
        ++n;
        k = 0;
    }

    QString words;
    // With no whole units, only the hundredths are written, without the currency word: 0.45 gives
    // "45 копеек".
    if (n > 0) {
        const GroupWords& units = currency == WordsCurrency::Rouble ? kRoubles : kHryvnias;
        // The groups run from high to low; 1 002 003 splits into 0 trillions, 0 billions, 1, 2 and
        // 3.
        const std::array<std::pair<qint64, const GroupWords*>, 5> groups = {
            std::pair{n / 1000000000000LL, &kTrillions}, std::pair{n / 1000000000 % 1000, &kBillions},
            std::pair{n / 1000000 % 1000, &kMillions}, std::pair{n / 1000 % 1000, &kThousands},
            std::pair{n % 1000, &units}};
        bool started = false;
        for (const auto& [g, w] : groups) {
            // Leading zero groups are skipped. After the first written group, zero groups still
            // pass through groupInWords, so the currency word is kept: 1 000 000 gives "один
            // миллион рублей ".
            if (g == 0 && !started) continue;
            started = true;
            words += groupInWords(g, *w);
        }
    }

    // Two digits with a leading zero: 5 gives "05".
    const QString digits = QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
    if (k == 0) return words + QStringLiteral("00 копеек");
    return words + digits + QLatin1Char(' ') + hundredthsWord(k);
}

QString SumInWordsRub(double amount) {
    return amountInWords(toMoney4(amount), WordsCurrency::Rouble);
}

QString SumInWordsUah(double amount) {
    return amountInWords(toMoney4(amount), WordsCurrency::Hryvnia);
}

QString SumInWordsForCurrency(int selCurrncy, double amount) {
    switch (selCurrncy) {
        case 0:
            return SumInWordsRub(amount);
        case 1:
            return SumInWordsUah(amount);
        default:
            return QStringLiteral("нет данных");
    }
}

}  // namespace pricing
