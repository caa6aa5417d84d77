#pragma once

#include <QString>

#include "waybills/NakladKinds.h"

namespace waybills {

// What posting asks and tells the person who posts. The waybill window answers with message
// boxes; the admin tool and the demo answer yes to both questions and collect the messages.
class IPostingDialogs {
public:
    virtual ~IPostingDialogs() = default;
    // "Проводить накладную?" before anything is done.
    virtual bool ConfirmPosting() = 0;
    // Pending edits of the header and the lines are stored before the header is checked.
    virtual void FinishPendingEdits() {}
    // The header lacks a field ("Заполните поле ..."); nothing is posted.
    virtual void ShowIncomplete(const RequiredFieldsCheck& check) = 0;
    // A receipt whose lines lack a quantity or a price: the text names them and asks whether to
    // post; false leaves everything as it was.
    virtual bool ConfirmIncompleteLines(const QString& text) = 0;
    // "Сохранить изменения? " while the posting waits uncommitted (holding the write lock).
    virtual bool ConfirmSave() = 0;
    virtual void ShowError(const QString& text) = 0;
};

// The program's message boxes: both questions with "Подтверждение", a question icon, OK and
// Cancel; the incomplete header with "Внимание!" and an information icon; errors with "Ошибка".
class TPostingMessageBoxes : public IPostingDialogs {
public:
    bool ConfirmPosting() override;
    void ShowIncomplete(const RequiredFieldsCheck& check) override;
    bool ConfirmIncompleteLines(const QString& text) override;  // Yes and No, No by default
    bool ConfirmSave() override;
    void ShowError(const QString& text) override;
};

// Answers yes to both questions and keeps the last message, for the admin tool and the demo. A
// receipt with incomplete lines is refused (its text kept as the message) unless postIncompleteLines.
class TUnattendedPosting : public IPostingDialogs {
public:
    bool ConfirmPosting() override { return true; }
    void ShowIncomplete(const RequiredFieldsCheck& check) override { message = check.message; }
    bool ConfirmIncompleteLines(const QString& text) override {
        message = text;
        return postIncompleteLines;
    }
    bool ConfirmSave() override { return true; }
    void ShowError(const QString& text) override { message = text; }

    QString message;
    bool postIncompleteLines = false;
};

}  // namespace waybills
