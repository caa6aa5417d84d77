/*
 * Runs the admin tool's profit command and compares its tab-separated report line by line. One
 * test builds waybills and a charge around the edges of March 2024 and checks every figure. A
 * parameterized suite checks that bad or missing dates give exit code 2, no output, the specific
 * message and then the usage text.
 */
#include <gtest/gtest.h>

#include "cli/AdminTool.h"
#include "fixtures/CaseName.h"
#include "fixtures/TempSettings.h"
#include "fixtures/TestDatabase.h"
#include "platform/sql/JetDate.h"

namespace {

struct Outcome {
    int code;
    QString out;
    QString err;
};

// Puts "profit" in front of the caller's arguments and captures both streams.
Outcome profit(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code = cli::AdminTool(o, e).run(QStringList{QStringLiteral("profit")} + args);
    return {code, out, err};
}

// Converts a calendar date and time to the database's stored date-time number, so waybills can be
// placed at exact minutes.
double at(int y, int m, int d, int h, int min) {
    return sql::toJetDateTime(QDateTime(QDate(y, m, d), QTime(h, min)));
}

TEST(ProfitCommandTest, PrintsTheWindowsFigures) {
    TempSettings settings;
    TestDatabase db;
    const qint64 tea = db.addArticle(0, QStringLiteral("Чай"), 100, 70);
    // Parameter order is idk, date, komu, otkogo, which differs from the field order in the
    // designated initializer below.
    auto sale = [&](int idk, double data, int komu, int otkogo, double amount, double price, double zak) {
        const qint64 id =
            db.addWaybill({.data = data, .otkogo = otkogo, .komu = komu, .idk = idk, .done = true});
        db.addLine({.idgoods = tea, .amount = amount, .price = price, .zak = zak, .idnakl = id});
    };
    sale(2, at(2024, 3, 1, 9, 0), 0, 1, 3, 100, 70);    // cash 300, margin 90
    sale(2, at(2024, 3, 31, 23, 59), 4, 1, 1, 50, 20);  // non-cash 50, margin 30, on the last minute
    // Midnight of 1 April falls outside a period ending 31.03.2024, while 23:59 on the 31st falls
    // inside.
    sale(2, at(2024, 4, 1, 0, 0), 0, 1, 100, 100, 0);   // the next day
    sale(6, at(2024, 3, 2, 10, 0), 1, 0, 1, 100, 70);   // cash return 100, margin 30
    sale(7, at(2024, 3, 3, 10, 0), 0, 1, 1, 40, 30);    // write-off 40
    // A charge dated inside the period, reported as expenses.
    db.insert(QStringLiteral("Charges"), {{QStringLiteral("data"), at(2024, 3, 31, 0, 0)},
                                          {QStringLiteral("name"), QStringLiteral("Аренда")},
                                          {QStringLiteral("suma"), 100}});
    const Outcome r = profit({db.path(), QStringLiteral("--from"), QStringLiteral("01.03.2024"),
                              QStringLiteral("--to"), QStringLiteral("31.03.2024")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Net sales are 300 − 100 = 200 cash and 250 in total. The margin is 90 − 30 = 60 cash, plus
    // 30 non-cash, 90 in total. Expenses of 100 and write-off of 40 exceed the 90 margin, so the
    // last line shows a loss of 90 − 100 − 40 = −50 as Убыток 50,00.
    EXPECT_EQ(r.out, QStringLiteral("Период: 01.03.2024 - 31.03.2024\n"
                                    "показатель\tнал\tб\\нал\tвсего\n"
                                    "Продажа\t300,00\t50,00\t350,00\n"
                                    "Возврат\t100,00\t0,00\t100,00\n"
                                    "Чист.продажа\t200,00\t50,00\t250,00\n"
                                    "Наценка\t60,00\t30,00\t90,00\n"
                                    "Расходы\t\t\t100,00\n"
                                    "Брак\t\t\t40,00\n"
                                    "Убыток\t\t\t50,00\n"));
}

// The name is used for the test's display name; the message must begin the error stream.
struct BadDates {
    std::string name;
    QStringList options;
    const char* message;
};

class ProfitCommandUsage : public ::testing::TestWithParam<BadDates> {};

TEST_P(ProfitCommandUsage, ExitsWithTwoAndSaysWhy) {
    TempSettings settings;
    TestDatabase db;
    const Outcome r = profit(QStringList{db.path()} + GetParam().options);
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.startsWith(QString::fromUtf8(GetParam().message))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Использование: tovarix-admin profit")));
}

// Only dd.mm.yyyy with a real calendar day is accepted: 30 February, ISO form and two-digit years
// are refused, and --to is required.
INSTANTIATE_TEST_SUITE_P(
    Dates, ProfitCommandUsage,
    ::testing::Values(BadDates{"no such day",
                               {"--from", "30.02.2024", "--to", "31.03.2024"},
                               "Неверная дата --from: «30.02.2024»"},
                      BadDates{"iso form",
                               {"--from", "01.03.2024", "--to", "2024-03-31"},
                               "Неверная дата --to: «2024-03-31»"},
                      BadDates{"two-digit year",
                               {"--from", "01.03.24", "--to", "31.03.2024"},
                               "Неверная дата --from: «01.03.24»"},
                      BadDates{"missing end", {"--from", "01.03.2024"}, "Не указана дата --to"}),
    CaseName());

}  // namespace
