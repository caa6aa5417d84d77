/*
 * Tests the window placement helpers against a maximized TMainForm. PlacementSize is checked as a
 * pure function. PlaceInMainWindow and PlaceOnFirstLoad move a child window to a point offset from
 * the main client origin by multiples of the caption height, and size it with PlacementSize.
 * KeepInsideMainWindow clamps a rectangle to the client area below a band four caption heights
 * tall, both as a function and as an installed filter. CloseChildForms closes every top-level
 * window except the main one.
 */
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QPointer>
#include <QTest>

#include "core/KeepInsideMainWindow.h"
#include "core/MyRegistry.h"
#include "core/WindowFunctions.h"
#include "fixtures/TempSettings.h"

// Stands for the program's main window: the functions recognise it by its class name.
class TMainForm : public QMainWindow {
    Q_OBJECT
};

namespace {

class WindowFunctionsTest : public ::testing::Test {
protected:
    // The main window is maximized and exposed before each test, because the placement functions
    // do nothing when it is not maximized. c caches the caption height, which is the unit of all
    // expected offsets.
    void SetUp() override {
        main.showMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        c = CaptionHeight(&main);
    }
    TMainForm main;
    int c = 0;
};

// Every case uses a 333×222 window. For 0.8, the width 0.8×1001 = 800.8 rounds to 801 and the
// height is 0.8×640 = 512; 0.9 gives 901×576. Minimum and maximum sizes override the scaled
// result. On an 800×600 or 1024×600 screen the window keeps its own size, so a wide screen alone
// is not enough.
TEST(PlacementSize, Table) {
    struct Case {
        const char* name;
        QSize screen, minimum, maximum;
        double fraction;
        QSize expected;
    };
    const QSize none(0, 0), unlimited(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Main client 1001×700, caption 20: the height basis is 700 - 60 = 640.
    const Case cases[] = {
        {"journal 0.8", {1280, 1024}, none, unlimited, 0.8, {801, 512}},
        {"waybill 0.9", {1280, 1024}, none, unlimited, 0.9, {901, 576}},
        {"payment orders 0.7", {1280, 1024}, none, unlimited, 0.7, {701, 448}},
        {"minimum wins", {1280, 1024}, {900, 600}, unlimited, 0.7, {900, 600}},
        {"maximum wins", {1280, 1024}, none, {500, 300}, 0.9, {500, 300}},
        {"small screen keeps the size", {800, 600}, none, unlimited, 0.9, {333, 222}},
        {"only wider", {1024, 600}, none, unlimited, 0.9, {333, 222}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(PlacementSize({333, 222}, {1001, 700}, k.screen, 20, k.fraction, k.minimum, k.maximum),
                  k.expected);
    }
}

// The expected point is (c, 3.5c) in main client coordinates, mapped to the screen. The size is
// whatever PlacementSize gives for the actual screen, so the check holds on any display.
TEST_F(WindowFunctionsTest, PlaceInMainWindowMovesToTheClientPoint) {
    QWidget window(&main, Qt::Window);
    window.resize(300, 200);
    PlaceInMainWindow(&window, 0.9);  // finds the main window through its parent
    EXPECT_EQ(window.pos(), main.mapToGlobal(QPoint(c, 3 * c + c / 2)));
    const QScreen* screen = main.screen();
    const QSize expected = PlacementSize({300, 200}, main.rect().size(), screen->geometry().size(), c, 0.9,
                                         window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.size(), expected);
}

// The first call places the window and writes IsFirstLoad false under the form's key. The second
// call returns false and leaves a user-moved position alone.
TEST_F(WindowFunctionsTest, FirstLoadPlacesOnceAndRemembers) {
    TempSettings settings;
    QWidget window(&main, Qt::Window);
    window.setGeometry(10, 10, 300, 200);
    EXPECT_TRUE(PlaceOnFirstLoad(&window, "TJournalForm", 0.8));
    const QPoint placed = main.mapToGlobal(QPoint(c, 3 * c + c / 2));
    EXPECT_EQ(window.pos(), placed);
    EXPECT_FALSE(CreateMyRegistry()->ReadBool("TJournalForm", "IsFirstLoad", true));

    window.move(placed + QPoint(40, 40));  // the saved geometry of a later opening stays
    EXPECT_FALSE(PlaceOnFirstLoad(&window, "TJournalForm", 0.8));
    EXPECT_EQ(window.pos(), placed + QPoint(40, 40));
}

// With the main window in normal state, neither placement nor clamping changes anything, even for
// a rectangle lying wholly outside the client area.
TEST_F(WindowFunctionsTest, NothingWhenTheMainWindowIsNotMaximized) {
    main.showNormal();
    QWidget window(&main, Qt::Window);
    window.setGeometry(40, 50, 300, 200);
    const QRect before = window.geometry();
    PlaceInMainWindow(&window, 0.9);
    EXPECT_EQ(window.geometry(), before);
    EXPECT_EQ(KeepInsideMainWindow(QRect(-100, -100, 50, 50), &main), QRect(-100, -100, 50, 50));
}

// The allowed area is the client rectangle below top. A rectangle that sticks out is shifted, not
// shrunk. For "right of it", the left edge moves to client.right() − 99 for width 100, because
// QRect's right() is left + width − 1.
TEST_F(WindowFunctionsTest, KeepInsideMainWindowShiftsTheMovingRectangle) {
    const QPoint origin = main.mapToGlobal(QPoint(0, 0));
    const QRect client(origin, main.rect().size());
    const int top = origin.y() + 4 * c;
    struct Case {
        const char* name;
        QRect moving;
        QRect expected;
    };
    const Case cases[] = {
        {"inside", QRect(client.left() + 10, top + 10, 100, 80),
         QRect(client.left() + 10, top + 10, 100, 80)},
        {"left of it", QRect(client.left() - 30, top + 10, 100, 80), QRect(client.left(), top + 10, 100, 80)},
        {"above the toolbars", QRect(client.left() + 10, top - 5, 100, 80),
         QRect(client.left() + 10, top, 100, 80)},
        {"right of it", QRect(client.right() - 50, top + 10, 100, 80),
         QRect(client.right() - 99, top + 10, 100, 80)},
        {"below it", QRect(client.left() + 10, client.bottom() - 10, 100, 80),
         QRect(client.left() + 10, client.bottom() - 79, 100, 80)},
    };
    for (const Case& k : cases) EXPECT_EQ(KeepInsideMainWindow(k.moving, &main), k.expected) << k.name;
}

// Once the filter is installed, a move outside the client area is corrected: the frame ends up
// where KeepInsideMainWindow would put it, never above the toolbar band.
TEST_F(WindowFunctionsTest, KeepInsideFilterPullsAMovedWindowBack) {
    QWidget window(&main, Qt::Window);
    TKeepInsideMainWindow::install(&window);
    window.setGeometry(100, 300, 200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.move(main.mapToGlobal(QPoint(-50, 0)));
    const QRect inside = KeepInsideMainWindow(window.frameGeometry(), &main);
    EXPECT_EQ(window.frameGeometry(), inside);
    EXPECT_GE(window.frameGeometry().top(), main.mapToGlobal(QPoint(0, 4 * c)).y());
}

// FindMainWindow finds the main window both from a child and with no argument. CloseChildForms
// then hides the owned journal and closes the unparented waybill, which deletes itself on close.
TEST_F(WindowFunctionsTest, CloseChildFormsClosesEveryWindowButTheMainOne) {
    QWidget journal(&main, Qt::Window);
    journal.show();
    auto* waybill = new QWidget(nullptr, Qt::Window);
    waybill->setAttribute(Qt::WA_DeleteOnClose);
    waybill->show();
    QPointer<QWidget> waybillGuard(waybill);

    EXPECT_EQ(FindMainWindow(&journal), &main);
    EXPECT_EQ(FindMainWindow(), &main);
    CloseChildForms();
    EXPECT_FALSE(journal.isVisible());
    // A delete-on-close widget is freed only when deferred deletions are processed, so they are
    // flushed before the guard is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(waybillGuard.isNull());  // a window that frees itself on close is gone
    EXPECT_TRUE(main.isVisible());
}

}  // namespace

#include "WindowFunctionsTest.moc"
