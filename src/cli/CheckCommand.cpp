/*
 * Runs the full integrity check on one database file opened read-only and turns any finding into a
 * failure.
 */
#include "cli/CheckCommand.h"

#include "db/DbFile.h"
#include "db/FileChecks.h"

namespace cli {

QString CheckCommand::details() const {
    return QStringLiteral(
        "Полностью проверяет целостность файла базы данных: каждую страницу каждой таблицы и каждый\n"
        "индекс вместе с его таблицей (индекс, который расходится с таблицей, быстрая проверка при\n"
        "открытии не замечает). На большом файле это занимает время. Файл не изменяется.\n"
        "Исправный файл - «Файл в порядке» и код выхода 0; поврежденный - сообщение с найденными\n"
        "повреждениями и код выхода 1.\n");
}

int CheckCommand::run(const CommandArgs& args, QTextStream& out) {
    // Exactly one positional argument, the file, is accepted.
    args.requirePositional(1, synopsis());
    const QString file = args.positional()[0];
    // Opening already refuses a file whose header, schema or first pages are damaged.
    sql::ConnectionPtr c = db::DbFile::open(file, db::DbFile::Access::ReadOnly);
    const QStringList findings = db::integrityFindings(*c);
    if (!findings.isEmpty())
        throw Exception(db::DbFile::damagedMessage(file, findings.join(QStringLiteral("; "))));
    out << soundText() << '\n';
    return 0;
}

}  // namespace cli
