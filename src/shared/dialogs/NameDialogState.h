#pragma once

#include <QString>

namespace dialogs {

// What the name dialog decides, apart from its widgets: it holds one line of text that the caller
// sets before showing and reads back after; every change typed into the box becomes the value, and
// closing with a text that is empty or blanks only turns any answer into Cancel.
class TNameDialogState {
public:
    void setValue(const QString& value) { value_ = value; }
    const QString& value() const { return value_; }
    void edited(const QString& text) { value_ = text; }

    // The dialog's result when it closes with `accepted` (OK or Enter) or not (Cancel, Esc, close box).
    bool resultOnClose(bool accepted) const { return accepted && !value_.trimmed().isEmpty(); }

private:
    QString value_;
};

}  // namespace dialogs
