/*
 * Implements the sql command. run turns each --param name=value into a typed parameter through
 * parameterValue. It opens the file read-write, or read-only when it cannot be written. A
 * statement that returns no rows runs inside a transaction and its changed-row count is printed. A
 * statement that returns rows is printed as a tab-separated table built by cell. A changing
 * statement on an unwritable file is refused with the reason before it runs.
 */
#include "cli/SqlCommand.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "db/DbFile.h"

namespace cli {

QString SqlCommand::details() const {
    return QStringLiteral(
        "Выполняет один оператор в диалекте программы (как в ее запросах: & для сцепления строк,\n"
        "IIF, IsNull, True/False, TOP n, delete * from ...); текст с несколькими операторами не\n"
        "выполняется. Хранимый запрос вызывается по имени (SrvrTime, exec QWSold). Для выборки\n"
        "печатает строку заголовка и строки результата через табуляцию (пустое поле - NULL;\n"
        "табуляция, перевод строки и обратная косая черта внутри значений записываются как \\t, \\n,\n"
        "\\\\). Для остальных операторов печатает число измененных строк. Базу, защищенную от записи,\n"
        "можно читать.\n\n"
        "  --param name=value  значение параметра :name; целые и дробные числа (через точку)\n"
        "                      передаются как числа, остальное как текст; можно повторять\n");
}

QVariant SqlCommand::parameterValue(const QString& text) {
    // At most 18 digits, so the value always fits a qint64; "12345678901234567890" stays text.
    static const QRegularExpression integer(QStringLiteral("^-?\\d{1,18}$"));
    // Needs digits on both sides of the point: "1.5" becomes a double, while "1." and ".5" stay
    // text.
    static const QRegularExpression decimal(QStringLiteral("^-?\\d+\\.\\d+$"));
    if (integer.match(text).hasMatch()) return text.toLongLong();
    if (decimal.match(text).hasMatch()) return text.toDouble();
    // Anything else, including the empty value of "--param n=", is passed as text.
    return text;
}

QString SqlCommand::cell(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return {};
    // Fifteen significant digits print 0.1 as 0.1 rather than its long binary expansion.
    if (value.typeId() == QMetaType::Double) return QString::number(value.toDouble(), 'g', 15);
    QString s = value.toString();
    // Backslashes are doubled first; doing it after the other replacements would double the
    // backslashes just added for \t and \n. A carriage return is escaped as \r as well.
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    s.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    s.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    s.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return s;
}

int SqlCommand::run(const CommandArgs& args, QTextStream& out) {
    args.requirePositional(2, synopsis());
    sql::Params params;
    for (const QString& p : args.values(QStringLiteral("param"))) {
        // eq > 0 requires a name before "=": both "=5" and a text with no "=" (eq is -1) leave the
        // name empty and are rejected before mid is reached.
        const int eq = p.indexOf(QLatin1Char('='));
        QString name = eq > 0 ? p.left(eq).trimmed() : QString();
        // A leading colon is dropped, so ":n=5" and "n=5" both bind :n.
        if (name.startsWith(QLatin1Char(':'))) name.remove(0, 1);
        if (name.isEmpty())
            throw EUsage(QStringLiteral("Параметр должен быть задан как --param имя=значение"));
        params.insert(name, parameterValue(p.mid(eq + 1)));
    }
    const QString file = args.positional()[0];
    const QString statement = args.positional()[1];
    // A database that cannot be written is still read; a change to it is refused with the reason.
    const QString writeProblem = QFileInfo::exists(file) ? db::DbFile::writeProblem(file) : QString();
    sql::ConnectionPtr c = db::DbFile::open(
        file, writeProblem.isEmpty() ? db::DbFile::Access::ReadWrite : db::DbFile::Access::ReadOnly);
    // The connection's judgement of the statement picks the branch: a changing statement, or a
    // selection printed as a table.
    if (!c->returnsRows(statement)) {
        if (!writeProblem.isEmpty()) throw Exception(writeProblem);
        // One transaction, so a statement the dialect runs in several steps changes all or nothing.
        sql::Transaction t(*c);
        const int changed = c->execute(statement, params);
        t.commit();
        out << QStringLiteral("%1 rows affected\n").arg(changed);
        return 0;
    }
    const sql::ResultSet r = c->select(statement, params);
    // The header line is printed even when the selection returns no rows.
    out << r.columns.join(QLatin1Char('\t')) << '\n';
    for (const QVariantList& row : r.rows) {
        QStringList cells;
        cells.reserve(row.size());
        for (const QVariant& v : row) cells << cell(v);
        out << cells.join(QLatin1Char('\t')) << '\n';
    }
    return 0;
}

}  // namespace cli
