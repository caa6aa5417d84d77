#pragma once

#include <QString>

namespace db {

// Asks the user for the database file. A name of a file that does not exist yet offers to create a
// new database there.
class DbFileChooser {
public:
    // The chosen existing or newly created file, or empty when the user cancelled or the new file
    // could not be made (that is shown to the user).
    static QString choose(const QString& initialDir);

    static QString dialogCaption() { return QStringLiteral("Выбор базы данных"); }
    static QString createQuestion(const QString& path) {
        return QStringLiteral("Файл «%1» не найден.\nСоздать новую базу данных?").arg(path);
    }
};

}  // namespace db
