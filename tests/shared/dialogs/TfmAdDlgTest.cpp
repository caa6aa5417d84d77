/*
 * Checks the single-line input dialog. The value set before showing is displayed and returned on
 * OK, typed text replaces it, and blank or whitespace-only text gives Rejected even when OK is
 * pressed. The static ask() applies the same blank rule to answers queued in a scripted dialogs
 * scope.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "fixtures/ScriptedDialogsScope.h"
#include "shared/dialogs/fmAdDlg.h"

using dialogs::TfmAdDlg;

namespace {

// Types text as keystrokes (QTest::keyClicks handles only Latin letters).
void typeText(QWidget* w, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Shows the dialog as the callers do (modal, value set before), lets `act` work on it and returns
// the result it closed with.
int runDialog(const QString& value, const std::function<void(TfmAdDlg&)>& act, QString* valueOut = nullptr) {
    TfmAdDlg dialog;
    dialog.setValue(value);
    // open() shows the dialog and returns at once, unlike exec(), so act can drive the dialog and
    // its result is read afterwards.
    dialog.open();
    act(dialog);
    if (valueOut) *valueOut = dialog.value();
    return dialog.result();
}

}  // namespace

TEST(TfmAdDlg, ShowsTheValueAndKeepsItOnOkUntouched) {
    TfmAdDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Введите значение"));
    QString value;
    EXPECT_EQ(runDialog(
                  QStringLiteral("Новое имя"),
                  [](TfmAdDlg& d) {
                      EXPECT_EQ(d.edit()->text(), QStringLiteral("Новое имя"));
                      // Clicking OK without editing keeps the preset value.
                      d.okButton()->click();
                  },
                  &value),
              QDialog::Accepted);
    EXPECT_EQ(value, QStringLiteral("Новое имя"));
}

TEST(TfmAdDlg, TypedTextBecomesTheValueAndEnterConfirms) {
    QString value;
    EXPECT_EQ(runDialog(
                  QStringLiteral("Новый раздел"),
                  [](TfmAdDlg& d) {
                      d.edit()->selectAll();
                      // Quotes and an apostrophe must come through unchanged.
                      typeText(d.edit(), QStringLiteral("ООО \"Ромашка\" д'Артаньян"));
                      // Return alone is expected to accept the dialog.
                      QTest::keyClick(d.edit(), Qt::Key_Return);
                  },
                  &value),
              QDialog::Accepted);
    EXPECT_EQ(value, QStringLiteral("ООО \"Ромашка\" д'Артаньян"));
}

TEST(TfmAdDlg, BlankTextGivesCancelWhateverTheButton) {
    // An empty string and spaces only both count as blank.
    for (const QString& typed : {QString(), QStringLiteral("   ")}) {
        EXPECT_EQ(runDialog(QStringLiteral("Новое имя"),
                            [&](TfmAdDlg& d) {
                                d.edit()->selectAll();
                                QTest::keyClick(d.edit(), Qt::Key_Delete);
                                typeText(d.edit(), typed);
                                d.okButton()->click();
                            }),
                  QDialog::Rejected);
    }
    // Cancel rejects as well.
    EXPECT_EQ(runDialog(QStringLiteral("Новое имя"), [](TfmAdDlg& d) { d.cancelButton()->click(); }),
              QDialog::Rejected);
}

TEST(TfmAdDlg, AskAppliesTheBlankRuleToScriptedAnswers) {
    ScriptedDialogsScope dialogs;
    // The three ask() calls consume these answers in order: a name, spaces only, and a cancelled
    // input given as nullopt.
    dialogs->queueInput(QStringLiteral("Поставщик 1"));
    dialogs->queueInput(QStringLiteral("  "));
    dialogs->queueInput(std::nullopt);
    EXPECT_EQ(TfmAdDlg::ask(QStringLiteral("Введите краткое имя"), QStringLiteral("Новое имя")),
              std::optional<QString>(QStringLiteral("Поставщик 1")));
    EXPECT_EQ(TfmAdDlg::ask(QStringLiteral("Введите краткое имя"), QStringLiteral("Новое имя")),
              std::nullopt);
    EXPECT_EQ(TfmAdDlg::ask(QStringLiteral("Введите краткое имя"), QStringLiteral("Новое имя")),
              std::nullopt);
    // The prompt passed to ask() becomes the dialog's caption.
    EXPECT_EQ(dialogs->last()->caption, QStringLiteral("Введите краткое имя"));
}
