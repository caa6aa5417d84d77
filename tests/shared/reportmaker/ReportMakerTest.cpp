/*
 * Tests the report builders and the PDF export: column widths and formats, the band layout of the
 * one-band and master-detail reports, the pages they preview, and the export's file naming and
 * replace question. Reports are either built with BuildReport and inspected as band descriptions,
 * or shown with ShowReport. During ShowReport, CapturedReports records the prepared pages instead
 * of opening a preview. The export tests run inside TempHome so the documents folder is made in a
 * temporary directory. ScriptedDialogsScope answers the save and message dialogs from queued
 * values.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "fixtures/CapturedReports.h"
#include "fixtures/PdfText.h"
#include "fixtures/ScriptedDialogsScope.h"
#include "platform/data/MemTable.h"
#include "platform/reportengine/ReportPainter.h"
#include "shared/reportmaker/Export.h"
#include "shared/reportmaker/MasterDetailReportMaker.h"
#include "shared/reportmaker/OneBandReport.h"
#include "shared/reportmaker/ReportErrors.h"

using namespace reportmaker;
using reportengine::HAlign;

namespace {

// The user's home (and so the documents folder) in a temporary folder for one test.
class TempHome {
public:
    // Saves the current HOME and XDG_CONFIG_HOME, then points both into the temporary folder, so
    // lookups of the user's folders land there.
    TempHome() : home_(qgetenv("HOME")), xdg_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("HOME", dir_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (dir_.path() + QStringLiteral("/.config")).toUtf8());
    }
    // Restores the saved values; an empty saved XDG_CONFIG_HOME is unset rather than set to empty.
    // The temporary folder itself is deleted when dir_ is destroyed, after this body has run.
    ~TempHome() {
        qputenv("HOME", home_);
        if (xdg_.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", xdg_);
    }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray home_, xdg_;
};

// One row per value, with n counting from 1. amount carries the display format "0.##", which gives
// the plain "2,5" in the format test. The cursor goes to the first row because the report reads
// the current row when it is built.
std::unique_ptr<data::MemTable> amounts(const QVariantList& values) {
    auto t = std::make_unique<data::MemTable>(QStringLiteral("amounts"));
    t->addField(QStringLiteral("n"), data::FieldType::Integer);
    t->addField(QStringLiteral("amount"), data::FieldType::Float).setDisplayFormat(QStringLiteral("0.##"));
    t->open();
    int i = 0;
    for (const QVariant& v : values) t->appendRow({++i, v});
    t->first();
    return t;
}

// count rows with idgoods 1..count and a mark built from the number. 80 rows fill two preview
// pages in the tests below.
std::unique_ptr<data::MemTable> goods(int count) {
    auto t = std::make_unique<data::MemTable>(QStringLiteral("goods"));
    t->addField(QStringLiteral("idgoods"), data::FieldType::Integer);
    t->addField(QStringLiteral("mark"), data::FieldType::WideString, 255);
    t->open();
    for (int i = 1; i <= count; ++i) t->appendRow({i, QStringLiteral("Товар номер %1").arg(i)});
    t->first();
    return t;
}

// The list is the last section of a one-band report (sections[1] in the layout test), so its data
// band holds the column memos.
const reportengine::Band& dataBand(const reportengine::Report& r) {
    return r.sections.back().data;
}

}  // namespace

TEST(ReportMaker, ColumnWidthOfZeroOrLessBecomesTwenty) {
    TRepColumns columns;
    // Widths 0 and -3 both become 20 and 45 is kept, so the total is 20 + 20 + 45 = 85.
    EXPECT_EQ(columns.Add(QStringLiteral("a"), QStringLiteral("a"), HAlign::Left, {}, 0).Width, 20);
    EXPECT_EQ(columns.Add(QStringLiteral("b"), QStringLiteral("b"), HAlign::Left, {}, -3).Width, 20);
    EXPECT_EQ(columns.Add(QStringLiteral("c"), QStringLiteral("c"), HAlign::Left, {}, 45).Width, 45);
    EXPECT_EQ(columns.TotalWidth(), 85);
}

TEST(ReportMaker, DisplayFormatAppliesWhenTheCurrentRowHoldsANumber) {
    // "%8.2f" writes 5 as four blanks and "5,00": the decimal comma of the program's Russian locale.
    auto numeric = amounts({5.0, 2.5});
    TOneBandReport a;
    a.SetDataSet(numeric.get());
    a.AddColumn(QStringLiteral("кол-во"), QStringLiteral("amount"), HAlign::Right, QStringLiteral("%8.2f"),
                80);
    // The format stays on the memo because row 0, the current row, holds 5.0 when the report is
    // built.
    const reportengine::Band& band = dataBand(a.BuildReport());
    EXPECT_EQ(band.memos[0].displayFormat, QStringLiteral("%8.2f"));
    EXPECT_EQ(reportengine::bandTexts(band, numeric.get(), 0), QStringList{QStringLiteral("    5,00")});
    EXPECT_EQ(reportengine::bandTexts(band, numeric.get(), 1), QStringList{QStringLiteral("    2,50")});

    // Null in the current row when the report is built: the plain field text for every row.
    auto nullFirst = amounts({QVariant(), 2.5});
    TOneBandReport b;
    b.SetDataSet(nullFirst.get());
    b.AddColumn(QStringLiteral("кол-во"), QStringLiteral("amount"), HAlign::Right, QStringLiteral("%8.2f"),
                80);
    const reportengine::Band& plain = dataBand(b.BuildReport());
    // Row 0 was null at build time, so the memo has no format. Row 1 then shows 2.5 through the
    // field's own "0.##" format as "2,5".
    EXPECT_TRUE(plain.memos[0].displayFormat.isEmpty());
    EXPECT_EQ(reportengine::bandTexts(plain, nullFirst.get(), 0), QStringList{QString()});
    EXPECT_EQ(reportengine::bandTexts(plain, nullFirst.get(), 1), QStringList{QStringLiteral("2,5")});
}

TEST(ReportMaker, OneBandLayoutFollowsTheDesign) {
    auto rows = goods(3);
    TOneBandReport r;
    r.SetTitle(QStringLiteral("Список товаров  ''Посуда''  "));
    r.PageHeaderText = QStringLiteral("шапка");
    r.PageHeaderOnFirstPage = false;
    r.SetDataSet(rows.get());
    r.AddColumn(QStringLiteral("код"), QStringLiteral("idgoods"), HAlign::Right, {}, 40);
    r.AddColumn(QStringLiteral("название"), QStringLiteral("mark"), HAlign::Left, {}, 400);
    const reportengine::Report& d = r.BuildReport();
    // The title band runs from 0 to 50 and the page header starts 5 lower at 55, 25 high. A 5-high
    // band at 85 comes before the list. The list's header, data and footer tops are 30 apart (100,
    // 130, 160).
    ASSERT_TRUE(d.titleBand && d.pageHeader);
    EXPECT_EQ(d.titleBand->height, 50);
    EXPECT_EQ(d.pageHeader->top, 55);
    EXPECT_EQ(d.pageHeader->height, 25);
    EXPECT_FALSE(d.pageHeader->printOnFirstPage);
    ASSERT_EQ(d.sections.size(), 2u);
    EXPECT_EQ(d.sections[0].data.top, 85);
    EXPECT_EQ(d.sections[0].data.height, 5);
    const reportengine::DataSection& list = d.sections[1];
    // The list section is bound to the dataset pointer itself, under the source name frxDS1.
    EXPECT_EQ(list.sourceName, QStringLiteral("frxDS1"));
    EXPECT_EQ(list.dataset, rows.get());
    EXPECT_EQ(list.header->top, 100);
    EXPECT_EQ(list.data.top, 130);
    EXPECT_EQ(list.footer->top, 160);
    EXPECT_EQ(list.footer->height, 20);
    // Page header: page number at the right edge, date at the left, the text between them.
    const double w = d.pageWidth();
    EXPECT_EQ(d.pageHeader->memos[0].text, QStringLiteral("стр [PAGE#]"));
    EXPECT_EQ(d.pageHeader->memos[0].rect, QRectF(w - 50, 0, 50, 18));
    EXPECT_EQ(d.pageHeader->memos[2].rect.left(), 90);
    EXPECT_EQ(d.pageHeader->memos[2].rect.right(), w - 80);
    EXPECT_EQ(d.pageHeader->memos[2].style.fontSize, 7);
    // Columns side by side from 0; data memos 5 narrower; lines at every column edge.
    EXPECT_EQ(list.header->memos[1].rect, QRectF(40, 0, 400, 20));
    EXPECT_TRUE(list.header->memos[1].style.bold);
    // The second column starts at 40, the first column's width. Its data memo is 395 wide, 5 less
    // than its heading.
    EXPECT_EQ(list.data.memos[1].rect, QRectF(40, 0, 395, 20));
    EXPECT_EQ(list.data.memos[0].style.hAlign, HAlign::Right);
    EXPECT_EQ(list.data.lines.size(), 4u);
    EXPECT_EQ(list.header->lines.size(), 5u);

    // A report with no dataset cannot be built and throws ENoDataForReport.
    TOneBandReport empty;
    try {
        empty.BuildReport();
        FAIL() << "no dataset";
    } catch (const ENoDataForReport& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Нет данных для отчета"));
    }
}

TEST(ReportMaker, ShowReportPreviewsPagesWithThePageHeaderFromPageTwo) {
    CapturedReports captured;
    auto rows = goods(80);
    TOneBandReport r;
    r.SetTitle(QStringLiteral("Список товаров"));
    r.PageHeaderText = QStringLiteral("Список товаров");
    r.PageHeaderOnFirstPage = false;
    r.SetDataSet(rows.get());
    r.AddColumn(QStringLiteral("код"), QStringLiteral("idgoods"), HAlign::Right, {}, 40);
    r.AddColumn(QStringLiteral("название"), QStringLiteral("mark"), HAlign::Left, {}, 400);
    // 80 rows need two pages. With the page header kept off the first page, only page 2 carries
    // the page number, and it repeats the column headings below it.
    r.ShowReport();
    ASSERT_EQ(captured.shown().size(), 1u);
    const auto& shown = captured.last();
    EXPECT_TRUE(shown.canExport);
    ASSERT_EQ(shown.pages.size(), 2u);
    EXPECT_FALSE(shown.pages[0].contains(QStringLiteral("стр 1")));
    EXPECT_EQ(shown.bandNames[0].front(), QStringLiteral("ReportTitle1"));
    EXPECT_EQ(shown.bandNames[1].front(), QStringLiteral("PageHeader1"));
    EXPECT_TRUE(shown.pages[1].contains(QStringLiteral("стр 2")));
    EXPECT_EQ(shown.bandNames[1][1], QStringLiteral("Header1"));  // column headings again
    EXPECT_EQ(shown.bandNames[1].back(), QStringLiteral("Footer1"));
}

TEST(ReportMaker, MasterDetailPrintsEachMasterWithItsOwnDetailRowsFromCopies) {
    CapturedReports captured;
    auto master = goods(2);
    // Detail rows are added out of master order (idgoods 2 before 1), so the page order shows that
    // each master is followed by its own rows, matched by idgoods.
    auto detail = std::make_unique<data::MemTable>();
    detail->addField(QStringLiteral("idgoods"), data::FieldType::Integer);
    detail->addField(QStringLiteral("amount"), data::FieldType::Float);
    detail->open();
    detail->appendRow({2, 1.5});
    detail->appendRow({1, 4.0});
    TMasterDetailReportMaker r;
    r.SetTitle(QStringLiteral("Движение товаров"));
    r.SetMasterDataSet(master.get());
    r.SetDetailDataSet(detail.get());
    r.SetMasterFields(QStringLiteral("idgoods"));
    r.AddMasterColumn(QStringLiteral("mark"));
    r.AddDetailColumn(QStringLiteral("кол-во"), QStringLiteral("amount"), HAlign::Right,
                      QStringLiteral("%.6g"), 80);
    master.reset();  // the report keeps copies
    detail.reset();
    r.ShowReport();
    const QStringList page = captured.last().pages[0];
    const auto at = [&](const QString& t) { return page.indexOf(t); };
    // With "%.6g", 4.0 prints as 4 and 1.5 as 1,5. The heading appears once per master, twice in
    // all.
    EXPECT_LT(at(QStringLiteral("Товар номер 1")), at(QStringLiteral("4")));
    EXPECT_LT(at(QStringLiteral("4")), at(QStringLiteral("Товар номер 2")));
    EXPECT_LT(at(QStringLiteral("Товар номер 2")), at(QStringLiteral("1,5")));
    EXPECT_EQ(page.count(QStringLiteral("кол-во")), 2);
    EXPECT_FALSE(page.contains(QStringLiteral("стр 1")));

    TMasterDetailReportMaker missing;
    // A null master makes ShowReport throw before anything is shown.
    missing.SetMasterDataSet(nullptr);
    EXPECT_THROW(missing.ShowReport(), ENoDataForReport);
}

TEST(ReportMaker, MasterDetailLayoutFollowsTheDesign) {
    auto master = goods(2);
    auto detail = std::make_unique<data::MemTable>();
    detail->addField(QStringLiteral("idgoods"), data::FieldType::Integer);
    detail->addField(QStringLiteral("amount"), data::FieldType::Float);
    detail->open();
    detail->appendRow({1, 5.0});
    TMasterDetailReportMaker r;
    r.SetMasterDataSet(master.get());
    r.SetMasterFields(QStringLiteral("idgoods"));
    r.AddMasterColumn(QStringLiteral("idgoods"));
    r.AddMasterColumn(QStringLiteral("mark"));
    r.AddDetailColumn(QStringLiteral("кол-во"), QStringLiteral("amount"), HAlign::Right,
                      QStringLiteral("%8.2f"), 0);
    // Without the detail there is nothing to print.
    EXPECT_THROW(r.BuildReport(), ENoDataForReport);

    r.SetDetailDataSet(detail.get());
    // The master band sits at 85 and is 40 high. The nested detail section starts 10 below it at
    // 135, with header, data and footer tops 30 apart (135, 165, 195).
    const reportengine::Report& d = r.BuildReport();
    ASSERT_TRUE(d.pageHeader);
    // The page header stays off the first page even though PageHeaderOnFirstPage was never set in
    // this test.
    EXPECT_FALSE(d.pageHeader->printOnFirstPage);
    ASSERT_EQ(d.sections.size(), 1u);
    const reportengine::DataSection& m = d.sections[0];
    EXPECT_EQ(m.sourceName, QStringLiteral("MasterDataSet1"));
    EXPECT_EQ(m.data.top, 85);  // 5 below the page header
    EXPECT_EQ(m.data.height, 40);
    ASSERT_EQ(m.data.memos.size(), 2u);
    for (const reportengine::Memo& memo : m.data.memos) {
        EXPECT_TRUE(memo.autoWidth);  // side by side, each as wide as its text, from x = 10
        EXPECT_EQ(memo.rect.left(), 10);
        EXPECT_TRUE(memo.style.underline);
        EXPECT_EQ(memo.style.fontSize, 9);
        EXPECT_EQ(memo.style.vAlign, reportengine::VAlign::Center);
    }
    ASSERT_EQ(m.details.size(), 1u);
    const reportengine::DataSection& lines = m.details[0];
    EXPECT_EQ(lines.sourceName, QStringLiteral("DetailDataSet1"));
    // The detail is linked to the master by idgoods on both sides, as given to SetMasterFields.
    EXPECT_EQ(lines.masterFields, QStringLiteral("idgoods"));
    EXPECT_EQ(lines.detailFields, QStringLiteral("idgoods"));
    EXPECT_EQ(lines.header->top, 135);
    EXPECT_EQ(lines.data.top, 165);
    EXPECT_EQ(lines.footer->top, 195);
    EXPECT_EQ(lines.data.memos[0].rect.width(), 15);  // width 0 became 20, less 5
}

TEST(ReportExport, SetNameMakesTheTitleAndAFileNameWithoutDots) {
    TempHome home;
    TExport e;
    // Dots in the name become underscores in the file name, while the title keeps them.
    e.SetName(QStringLiteral("Счет №12.3.1"));
    EXPECT_EQ(e.Title(), QStringLiteral("Счет №12.3.1"));
    EXPECT_EQ(e.FileName(), QStringLiteral("Счет №12_3_1"));
    // FileNameFor also turns a slash into an underscore and drops trailing blanks, keeping the
    // doubled blanks inside.
    EXPECT_EQ(TExport::FileNameFor(QStringLiteral("Список товаров  ''A/B''  ")),
              QStringLiteral("Список товаров  ''A_B''"));
    // The export folder already exists when it is asked for, inside the temporary home.
    EXPECT_TRUE(e.Folder().endsWith(QStringLiteral("Розничная торговля")));
    EXPECT_TRUE(QFileInfo(e.Folder()).isDir());
}

TEST(ReportExport, PreviewExportWritesARealPdfAndAsksBeforeReplacingAFile) {
    TempHome home;
    ScriptedDialogsScope dialogs;
    CapturedReports captured;
    auto rows = goods(80);
    TOneBandReport r;
    r.SetTitle(QStringLiteral("Список товаров  ''Посуда''"));
    r.PageHeaderText = r.Title();
    r.PageHeaderOnFirstPage = false;
    r.SetDataSet(rows.get());
    r.AddColumn(QStringLiteral("название"), QStringLiteral("mark"), HAlign::Left, {}, 400);
    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("список"));  // typed without the extension
    // onShow runs where the preview would open. It queues the path the save dialog will return,
    // then calls the export handler with the prepared pages.
    captured.onShow = [&](const reportengine::PreparedReport& p,
                          const reportengine::PdfExportHandler& exportPdf) {
        dialogs->queueFile(target);
        exportPdf(p);
    };
    r.ShowReport();
    ASSERT_EQ(dialogs->shown().size(), 1u);
    const auto& save = dialogs->shown()[0];
    EXPECT_EQ(save.kind, QStringLiteral("save"));
    // The save dialog proposes the title plus .pdf inside the export folder. The typed path has no
    // extension, so .pdf is added to it.
    EXPECT_EQ(save.path,
              QDir(r.Export()->Folder()).filePath(QStringLiteral("Список товаров  ''Посуда''.pdf")));
    const QString pdf = target + QStringLiteral(".pdf");
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Товар номер 1")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("стр 1")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("стр 2")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Список товаров ''Посуда''")) ||
                pages[1].contains(QStringLiteral("Список товаров  ''Посуда''")));

    // The same name again: the user is asked; No shows the dialog again, which is cancelled.
    dialogs->clear();
    // Shrinks the existing PDF to 10 bytes, so its size afterwards shows whether it was
    // overwritten.
    QFile::resize(pdf, 10);
    captured.onShow = [&](const reportengine::PreparedReport& p,
                          const reportengine::PdfExportHandler& exportPdf) {
        dialogs->queueFile(pdf);
        dialogs->queueAnswer(ui::No);
        exportPdf(p);
    };
    r.ShowReport();
    QStringList kinds;
    for (const auto& s : dialogs->shown()) kinds << s.kind;
    EXPECT_EQ(kinds,
              QStringList({QStringLiteral("save"), QStringLiteral("message"), QStringLiteral("save")}));
    // The message is the question about the existing file. A size still at 10 bytes shows that No
    // wrote nothing.
    EXPECT_TRUE(dialogs->shown()[1].text.contains(QStringLiteral("уже существует")));
    EXPECT_EQ(QFileInfo(pdf).size(), 10);

    // Yes replaces it.
    dialogs->clear();
    captured.onShow = [&](const reportengine::PreparedReport& p,
                          const reportengine::PdfExportHandler& exportPdf) {
        dialogs->queueFile(pdf);
        dialogs->queueAnswer(ui::Yes);
        exportPdf(p);
    };
    r.ShowReport();
    // A size above 1000 bytes shows a full PDF replaced the 10-byte file.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}
