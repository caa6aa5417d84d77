/*
 * Checks that the waybill printing class fills its spreadsheet and PDF forms from a small test
 * database, and that it refuses with a readable message when the own firm or a template is
 * missing. Each test builds a fresh fixture database in SetUp, opens its own connection on that
 * database's file, and points the printer at the templates directory next to the test program.
 * Spreadsheet forms are read back cell by cell, PDF forms through their extracted page text, and
 * internal waybills directly through the prepared report's page texts.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "fixtures/CaseName.h"
#include "fixtures/PdfText.h"
#include "fixtures/WaybillTestDb.h"
#include "fixtures/XlsxCells.h"
#include "platform/reportengine/ReportPainter.h"
#include "platform/sql/JetDate.h"
#include "waybills/NakladKinds.h"
#include "waybills/NakladPrinting.h"

using namespace waybills;

namespace {

// The templates installed beside the test programs, as beside the program.
QString templatesDir() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Templ");
}

// A sale of three lines (added out of name order) to a buyer, on behalf of an own firm with its
// requisites; a retail sale and a stocktaking of one line each.
class NakladPrintingTest : public ::testing::Test {
protected:
    // Only the sale gets an explicit date, because the receipt and requisites forms print it as
    // 05.03.2024; the retail sale and the stocktaking keep whatever date addNaklad gives them.
    void SetUp() override {
        sql::Connection& c = db.conn();
        firm = db.addCounterparty(QStringLiteral("ИП Смирнова"), 1);
        c.execute(QStringLiteral(
                      "update Rekvizit set name=:n, okpo='0123456789', adr='г. Тверь, ул. Советская, 12', "
                      "tel='34-56-78', rs='40802810900000012345', bank='Россельхозбанк', mfo='042809738' "
                      "where idr=:id"),
                  {{QStringLiteral("n"), QStringLiteral("Индивидуальный предприниматель Смирнова О.В.")},
                   {QStringLiteral("id"), firm}});
        buyer = db.addCounterparty(QStringLiteral("Школа № 5"), 3);
        // The printed full name comes from Rekvizit.name, so the requisites waybill must show this
        // text, while the internal waybill shows the name passed to addCounterparty.
        c.execute(QStringLiteral("update Rekvizit set name='МБОУ «Средняя школа № 5»' where idr=:id"),
                  {{QStringLiteral("id"), buyer}});
        const qint64 sugar = db.addArticle(QStringLiteral("Сахар"), 15, 40, 50, 40);
        const qint64 apples = db.addArticle(QStringLiteral("Яблоки"), 15, 40, 80, 60);
        const qint64 bread = db.addArticle(QStringLiteral("Батон"), 15, 40, 30, 20);
        sale = db.addNaklad(kSale, kShop, kShop, buyer);
        c.execute(QStringLiteral("update Naklad set data=:d where idnakl=:n"),
                  {{QStringLiteral("d"), sql::toJetDate(QDate(2024, 3, 5))}, {QStringLiteral("n"), sale}});
        // With quantity 2 at 50.25 the sugar line sums to 100.5; adding apples 1.5 × 80 = 120 and
        // bread 3 × 30 = 90 gives the sale total of 310.5 that the forms check.
        sugarLine = db.addLine(sale, sugar, 2, 50.25);
        db.addLine(sale, apples, 1.5, 80);
        breadLine = db.addLine(sale, bread, 3, 30);
        // Buyer 0 makes this a retail sale, which the requisites waybill names as Розница.
        retail = db.addNaklad(kSale, kShop, kShop, 0);
        db.addLine(retail, bread, 1, 30);
        stocktaking = db.addNaklad(kStocktaking, kShop, kShop, 0);
        // The stocktaking is used for the internal waybill and as a kind that the requisites
        // waybill refuses.
        db.addLine(stocktaking, sugar, -1, 50);
    }

    WaybillTestDb db;
    QTemporaryDir out;
    qint64 firm = 0, buyer = 0, sale = 0, retail = 0, stocktaking = 0, sugarLine = 0, breadLine = 0;
    // Each printer gets a fresh connection opened on the fixture's file rather than the fixture's
    // own connection object.
    sql::ConnectionPtr conn() { return sql::Connection::open(db.path()); }
    // Writes the report as a PDF into the temporary directory and returns the text of all pages
    // joined by newlines, so a phrase is found on whichever page it falls.
    QString pdfText(const reportengine::PreparedReport& r, const QString& name) {
        const QString path = out.filePath(name);
        reportengine::writePdf(r, path, name);
        return pdfPages(path).join(QLatin1Char('\n'));
    }
};

}  // namespace

TEST_F(NakladPrintingTest, SalesReceiptFillsTheFirmTheLinesTheTotalAndWords) {
    TNakladPrinting p(conn(), templatesDir());
    const QString file = out.filePath(QStringLiteral("чек.xlsx"));
    p.SalesReceipt(firm, sale, TNakladPrinting::WholeWaybill(sale), file);
    const XlsxCells c = XlsxCells::read(file);
    EXPECT_EQ(c[QStringLiteral("A1")], QStringLiteral("ИП Смирнова"));
    EXPECT_EQ(c[QStringLiteral("A2")],
              QStringLiteral("Индивидуальный предприниматель Смирнова О.В.          код ОКПО 0123456789"));
    EXPECT_EQ(c[QStringLiteral("A3")], QStringLiteral(" адрес: г. Тверь, ул. Советская, 12"));
    EXPECT_EQ(c[QStringLiteral("A4")], QStringLiteral(" тел. 34-56-78"));
    EXPECT_EQ(c[QStringLiteral("A6")], QStringLiteral("ТОВАРНЫЙ ЧЕК № %1 от 05.03.2024").arg(sale));
    // Lines in the order of the names.
    EXPECT_EQ(c[QStringLiteral("B9")], QStringLiteral("Батон"));
    EXPECT_EQ(c[QStringLiteral("B10")], QStringLiteral("Сахар"));
    EXPECT_EQ(c[QStringLiteral("B11")], QStringLiteral("Яблоки"));
    // E10 is the second row's sum, sugar at 2 × 50.25 = 100.5, after the bread row at 9; the total
    // of 310.5 lands in E12, one row below the last line.
    EXPECT_EQ(c[QStringLiteral("E10")], QStringLiteral("100.5"));
    EXPECT_EQ(c[QStringLiteral("E12")], QStringLiteral("310.5"));
    // The amount in words spells out the roubles and keeps the kopecks as digits.
    EXPECT_EQ(c[QStringLiteral("A14")], QStringLiteral("Всего на сумму:  триста десять рублей 50 копеек"));
}

TEST_F(NakladPrintingTest, ReceiptWithoutSelectionPrintsOnlyTheCurrentLine) {
    TNakladPrinting p(conn(), templatesDir());
    const QString file = out.filePath(QStringLiteral("чек.xlsx"));
    // Selecting only the sugar line shrinks the table to row 9, so the Итого label and the total
    // move up to row 10.
    p.SalesReceipt(firm, sale, QStringLiteral("idoper in (%1)").arg(sugarLine), file);
    const XlsxCells c = XlsxCells::read(file);
    EXPECT_EQ(c[QStringLiteral("B9")], QStringLiteral("Сахар"));
    EXPECT_EQ(c[QStringLiteral("D10")], QStringLiteral("Итого:"));
    EXPECT_EQ(c[QStringLiteral("E10")], QStringLiteral("100.5"));
}

TEST_F(NakladPrintingTest, CustomerWaybillNumbersItsRowsByName) {
    TNakladPrinting p(conn(), templatesDir());
    const QString file = out.filePath(QStringLiteral("накладная.xlsx"));
    // Two of the three lines are chosen: bread (3 × 30 = 90) and sugar (100.5) give 190.5, and the
    // rows are numbered 1 and 2 in name order, not in the order of their ids.
    p.CustomerWaybill(firm, sale, QStringLiteral("idoper in (%1,%2)").arg(sugarLine).arg(breadLine), file);
    const XlsxCells c = XlsxCells::read(file);
    EXPECT_EQ(c[QStringLiteral("A1")], QStringLiteral("НАКЛАДНАЯ № %1").arg(sale));
    EXPECT_EQ(c[QStringLiteral("B4")], QStringLiteral("Индивидуальный предприниматель Смирнова О.В."));
    EXPECT_EQ(c[QStringLiteral("A8")], QStringLiteral("1"));
    EXPECT_EQ(c[QStringLiteral("B8")], QStringLiteral("Батон"));
    EXPECT_EQ(c[QStringLiteral("C8")], QStringLiteral("3"));
    // The quantity must be stored as a number cell, not as text.
    EXPECT_TRUE(c.isNumber(QStringLiteral("C8")));
    EXPECT_EQ(c[QStringLiteral("A9")], QStringLiteral("2"));
    EXPECT_EQ(c[QStringLiteral("B9")], QStringLiteral("Сахар"));
    EXPECT_EQ(c[QStringLiteral("E10")], QStringLiteral("190.5"));
    EXPECT_EQ(c[QStringLiteral("A12")], QStringLiteral("Всего на сумму:  сто девяносто рублей 50 копеек"));
}

TEST_F(NakladPrintingTest, RequisitesWaybillNamesFirmBuyerLinesAndTotal) {
    TNakladPrinting p(conn(), templatesDir());
    const QString text = pdfText(p.RequisitesWaybill(firm, sale), QStringLiteral("r.pdf"));
    // PDF text shows two decimals with a comma (1,50 and 100,50), unlike the spreadsheet cells;
    // the list also covers the firm's bank requisites, the buyer's full name and the signature
    // labels.
    for (const QString& s :
         {QStringLiteral("Накладная № %1").arg(sale), QStringLiteral("05.03.2024"),
          QStringLiteral("Индивидуальный предприниматель Смирнова О.В."), QStringLiteral("0123456789"),
          QStringLiteral("40802810900000012345"), QStringLiteral("Россельхозбанк"),
          QStringLiteral("042809738"), QStringLiteral("34-56-78"), QStringLiteral("МБОУ «Средняя школа № 5»"),
          QStringLiteral("Яблоки"), QStringLiteral("1,50"), QStringLiteral("100,50"),
          QStringLiteral("310,50"), QStringLiteral("Всего на сумму триста десять рублей 50 копеек"),
          QStringLiteral("Сдал"), QStringLiteral("Принял")})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
}

// With no buyer, the header still carries the Покупатель label and fills it with Розница.
TEST_F(NakladPrintingTest, RetailSaleWithRequisitesNamesRetail) {
    TNakladPrinting p(conn(), templatesDir());
    const QString text = pdfText(p.RequisitesWaybill(firm, retail), QStringLiteral("r.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Покупатель"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Розница"))) << text.toStdString();
}

TEST_F(NakladPrintingTest, InternalWaybillOfAStocktakingShowsOnlyThePlace) {
    TNakladPrinting p(conn(), templatesDir());
    // Internal waybills come back as a prepared report whose first-page texts are compared whole,
    // so the spacing between labels is part of the check.
    const reportengine::PreparedReport r = p.InternalWaybill(stocktaking);
    const QStringList texts = r.pageTexts(0);
    EXPECT_TRUE(texts.contains(QStringLiteral("Отдел:  Магазин")))
        << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Переучет")));
    const reportengine::PreparedReport ofSale = p.InternalWaybill(sale);
    // A sale adds the recipient to the same text after the place, using the name given to
    // addCounterparty; the stocktaking has no Кому part.
    EXPECT_TRUE(ofSale.pageTexts(0).contains(QStringLiteral("Отдел:  Магазин           Кому:  Школа № 5")))
        << ofSale.pageTexts(0).join(QLatin1Char('|')).toStdString();
    const QString sale2 = pdfText(ofSale, QStringLiteral("i.pdf"));
    EXPECT_TRUE(sale2.contains(QStringLiteral("На сумму"))) << sale2.toStdString();
    EXPECT_TRUE(sale2.contains(QStringLiteral("310,50"))) << sale2.toStdString();
}

// One refusal case: the form to print, whether the buyer is passed instead of the own firm,
// whether the printer looks in an empty template directory, and a fragment that the error message
// must contain.
struct FailureCase {
    const char* name;
    int form;  // 0 receipt, 1 waybill, 2 requisites
    bool noFirm;
    bool noTemplate;
    const char* says;
};

class NakladPrintingFailure : public NakladPrintingTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(NakladPrintingFailure, SaysWhyAndWritesNothing) {
    const FailureCase& k = GetParam();
    QTemporaryDir empty;
    // An empty temporary directory holds no templates, so every form's template lookup fails.
    TNakladPrinting p(conn(), k.noTemplate ? empty.path() : templatesDir());
    const qint64 who = k.noFirm ? buyer : firm;  // a buyer is no own firm
    const QString file = out.filePath(QStringLiteral("doc.xlsx"));
    try {
        if (k.form == 0) p.SalesReceipt(who, sale, TNakladPrinting::WholeWaybill(sale), file);
        if (k.form == 1) p.CustomerWaybill(who, sale, TNakladPrinting::WholeWaybill(sale), file);
        if (k.form == 2) p.RequisitesWaybill(who, sale);
        FAIL() << "printed";
    } catch (const ENakladPrintError& e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(k.says))) << e.message().toStdString();
    }
    // Whatever failed, no file may be left in the output directory, hidden ones included; for the
    // requisites form, which returns a report, this checks that it wrote nothing itself.
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// The missing-template messages name the file looked for: Nakladna.xl for the customer waybill and
// NaklWithRkvzt.xml for the requisites form; CaseName supplies the readable case names.
INSTANTIATE_TEST_SUITE_P(
    Forms, NakladPrintingFailure,
    ::testing::Values(
        FailureCase{"receipt no own firm", 0, true, false,
                    "Заполните реквизиты Предпринимателя в справочнике \"Реквизиты\""},
        FailureCase{"waybill no own firm", 1, true, false, "Заполните реквизиты Предпринимателя"},
        FailureCase{"requisites no own firm", 2, true, false, "Заполните реквизиты Предпринимателя"},
        FailureCase{"receipt missing template", 0, false, true, "Не найден шаблон"},
        FailureCase{"waybill missing template", 1, false, true, "Nakladna.xl"},
        FailureCase{"requisites missing form", 2, false, true, "NaklWithRkvzt.xml"}),
    CaseName());

TEST_F(NakladPrintingTest, UnknownWaybillIsNamed) {
    TNakladPrinting p(conn(), templatesDir());
    try {
        // An unknown id is reported with its number; the stocktaking exists, yet the requisites
        // waybill refuses it with the same exception type.
        p.InternalWaybill(999);
        FAIL();
    } catch (const ENakladPrintError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Накладная № 999 не найдена"));
    }
    EXPECT_THROW(p.RequisitesWaybill(firm, stocktaking), ENakladPrintError);
}
