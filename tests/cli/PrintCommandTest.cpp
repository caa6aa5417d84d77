/*
 * Runs the admin tool's print command for each document kind and checks the written xlsx and pdf
 * files by reading their cells or page text. SetUp builds the data: an own firm, a sale waybill
 * with one line of bread, a payment order of 99.5 and an invoice numbered 7 with 4 loaves at 30.
 * print() wraps a call with the command word, the database path and the templates folder installed
 * beside the test binary. A parameterized suite checks that refused prints exit non-zero, say why
 * in the error stream, leave no file in the output folder and, when aimed at the database, leave
 * it byte-for-byte unchanged. Two more tests check that a missing or unreadable template is named.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "cli/AdminTool.h"
#include "fixtures/CaseName.h"
#include "fixtures/PdfText.h"
#include "fixtures/TempSettings.h"
#include "fixtures/WaybillTestDb.h"
#include "fixtures/XlsxCells.h"
#include "waybills/NakladKinds.h"

using namespace waybills;

namespace {

// The templates installed beside the test programs, as beside the program.
QString templatesDir() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Templ");
}

class PrintCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        firm = db.addCounterparty(QStringLiteral("ИП Смирнова"), 1);
        const qint64 bread = db.addArticle(QStringLiteral("Батон"), 5, 0, 30, 20);
        sale = db.addNaklad(kSale, kShop, kShop, 0);
        db.addLine(sale, bread, 2, 30);
        // The date 45356 is a day number; the invoice test shows the same value printed as
        // 05.03.2024.
        db.conn().execute(
            QStringLiteral(
                "insert into Platezhka (data, otkogo, suma, text) values (45356, :o, 99.5, 'Оплата')"),
            {{QStringLiteral("o"), firm}});
        // Read right after the insert so the id belongs to this payment order.
        payorder = db.conn().lastInsertId();
        const qint64 buyer = db.addCounterparty(QStringLiteral("ООО Ромашка"), 3);
        db.conn().execute(
            QStringLiteral("insert into Accounts (idbuyer, numaccnt, data, done) values (:b, '7', "
                           "45356, 0)"),
            {{QStringLiteral("b"), buyer}});
        invoice = db.conn().lastInsertId();
        // One invoice line of amount 4 at price 30, giving the 120,00 total and its amount in
        // words checked later.
        db.conn().execute(QStringLiteral("insert into AccText (idaccnt, idgoods, mark, edizm, amount, price) "
                                         "values (:a, 0, 'Батон', 1, 4, 30)"),
                          {{QStringLiteral("a"), invoice}});
    }
    struct Result {
        int code;
        QString out, err;
    };
    // Builds "print <database> <kind> <number> ... --templates <dir>". The two prepends run in
    // reverse order so that "print" ends up first.
    Result print(QStringList args) {
        QString out, err;
        QTextStream o(&out), e(&err);
        args.prepend(db.path());
        args.prepend(QStringLiteral("print"));
        args << QStringLiteral("--templates") << templatesDir();
        const int code = cli::AdminTool(o, e).run(args);
        return {code, out, err};
    }
    // Hidden files are listed too, so a temporary file left by an interrupted write counts as a
    // leftover.
    QStringList leftovers() const {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    TempSettings settings;
    WaybillTestDb db;
    QTemporaryDir dir;
    qint64 firm = 0, sale = 0, payorder = 0, invoice = 0;
};

}  // namespace

TEST_F(PrintCommandTest, WritesEachDocument) {
    const QString n = QString::number(sale);
    const QString f = QString::number(firm);
    Result r = print({QStringLiteral("receipt"), n, QStringLiteral("--firm"), f, QStringLiteral("-o"),
                      dir.filePath(QStringLiteral("ч.xlsx"))});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(XlsxCells::read(dir.filePath(QStringLiteral("ч.xlsx")))[QStringLiteral("B9")],
              QStringLiteral("Батон"));
    r = print({QStringLiteral("waybill"), n, QStringLiteral("--firm"), f, QStringLiteral("-o"),
               dir.filePath(QStringLiteral("н.xlsx"))});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = print({QStringLiteral("requisites"), n, QStringLiteral("--firm"), f, QStringLiteral("-o"),
               dir.filePath(QStringLiteral("р.pdf"))});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(
        pdfPages(dir.filePath(QStringLiteral("р.pdf"))).join(QString()).contains(QStringLiteral("Розница")));
    // The internal waybill is the only kind printed here without --firm.
    r = print({QStringLiteral("internal"), n, QStringLiteral("-o"), dir.filePath(QStringLiteral("в.pdf"))});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // --out works as the long form of -o.
    r = print({QStringLiteral("payorder"), QString::number(payorder), QStringLiteral("--out"),
               dir.filePath(QStringLiteral("п.pdf"))});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(pdfPages(dir.filePath(QStringLiteral("п.pdf")))
                    .join(QString())
                    .contains(QStringLiteral("девяносто девять рублей 50 копеек")));
    r = print({QStringLiteral("invoice"), QString::number(invoice), QStringLiteral("-o"),
               dir.filePath(QStringLiteral("с.pdf"))});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString inv = pdfPages(dir.filePath(QStringLiteral("с.pdf"))).join(QString());
    // The invoice header shows the number and date from Accounts, both parties, and the 4 × 30
    // total both as 120,00 and in words.
    for (const char* expected : {"Счет-фактура № 7", "от 05.03.2024", "ИП Смирнова", "ООО Ромашка", "Батон",
                                 "120,00", "сто двадцать рублей 00 копеек"})
        EXPECT_TRUE(inv.contains(QString::fromUtf8(expected))) << expected << "\n" << inv.toStdString();
    // The delivery note with the options of the window's tab: no date, no number, no buyer.
    r = print({QStringLiteral("delivery"), QString::number(invoice), QStringLiteral("--firm"), f,
               QStringLiteral("--no-date"), QStringLiteral("--no-number"), QStringLiteral("--no-buyer"),
               QStringLiteral("-o"), dir.filePath(QStringLiteral("д.pdf"))});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString bill = pdfPages(dir.filePath(QStringLiteral("д.pdf"))).join(QString());
    EXPECT_TRUE(bill.contains(QStringLiteral("сто двадцать рублей 00 копеек"))) << bill.toStdString();
    for (const char* absent : {"05.03.2024", "№ 7", "Ромашка"})
        EXPECT_FALSE(bill.contains(QString::fromUtf8(absent))) << absent;
    // Seven documents were written and nothing else, so no temporary files were left behind.
    EXPECT_EQ(leftovers().size(), 7);
}

// One refused print. number may name the fixture's sale or invoice, and out may name the database;
// the test resolves both.
struct RefusedCase {
    const char* name;
    const char* kind;
    const char* number;  // "sale" for the sale, "invoice" for the invoice
    // When true, the test passes firm + 100 rather than the fixture's firm.
    bool withFirm;
    const char* out;  // in the test folder; "DB" for the database itself
    const char* says;
};

class PrintCommandRefused : public PrintCommandTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(PrintCommandRefused, SaysWhyInRussianAndLeavesNothing) {
    const RefusedCase& k = GetParam();
    // Replaces the names "sale" and "invoice" with the fixture's ids; any other text is passed as
    // it is.
    const QString number = QString::fromLatin1(k.number) == QLatin1String("sale") ? QString::number(sale)
                           : QString::fromLatin1(k.number) == QLatin1String("invoice")
                               ? QString::number(invoice)
                               : QString::fromLatin1(k.number);
    const QString out = QString::fromLatin1(k.out) == QLatin1String("DB")
                            ? db.path()
                            : dir.filePath(QString::fromUtf8(k.out));
    QStringList args{QString::fromLatin1(k.kind), number, QStringLiteral("-o"), out};
    if (k.withFirm) args << QStringLiteral("--firm") << QString::number(firm + 100);
    // Reads the database before the run; if it cannot be opened the snapshot is empty.
    const QByteArray before = [&] {
        QFile f(db.path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const Result r = print(args);
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(k.says))) << r.err.toStdString();
    // A refused print must not leave even a partial or temporary file in the test folder.
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(QLatin1Char(' ')).toStdString();
    // Only cases aimed at the database file compare its whole content, because only they risk
    // overwriting it.
    if (QString::fromLatin1(k.out) == QLatin1String("DB")) {
        QFile f(db.path());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
    }
}

// The output extension must match the kind: pdf for the invoice and xlsx for the receipt.
// Otherwise the message names the expected extension.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintCommandRefused,
    ::testing::Values(
        RefusedCase{"unknown invoice", "invoice", "999", false, "с.pdf", "Счет с кодом 999 не найден"},
        RefusedCase{"delivery of no own firm", "delivery", "invoice", true, "д.pdf",
                    "Заполните реквизиты Предпринимателя"},
        RefusedCase{"invoice into a missing folder", "invoice", "invoice", false, "нет/с.pdf", "не найдена"},
        RefusedCase{"invoice over the database", "invoice", "invoice", false, "DB", "файл базы данных"},
        RefusedCase{"invoice as a spreadsheet", "invoice", "invoice", false, "с.xlsx", ".pdf"},
        RefusedCase{"unknown waybill", "internal", "999", false, "в.pdf", "Накладная № 999 не найдена"},
        RefusedCase{"unknown order", "payorder", "999", false, "п.pdf",
                    "Платежное поручение № 999 не найдено"},
        RefusedCase{"no such own firm", "receipt", "sale", true, "ч.xlsx",
                    "Заполните реквизиты Предпринимателя"},
        RefusedCase{"no firm given", "requisites", "sale", false, "р.pdf", "--firm"},
        RefusedCase{"missing folder", "internal", "sale", false, "нет/в.pdf", "не найдена"},
        RefusedCase{"output is the database", "internal", "sale", false, "DB", "файл базы данных"},
        RefusedCase{"wrong extension", "receipt", "sale", true, "ч.pdf", ".xlsx"},
        RefusedCase{"fraction number", "internal", "1.5", false, "в.pdf", "целым числом"},
        RefusedCase{"unknown kind", "label", "1", false, "в.pdf", "Неизвестный вид документа"}),
    CaseName());

TEST_F(PrintCommandTest, MissingTemplateIsNamed) {
    // An empty folder given as --templates, so no template can be found.
    QTemporaryDir empty;
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code = cli::AdminTool(o, e).run(
        {QStringLiteral("print"), db.path(), QStringLiteral("receipt"), QString::number(sale),
         QStringLiteral("--firm"), QString::number(firm), QStringLiteral("-o"),
         dir.filePath(QStringLiteral("ч.xlsx")), QStringLiteral("--templates"), empty.path()});
    // A missing template is a run-time failure with exit code 1, not a usage error, and nothing is
    // written.
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(err.contains(QStringLiteral("Не найден шаблон"))) << err.toStdString();
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(PrintCommandTest, MissingOrBrokenInvoiceDesignIsNamed) {
    QTemporaryDir designs;
    // A truncated Bill.xml, while Invoice.xml is simply absent from the folder.
    QFile broken(QDir(designs.path()).filePath(QStringLiteral("Bill.xml")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<report description=\"Накладная\"><band kind=\"data\"");
    broken.close();
    // Both kinds write to the same с.pdf path; each must fail without creating it.
    for (const QString& kind : {QStringLiteral("invoice"), QStringLiteral("delivery")}) {
        QString out, err;
        QTextStream o(&out), e(&err);
        const int code = cli::AdminTool(o, e).run(
            {QStringLiteral("print"), db.path(), kind, QString::number(invoice), QStringLiteral("-o"),
             dir.filePath(QStringLiteral("с.pdf")), QStringLiteral("--templates"), designs.path()});
        EXPECT_EQ(code, 1) << kind.toStdString();
        // The invoice reports its missing Invoice.xml, while delivery reports the unreadable
        // Bill.xml, so each kind reads its own design file.
        EXPECT_TRUE(err.contains(kind == QLatin1String("invoice") ? QStringLiteral("Invoice.xml")
                                                                  : QStringLiteral("Bill.xml")))
            << err.toStdString();
        EXPECT_TRUE(leftovers().isEmpty());
    }
}
