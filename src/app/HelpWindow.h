#pragma once

#include <QWidget>

class QTextBrowser;
class QUrl;

namespace app {

// The help window: the program's HTML help with its table of contents, back and forward. One window for
// the whole program, created on first use and kept above the main window.
class THelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit THelpWindow(QWidget* parent = nullptr);

    void showPage(const QUrl& url);
    QTextBrowser* browser() const { return browser_; }

    // The one help window of the program (created on first call, owned by the given parent).
    static THelpWindow* instance(QWidget* parent);
    static THelpWindow* existing();

private:
    QTextBrowser* browser_;
};

// Shows the help's table of contents, or an error when the help file is missing.
void ShowHelpContents(QWidget* parent);
// Shows the page of a help context number (the table of contents when the number has no page).
void ShowHelpContext(QWidget* parent, int context);
// The help context of a widget: its own "helpContext" property or that of the nearest parent that has
// one; 0 when none has.
int HelpContextOf(const QWidget* widget);

}  // namespace app
