/*
 * Makes sure a working database exists and is chosen in the program's settings. A missing file is
 * created as the demo database with default options and the default number of waybills. An
 * existing file is only opened read-only to confirm that it is a database of the program. The
 * stored setting is then written only when it is empty or names a file that no longer exists.
 */
#include "cli/PrepareDefaultCommand.h"

#include <QFileInfo>

#include "cli/DemoCommand.h"
#include "db/DbFile.h"
#include "db/StoredDbPath.h"

namespace cli {

QString PrepareDefaultCommand::details() const {
    return QStringLiteral(
        "Создает демонстрационную базу данных в FILE, если такого файла нет, и записывает ее в\n"
        "настройки программы как рабочую базу, если там не записана другая существующая база.\n"
        "Существующий файл не изменяется; файл, который не является исправной базой данных\n"
        "программы (другой файл, база другой программы, поврежденная база), не выбирается.\n");
}

int PrepareDefaultCommand::run(const CommandArgs& args, QTextStream& out) {
    args.requirePositional(1, synopsis());
    // The path is made absolute so that the stored setting does not depend on the folder the
    // command was run from.
    const QString file = QFileInfo(args.positional()[0]).absoluteFilePath();
    if (!QFileInfo::exists(file)) {
        const DemoCommand::Summary s =
            DemoCommand::createDemo(file, DemoShopBuilder::Options{}, DemoWaybills::kDefaultCount);
        out << QStringLiteral("Создана демонстрационная база данных: %1\n").arg(file)
            << DemoCommand::describe(s) << '\n';
    } else {
        // Only a sound database of the program is taken, and it is left as it is.
        db::DbFile::open(file, db::DbFile::Access::ReadOnly);
    }
    const QString stored = db::StoredDbPath::read();
    // A stored path that still exists is kept even if it differs from FILE, so a user's choice is
    // never overwritten.
    if (stored.isEmpty() || !QFileInfo::exists(stored)) {
        db::StoredDbPath::write(file);
        out << QStringLiteral("База данных программы: %1\n").arg(file);
    } else {
        out << QStringLiteral("В программе уже выбрана база данных: %1\n").arg(stored);
    }
    return 0;
}

}  // namespace cli
