/*
 * Checks how money amounts are written in Russian words, in roubles and in hryvnias. Covers
 * choosing the currency by its number and by the stored setting, and the GetSumPropRus function
 * offered to report scripts. The whole units are spelled out with the right grammatical number and
 * gender, while the hundredths stay as two digits followed by the matching word. The tests that
 * write the setting run inside a TempSettings scope.
 */
#include <gtest/gtest.h>

#include "core/IMyRegistry.h"
#include "fixtures/TempSettings.h"
#include "pricing/SumToPropis.h"
#include "pricing/TFunctions.h"

using pricing::WordsCurrency;

namespace {

// One table row: the amount, the wording to use and the exact expected text.
struct WordsCase {
    double amount;
    WordsCurrency currency;
    const char* expected;
};

}  // namespace

TEST(SumToPropis, WritesAmountsInWords) {
    // Zero leaves only "00 копеек", and amounts under one unit drop the unit word, as the 0.50 and
    // 0 rows show; thousands take the feminine forms одна and две, while millions take masculine
    // ones.
    const WordsCase cases[] = {
        {1234.56, WordsCurrency::Rouble, "одна тысяча двести тридцать четыре рубля 56 копеек"},
        {1000, WordsCurrency::Rouble, "одна тысяча рублей 00 копеек"},
        {2000005, WordsCurrency::Rouble, "два миллиона пять рублей 00 копеек"},
        {0.50, WordsCurrency::Rouble, "50 копеек"},
        {0, WordsCurrency::Rouble, "00 копеек"},
        {11.11, WordsCurrency::Rouble, "одиннадцать рублей 11 копеек"},
        {21.21, WordsCurrency::Rouble, "двадцать один рубль 21 копейка"},
        {3.03, WordsCurrency::Rouble, "три рубля 03 копейки"},
        {14.12, WordsCurrency::Rouble, "четырнадцать рублей 12 копеек"},
        {2, WordsCurrency::Hryvnia, "две гривни 00 копеек"},
        {1001, WordsCurrency::Hryvnia, "одна тысяча одна гривна 00 копеек"},
        {1000000, WordsCurrency::Hryvnia, "один миллион гривен 00 копеек"},
        // group words after teens and round tens, genders of the thousands and millions
        {12312, WordsCurrency::Rouble, "двенадцать тысяч триста двенадцать рублей 00 копеек"},
        {2002002, WordsCurrency::Hryvnia, "два миллиона две тысячи две гривни 00 копеек"},
        {110000, WordsCurrency::Rouble, "сто десять тысяч рублей 00 копеек"},
        {999999999.99, WordsCurrency::Rouble,
         "девятьсот девяносто девять миллионов девятьсот девяносто девять тысяч девятьсот девяносто "
         "девять рублей 99 копеек"},
        // hundredths: 1 and 21 but not 11; 2-4 and 22-24 but not 12-14
        {0.01, WordsCurrency::Rouble, "01 копейка"},
        {0.22, WordsCurrency::Rouble, "22 копейки"},
        {0.13, WordsCurrency::Rouble, "13 копеек"},
        {0.35, WordsCurrency::Hryvnia, "35 копеек"},
        // fraction rounding of the four-decimal money: an exact half goes to the even number
        {0.1250, WordsCurrency::Rouble, "12 копеек"},
        {0.1350, WordsCurrency::Rouble, "14 копеек"},
        {0.1251, WordsCurrency::Rouble, "13 копеек"},
        // rounding up to a whole unit carries into the unit count instead of "100 копеек"
        {1.9950, WordsCurrency::Rouble, "два рубля 00 копеек"},
        // beyond the documented range: billions, and the sign of a negative amount
        {1000000000, WordsCurrency::Rouble, "один миллиард рублей 00 копеек"},
        {2000000001.5, WordsCurrency::Hryvnia, "два миллиарда одна гривна 50 копеек"},
        {-21.21, WordsCurrency::Rouble, "минус двадцать один рубль 21 копейка"},
    };
    // Worked rounding: 0.1250 is 12.50 hundredths, an exact half, which goes to the even 12;
    // 0.1350 gives 13.50, which goes to 14; 1.9950 gives 199.50, which goes to the even 200 and so
    // becomes two whole roubles.
    for (const WordsCase& c : cases) {
        // Each row goes to the rouble or the hryvnia function by its currency; on a mismatch the
        // amount is printed to identify the row.
        const QString got = c.currency == WordsCurrency::Rouble ? pricing::SumInWordsRub(c.amount)
                                                                : pricing::SumInWordsUah(c.amount);
        EXPECT_EQ(got.toStdString(), std::string(c.expected)) << "amount " << c.amount;
    }
}

TEST(SumToPropis, CurrencySettingChoosesTheWording) {
    // Index 0 means roubles and 1 means hryvnias; any other index, including 2 and -1, yields "нет
    // данных".
    EXPECT_EQ(pricing::SumInWordsForCurrency(0, 21.21), QStringLiteral("двадцать один рубль 21 копейка"));
    EXPECT_EQ(pricing::SumInWordsForCurrency(1, 2), QStringLiteral("две гривни 00 копеек"));
    EXPECT_EQ(pricing::SumInWordsForCurrency(2, 2), QStringLiteral("нет данных"));
    EXPECT_EQ(pricing::SumInWordsForCurrency(-1, 2), QStringLiteral("нет данных"));
}

TEST(SumToPropis, ReadsTheCurrencySettingAtEveryCall) {
    // SumInWords reads the Currency/SelCurrncy key on each call, so writing the key between calls
    // changes the wording without any reload.
    TempSettings settings;
    auto reg = CreateMyRegistry();
    EXPECT_EQ(pricing::SumInWords(21.21),
              QStringLiteral("двадцать один рубль 21 копейка"));  // no key: roubles
    reg->WriteInteger(QStringLiteral("Currency"), QStringLiteral("SelCurrncy"), 1);
    EXPECT_EQ(pricing::SumInWords(1001), QStringLiteral("одна тысяча одна гривна 00 копеек"));
    reg->WriteInteger(QStringLiteral("Currency"), QStringLiteral("SelCurrncy"), 2);
    EXPECT_EQ(pricing::SumInWords(1001), QStringLiteral("нет данных"));
    reg->WriteInteger(QStringLiteral("Currency"), QStringLiteral("SelCurrncy"), 0);
    EXPECT_EQ(pricing::SumInWords(1000), QStringLiteral("одна тысяча рублей 00 копеек"));
}

TEST(SumToPropis, ReportScriptFunctionGetSumPropRus) {
    TempSettings settings;
    const auto& functions = pricing::TFunctions::functions();
    // Exactly one function is registered, with its script declaration, category and description.
    ASSERT_EQ(functions.size(), 1u);
    EXPECT_EQ(functions[0].declaration, QStringLiteral("function GetSumPropRus(Asumma: Variant): string"));
    EXPECT_EQ(functions[0].category, QStringLiteral("Мои функции"));
    EXPECT_EQ(functions[0].description,
              QStringLiteral("Функция GetSumPropRus возвращает значение суммы прописью"));

    const struct {
        QVariant argument;
        const char* expected;
    } calls[] = {
        {QVariant(), "00 копеек"},                              // Null counts as 0
        {QVariant(QMetaType(QMetaType::Double)), "00 копеек"},  // typed Null
        {QVariant(1234.56), "одна тысяча двести тридцать четыре рубля 56 копеек"},
        {QVariant(QStringLiteral("3,03")), "три рубля 03 копейки"},  // a field printed with the decimal comma
        {QVariant(qlonglong(2000005)), "два миллиона пять рублей 00 копеек"},
    };
    // Each argument goes through the script call path: Null and typed Null count as zero, and a
    // string with a decimal comma is read as a number.
    for (const auto& c : calls) {
        // The name is given in upper case here and in mixed case below, so the lookup is expected
        // to ignore case.
        const auto result = pricing::TFunctions::call(QStringLiteral("GETSUMPROPRUS"), {c.argument});
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->toString().toStdString(), std::string(c.expected));
    }
    // An unknown name gives an empty optional rather than an exception, while a known name with a
    // non-numeric argument throws EFunctionArgument.
    EXPECT_FALSE(pricing::TFunctions::call(QStringLiteral("NOSUCHFUNCTION"), {}).has_value());
    EXPECT_THROW(pricing::TFunctions::call(QStringLiteral("GetSumPropRus"), {QStringLiteral("abc")}),
                 pricing::EFunctionArgument);
}
