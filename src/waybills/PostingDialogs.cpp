/*
 * Answers the posting questions with modal message boxes from the shared dialogs instance,
 * reducing each question to true or false and showing the rest for information only.
 */
#include "waybills/PostingDialogs.h"

#include "platform/ui/Dialogs.h"

namespace waybills {

namespace {
// OK is the default button, and any answer other than OK counts as a refusal.
bool ask(const QString& text) {
    return ui::Dialogs::instance().messageBox(text, QStringLiteral("Подтверждение"), ui::Icon::Question,
                                              ui::Ok | ui::Cancel, ui::Ok) == ui::Ok;
}
}  // namespace

bool TPostingMessageBoxes::ConfirmPosting() {
    return ask(QStringLiteral("Проводить накладную?"));
}

bool TPostingMessageBoxes::ConfirmIncompleteLines(const QString& text) {
    // Here No is the default button, unlike the OK default of ask, so posting incomplete lines
    // needs a deliberate Yes.
    return ui::Dialogs::instance().messageBox(text, QStringLiteral("Подтверждение"), ui::Icon::Question,
                                              ui::Yes | ui::No, ui::No) == ui::Yes;
}

bool TPostingMessageBoxes::ConfirmSave() {
    return ask(QStringLiteral("Сохранить изменения? "));
}

void TPostingMessageBoxes::ShowIncomplete(const RequiredFieldsCheck& check) {
    // Only the check's message is shown, and the result is ignored since the box has one button.
    ui::Dialogs::instance().messageBox(check.message, QStringLiteral("Внимание!"), ui::Icon::Information,
                                       ui::Ok, ui::Ok);
}

void TPostingMessageBoxes::ShowError(const QString& text) {
    ui::Dialogs::instance().messageBox(text, QStringLiteral("Ошибка"), ui::Icon::Error, ui::Ok, ui::Ok);
}

}  // namespace waybills
