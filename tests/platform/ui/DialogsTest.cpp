/*
 * Shows message, file and input dialogs under a scope that records each box and answers from
 * queued replies. Checks captions, icons and what an empty queue gives.
 */
#include <gtest/gtest.h>

#include "fixtures/ScriptedDialogsScope.h"

TEST(ScriptedDialogs, RecordsEveryBoxAndAnswersFromTheQueue) {
    ScriptedDialogsScope d;
    d->queueAnswer(ui::Cancel);
    EXPECT_FALSE(ui::confirm(QStringLiteral("Удалить?")));
    EXPECT_TRUE(ui::confirm(QStringLiteral("Ещё раз?")));  // queue empty: default button
    ui::showError(QStringLiteral("Плохо"));
    // Both confirmations and the error box are recorded in the order they were shown.
    ASSERT_EQ(d->shown().size(), 3u);
    EXPECT_EQ(d->shown()[0].caption, QStringLiteral("Подтверждение"));
    EXPECT_EQ(d->shown()[2].caption, QStringLiteral("Ошибка"));
    EXPECT_EQ(d->shown()[2].icon, ui::Icon::Error);
    EXPECT_EQ(d->shownTexts().last(), QStringLiteral("Плохо"));
}

TEST(ScriptedDialogs, FileAndInputDialogsCancelWithoutAnAnswer) {
    ScriptedDialogsScope d;
    // With nothing queued, the file dialog gives an empty name and the input dialog gives no value
    // at all.
    EXPECT_TRUE(ui::Dialogs::instance().openFileName("a", "", "*.db").isEmpty());
    EXPECT_FALSE(ui::Dialogs::instance().inputText("a", "b", "c").has_value());
    d->queueFile("/tmp/x.db");
    d->queueInput(QStringLiteral("Имя"));
    EXPECT_EQ(ui::Dialogs::instance().openFileName("a", "", "*.db"), QStringLiteral("/tmp/x.db"));
    EXPECT_EQ(ui::Dialogs::instance().inputText("a", "b", "c").value(), QStringLiteral("Имя"));
}
