/*
 * Runs the admin tool's pricing commands (reprice, order, tags, pricelist) in-process against a
 * temporary database, capturing standard output and the error stream into strings. The fixture
 * builds one section with two articles. Sugar has a purchase price; salt has none, so each
 * command's handling of a missing purchase price can be seen. One test traces a markup and a
 * straight percentage change. A parameterized suite feeds bad arguments and checks that the exit
 * code and message are right and that prices, marks, the output PDF and the database file size are
 * untouched. The last test reads back the text of generated PDFs.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "cli/AdminTool.h"
#include "fixtures/CaseName.h"
#include "fixtures/PdfText.h"
#include "fixtures/TempSettings.h"
#include "fixtures/TestDatabase.h"

namespace {

class PricingCommandsTest : public ::testing::Test {
protected:
    PricingCommandsTest() {
        section = db.addSection(QStringLiteral("Бакалея"));
        // The fourth argument is the price and the fifth the purchase price, as the reprice output
        // confirms: salt, created with 0 there, is reported as having no purchase price.
        sugar = db.addArticle(section, QStringLiteral("Сахар"), 10.40, 7.15, 5, 0);
        salt = db.addArticle(section, QStringLiteral("Соль"), 20, 0, 1, 0);
    }
    // Exit code of one run plus everything it wrote to each stream.
    struct Result {
        int code;
        QString out;
        QString err;
    };
    // Each call builds a fresh AdminTool over string-backed streams. The streams are flushed
    // before the strings are copied into the result, so buffered text is not lost.
    Result run(QStringList args) {
        QString out, err;
        QTextStream o(&out), e(&err);
        const int code = cli::AdminTool(o, e).run(args);
        o.flush();
        e.flush();
        return {code, out, err};
    }
    // Reads the stored price straight from the Goods row, bypassing the tool, so a test can see
    // what a command actually saved.
    double price(qint64 id) {
        return db.value(QStringLiteral("Goods"), id, QStringLiteral("price")).toDouble();
    }

    // Members are constructed in declaration order, so the temporary settings exist before the
    // database and outlive it.
    TempSettings settings;
    QTemporaryDir dir;
    TestDatabase db;
    // Ids of the fixture's section and articles, filled in by the constructor.
    int section = 0;
    qint64 sugar = 0, salt = 0;
};

TEST_F(PricingCommandsTest, RepricePrintsAndMarksEveryArticle) {
    Result r = run({QStringLiteral("reprice"), db.path(), QStringLiteral("--goods"),
                    QStringLiteral("%1,%2").arg(sugar).arg(salt), QStringLiteral("--kind"),
                    QStringLiteral("markup"), QStringLiteral("--percent"), QStringLiteral("30")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // A markup of 30% is applied to sugar's purchase price: 7.15 × 1.3 = 9.295, which the default
    // rounding turns into 9.5. Salt gets empty old and new cells and a reason instead of a price.
    EXPECT_EQ(
        r.out,
        QStringLiteral(
            "idgoods\tprice было\tprice стало\n%1\t10.4\t9.5\n%2\t\t\tнет закупочной цены, не изменен\n")
            .arg(sugar)
            .arg(salt));
    // The article without a purchase price is reported but keeps its price.
    EXPECT_DOUBLE_EQ(price(salt), 20);
    // The percentage is written with a decimal comma, so "5,5" means 5.5. With --no-round the new
    // price is exactly 20 × 1.055 = 21.1.
    r = run({QStringLiteral("reprice"), db.path(), QStringLiteral("--goods"), QString::number(salt),
             QStringLiteral("--kind"), QStringLiteral("price"), QStringLiteral("--percent"),
             QStringLiteral("5,5"), QStringLiteral("--no-round")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_DOUBLE_EQ(price(salt), 21.1);
    // A changed article gets its chk mark set.
    EXPECT_NE(db.value(QStringLiteral("Goods"), salt, QStringLiteral("chk")).toInt(), 0);
}

// One refused invocation: the arguments, the expected exit code and a fragment that must appear in
// the error stream.
struct BadCase {
    const char* name;
    QStringList args;  // after FILE; %S is the sugar, %T a file in the temporary folder, %D the database
    int code;
    const char* message;
};

// Inherits the pricing fixture, so every case starts from the same fresh database with nothing
// marked.
class PricingBadInput : public PricingCommandsTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(PricingBadInput, RefusedWithAMessageAndNothingChanged) {
    const BadCase& c = GetParam();
    // The command word comes first and the database path is put right after it. Every later
    // argument has its placeholders replaced.
    QStringList args{QString::fromLatin1(c.args[0].toLatin1()), db.path()};
    for (int i = 1; i < c.args.size(); ++i) {
        QString a = c.args[i];
        a.replace(QStringLiteral("%S"), QString::number(sugar));
        a.replace(QStringLiteral("%T"), dir.path());
        a.replace(QStringLiteral("%D"), db.path());
        args << a;
    }
    // Snapshot of the database file taken before the run, so the check at the end can compare
    // sizes.
    const QByteArray before = [&] {
        QFile f(db.path());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    const Result r = run(args);
    EXPECT_EQ(r.code, c.code) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
    // Sugar still at 10.40 shows that a refused reprice changes nothing, even when one of the ids
    // in the list is valid.
    EXPECT_DOUBLE_EQ(price(sugar), 10.40);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from Goods where chk")).toInt(), 0);
    // The tags and pricelist cases aim at out.pdf, so a refused run must not leave a partial file
    // there.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.pdf"))));
    QFile f(db.path());
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll().size(), before.size());
}

// Exit code 2 marks arguments that are malformed or out of range, such as a fractional id, a
// non-numeric or -100 percent, five weeks, or an output over the open database. Exit code 1 marks
// well-formed requests the data cannot satisfy. For example, "unknown id" passes sugar plus
// 777777, expects 1 and a message naming 777777, and still leaves sugar's price unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, PricingBadInput,
    ::testing::Values(
        BadCase{"fraction id",
                {"reprice", "--goods", "1.5", "--kind", "price", "--percent", "5"},
                2,
                "Код товара"},
        BadCase{"text percent",
                {"reprice", "--goods", "%S", "--kind", "price", "--percent", "много"},
                2,
                "числом"},
        BadCase{"huge percent",
                {"reprice", "--goods", "%S", "--kind", "price", "--percent", "1e308"},
                2,
                "Процент"},
        BadCase{
            "cut of all", {"reprice", "--goods", "%S", "--kind", "price", "--percent", "-100"}, 2, "Процент"},
        BadCase{"unknown kind",
                {"reprice", "--goods", "%S", "--kind", "cost", "--percent", "5"},
                2,
                "price, markup"},
        BadCase{"unknown id",
                {"reprice", "--goods", "%S,777777", "--kind", "price", "--percent", "5"},
                1,
                "777777"},
        BadCase{"fraction weeks", {"order", "--weeks", "1.5"}, 2, "--weeks"},
        BadCase{"five weeks", {"order", "--weeks", "5"}, 2, "--weeks"},
        BadCase{"xlsx over database", {"order", "--weeks", "1", "--xlsx", "%D"}, 2, "открытая база данных"},
        BadCase{"tags over database", {"tags", "--marked", "-o", "%D"}, 2, "открытая база данных"},
        BadCase{"tags into missing folder", {"tags", "--marked", "-o", "%T/нет/out.pdf"}, 2, "не существует"},
        BadCase{"tags without marks", {"tags", "--marked", "-o", "%T/out.pdf"}, 1, "Нет товаров с отметкой"},
        BadCase{
            "tags of unknown waybill", {"tags", "--waybill", "4242", "-o", "%T/out.pdf"}, 1, "не найдена"},
        BadCase{
            "tags of text waybill", {"tags", "--waybill", "два", "-o", "%T/out.pdf"}, 2, "Номер накладной"},
        BadCase{"tags both sources", {"tags", "--marked", "--waybill", "1", "-o", "%T/out.pdf"}, 2, "либо"},
        BadCase{"price list without own firm", {"pricelist", "-o", "%T/out.pdf"}, 1, "Реквизиты"}),
    CaseName());

TEST_F(PricingCommandsTest, TagsAndPriceListArePdfs) {
    // Marks only sugar, so the --marked tags must contain it and not salt.
    db.conn().execute(QStringLiteral("update Goods set chk=True where idgoods=:id"),
                      {{QStringLiteral("id"), sugar}});
    // The own-firm requisites are needed for the price list; without them the bad-input case above
    // exits with 1.
    db.addRequisites(1, QStringLiteral("ИП Ромашка"));
    const QString tags = dir.filePath(QStringLiteral("tags.pdf"));
    Result r =
        run({QStringLiteral("tags"), db.path(), QStringLiteral("--marked"), QStringLiteral("-o"), tags});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The summary line counts tags and pages; one tag fits on one page.
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Ценников: 1, страниц: 1"))) << r.out.toStdString();
    QStringList pages = pdfPages(tags);
    ASSERT_EQ(pages.size(), 1);
    // Prices are printed with a decimal comma and two places, unlike the tab-separated reprice
    // output.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("10,40")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Соль")));

    const QString list = dir.filePath(QStringLiteral("list.pdf"));
    r = run({QStringLiteral("pricelist"), db.path(), QStringLiteral("-o"), list});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    pages = pdfPages(list);
    ASSERT_EQ(pages.size(), 1);
    // The price list covers every article of the section, marked or not, with its header, firm,
    // section, names, prices and page footer on one page.
    for (const char* text :
         {"Прайс-лист", "ИП Ромашка", "Бакалея", "Сахар", "10,40", "Соль", "20,00", "стр 1"})
        EXPECT_TRUE(pages[0].contains(QString::fromUtf8(text))) << text << pages[0].toStdString();
}

}  // namespace
