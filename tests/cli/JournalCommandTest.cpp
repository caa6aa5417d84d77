/*
 * Tests the admin tool's journal command over a fixed database of three waybills. run puts the
 * command name and the database path in front of the given options, so each test passes only the
 * period. One test checks the tab-separated lines for a single day and the line counts for a year
 * and for all time. A parameterised test checks that periods which cannot exist are usage errors.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "cli/AdminTool.h"
#include "fixtures/CaseName.h"
#include "fixtures/TempSettings.h"
#include "fixtures/TestDatabase.h"
#include "platform/sql/JetDate.h"

namespace {

struct Output {
    int code;
    QString out;
    QString err;
};

// A shop with a receipt and a sale on the last day of 2008 and a sale in the new year.
class JournalCommandTest : public ::testing::Test {
protected:
    // The database is closed at the end of SetUp, so the tool is the only one with the file open.
    void SetUp() override {
        const qint64 supplier = db.addRequisites(2, QStringLiteral("Оптторг"));
        const qint64 person =
            db.insert(QStringLiteral("Person"), {{QStringLiteral("name"), QStringLiteral("Петров")}});
        receipt = db.addWaybill({.data = at(2008, 12, 31, 9, 15),
                                 .idow = 1,
                                 .otkogo = supplier,
                                 .komu = 1,
                                 .idk = 1,
                                 .done = true,
                                 .idprsn = person});
        sale = db.addWaybill({.data = at(2008, 12, 31, 14, 30), .idow = 1, .otkogo = 1, .komu = 0, .idk = 2});
        db.addWaybill({.data = at(2009, 1, 1), .idow = 2, .otkogo = 2, .komu = 0, .idk = 2});
        db.close();
    }
    // Turns a calendar moment into the Jet date value stored in Naklad.data.
    static double at(int y, int m, int d, int h = 0, int min = 0) {
        return sql::toJetDateTime(QDateTime(QDate(y, m, d), QTime(h, min)));
    }
    Output run(QStringList args) {
        args.prepend(db.path());
        args.prepend(QStringLiteral("journal"));
        QString out, err;
        QTextStream o(&out), e(&err);
        const int code = cli::AdminTool(o, e).run(args);
        return {code, out, err};
    }

    TempSettings settings;
    TestDatabase db;
    qint64 receipt = 0, sale = 0;
};

TEST_F(JournalCommandTest, PrintsTheJournalOfThePeriod) {
    // The output is a header plus the two waybills of 31 December, with names looked up. The sale
    // has no responsible person, so its last column is empty.
    const Output r = run({"--year", "2008", "--month", "12", "--day", "31"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("дата\t№ накл\tтип\tпроведено\tот кого\tкому\tотв.лицо\n"
                                    "31.12.2008 09:15\t%1\tПриход\tда\tОптторг\tМагазин\tПетров\n"
                                    "31.12.2008 14:30\t%2\tПродажа\tнет\tМагазин\tРозница\t\n")
                         .arg(receipt)
                         .arg(sale));
    // Year 2008 gives the header and 2 lines, and no period gives the header and all 3.
    EXPECT_EQ(run({"--year", "2008"}).out.count(u'\n'), 3);
    EXPECT_EQ(run({}).out.count(u'\n'), 4);
}

struct UsageCase {
    const char* name;
    QStringList args;
};

class JournalCommandUsageTest : public JournalCommandTest, public ::testing::WithParamInterface<UsageCase> {};

// Each period must end with code 2, nothing on the output stream and some text on the error
// stream.
TEST_P(JournalCommandUsageTest, RefusesAPeriodThatIsNone) {
    const Output r = run(GetParam().args);
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_FALSE(r.err.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Periods, JournalCommandUsageTest,
                         ::testing::Values(UsageCase{"MonthWithoutYear", {"--month", "2"}},
                                           UsageCase{"DayWithoutMonth", {"--year", "2008", "--day", "2"}},
                                           UsageCase{"MonthThirteen", {"--year", "2008", "--month", "13"}},
                                           UsageCase{"ThirtiethOfFebruary",
                                                     {"--year", "2008", "--month", "2", "--day", "30"}},
                                           UsageCase{"YearNotANumber", {"--year", "2008'"}}),
                         CaseName());

}  // namespace
