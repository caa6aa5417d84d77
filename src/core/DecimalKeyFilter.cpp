/*
 * An event filter parented to a line edit checks each printable key press against the text that
 * would remain after any selection is replaced. Refused keys are swallowed, and a key that
 * FilterDecimalKey substitutes is inserted in place of the typed one.
 */
#include "core/DecimalKeyFilter.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "core/CommonFunctions.h"

TDecimalKeyFilter* TDecimalKeyFilter::install(QLineEdit* edit) {
    return new TDecimalKeyFilter(edit);
}

TDecimalKeyFilter::TDecimalKeyFilter(QLineEdit* edit) : QObject(edit), edit_(edit) {
    edit->installEventFilter(this);
}

bool TDecimalKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edit_ || event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Backspace) return false;
    // Keys with Control, Alt or Meta pass untouched, so editing shortcuts keep working.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString text = key->text();
    if (text.size() != 1 || !text[0].isPrint()) return false;  // navigation, Enter, Tab, Delete

    const QChar typed = text[0];
    // A key typed over a selection replaces it: the selected text does not count.
    QString current = edit_->text();
    if (edit_->hasSelectedText()) current.remove(edit_->selectionStart(), edit_->selectedText().size());
    const QChar accepted = FilterDecimalKey(current, typed);
    if (accepted.isNull()) return true;  // refused
    // For a substituted character such as "," for ".", insert puts it at the cursor over any
    // selection and the original event is consumed.
    if (accepted != typed) {
        edit_->insert(QString(accepted));
        return true;
    }
    return false;
}
