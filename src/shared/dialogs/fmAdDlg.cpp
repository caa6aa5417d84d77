/*
 * Builds the modal one-line input dialog and its static ask entry point. TNameDialogState holds
 * the value: setValue fills both the state and the box, each typed edit is copied into the state,
 * and done rewrites the close result through it. As a result, OK with a blank text still closes as
 * rejected. When the installed dialogs are not ui::QtDialogs, ask goes through their text input
 * instead and applies the same state rules.
 */
#include "shared/dialogs/fmAdDlg.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/KeepInsideMainWindow.h"
#include "platform/ui/Dialogs.h"

namespace dialogs {

TfmAdDlg::TfmAdDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fmAdDlg"));
    setWindowTitle(QStringLiteral("Введите значение"));
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("Edit1"));
    edit_->setMaxLength(255);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("btnOK"));
    ok_->setDefault(true);  // Enter in the box closes with OK
    cancel_ = new QPushButton(QStringLiteral("Отмена"), this);
    cancel_->setObjectName(QStringLiteral("btnCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit_);
    layout->addLayout(buttons);

    // textEdited fires only for user typing and not for setText, so setValue and showEvent do not
    // feed back into the state.
    connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) { state_.edited(text); });
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(340, sizeHint().height());
    TKeepInsideMainWindow::install(this);
}

void TfmAdDlg::setValue(const QString& value) {
    state_.setValue(value);
    edit_->setText(value);
}

void TfmAdDlg::done(int result) {
    QDialog::done(state_.resultOnClose(result == QDialog::Accepted) ? QDialog::Accepted : QDialog::Rejected);
}

void TfmAdDlg::showEvent(QShowEvent* event) {
    // The box is refilled from the state on every show, and its text is selected so that typing
    // replaces it.
    edit_->setText(state_.value());
    edit_->selectAll();
    edit_->setFocus();
    move(QCursor::pos());
    QDialog::showEvent(event);
}

std::optional<QString> TfmAdDlg::ask(const QString& caption, const QString& value, QWidget* parent) {
    if (!dynamic_cast<ui::QtDialogs*>(&ui::Dialogs::instance())) {
        TNameDialogState state;
        state.setValue(value);
        const auto answer = ui::Dialogs::instance().inputText(caption, QString(), value);
        if (answer) state.edited(*answer);
        // No answer counts as Cancel, and an answer of blanks only also yields nullopt.
        if (!state.resultOnClose(answer.has_value())) return std::nullopt;
        return state.value();
    }
    TfmAdDlg dialog(parent ? parent : ui::Dialogs::parentWidget());
    dialog.setWindowTitle(caption);
    dialog.setValue(value);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.value();
}

}  // namespace dialogs
