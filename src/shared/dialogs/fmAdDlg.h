#pragma once

#include <QDialog>
#include <optional>

#include "shared/dialogs/NameDialogState.h"

class QLineEdit;
class QPushButton;

namespace dialogs {

// The name dialog: asks for one line of text ("Введите значение" unless the caller sets another
// caption). Used for the short names of counterparties, the names of goods sections and expenses.
class TfmAdDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfmAdDlg(QWidget* parent = nullptr);

    void setValue(const QString& value);
    QString value() const { return state_.value(); }

    QLineEdit* edit() const { return edit_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

    // Creates the dialog with the caption and start value, shows it modally at the mouse pointer and
    // returns the value when it was confirmed with a text that is not blank. While other dialogs than
    // the program's own are installed (tests), their text input answers instead, under the same rule.
    static std::optional<QString> ask(const QString& caption, const QString& value,
                                      QWidget* parent = nullptr);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TNameDialogState state_;
    QLineEdit* edit_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

}  // namespace dialogs
