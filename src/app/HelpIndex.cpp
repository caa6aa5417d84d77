/*
 * Keeps the program-wide help path in a function-local static, and parses contexts.txt from the
 * help file's folder into a hash from context number to relative page. pageFor splits a stored
 * page into file and anchor, resolves the file against that folder, and falls back to the help
 * file itself for an unknown number.
 */
#include "app/HelpIndex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace app {

namespace {
QString& helpFileValue() {
    static QString value;
    return value;
}
}  // namespace

QString HelpFile() {
    return helpFileValue();
}

void SetHelpFile(const QString& path) {
    helpFileValue() = path;
}

THelpIndex::THelpIndex(const QString& helpFile)
    : helpFile_(helpFile), folder_(QFileInfo(helpFile).absolutePath()) {
    QFile file(QDir(folder_).filePath(contextFileName()));
    // A missing or unreadable map leaves pages_ empty, so every context falls back to the table of
    // contents.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('#'))) continue;
        // Extra tokens after the page are ignored. A repeated context number keeps the page of its
        // last line, because insert overwrites.
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() < 2) continue;
        bool ok = false;
        const int context = parts[0].toInt(&ok);
        // Only pages inside the help folder: the map is a plain text file anybody can edit.
        if (ok && !parts[1].contains(QLatin1String("..")) && !QDir::isAbsolutePath(parts[1]))
            pages_.insert(context, parts[1]);
    }
}

QUrl THelpIndex::contentsPage() const {
    return QUrl::fromLocalFile(helpFile_);
}

QUrl THelpIndex::pageFor(int context) const {
    const auto it = pages_.constFind(context);
    if (it == pages_.cend()) return contentsPage();
    // "catalogue.html#price-list" gives the page "catalogue.html" and the anchor "price-list";
    // without '#' the anchor is empty and no fragment is set.
    const QString page = it.value().section(QLatin1Char('#'), 0, 0);
    const QString anchor = it.value().section(QLatin1Char('#'), 1);
    QUrl url = QUrl::fromLocalFile(QDir(folder_).filePath(page));
    if (!anchor.isEmpty()) url.setFragment(anchor);
    return url;
}

bool THelpIndex::exists() const {
    return !helpFile_.isEmpty() && QFileInfo::exists(helpFile_);
}

}  // namespace app
