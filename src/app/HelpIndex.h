#pragma once

#include <QHash>
#include <QString>
#include <QUrl>

namespace app {

// The program's help: HTML pages in a folder beside the program, a table of contents (index.html) and
// a map of help context numbers to pages (contexts.txt, lines "10001 main.html" or
// "10050 catalogue.html#price-list"; a line starting with "#" is a comment).
// A window asks for its context number; a number without a page opens the table of contents.
class THelpIndex {
public:
    explicit THelpIndex(const QString& helpFile);

    // The table of contents: the help file itself.
    QUrl contentsPage() const;
    // The page (with its optional anchor) of a context number, or the table of contents.
    QUrl pageFor(int context) const;
    bool hasContext(int context) const { return pages_.contains(context); }
    bool exists() const;

    static QString contextFileName() { return QStringLiteral("contexts.txt"); }

private:
    QString helpFile_;
    QString folder_;
    QHash<int, QString> pages_;
};

// The help file of the program: empty until the main window sets it at start-up.
QString HelpFile();
void SetHelpFile(const QString& path);

}  // namespace app
