/*
 * Tests DesignedReport, which parses an XML design into bands of positioned text and field items.
 * It takes datasets and declared variables, and prepare builds a PreparedReport whose page texts
 * the tests inspect. Bracketed expressions in texts are filled at prepare time from variables,
 * dataset fields, line and page numbers, and the functions SUM, FORMATNUMERIC and GETSUMPROPRUS.
 * Errors in the design, a variable name or a function arrive as EReportDesignError, with a message
 * naming the file and, where known, the line. load is checked for a missing file and for the forms
 * in Templ.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "fixtures/CaseName.h"
#include "fixtures/PdfText.h"
#include "platform/data/MemTable.h"
#include "platform/reportengine/ReportDesign.h"
#include "platform/reportengine/ReportPainter.h"

using namespace reportengine;

namespace {

// A small invoice-like design: variables, a field outside the data band, a data band, a sum and
// the amount in words.
const char* const kDesign = R"(<?xml version="1.0" encoding="UTF-8"?>
<report description="Счет" title="Счет" font-size="10">
  <variables><variable name="totsum"/><variable name="docdate"/><variable name="docnum"/></variables>
  <band kind="title" height="20">
    <text x="0" y="0" width="120" height="6" bold="yes">Счет-фактура № [docnum] от [docdate]</text>
    <field x="0" y="8" width="120" height="6" name="slname"/>
    <text x="0" y="14" width="120" height="6">Плательщик [firm.brname]</text>
  </band>
  <band kind="page-header" height="6" first-page="no"><text x="150" y="0" width="40" height="5">стр. [PAGE#]</text></band>
  <band kind="column-header" height="6"><box x="0" y="0" width="10" height="6">№</box><box x="10" y="0" width="80" height="6">название</box></band>
  <band kind="data" height="6">
    <text x="0" y="0" width="10" height="6" frame="all">[LINE#]</text>
    <field x="10" y="0" width="80" height="6" name="mark" frame="all"/>
    <field x="90" y="0" width="30" height="6" name="onsum" format="%2.2f" frame="all" align="right"/>
  </band>
  <band kind="summary" height="20">
    <text x="60" y="0" width="30" height="6" format="%2.2f">Всего: [totsum]</text>
    <text x="90" y="0" width="30" height="6">[FORMATNUMERIC('0.00',SUM(onsum))]</text>
    <text x="0" y="8" width="190" height="6" italic="yes">Всего на сумму: [GETSUMPROPRUS(&lt;totsum&gt;)]</text>
  </band>
</report>)";

// onsum is 10,5 × i. Three lines therefore total 10,5 + 21 + 31,5 = 63, matching the totsum of the
// first test, and two lines total 31,5, matching the PDF test. The table is moved to its first row
// before it is returned.
std::unique_ptr<data::MemTable> lines(int count) {
    auto t = std::make_unique<data::MemTable>(QStringLiteral("lines"));
    t->addField(QStringLiteral("mark"), data::FieldType::WideString, 255);
    t->addField(QStringLiteral("onsum"), data::FieldType::Float);
    t->open();
    for (int i = 1; i <= count; ++i) t->appendRow({QStringLiteral("Товар %1").arg(i), 10.5 * i});
    t->first();
    return t;
}

// A one-row table named firm. It answers both the bare slname field item and the qualified
// [firm.brname] in the title band.
std::unique_ptr<data::MemTable> firm(const QString& name, const QString& buyer) {
    auto t = std::make_unique<data::MemTable>(QStringLiteral("firm"));
    t->addField(QStringLiteral("slname"), data::FieldType::WideString, 255);
    t->addField(QStringLiteral("brname"), data::FieldType::WideString, 255);
    t->open();
    t->appendRow({name, buyer});
    t->first();
    return t;
}

// Joins every page's texts with newlines, so a test can search the whole report whatever the page
// breaks are.
QString allText(const PreparedReport& r) {
    QStringList out;
    for (int p = 0; p < r.pageCount(); ++p) out << r.pageTexts(p);
    return out.join(QLatin1Char('\n'));
}

}  // namespace

TEST(ReportDesign, VariablesFieldsLinesSumAndWordsPrint) {
    DesignedReport d = DesignedReport::parse(kDesign, QStringLiteral("Счет.xml"));
    EXPECT_EQ(d.description(), QStringLiteral("Счет"));
    EXPECT_EQ(d.variableNames(),
              (QStringList{QStringLiteral("totsum"), QStringLiteral("docdate"), QStringLiteral("docnum")}));
    auto items = lines(3);
    auto seller = firm(QStringLiteral("ООО «Ромашка»"), QStringLiteral("Школа № 5"));
    d.addDataSet(seller.get());
    d.addDataSet(items.get());
    // Variable names match regardless of case, so TOTSUM and DocDate set the declared totsum and
    // docdate. In the title the date prints as 05.03.2024 and the integer as 15.
    d.setVariable(QStringLiteral("TOTSUM"), 63.0);
    d.setVariable(QStringLiteral("DocDate"), QDate(2024, 3, 5));
    d.setVariable(QStringLiteral("docnum"), 15);
    const PreparedReport r = d.prepare();
    ASSERT_EQ(r.pageCount(), 1);
    const QStringList texts = r.pageTexts(0);
    EXPECT_TRUE(texts.contains(QStringLiteral("Счет-фактура № 15 от 05.03.2024")));
    EXPECT_TRUE(texts.contains(QStringLiteral("ООО «Ромашка»")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Плательщик Школа № 5")));
    // 1 to 3 come from [LINE#], and 31,50 is the third row's onsum through "%2.2f" with a decimal
    // comma.
    for (const char* t : {"1", "2", "3", "Товар 3", "31,50"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    EXPECT_TRUE(texts.contains(QStringLiteral("Всего: 63,00")));
    // The bare "63,00" is FORMATNUMERIC over SUM(onsum) of the three rows, computed from the data
    // and not from totsum.
    EXPECT_TRUE(texts.contains(QStringLiteral("63,00")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Всего на сумму: шестьдесят три рубля 00 копеек")))
        << texts.join(QLatin1Char('|')).toStdString();
}

TEST(ReportDesign, LaterDatasetWinsAndMissingFieldsPrintEmpty) {
    DesignedReport d = DesignedReport::parse(kDesign, QStringLiteral("Счет.xml"));
    auto first = firm(QStringLiteral("Первая"), QString());
    auto second = firm(QStringLiteral("Вторая"), QString());
    // Both tables are named firm and share field names. The one added later answers slname, so
    // only "Вторая" prints.
    d.addDataSet(first.get());
    d.addDataSet(second.get());
    // No lines, no variables: empty number and date, "00 копеек" in words, headers still printed.
    const QString text = allText(d.prepare());
    EXPECT_TRUE(text.contains(QStringLiteral("Вторая")));
    EXPECT_FALSE(text.contains(QStringLiteral("Первая")));
    // Unset variables print empty, which leaves the blanks on both sides of the missing number and
    // date.
    EXPECT_TRUE(text.contains(QStringLiteral("Счет-фактура №  от ")));
    EXPECT_TRUE(text.contains(QStringLiteral("название")));
    // A Null total is worded as 0: "00 копеек".
    EXPECT_TRUE(text.contains(QStringLiteral("Всего на сумму: 00 копеек"))) << text.toStdString();
}

TEST(ReportDesign, LongListRepeatsHeadersWithPageNumbers) {
    DesignedReport d = DesignedReport::parse(kDesign, QStringLiteral("Счет.xml"));
    auto items = lines(120);
    d.addDataSet(items.get());
    const PreparedReport r = d.prepare();
    // 120 rows of height 6 do not fit one page. The page header is off on page 1 by
    // first-page="no" and shows its number from page 2 on, where the column header repeats.
    ASSERT_GE(r.pageCount(), 2);
    EXPECT_TRUE(r.pageTexts(1).contains(QStringLiteral("стр. 2")));
    EXPECT_TRUE(r.pageTexts(1).contains(QStringLiteral("название")));
    EXPECT_TRUE(r.pageTexts(r.pageCount() - 1).contains(QStringLiteral("120")));
}

TEST(ReportDesign, PdfHoldsTheTexts) {
    QTemporaryDir dir;
    DesignedReport d = DesignedReport::parse(kDesign, QStringLiteral("Счет.xml"));
    auto items = lines(2);
    d.addDataSet(items.get());
    // docnum is set as the text "7.1" and prints as given. totsum 31.5 is written in words.
    // pdfPages reads the text of each page back from the file.
    d.setVariable(QStringLiteral("totsum"), 31.5);
    d.setVariable(QStringLiteral("docnum"), QStringLiteral("7.1"));
    const QString pdf = dir.filePath(QStringLiteral("счет.pdf"));
    writePdf(d.prepare(), pdf, QStringLiteral("Счет №7.1"));
    const QString text = pdfPages(pdf).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Счет-фактура № 7.1")));
    EXPECT_TRUE(text.contains(QStringLiteral("тридцать один рубль 50 копеек"))) << text.toStdString();
}

TEST(ReportDesign, UndeclaredVariableAndUnknownFunctionAreRefused) {
    DesignedReport d = DesignedReport::parse(kDesign, QStringLiteral("Счет.xml"));
    // setVariable refuses an undeclared name at once, while an unknown function is found only when
    // prepare evaluates the expression.
    EXPECT_THROW(d.setVariable(QStringLiteral("итого"), 1), EReportDesignError);
    DesignedReport f = DesignedReport::parse(
        R"(<report><band kind="title" height="10"><text x="0" y="0" width="50" height="5">[NOSUCH(1)]</text></band></report>)",
        QStringLiteral("f.xml"));
    try {
        f.prepare();
        FAIL() << "an unknown function printed";
    } catch (const EReportDesignError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("неизвестная функция NOSUCH")))
            << e.message().toStdString();
    }
}

struct BrokenCase {
    const char* name;
    const char* xml;
    const char* says;
};

class BrokenDesign : public ::testing::TestWithParam<BrokenCase> {};

// Each broken design must fail in parse. The message must name the file passed to parse and
// contain the case's fragment.
TEST_P(BrokenDesign, GivesARussianMessageWithTheLine) {
    try {
        DesignedReport::parse(GetParam().xml, QStringLiteral("форма.xml"));
        FAIL() << "a broken design was taken";
    } catch (const EReportDesignError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("форма.xml"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(GetParam().says))) << e.message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Designs, BrokenDesign,
    ::testing::Values(
        BrokenCase{"empty file", "", "повреждена"}, BrokenCase{"not xml", "PK\x03\x04 binary", "повреждена"},
        BrokenCase{"foreign root", "<html/>", "ожидался элемент <report>"},
        BrokenCase{"unclosed tag", "<report>\n<band kind=\"title\" height=\"5\">", "строка"},
        BrokenCase{"unknown band", "<report>\n<band kind=\"middle\" height=\"5\"/></report>", "строка 2"},
        BrokenCase{"text as number", "<report><band kind=\"title\" height=\"abc\"/></report>", "height"},
        BrokenCase{"huge number", "<report><band kind=\"title\" height=\"1e308\"/></report>", "1e308"},
        BrokenCase{"missing position",
                   "<report><band kind=\"title\" height=\"5\"><text y=\"0\" width=\"1\" "
                   "height=\"1\">a</text></band></report>",
                   "нет атрибута x"},
        BrokenCase{"unclosed expression",
                   "<report><band kind=\"title\" height=\"5\"><text x=\"0\" y=\"0\" width=\"1\" "
                   "height=\"1\">[docnum</text></band></report>",
                   "не закрыта скобка"},
        BrokenCase{"two data bands",
                   "<report><band kind=\"data\" height=\"5\"/><band kind=\"data\" height=\"5\"/></report>",
                   "дважды"},
        BrokenCase{"bad line",
                   "<report><band kind=\"title\" height=\"5\"><line points=\"1 2 3\"/></band></report>",
                   "points"}),
    CaseName());

TEST(ReportDesign, MissingFileIsReportedByName) {
    QTemporaryDir dir;
    try {
        // load of a missing file throws before any parsing, with a message that starts with the
        // fixed not-found phrase.
        DesignedReport::load(dir.filePath(QStringLiteral("нет.xml")));
        FAIL();
    } catch (const EReportDesignError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Не найден файл формы")))
            << e.message().toStdString();
    }
}

TEST(ReportDesign, ShippedFormsLoad) {
    // The forms installed beside the program must always read.
    const QDir templ(QCoreApplication::applicationDirPath() + QStringLiteral("/Templ"));
    for (const QString& f : templ.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        EXPECT_NO_THROW(DesignedReport::load(templ.filePath(f))) << f.toStdString();
    }
}
