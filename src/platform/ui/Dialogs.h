#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class QWidget;

namespace ui {

// Buttons of a message box; the answer of messageBox() is one of them.
enum Button : int {
    NoButton = 0,
    Ok = 0x1,
    Cancel = 0x2,
    Yes = 0x4,
    No = 0x8,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
};
using Buttons = int;

enum class Icon { None, Error, Warning, Information, Question };

// Every message box and standard dialog of the program goes through this interface, so that windows
// and business rules run unchanged in tests, where a scripted implementation answers.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual int messageBox(const QString& text, const QString& caption, Icon icon, Buttons buttons,
                           Button defaultButton = NoButton) = 0;
    // File dialogs return an empty string when cancelled. The save dialog does not ask about an
    // existing file: callers use askSaveFileName, which does.
    virtual QString openFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
    virtual QString saveFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
    // Returns nothing when cancelled.
    virtual std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                             const QString& initial) = 0;
    // Changes the font and returns true when the user accepted.
    virtual bool chooseFont(QFont& font) = 0;

    // The process-wide instance: the Qt dialogs unless something else was installed.
    static Dialogs& instance();
    // Installs another implementation (tests); returns the previous one.
    static std::unique_ptr<Dialogs> install(std::unique_ptr<Dialogs> dialogs);
    // Parent widget for the Qt dialogs (the main window); may be null.
    static void setParentWidget(QWidget* parent);
    static QWidget* parentWidget();
};

// The program's standard boxes.
void showError(const QString& text);  // "Ошибка", error icon
void showWarning(const QString& text, const QString& caption = QStringLiteral("Внимание"));
void showInfo(const QString& text);  // "Информация"
bool confirm(const QString& text);   // "Подтверждение", OK and Cancel; true on OK
bool askYesNo(const QString& text, const QString& caption = QStringLiteral("Подтверждение"));
// The save dialog: adds defaultSuffix ("pdf") to a name typed without it and asks before an existing
// file is replaced (No shows the dialog again). Empty when cancelled.
QString askSaveFileName(const QString& caption, const QString& path, const QString& filter,
                        const QString& defaultSuffix = {});

// Qt implementation used by the program.
class QtDialogs : public Dialogs {
public:
    int messageBox(const QString& text, const QString& caption, Icon icon, Buttons buttons,
                   Button defaultButton) override;
    QString openFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& dir, const QString& filter) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                     const QString& initial) override;
    bool chooseFont(QFont& font) override;
};

// Test implementation: answers are queued in advance, every dialog shown is recorded.
// With no queued answer a message box answers its default button (or Ok/Yes), a file or input
// dialog is cancelled and a font dialog is refused.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        QString kind;  // "message", "open", "save", "input", "font"
        QString caption;
        QString text;
        Icon icon = Icon::None;
        Buttons buttons = NoButton;
        QString path;  // file dialogs: the folder or file they start at
    };

    void queueAnswer(int button) { answers_.push_back(button); }
    void queueFile(const QString& path) { answers_.push_back(path); }
    void queueInput(const std::optional<QString>& text) { answers_.push_back(text); }
    void queueFont(const QFont& font) { answers_.push_back(font); }

    const std::vector<Shown>& shown() const { return shown_; }
    QStringList shownTexts() const;
    const Shown* last() const { return shown_.empty() ? nullptr : &shown_.back(); }
    void clear() {
        shown_.clear();
        answers_.clear();
    }
    bool allAnswersUsed() const { return answers_.empty(); }

    int messageBox(const QString& text, const QString& caption, Icon icon, Buttons buttons,
                   Button defaultButton) override;
    QString openFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& dir, const QString& filter) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                     const QString& initial) override;
    bool chooseFont(QFont& font) override;

private:
    using Answer = std::variant<int, QString, std::optional<QString>, QFont>;
    std::deque<Answer> answers_;
    std::vector<Shown> shown_;
};

}  // namespace ui
