/*
 * Tests the report engine below the XML designs. listReport builds a Report in code from bands and
 * a data section. prepareReport lays it out into pages of PlacedBand records with rects and row
 * indices, and content gives each page's placed texts and lines. writePdf and printReport paint
 * the prepared pages, optionally reporting progress through a callback that can stop them with
 * EAbort. formatNumber, mergeLines and memoText are also checked on their own.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPdfWriter>
#include <QPrinter>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <memory>

#include "fixtures/PdfText.h"
#include "platform/data/MemTable.h"
#include "platform/reportengine/ReportLayout.h"
#include "platform/reportengine/ReportPainter.h"
#include "platform/reportengine/ReportProgress.h"
#include "platform/reportengine/ReportText.h"

using namespace reportengine;

namespace {

// When longText is given, every row carries it as name, which forces wrapping. Otherwise the name
// is "строка" plus the row number, so page texts show which rows landed where.
std::unique_ptr<data::MemTable> numbers(int count, const QString& longText = {}) {
    auto t = std::make_unique<data::MemTable>(QStringLiteral("numbers"));
    t->addField(QStringLiteral("n"), data::FieldType::Integer);
    t->addField(QStringLiteral("name"), data::FieldType::WideString, 255);
    t->open();
    for (int i = 1; i <= count; ++i)
        t->appendRow({i, longText.isEmpty() ? QStringLiteral("строка %1").arg(i) : longText});
    t->first();
    return t;
}

// Title, a page header from page 2 on, a repeated column header and one row per dataset row.
std::shared_ptr<Report> listReport(const data::Dataset* ds, bool headerOnFirstPage = false) {
    auto r = std::make_shared<Report>();
    r->title = QStringLiteral("Список");
    Band title;
    title.kind = BandKind::ReportTitle;
    title.name = QStringLiteral("Title");
    title.height = 50;
    title.addMemo(QRectF(0, 0, r->pageWidth(), 50), QStringLiteral("Список"));
    r->titleBand = title;
    Band ph;
    ph.kind = BandKind::PageHeader;
    ph.name = QStringLiteral("PageHeader");
    ph.height = 25;
    // With headerOnFirstPage false, page 1 is placed without this band.
    ph.printOnFirstPage = headerOnFirstPage;
    ph.addMemo(QRectF(r->pageWidth() - 100, 0, 100, 18), QStringLiteral("стр [PAGE#] из [TOTALPAGES#]"));
    r->pageHeader = ph;
    DataSection s;
    s.dataset = ds;
    Band header;
    header.kind = BandKind::ColumnHeader;
    header.name = QStringLiteral("Header");
    header.height = 20;
    // reprintOnNewPage makes the column header appear again under the page header on every
    // following page.
    header.reprintOnNewPage = true;
    header.addMemo(QRectF(0, 0, 100, 20), QStringLiteral("название"));
    s.header = header;
    s.data.name = QStringLiteral("Data");
    s.data.height = 20;
    s.data.stretch = true;
    s.data.addFieldMemo(QRectF(0, 0, 40, 20), QStringLiteral("n"));
    s.data.addFieldMemo(QRectF(40, 0, 200, 20), QStringLiteral("name"));
    s.data.addLine(0, 0, 0, 20);
    s.data.addLine(0, 20, 240, 20);
    Band footer;
    footer.kind = BandKind::Footer;
    footer.name = QStringLiteral("Footer");
    footer.height = 20;
    footer.addMemo(QRectF(0, 0, 200, 20), QStringLiteral("конец"));
    s.footer = footer;
    r->sections.push_back(s);
    return r;
}

// Counts placed bands by band name, which is how the tests tell title, headers, rows and footer
// apart.
int countOf(const std::vector<PlacedBand>& bands, const QString& name) {
    return int(
        std::count_if(bands.begin(), bands.end(), [&](const PlacedBand& b) { return b.band->name == name; }));
}

}  // namespace

TEST(ReportLayout, BreaksPagesRepeatingPageAndColumnHeadersAndStacksBandsWithoutGaps) {
    auto rows = numbers(120);
    const PreparedReport p = prepareReport(listReport(rows.get()));
    const Report& r = p.report();
    // Usable height on A4 with 10 mm margins: 1046,9; page 1 holds title 50 + header 20 + 48 rows,
    // page 2 page header 25 + header 20 + 50 rows.
    ASSERT_EQ(p.pageCount(), 3);
    const auto& first = p.bands(0);
    EXPECT_EQ(first.front().band->name, QStringLiteral("Title"));
    EXPECT_EQ(countOf(first, QStringLiteral("PageHeader")), 0);
    EXPECT_EQ(countOf(first, QStringLiteral("Data")), 48);
    for (int page = 1; page < p.pageCount(); ++page) {
        EXPECT_EQ(p.bands(page)[0].band->name, QStringLiteral("PageHeader"));
        EXPECT_EQ(p.bands(page)[1].band->name, QStringLiteral("Header"));
        // Every later page starts with the page header at the top margin.
        EXPECT_DOUBLE_EQ(p.bands(page)[0].rect.top(), r.margins.top());
    }
    EXPECT_EQ(countOf(p.bands(1), QStringLiteral("Data")), 50);
    int total = 0;
    for (int page = 0; page < p.pageCount(); ++page) {
        const auto& bands = p.bands(page);
        // Consecutive bands touch: each top equals the previous bottom, with no gap and no
        // overlap.
        for (size_t i = 1; i < bands.size(); ++i)
            EXPECT_DOUBLE_EQ(bands[i].rect.top(), bands[i - 1].rect.bottom());
        // The 0.01 allows for floating-point rounding of the stacked heights.
        EXPECT_LE(bands.back().rect.bottom(), r.paperSize.height() - r.margins.bottom() + 0.01);
        total += countOf(bands, QStringLiteral("Data"));
    }
    EXPECT_EQ(total, 120);
    EXPECT_EQ(p.bands(2).back().band->name, QStringLiteral("Footer"));
    // Rows keep their order across pages; the page number and count are filled in.
    EXPECT_EQ(p.bands(1)[2].row, 48);
    EXPECT_EQ(p.pageTexts(1)[0], QStringLiteral("стр 2 из 3"));
    EXPECT_EQ(p.pageTexts(1).mid(2, 2), QStringList({QStringLiteral("49"), QStringLiteral("строка 49")}));
}

TEST(ReportLayout, PageHeaderPrintsOnFirstPageWhenAskedAndEmptyListHasOnePage) {
    auto rows = numbers(0);
    const PreparedReport p = prepareReport(listReport(rows.get(), true));
    ASSERT_EQ(p.pageCount(), 1);
    EXPECT_EQ(countOf(p.bands(0), QStringLiteral("PageHeader")), 1);
    EXPECT_EQ(countOf(p.bands(0), QStringLiteral("Header")), 0);       // no rows, no headings
    // The title keeps its place above the page header even when both print on page 1.
    EXPECT_EQ(p.bands(0)[1].rect.top(), p.bands(0)[0].rect.bottom());  // title before the page header
}

TEST(ReportLayout, LongTextWrapsAndTheDataBandGrowsWithItsLines) {
    const QString name =
        QStringLiteral("Очень длинное название товара, которое не помещается в одну строку колонки");
    auto rows = numbers(1, name);
    const PreparedReport p = prepareReport(listReport(rows.get()));
    const auto& bands = p.bands(0);
    const PlacedBand& data = bands[2];
    ASSERT_EQ(data.band->name, QStringLiteral("Data"));
    // The stretching band grows past its declared height of 20 to hold the wrapped lines.
    EXPECT_GT(data.rect.height(), 20);
    const PageContent c = p.content(0);
    const auto it =
        std::find_if(c.texts.begin(), c.texts.end(), [](const PlacedText& t) { return t.lines.size() > 1; });
    ASSERT_NE(it, c.texts.end());
    // Joining the wrapped lines with single blanks gives back the name, so wrapping breaks only at
    // blanks and drops no words.
    EXPECT_EQ(it->lines.join(QLatin1Char(' ')), name);
    EXPECT_DOUBLE_EQ(it->rect.bottom(), data.rect.bottom());
    // Lines on the band's bottom follow it.
    bool bottomLine = false;
    // The bottom rule was declared at y 20. It must now lie horizontally on the stretched bottom,
    // within 0.01.
    for (const PlacedLine& l : c.lines)
        if (std::abs(l.line.y1() - data.rect.bottom()) < 0.01 && l.line.y1() == l.line.y2())
            bottomLine = true;
    EXPECT_TRUE(bottomLine);
}

TEST(ReportLayout, DetailRowsFollowTheirMasterRowByTheLinkField) {
    auto master = std::make_unique<data::MemTable>();
    master->addField(QStringLiteral("idgoods"), data::FieldType::Integer);
    master->addField(QStringLiteral("mark"), data::FieldType::WideString, 50);
    master->open();
    master->appendRow({1, QStringLiteral("Чашка")});
    master->appendRow({2, QStringLiteral("Вилка")});
    auto detail = std::make_unique<data::MemTable>();
    detail->addField(QStringLiteral("idgoods"), data::FieldType::Integer);
    detail->addField(QStringLiteral("amount"), data::FieldType::Float);
    detail->open();
    detail->appendRow({2, 5.0});
    detail->appendRow({1, 3.0});
    detail->appendRow({2, 7.0});
    auto r = std::make_shared<Report>();
    DataSection m;
    m.dataset = master.get();
    m.data.name = QStringLiteral("M");
    m.data.height = 40;
    m.data.addFieldMemo(QRectF(10, 0, 20, 40), QStringLiteral("mark")).autoWidth = true;
    DataSection d;
    d.dataset = detail.get();
    // Detail rows are those with equal idgoods, in the detail table's order, each printed after
    // its master row. Чашка (1) gets 3, and Вилка (2) gets 5 and 7.
    d.masterFields = d.detailFields = QStringLiteral("idgoods");
    d.data.name = QStringLiteral("D");
    d.data.height = 20;
    // "%.6g" prints 3 instead of 3,000000 and drops trailing zeros.
    d.data.addFieldMemo(QRectF(0, 0, 80, 20), QStringLiteral("amount")).displayFormat =
        QStringLiteral("%.6g");
    m.details.push_back(d);
    r->sections.push_back(m);
    const PreparedReport p = prepareReport(r);
    EXPECT_EQ(p.pageTexts(0),
              QStringList({QStringLiteral("Чашка"), QStringLiteral("3"), QStringLiteral("Вилка"),
                           QStringLiteral("5"), QStringLiteral("7")}));
    // A memo sized to its content is as wide as its text.
    const PlacedText first = p.content(0).texts.front();
    // autoWidth keeps the declared x offset of 10 from the left margin, while the width is bounded
    // below 60.
    EXPECT_DOUBLE_EQ(first.rect.left(), r->margins.left() + 10);
    EXPECT_LT(first.rect.width(), 60);
}

TEST(ReportLayout, BandTallerThanThePageIsPlacedOnceInsteadOfLooping) {
    auto r = std::make_shared<Report>();
    DataSection s;
    // With no dataset, rowCount alone sets how many data bands are placed.
    s.rowCount = 2;
    s.data.name = QStringLiteral("Huge");
    s.data.height = 5000;
    s.data.addMemo(QRectF(0, 0, 50, 20), QStringLiteral("x"));
    r->sections.push_back(s);
    const PreparedReport p = prepareReport(r);
    // A 5000-high band never fits a page, so each of the two is placed alone on its own page.
    EXPECT_EQ(p.pageCount(), 2);
}

TEST(ReportText, NumberFormatsWriteTheDecimalCommaAndPadToTheWidth) {
    struct Case {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        {"%8.2f", 5, "    5,00"},
        {"%.2f", -1234.567, "-1234,57"},
        {"%.6g", 2.5, "2,5"},
        {"%.6g", 3, "3"},
        {"%.6g", 0.1 + 0.2, "0,3"},
        {"%d", 12.7, "13"},
        {"%-6d|", 42, "42    |"},
        {"%.3d", 7, "007"},
        {"Итого: %.2f руб.", 10, "Итого: 10,00 руб."},
        {"%5.1f%%", 12.34, " 12,3%"},
        {"%.2n", 1234567.891, "1\u00a0234\u00a0567,89"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.text)) << c.format;
}

TEST(ReportPainter, WritesAPdfWithOnePagePerPreparedPage) {
    auto rows = numbers(120);
    const PreparedReport p = prepareReport(listReport(rows.get()));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.pdf"));
    writePdf(p, path, QStringLiteral("Список"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Every PDF file begins with the %PDF signature.
    EXPECT_TRUE(f.read(4) == "%PDF");
    const QStringList pages = pdfPages(path);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Список")));
    // The page header is off on page 1, so that page carries no page number.
    EXPECT_FALSE(pages[0].contains(QStringLiteral("стр 1")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("стр 2 из 3")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("строка 49")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("конец")));

    // A folder that does not exist: an error, nothing written.
    EXPECT_THROW(writePdf(p, dir.filePath(QStringLiteral("нет/list.pdf")), QString()), EReportError);
}

TEST(ReportLayout, BlankFooterThatDoesNotFitAddsNoEmptyPage) {
    auto r = std::make_shared<Report>();
    DataSection s;
    // 52 rows use 1040 of 1046,9 and leave 6,9, less than the 20-high footer. That footer has no
    // items, so it is dropped instead of taking a new page. With 51 rows, 26,9 remain and it is
    // placed.
    s.rowCount = 52;  // 52 × 20 of the 1046,9 the page holds
    s.data.name = QStringLiteral("Row");
    s.data.height = 20;
    s.data.addMemo(QRectF(0, 0, 50, 20), QStringLiteral("x"));
    Band blank;
    blank.name = QStringLiteral("Blank");
    blank.height = 20;
    s.footer = blank;
    r->sections.push_back(s);
    EXPECT_EQ(prepareReport(r).pageCount(), 1);
    r->sections[0].rowCount = 51;  // room left: the blank footer is placed
    const PreparedReport p = prepareReport(r);
    ASSERT_EQ(p.pageCount(), 1);
    EXPECT_EQ(p.bands(0).back().band->name, QStringLiteral("Blank"));
}

TEST(ReportLayout, ColumnRulesOfConsecutiveRowsAreJoined) {
    auto rows = numbers(10);
    const PreparedReport p = prepareReport(listReport(rows.get()));
    const PageContent c = p.content(0);
    int vertical = 0, horizontal = 0;
    for (const PlacedLine& l : c.lines) {
        if (l.line.x1() == l.line.x2()) {
            ++vertical;
            // The ten rows' left rules touch end to end and merge into one of 10 × 20 = 200. The
            // bottom rules are parallel and never touch, so ten remain.
            EXPECT_DOUBLE_EQ(l.line.length(), 200);  // ten rows of 20
        } else {
            ++horizontal;
        }
    }
    EXPECT_EQ(vertical, 1);
    EXPECT_EQ(horizontal, 10);  // the rows' bottom lines stay apart

    // The first segment runs upward and is taken as 5,20 to 5,40. It touches 5,0 to 5,20, and the
    // two join into 5,0 to 5,40. 5,50 to 5,60 is separated from it by a gap. 5,60 to 5,70 touches
    // that one but has width 2, so it is not joined.
    std::vector<PlacedLine> lines = {{QLineF(5, 40, 5, 20), 1},
                                     {QLineF(5, 0, 5, 20), 1},
                                     {QLineF(5, 50, 5, 60), 1},
                                     {QLineF(5, 60, 5, 70), 2}};
    mergeLines(lines);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].line, QLineF(5, 0, 5, 40));
    EXPECT_EQ(lines[1].line, QLineF(5, 50, 5, 60));
    EXPECT_EQ(lines[2].width, 2);
}

TEST(ReportPainter, PrintsOnAPrinterTheWholeDocumentOrTheChosenPages) {
    auto rows = numbers(120);
    const PreparedReport p = prepareReport(listReport(rows.get()));
    QTemporaryDir dir;
    const QString all = dir.filePath(QStringLiteral("all.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(all);
        // setUpPrinter applies the report's page settings to the printer before printing.
        setUpPrinter(printer, p.report());
        printReport(p, printer);
    }
    EXPECT_EQ(pdfPages(all).size(), 3);
    const QString range = dir.filePath(QStringLiteral("range.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(range);
        setUpPrinter(printer, p.report());
        printer.setPrintRange(QPrinter::PageRange);
        // A range of 2 to 3 prints only those pages, so the output has two pages and begins with
        // page 2's header.
        printer.setFromTo(2, 3);
        printReport(p, printer);
    }
    const QStringList pages = pdfPages(range);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("стр 2 из 3")));
}

TEST(ReportPainter, ReportsItsProgressAndStopsWhenAskedLeavingTheFileAsItWas) {
    auto rows = numbers(120);
    const PreparedReport p = prepareReport(listReport(rows.get()));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.pdf"));
    std::vector<std::pair<int, int>> steps;
    // After each page the callback gets the pages painted so far and the total. Returning true
    // goes on.
    writePdf(p, path, QStringLiteral("Список"), [&](int painted, int total) {
        steps.emplace_back(painted, total);
        return true;
    });
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    f.close();

    // Stopped on page 2: nothing replaces the earlier file.
    EXPECT_THROW(writePdf(p, path, QStringLiteral("Другой"), [](int painted, int) { return painted < 2; }),
                 EAbort);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), written);

    // Printing counts the pages of the chosen range.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("range.pdf")));
    setUpPrinter(printer, p.report());
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    steps.clear();
    // With a range set, the total counts the chosen pages, 2, not the report's 3.
    printReport(p, printer, [&](int painted, int total) {
        steps.emplace_back(painted, total);
        return true;
    });
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));

    // The progress window goes on until the user cancels.
    ReportProgress progress(QStringLiteral("Экспорт в PDF"));
    // Each step sets the dialog's maximum and value, and after the dialog is cancelled the
    // callback returns false.
    const PageProgress step = progress.callback();
    EXPECT_TRUE(step(1, 3));
    EXPECT_EQ(progress.dialog()->maximum(), 3);
    EXPECT_EQ(progress.dialog()->value(), 1);
    progress.dialog()->cancel();
    EXPECT_FALSE(step(2, 3));
}

TEST(ReportLayout, AMemoPrintsItsFieldWhateverDatasetAndFieldOrderItIsUsedWith) {
    data::MemTable a(QStringLiteral("a"));
    a.addField(QStringLiteral("n"), data::FieldType::Integer);
    a.addField(QStringLiteral("name"), data::FieldType::WideString, 20);
    a.open();
    a.appendRow({1, QStringLiteral("гвоздь")});
    data::MemTable b(QStringLiteral("b"));
    b.addField(QStringLiteral("name"), data::FieldType::WideString, 20);
    b.addField(QStringLiteral("n"), data::FieldType::Integer);
    b.open();
    b.appendRow({QStringLiteral("шуруп"), 2});
    Band band;
    // memoText finds the field regardless of case ("NAME") and separately for each dataset,
    // because a and b hold name and n in opposite orders.
    band.addFieldMemo(QRectF(0, 0, 100, 20), QStringLiteral("NAME"));
    const Memo& memo = band.memos.front();
    // Alternating a and b twice shows that using the memo with one dataset does not change what it
    // prints with the other.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(memoText(memo, &a, 0), QStringLiteral("гвоздь"));
        EXPECT_EQ(memoText(memo, &b, 0), QStringLiteral("шуруп"));
    }
}
