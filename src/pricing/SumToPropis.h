#pragma once

#include <QString>
#include <QtGlobal>

// Amounts written in Russian words for the totals of printed documents: roubles or hryvnias with
// the hundredths as a two-digit number ("одна тысяча двести тридцать четыре рубля 56 копеек").
namespace pricing {

enum class WordsCurrency { Rouble, Hryvnia };

// Four-decimal money value (the amount times 10 000), the exact form of the program's money type.
qint64 toMoney4(double amount);

// The wording of an amount given as a four-decimal money value. Amounts of a billion and more get
// billions in the same pattern; a negative amount is the wording of its magnitude after "минус ".
QString amountInWords(qint64 money4, WordsCurrency currency);

QString SumInWordsRub(double amount);
QString SumInWordsUah(double amount);

// The wording chosen by a value of the currency setting: 0 roubles, 1 hryvnias, anything else
// "нет данных".
QString SumInWordsForCurrency(int selCurrncy, double amount);

// The wording in the currency chosen in the settings ("Currency"/"SelCurrncy"), read at every call,
// so a change from the currency menu applies to the next printout at once.
QString SumInWords(double amount);

}  // namespace pricing
