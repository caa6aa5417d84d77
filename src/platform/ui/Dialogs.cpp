/*
 * Sends the program's dialogs through one replaceable Dialogs object held in a function-local
 * static, created as QtDialogs on first use unless install has put another in. The free helpers
 * (showError, confirm, askSaveFileName and the rest) all go through Dialogs::instance, so
 * installing ScriptedDialogs makes them return queued answers and record what would have been
 * shown, without opening windows. QtDialogs maps the Buttons flags to QMessageBox buttons and
 * back, and parents each dialog on the widget given to setParentWidget. That widget is held
 * weakly, so a destroyed window gives a null parent.
 */
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "platform/OutputFile.h"

namespace ui {

namespace {
// Function-local statics are built on first call, so other files' static code can use them without
// depending on initialization order.
std::unique_ptr<Dialogs>& current() {
    static std::unique_ptr<Dialogs> dialogs;
    return dialogs;
}
// QPointer clears itself when the widget is destroyed, so parentWidget returns null instead of a
// dangling pointer.
QPointer<QWidget>& parentHolder() {
    static QPointer<QWidget> parent;
    return parent;
}
}  // namespace

Dialogs& Dialogs::instance() {
    auto& d = current();
    if (!d) d = std::make_unique<QtDialogs>();
    return *d;
}

// The previous object is handed back so a caller can reinstall it; it is null if instance was
// never called, and installing null makes the next instance() create a fresh QtDialogs.
std::unique_ptr<Dialogs> Dialogs::install(std::unique_ptr<Dialogs> dialogs) {
    auto previous = std::move(current());
    current() = std::move(dialogs);
    return previous;
}

void Dialogs::setParentWidget(QWidget* parent) {
    parentHolder() = parent;
}
QWidget* Dialogs::parentWidget() {
    return parentHolder().data();
}

void showError(const QString& text) {
    Dialogs::instance().messageBox(text, QStringLiteral("Ошибка"), Icon::Error, Ok, Ok);
}

void showWarning(const QString& text, const QString& caption) {
    Dialogs::instance().messageBox(text, caption, Icon::Warning, Ok, Ok);
}

void showInfo(const QString& text) {
    Dialogs::instance().messageBox(text, QStringLiteral("Информация"), Icon::Information, Ok, Ok);
}

// Only Ok counts as yes; Cancel, or any result fromQt maps to Cancel, gives false.
bool confirm(const QString& text) {
    return Dialogs::instance().messageBox(text, QStringLiteral("Подтверждение"), Icon::Question, Ok | Cancel,
                                          Ok) == Ok;
}

bool askYesNo(const QString& text, const QString& caption) {
    return Dialogs::instance().messageBox(text, caption, Icon::Question, Yes | No, Yes) == Yes;
}

// Loops until the user cancels (empty name), picks a usable new file, or agrees to replace an
// existing one; each new round opens the dialog at the last chosen path.
QString askSaveFileName(const QString& caption, const QString& path, const QString& filter,
                        const QString& defaultSuffix) {
    QString start = path;
    for (;;) {
        QString chosen = Dialogs::instance().saveFileName(caption, start, filter);
        if (chosen.isEmpty()) return {};
        // "report" with suffix "csv" becomes "report.csv"; "report.txt" stays as it is.
        if (!defaultSuffix.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
            chosen += QLatin1Char('.') + defaultSuffix;
        // The open database, a folder or a folder that cannot be written: said, and the dialog again.
        if (const QString problem = outputFileProblem(chosen); !problem.isEmpty()) {
            showError(problem);
            start = chosen;
            continue;
        }
        // A new file is returned at once; for an existing one No is the default, so Enter alone
        // does not replace it.
        if (!QFileInfo::exists(chosen)) return chosen;
        const QString question =
            QStringLiteral("Файл '%1' уже существует.\nЗаменить его?").arg(QDir::toNativeSeparators(chosen));
        if (Dialogs::instance().messageBox(question, QStringLiteral("Подтверждение"), Icon::Question,
                                           Yes | No, No) == Yes)
            return chosen;
        // Declining the replacement opens the dialog again.
        start = chosen;
    }
}

// ---- Qt ----

namespace {
// Each flag is mapped on its own; bits not listed here are dropped.
QMessageBox::StandardButtons toQt(Buttons b) {
    QMessageBox::StandardButtons r;
    if (b & Ok) r |= QMessageBox::Ok;
    if (b & Cancel) r |= QMessageBox::Cancel;
    if (b & Yes) r |= QMessageBox::Yes;
    if (b & No) r |= QMessageBox::No;
    if (b & Abort) r |= QMessageBox::Abort;
    if (b & Retry) r |= QMessageBox::Retry;
    if (b & Ignore) r |= QMessageBox::Ignore;
    return r;
}

// Any code not listed is reported as Cancel.
int fromQt(int b) {
    switch (b) {
        case QMessageBox::Ok:
            return Ok;
        case QMessageBox::Cancel:
            return Cancel;
        case QMessageBox::Yes:
            return Yes;
        case QMessageBox::No:
            return No;
        case QMessageBox::Abort:
            return Abort;
        case QMessageBox::Retry:
            return Retry;
        case QMessageBox::Ignore:
            return Ignore;
        default:
            return Cancel;
    }
}
}  // namespace

int QtDialogs::messageBox(const QString& text, const QString& caption, Icon icon, Buttons buttons,
                          Button defaultButton) {
    QMessageBox box(Dialogs::parentWidget());
    box.setWindowTitle(caption);
    box.setText(text);
    switch (icon) {
        case Icon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case Icon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Icon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case Icon::None:
            break;
    }
    // Without any buttons the box gets a single Ok, so it can still be closed.
    box.setStandardButtons(toQt(buttons ? buttons : Ok));
    // defaultButton is a single flag, so toQt yields exactly one QMessageBox button.
    if (defaultButton != NoButton)
        box.setDefaultButton(QMessageBox::StandardButton(int(toQt(defaultButton))));
    // Russian captions on the standard buttons whatever the system's translations.
    const std::pair<QMessageBox::StandardButton, const char*> names[] = {{QMessageBox::Ok, "ОК"},
                                                                         {QMessageBox::Cancel, "Отмена"},
                                                                         {QMessageBox::Yes, "Да"},
                                                                         {QMessageBox::No, "Нет"},
                                                                         {QMessageBox::Abort, "Прервать"},
                                                                         {QMessageBox::Retry, "Повторить"},
                                                                         {QMessageBox::Ignore, "Пропустить"}};
    // box.button is null for buttons not on this box, so only those shown get a new caption.
    for (const auto& [b, name] : names)
        if (auto* btn = box.button(b)) btn->setText(QString::fromUtf8(name));
    return fromQt(box.exec());
}

QString QtDialogs::openFileName(const QString& caption, const QString& dir, const QString& filter) {
    QFileDialog dlg(Dialogs::parentWidget(), caption, dir, filter);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile with AcceptOpen lets a name that does not exist yet be accepted, so callers must
    // handle a missing file; an accept with nothing selected returns empty, like Cancel.
    dlg.setFileMode(QFileDialog::AnyFile);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().first();
}

QString QtDialogs::saveFileName(const QString& caption, const QString& dir, const QString& filter) {
    // The caller asks about replacing an existing file (askSaveFileName).
    return QFileDialog::getSaveFileName(Dialogs::parentWidget(), caption, dir, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

std::optional<QString> QtDialogs::inputText(const QString& caption, const QString& prompt,
                                            const QString& initial) {
    bool ok = false;
    QString text =
        QInputDialog::getText(Dialogs::parentWidget(), caption, prompt, QLineEdit::Normal, initial, &ok);
    // Cancel gives nullopt, so an accepted empty text stays distinct from a refusal.
    if (!ok) return std::nullopt;
    return text;
}

bool QtDialogs::chooseFont(QFont& font) {
    bool ok = false;
    QFont chosen = QFontDialog::getFont(&ok, font, Dialogs::parentWidget());
    // On cancel the caller's font is left unchanged.
    if (ok) font = chosen;
    return ok;
}

// ---- Scripted ----

QStringList ScriptedDialogs::shownTexts() const {
    // Returns the texts of every call in the order made, whatever its kind.
    QStringList r;
    for (const auto& s : shown_) r << s.text;
    return r;
}

int ScriptedDialogs::messageBox(const QString& text, const QString& caption, Icon icon, Buttons buttons,
                                Button defaultButton) {
    // Each call is recorded before it answers, whether or not an answer is queued.
    shown_.push_back({QStringLiteral("message"), caption, text, icon, buttons, QString()});
    // An answer is taken only when the front of the queue has this call's type; otherwise the
    // queue is left untouched and the fallback is used. With [QString, int] queued, messageBox
    // sees the QString and returns the default.
    if (!answers_.empty() && std::holds_alternative<int>(answers_.front())) {
        int a = std::get<int>(answers_.front());
        answers_.pop_front();
        return a;
    }
    // Fallback order: the default button, then Ok, then Yes, else Ok even if it is not among the
    // buttons.
    if (defaultButton != NoButton) return defaultButton;
    if (buttons & Ok) return Ok;
    if (buttons & Yes) return Yes;
    return Ok;
}

QString ScriptedDialogs::openFileName(const QString& caption, const QString& dir, const QString& filter) {
    // The filter goes into the text slot and the start directory into the last one.
    shown_.push_back({QStringLiteral("open"), caption, filter, Icon::None, NoButton, dir});
    if (!answers_.empty() && std::holds_alternative<QString>(answers_.front())) {
        QString a = std::get<QString>(answers_.front());
        answers_.pop_front();
        return a;
    }
    // With no answer an empty name is returned, the same as a cancelled dialog.
    return {};
}

QString ScriptedDialogs::saveFileName(const QString& caption, const QString& dir, const QString& filter) {
    shown_.push_back({QStringLiteral("save"), caption, filter, Icon::None, NoButton, dir});
    if (!answers_.empty() && std::holds_alternative<QString>(answers_.front())) {
        QString a = std::get<QString>(answers_.front());
        answers_.pop_front();
        return a;
    }
    // An empty name makes askSaveFileName give up and return empty.
    return {};
}

std::optional<QString> ScriptedDialogs::inputText(const QString& caption, const QString& prompt,
                                                  const QString& initial) {
    shown_.push_back({QStringLiteral("input"), caption, prompt, Icon::None, NoButton, QString()});
    // Only a queued std::optional<QString> answers here; a plain QString at the front does not
    // match.
    if (!answers_.empty() && std::holds_alternative<std::optional<QString>>(answers_.front())) {
        auto a = std::get<std::optional<QString>>(answers_.front());
        answers_.pop_front();
        return a;
    }
    // No answer acts as a cancelled input.
    return std::nullopt;
}

bool ScriptedDialogs::chooseFont(QFont& font) {
    // The starting font's family is recorded as the text.
    shown_.push_back({QStringLiteral("font"), QString(), font.family(), Icon::None, NoButton, QString()});
    if (!answers_.empty() && std::holds_alternative<QFont>(answers_.front())) {
        font = std::get<QFont>(answers_.front());
        answers_.pop_front();
        return true;
    }
    // With no QFont queued, the font is left unchanged and false is returned, as on cancel.
    return false;
}

}  // namespace ui
