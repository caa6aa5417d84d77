#include <gtest/gtest.h>

#include <QWidget>

#include "fixtures/TempSettings.h"
#include "shared/windows/WindowLayout.h"

// Working windows opened one after another do not lie on one spot: each is moved down and to the
// right past the windows already open there, and a spot left free is taken again.
TEST(WindowLayout, WorkingWindowsOpenCascaded) {
    TempSettings settings;
    QWidget mainWindow;
    mainWindow.setGeometry(0, 0, 1366, 740);
    mainWindow.show();
    QList<QWidget*> windows;
    QList<QPoint> places;
    for (const char* name : {"FJournal", "GoodsForm", "FCharges"}) {
        auto* w = new QWidget(&mainWindow, Qt::Window);
        w->setObjectName(QString::fromLatin1(name));
        w->setGeometry(40, 100, 800, 500);
        windows::WindowLayout::cascade(w, &mainWindow);
        w->show();
        windows << w;
        places << w->pos();
    }
    EXPECT_NE(places[0], places[1]);
    EXPECT_NE(places[1], places[2]);
    EXPECT_NE(places[0], places[2]);
    EXPECT_GT(places[1].x(), places[0].x());
    EXPECT_GT(places[1].y(), places[0].y());

    // The first window closes: the next one takes its spot.
    windows[0]->hide();
    auto* next = new QWidget(&mainWindow, Qt::Window);
    next->setGeometry(40, 100, 800, 500);
    windows::WindowLayout::cascade(next, &mainWindow);
    EXPECT_EQ(next->pos(), places[0]);
}
