/*
 * Checks help lookup and display. THelpIndex reads contexts.txt beside a contents page and maps
 * context numbers to local page URLs, with an optional fragment. Unknown numbers, and pages
 * outside the help folder, fall back to the contents page. The help window opens the page of a
 * context or the contents. A widget's context comes from the nearest widget up its parent chain
 * that has a helpContext property.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>

#include "AppTestSupport.h"
#include "app/HelpIndex.h"
#include "app/HelpWindow.h"
#include "fixtures/ScriptedDialogsScope.h"

namespace {

// The ASSERT returns only from this helper when the file cannot be opened, and the test that
// called it then carries on.
void write(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// A temporary help folder. Its context map mixes valid lines with a comment, extra spaces, a page
// with a fragment, a malformed line, a relative path climbing out of the folder and an absolute
// path, so the parser meets every case.
struct HelpFolder {
    QTemporaryDir dir;
    QString index;
    HelpFolder() {
        index = dir.filePath("index.html");
        write(index, "<html><body><h1>Содержание</h1></body></html>");
        write(dir.filePath("main.html"), "<html><body><h1>Главное окно</h1></body></html>");
        write(dir.filePath("contexts.txt"),
              "# context page\n10001 main.html\n10050   catalogue.html#price-list\n"
              "bad line\n10999 ../outside.html\n10998 /etc/passwd\n");
    }
};

}  // namespace

TEST(Help, ContextNumbersMapToPages) {
    HelpFolder help;
    app::THelpIndex index(help.index);
    EXPECT_EQ(index.contentsPage(), QUrl::fromLocalFile(help.index));
    EXPECT_EQ(index.pageFor(10001), QUrl::fromLocalFile(help.dir.filePath("main.html")));
    const QUrl priceList = index.pageFor(10050);
    EXPECT_EQ(priceList.toLocalFile(), help.dir.filePath("catalogue.html"));
    EXPECT_EQ(priceList.fragment(), "price-list");
    // Unknown numbers and pages outside the help folder open the table of contents.
    EXPECT_EQ(index.pageFor(12345), index.contentsPage());
    // Both escaping entries are dropped when the map is read, so they count as having no context
    // at all.
    EXPECT_FALSE(index.hasContext(10999));
    EXPECT_FALSE(index.hasContext(10998));
}

TEST(Help, ShowsThePageOfAContextOrReportsAMissingHelpFile) {
    ScriptedDialogsScope dialogs;
    HelpFolder help;
    // ShowHelpContext opens one help window, which existing() returns afterwards.
    app::SetHelpFile(help.index);
    app::ShowHelpContext(nullptr, 10001);
    app::THelpWindow* window = app::THelpWindow::existing();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->browser()->source(), QUrl::fromLocalFile(help.dir.filePath("main.html")));
    EXPECT_NE(window->browser()->toPlainText().indexOf("Главное окно"), -1);
    // The same window is reused for the contents page.
    app::ShowHelpContents(nullptr);
    EXPECT_EQ(window->browser()->source(), QUrl::fromLocalFile(help.index));
    // The window is deleted by hand so the missing-file case below starts without a help window.
    delete window;

    app::SetHelpFile(help.dir.filePath("nothing.html"));
    app::ShowHelpContents(nullptr);
    // A help file that does not exist shows exactly one error dialog instead of a window.
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->last()->caption, "Ошибка");
    app::SetHelpFile(QString());
}

TEST(Help, ContextOfAWidgetComesFromItsNearestParent) {
    QWidget window;
    window.setProperty("helpContext", 10140);
    QWidget* panel = new QWidget(&window);
    QWidget* edit = new QWidget(panel);
    // The edit and its panel have no property of their own, so the window's 10140 is found. Once
    // the panel gets 10150, the nearer value wins.
    EXPECT_EQ(app::HelpContextOf(edit), 10140);
    panel->setProperty("helpContext", 10150);
    EXPECT_EQ(app::HelpContextOf(edit), 10150);
    // A null widget gives context 0.
    EXPECT_EQ(app::HelpContextOf(nullptr), 0);
}

TEST(Help, ShippedHelpHasItsPages) {
    // The pages beside the program: every context of the map exists.
    const QString folder = QCoreApplication::applicationDirPath() + "/Help";
    if (!QFile::exists(folder + "/index.html")) GTEST_SKIP() << "help files not copied beside the tests";
    app::THelpIndex index(folder + "/index.html");
    QFile map(folder + "/contexts.txt");
    ASSERT_TRUE(map.open(QIODevice::ReadOnly));
    int contexts = 0;
    // Parses the map the way it is written. simplified() collapses runs of spaces into one, so
    // "10050   catalogue.html" still splits into two fields. Lines with fewer than two fields, or
    // starting with '#', are skipped.
    for (const QByteArray& line : map.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2 || line.startsWith('#')) continue;
        ++contexts;
        const int context = parts[0].toInt();
        ASSERT_TRUE(index.hasContext(context)) << line.constData();
        EXPECT_TRUE(QFile::exists(index.pageFor(context).toLocalFile())) << line.constData();
    }
    // Requiring at least five contexts catches an empty or unreadable map, which would otherwise
    // pass the loop with no checks.
    EXPECT_GE(contexts, 5);
}
