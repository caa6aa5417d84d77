#include "db/SchemaCatalog.h"

#include <QRegularExpression>

#include "db/DatabaseCreator.h"

namespace db {

namespace {

// A null stored value never matches. Text is compared without letter case, so "abc" matches stored
// "ABC". Anything else is compared as a number, so wanted 1 matches stored 1.0 or the text "1",
// and stored text that isn't a number never matches.
bool sameValue(const QVariant& stored, const QVariant& wanted) {
    if (stored.isNull()) return false;
    if (wanted.typeId() == QMetaType::QString)
        return stored.toString().compare(wanted.toString(), Qt::CaseInsensitive) == 0;
    bool ok = false;
    const double d = stored.toDouble(&ok);
    return ok && d == wanted.toDouble();
}

// Position right after the parenthesis that closes the one at open, skipping quoted text.
int matchingParen(const QString& s, int open) {
    int depth = 0;
    QChar quote;
    // open must hold '(' for the count to work. Inside quotes every character up to the same quote
    // sign is skipped. For "(a IN (1,2)) x" from 0, the inner ')' brings depth back to 1 and the
    // outer one to 0, giving 12.
    for (int i = open; i < s.size(); ++i) {
        const QChar ch = s[i];
        if (!quote.isNull()) {
            if (ch == quote) quote = QChar();
            continue;
        }
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('`')) {
            quote = ch;
        } else if (ch == QLatin1Char('(')) {
            ++depth;
        } else if (ch == QLatin1Char(')')) {
            if (--depth == 0) return i + 1;
        }
    }
    return -1;
}

}  // namespace

QString SchemaCatalog::tableSql(const QString& table) {
    return c_
        .scalar(QStringLiteral("select sql from sqlite_master where type='table' and name=:t"),
                {{QStringLiteral("t"), table}})
        .toString();
}

// The comparison is done in C++ so the letter case must match; SQLite's own name lookup ignores
// case.
bool SchemaCatalog::TableExists(const QString& table) {
    const sql::ResultSet r =
        c_.selectNative(QStringLiteral("select name from sqlite_master where type='table'"));
    for (const QVariantList& row : r.rows)
        if (row.value(0).toString() == table) return true;
    return false;
}

bool SchemaCatalog::FieldExists(const QString& table, const QString& field) {
    if (!TableExists(table)) return false;
    const sql::ResultSet r = c_.selectNative(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdent(table)));
    const int name = r.columnIndex(QStringLiteral("name"));
    for (const QVariantList& row : r.rows)
        if (row.value(name).toString() == field) return true;
    return false;
}

QString SchemaCatalog::fieldDefinition(const QString& field, ColType type, const QVariant& defaultValue,
                                       int size, bool required) const {
    QString def = columnDefinition(field, type, size, defaultValue);
    // YesNo already gets NOT NULL from columnDefinition, and a Counter is the INTEGER PRIMARY KEY,
    // so neither gets the clause again.
    if (required && type != ColType::Counter && type != ColType::YesNo) def += QStringLiteral(" NOT NULL");
    return def;
}

bool SchemaCatalog::AddField(const QString& table, const QString& field, ColType type,
                             const QVariant& defaultValue, int size, bool required) {
    if (FieldExists(table, field)) return true;
    // ALTER TABLE ADD COLUMN can't add a PRIMARY KEY, so the counter is written in front of the
    // first column and the table is rebuilt. The old rows are copied without it in rowid order, so
    // SQLite numbers them 1, 2, 3 in that order.
    if (type == ColType::Counter) {
        QString sql = tableSql(table);
        const int open = sql.indexOf(QLatin1Char('('));
        if (open < 0) throw sql::EDatabaseError(QStringLiteral("Таблица %1 не найдена").arg(table));
        sql.insert(open + 1, fieldDefinition(field, type, {}, size, true) + QStringLiteral(", "));
        rebuildTable(table, sql);
        return true;
    }
    c_.executeNative(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                         .arg(quoteIdent(table), fieldDefinition(field, type, defaultValue, size, required)));
    return true;
}

bool SchemaCatalog::AddTable(const QString& table, const QString& field, ColType type,
                             const QVariant& defaultValue, int size, bool required) {
    try {
        if (TableExists(table)) return true;
        c_.executeNative(
            QStringLiteral("CREATE TABLE %1 (%2)")
                .arg(quoteIdent(table), fieldDefinition(field, type, defaultValue, size, required)));
        return true;
    } catch (const sql::EDatabaseError&) {
        return false;
    }
}

QString SchemaCatalog::withoutChecksOn(const QString& createSql, const QString& field) {
    const QRegularExpression checkWord(QStringLiteral("\\bCHECK\\s*\\("),
                                       QRegularExpression::CaseInsensitiveOption);
    // The field counts as mentioned only when it stands alone, bare or in quotes, backticks or
    // brackets. For field rest1, "rest1" > 0 and [rest1] > 0 match but rest10 > 0 does not. A
    // CHECK that also names other columns is removed as well.
    const QRegularExpression mentions(
        QStringLiteral("(^|[^\\w])[\"`\\[]?%1[\"`\\]]?([^\\w]|$)").arg(QRegularExpression::escape(field)),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    QString sql = createSql;
    int from = 0;
    for (;;) {
        const QRegularExpressionMatch m = checkWord.match(sql, from);
        if (!m.hasMatch()) break;
        const int open = m.capturedEnd() - 1;
        const int end = matchingParen(sql, open);
        if (end < 0) break;
        const QString condition = sql.mid(open, end - open);
        if (!condition.contains(mentions)) {
            from = end;
            continue;
        }
        int start = m.capturedStart();
        // A table constraint takes its separating comma with it.
        int before = start - 1;
        while (before >= 0 && sql[before].isSpace()) --before;
        // For (a INTEGER, CHECK (a > 0)) a comma comes before CHECK and ')' after it, so ", CHECK
        // (a > 0)" goes. A column constraint such as a INTEGER CHECK (a > 0) loses only the CHECK
        // clause.
        if (before >= 0 && sql[before] == QLatin1Char(',')) {
            int after = end;
            while (after < sql.size() && sql[after].isSpace()) ++after;
            if (after < sql.size() && (sql[after] == QLatin1Char(',') || sql[after] == QLatin1Char(')')))
                start = before;
        }
        sql.remove(start, end - start);
        // The text after the removed part has shifted left, so the search restarts where that part
        // began.
        from = start;
    }
    return sql;
}

bool SchemaCatalog::SetValidationRule(const QString& table, const QString& field, const QString& rule) {
    try {
        if (!FieldExists(table, field)) return false;
        const QString current = tableSql(table);
        QString wanted = withoutChecksOn(current, field);
        if (!rule.trimmed().isEmpty()) {
            // With rule "> 0" on rest1, this inserts , CHECK ("rest1" > 0) before the last ')' of
            // the text.
            const int close = wanted.lastIndexOf(QLatin1Char(')'));
            wanted.insert(close, QStringLiteral(", CHECK (%1 %2)").arg(quoteIdent(field), rule.trimmed()));
        }
        // Unchanged text means there was nothing to remove or add, so the table is not rebuilt.
        if (wanted != current) rebuildTable(table, wanted);
        return true;
    } catch (const sql::EDatabaseError&) {
        return false;
    }
}

void SchemaCatalog::rebuildTable(const QString& table, const QString& newCreateSql) {
    const QString temp = table + QStringLiteral("__rebuild");
    const int open = newCreateSql.indexOf(QLatin1Char('('));
    const QString createTemp =
        QStringLiteral("CREATE TABLE %1 %2").arg(quoteIdent(temp), newCreateSql.mid(open));

    const sql::ResultSet info =
        c_.selectNative(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdent(table)));
    QStringList columns;
    // The column list comes from the old table, so new columns get their defaults or, for a
    // counter, fresh numbers.
    for (const QVariantList& row : info.rows)
        columns << quoteIdent(row.value(info.columnIndex(QStringLiteral("name"))).toString());
    // Dropping the table drops its indexes and triggers: they are made again on the new one.
    const sql::ResultSet dependents = c_.select(
        QStringLiteral("select sql from sqlite_master where type in ('index', 'trigger') and tbl_name=:t "
                       "and sql is not null order by type"),
        {{QStringLiteral("t"), table}});
    const QVariant sequence = c_.scalar(QStringLiteral("select seq from sqlite_sequence where name=:t"),
                                        {{QStringLiteral("t"), table}});

    sql::Transaction t(c_);
    c_.executeNative(createTemp);
    const QString list = columns.join(QStringLiteral(", "));
    c_.executeNative(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY rowid")
                         .arg(quoteIdent(temp), list, quoteIdent(table)));
    c_.executeNative(QStringLiteral("DROP TABLE %1").arg(quoteIdent(table)));
    c_.executeNative(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdent(temp), quoteIdent(table)));
    for (const QVariantList& row : dependents.rows) c_.executeNative(row.value(0).toString());
    // After the copy the counter stands at the highest copied id. For example, old seq 120 with
    // rows only up to 100 drops to 100 after the copy, and this update restores 120, so the
    // numbers of deleted rows are not given out again.
    if (!sequence.isNull())
        c_.execute(QStringLiteral("update sqlite_sequence set seq = :s where name = :t and seq < :s"),
                   {{QStringLiteral("s"), sequence}, {QStringLiteral("t"), table}});
    t.commit();
}

bool SchemaCatalog::AddRowIfMissing(const QString& table, const QString& field, const QVariant& value) {
    try {
        const sql::ResultSet r =
            c_.selectNative(QStringLiteral("SELECT %1 FROM %2").arg(quoteIdent(field), quoteIdent(table)));
        // The values are compared through sameValue, so letter case and number form don't cause a
        // duplicate row.
        for (const QVariantList& row : r.rows)
            if (sameValue(row.value(0), value)) return true;
        sql::Transaction t(c_);
        c_.executeNative(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (:value)").arg(quoteIdent(table), quoteIdent(field)),
            {{QStringLiteral("value"), value}});
        t.commit();
        return true;
    } catch (const sql::EDatabaseError&) {
        return false;
    }
}

bool SchemaCatalog::ExecInTransaction(const QString& statement) {
    try {
        sql::Transaction t(c_);
        c_.execute(statement);
        t.commit();
        return true;
    } catch (const sql::EDatabaseError&) {
        return false;
    }
}

bool SchemaCatalog::EnsureMoneyRounding(const QString& table, const QString& field) {
    try {
        sql::Transaction t(c_);
        // The triggers are made first, and then only real values with more than four decimals are
        // rewritten. For example, 12.34567 becomes 12.3457, while integers and already rounded
        // amounts are left alone.
        for (const QString& trigger : DatabaseCreator::moneyRoundingSql(table, field))
            c_.executeNative(trigger);
        c_.executeNative(
            QStringLiteral("UPDATE %1 SET %2 = round(%2, 4) WHERE typeof(%2) = 'real' AND %2 <> round(%2, 4)")
                .arg(quoteIdent(table), quoteIdent(field)));
        t.commit();
        return true;
    } catch (const sql::EDatabaseError&) {
        return false;
    }
}

bool SchemaCatalog::HasMoneyRounding(const QString& table, const QString& field) {
    // For Payment.suma the names are Payment_suma_money_insert and Payment_suma_money_update; the
    // method is true only when both exist.
    const QString prefix = table + u'_' + field + QStringLiteral("_money_");
    return c_.scalar(
                 QStringLiteral("select count(*) from sqlite_master where type = 'trigger' and tbl_name = :t "
                                "and name in (:ins, :upd)"),
                 {{QStringLiteral("t"), table},
                  {QStringLiteral("ins"), prefix + QStringLiteral("insert")},
                  {QStringLiteral("upd"), prefix + QStringLiteral("update")}})
               .toInt() == 2;
}

bool SchemaCatalog::EnsureIndex(const IndexDef& index) {
    try {
        c_.executeNative(DatabaseCreator::createIndexSql(index));
        return true;
    } catch (const sql::EDatabaseError&) {
        return false;
    }
}

}  // namespace db
