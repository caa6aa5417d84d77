/*
 * Checks the report preview window on a prepared three-page report: its title, page count and page
 * label, page navigation, the print action, and the export action wired to a callback.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPrintPreviewWidget>

#include "fixtures/ScriptedDialogsScope.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPreview.h"

using namespace report;

namespace {
// Builds a report with one data section of count rows whose band is a page tall, so each row takes
// its own page; the memo prints the page number.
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
    // The export callback throws on its second call, so the test covers one success and one
    // failure that is shown in an error box.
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
    EXPECT_TRUE(dialogs->shown().empty());
    preview.exportAction()->trigger();  // a failed export is shown, the preview stays
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].caption, QStringLiteral("Ошибка"));
    EXPECT_EQ(dialogs->shown()[0].text, QStringLiteral("Не удалось записать файл"));

    // An empty callback leaves the export action disabled.
    ReportPreview noExport(prepared, {});
    EXPECT_FALSE(noExport.exportAction()->isEnabled());
}
