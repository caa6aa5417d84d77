/*
 * Implements the upgrade command. A server address must hold a shop database, which then gets the
 * schema installed at the program's version. A file path is opened and run through
 * db::SchemaUpgrade. Both paths print the same trimmed success message.
 */
#include "cli/UpgradeCommand.h"

#include "db/DbFile.h"
#include "db/DbVersion.h"
#include "db/SchemaUpgrade.h"
#include "db/ServerSchema.h"

namespace cli {

QString UpgradeCommand::details() const {
    return QStringLiteral(
        "Добавляет недостающие таблицы и столбцы, снимает условия на остатки, добавляет индексы,\n"
        "хранимые запросы и постоянные строки и записывает номер версии программы. Шаги выполняются\n"
        "по порядку до первой ошибки; повторный запуск продолжает с недостающего.\n");
}

int UpgradeCommand::run(const CommandArgs& args, QTextStream& out) {
    args.requirePositional(1, synopsis());
    // The choice rests on the form of the argument alone, before any connection is made.
    if (sql::isServerAddress(args.positional()[0])) {
        // On the server every step runs in one transaction: all of it is done, or nothing.
        const auto server = sql::PgEngine::open(args.positional()[0]);
        if (!db::ServerSchema::isShopDatabase(*server))
            throw Exception(QStringLiteral("На сервере нет базы данных магазина по адресу «%1».")
                                .arg(sql::displayAddress(args.positional()[0])));
        db::ServerSchema::install(*server, db::DbVersion::programFileVersion());
        out << db::SchemaUpgrade::successMessage().trimmed() << '\n';
        return 0;
    }
    sql::ConnectionPtr c = db::DbFile::open(args.positional()[0]);
    // run reports failure by returning false; its message is raised as an Exception, so no success
    // line is printed.
    if (!db::SchemaUpgrade(*c, db::DbVersion::programFileVersion()).run())
        throw Exception(db::SchemaUpgrade::failureMessage());
    out << db::SchemaUpgrade::successMessage().trimmed() << '\n';
    return 0;
}

}  // namespace cli
