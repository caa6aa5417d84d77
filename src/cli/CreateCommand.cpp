/*
 * Creates a new database, either on a server when the argument is a server address, or as a local
 * file of the current or the old structure.
 */
#include "cli/CreateCommand.h"

#include "db/DatabaseCreator.h"
#include "db/DbVersion.h"
#include "db/ServerSchema.h"

namespace cli {

QString CreateCommand::details() const {
    return QStringLiteral(
        "Создает файл базы данных текущей структуры: все таблицы, индексы, хранимые запросы,\n"
        "постоянные строки (виды накладных, места хранения, виды переноса долга) и номер версии.\n"
        "Существующий файл не перезаписывается.\n"
        "Вместо файла можно указать пустую базу данных на сервере PostgreSQL: postgresql://сервер/база\n"
        "или service=имя (пароль берётся из ~/.pgpass или pg_service.conf).\n\n"
        "  --old-structure  создать файл старой структуры (только базовые таблицы, без столбцов,\n"
        "                   которые добавляет обновление); для проверки обновления структуры\n");
}

int CreateCommand::run(const CommandArgs& args, QTextStream& out) {
    args.requirePositional(1, synopsis());
    const QString file = args.positional()[0];
    // Server targets take this branch; the old-structure flag is refused here because only the
    // file creator has that mode.
    if (sql::isServerAddress(file)) {
        if (args.has(QStringLiteral("old-structure")))
            throw Exception(QStringLiteral("Старая структура создаётся только в файле."));
        const auto server = sql::PgEngine::open(file);
        // The schema is installed only into an empty database, so it never lands on top of
        // existing tables.
        if (!db::ServerSchema::isEmpty(*server))
            throw Exception(QStringLiteral("База данных на сервере не пуста: укажите пустую базу данных."));
        // The program's file version is passed to both the server install and new-file creation as
        // the version to record.
        db::ServerSchema::install(*server, db::DbVersion::programFileVersion());
        // The printed address comes from displayAddress rather than the raw argument.
        out << QStringLiteral("Создана база данных на сервере: %1\n").arg(sql::displayAddress(file));
        return 0;
    }
    if (args.has(QStringLiteral("old-structure"))) {
        db::DatabaseCreator::createOldStructure(file);
        out << QStringLiteral("Создана база данных старой структуры: %1\n").arg(file);
    } else {
        db::DatabaseCreator::createNew(file, db::DbVersion::programFileVersion());
        out << QStringLiteral("Создана база данных: %1\n").arg(file);
    }
    return 0;
}

}  // namespace cli
