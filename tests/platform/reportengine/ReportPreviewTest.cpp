/*
 * Drives the report preview window through its actions and checks what it shows. Each test opens a
 * ScriptedDialogsScope that records message boxes instead of showing them, builds a report with
 * pages(), prepares it with prepareReport and gives the result to ReportPreview with an optional
 * export callback. The first test covers the page count, navigation, printing and the export
 * action with its failure dialog. The second uses a 2000-page report and the view's renderedPages
 * counter to check that paging and zooming paint only the pages in sight.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>

#include "fixtures/ScriptedDialogsScope.h"
#include "platform/reportengine/ReportLayout.h"
#include "platform/reportengine/ReportPageView.h"
#include "platform/reportengine/ReportPreview.h"

using namespace reportengine;

namespace {
// Builds a report of count pages: the single data section has count rows and its band is as tall
// as a page, so each row lands on a page of its own, and the memo carries the [PAGE#] field.
std::shared_ptr<Report> pages(int count) {
    auto r = std::make_shared<Report>();
    r->title = QStringLiteral("Список товаров");
    DataSection s;
    s.rowCount = count;
    s.data.height = r->pageHeight();
    s.data.addMemo(QRectF(0, 0, 200, 20), QStringLiteral("стр [PAGE#]"));
    r->sections.push_back(s);
    return r;
}
}  // namespace

TEST(ReportPreview, ShowsEveryPageAndOffersPrintingAndPdfExport) {
    ScriptedDialogsScope dialogs;
    const PreparedReport prepared = prepareReport(pages(3));
    int exported = 0;
    // The callback counts its calls and throws on the second, so two triggers of one action give a
    // successful and a failing export.
    ReportPreview preview(prepared, [&](const PreparedReport& p) {
        EXPECT_EQ(p.pageCount(), 3);
        if (++exported == 2) throw EReportError(QStringLiteral("Не удалось записать файл"));
    });
    preview.show();
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("Список товаров"));
    EXPECT_EQ(preview.previewWidget()->pageCount(), 3);
    EXPECT_EQ(preview.findChild<QLabel*>(QStringLiteral("PageLabel"))->text(), QStringLiteral("Стр. 1 из 3"));
    preview.findChild<QAction*>(QStringLiteral("actLastPage"))->trigger();
    EXPECT_EQ(preview.previewWidget()->currentPage(), 3);
    ASSERT_NE(preview.printAction(), nullptr);
    EXPECT_TRUE(preview.printAction()->isEnabled());

    ASSERT_TRUE(preview.exportAction()->isEnabled());
    preview.exportAction()->trigger();
    EXPECT_EQ(exported, 1);
    // A successful export shows no dialog.
    EXPECT_TRUE(dialogs->shown().empty());
    preview.exportAction()->trigger();  // a failed export is shown, the preview stays
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].caption, QStringLiteral("Ошибка"));
    EXPECT_EQ(dialogs->shown()[0].text, QStringLiteral("Не удалось записать файл"));

    // An empty callback leaves the export action disabled.
    ReportPreview noExport(prepared, {});
    EXPECT_FALSE(noExport.exportAction()->isEnabled());
}

TEST(ReportPreview, PaintsOnlyThePagesInSightOfALongReport) {
    ScriptedDialogsScope dialogs;
    // With 2000 pages, painting them all would show in the counter, so the bounds below count
    // painted pages rather than time.
    const PreparedReport prepared = prepareReport(pages(2000));
    ReportPreview preview(prepared, {});
    preview.resize(1000, 800);
    preview.show();
    ReportPageView* view = preview.previewWidget();
    auto* label = preview.findChild<QLabel*>(QStringLiteral("PageLabel"));
    const QImage shown = view->viewport()->grab().toImage();
    EXPECT_EQ(label->text(), QStringLiteral("Стр. 1 из 2000"));
    // On opening, only the first page and at most two neighbours may have been painted.
    EXPECT_GE(view->renderedPages(), 1);
    EXPECT_LE(view->renderedPages(), 3);
    // The page in sight is painted: dark text on the white paper.
    bool dark = false;
    for (int y = 0; y < shown.height() && !dark; ++y)
        for (int x = 0; x < shown.width() && !dark; ++x) dark = qGray(shown.pixel(x, y)) < 80;
    EXPECT_TRUE(dark);

    // Going to the last page paints it and its neighbour, not the pages between.
    const int before = view->renderedPages();
    preview.findChild<QAction*>(QStringLiteral("actLastPage"))->trigger();
    // Grabbing the viewport forces a paint, so the counter reflects the new position.
    view->viewport()->grab();
    EXPECT_EQ(view->currentPage(), 2000);
    EXPECT_EQ(label->text(), QStringLiteral("Стр. 2000 из 2000"));
    EXPECT_LE(view->renderedPages() - before, 3);
    preview.findChild<QAction*>(QStringLiteral("actPriorPage"))->trigger();
    EXPECT_EQ(view->currentPage(), 1999);

    // Zoom changes repaint only what is in sight; a whole page fits the view.
    preview.findChild<QAction*>(QStringLiteral("actFitPage"))->trigger();
    EXPECT_EQ(view->currentPage(), 1999);
    // Fit page chooses a zoom at which the paper's height fits inside the viewport.
    EXPECT_LE(view->zoomFactor() * prepared.paperSize().height(), view->viewport()->height());
    const double fitted = view->zoomFactor();
    preview.findChild<QAction*>(QStringLiteral("actZoomIn"))->trigger();
    EXPECT_GT(view->zoomFactor(), fitted);
    const int beforeZoom = view->renderedPages();
    view->viewport()->grab();
    EXPECT_LE(view->renderedPages() - beforeZoom, 3);
    // Across the whole test, no more than 12 of the 2000 pages have been painted.
    EXPECT_LE(view->renderedPages(), 12);

    // At the highest zoom the pages in sight are painted straight into the view.
    view->setZoomFactor(100);
    // The request for 100 is clamped to the highest zoom, 5.
    EXPECT_DOUBLE_EQ(view->zoomFactor(), 5);
    const int beforeLarge = view->renderedPages();
    const QImage large = view->viewport()->grab().toImage();
    // At this zoom one or two pages are in sight, and each is painted once.
    EXPECT_GE(view->renderedPages() - beforeLarge, 1);
    EXPECT_LE(view->renderedPages() - beforeLarge, 2);
    EXPECT_EQ(view->currentPage(), 1999);
    EXPECT_FALSE(large.isNull());
}
