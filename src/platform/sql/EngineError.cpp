/*
 * Turns what SQLite reports into the user's message: engineMessage picks a Russian sentence by the
 * primary result code, reading the engine's text for general errors and the extended code for
 * constraint failures, then appends the engine's text on its own line. engineError wraps that
 * message in EDatabaseError and keeps the raw code and text beside it. The sqlite3* overload reads
 * both from the connection's last error.
 */
#include "platform/sql/EngineError.h"

#include <sqlite3.h>

#include <QRegularExpression>

namespace sql {

namespace {

// Follows the messages for a missing table or column.
const QString kUpgradeHint = QStringLiteral(
    "Возможно, структура файла устарела: обновите структуру базы данных или подключите другую базу.");

// The name a general error is about ("no such table: Goods" -> "Goods").
QString named(const QString& text, const char* pattern) {
    // captured(1) is empty when the pattern does not match, which is how generalError tells one
    // case from the next. For example, "no such table: Goods" gives "Goods".
    const QRegularExpression re(QString::fromLatin1(pattern));
    return re.match(text).captured(1);
}

// The first pattern that matches wins. A text that matches none gets the generic sentence at the
// end.
QString generalError(const QString& text) {
    QString name;
    if (!(name = named(text, "no such table: (\\S+)")).isEmpty())
        return QStringLiteral("В базе данных нет таблицы «%1». %2").arg(name, kUpgradeHint);
    if (!(name = named(text, "no such column: (\\S+)")).isEmpty())
        return QStringLiteral("В базе данных нет столбца «%1». %2").arg(name, kUpgradeHint);
    if (!(name = named(text, "no such function: (\\S+)")).isEmpty())
        return QStringLiteral("Запрос вызывает неизвестную функцию «%1»: исправьте текст запроса.").arg(name);
    if (text.contains(QLatin1String("syntax error")) || text.contains(QLatin1String("incomplete input")))
        return QStringLiteral("Ошибка в тексте запроса: исправьте запрос.");
    if (text.contains(QLatin1String("already exists")))
        return QStringLiteral("Такой объект в базе данных уже есть.");
    return QStringLiteral(
        "База данных не выполнила запрос: проверьте текст запроса и структуру базы данных.");
}

// Switches on the full extended code, not the low byte. A NOT NULL failure keeps only the first
// word after "constraint failed: ", while a UNIQUE failure keeps the rest of the text, so "a.x,
// a.y" stays whole. When nothing matches, the field name in the message is left empty.
QString constraintError(int code, const QString& text) {
    switch (code) {
        case SQLITE_CONSTRAINT_NOTNULL:
            return QStringLiteral("Не заполнено обязательное поле «%1»: заполните его и повторите.")
                .arg(named(text, "constraint failed: (\\S+)"));
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
            return QStringLiteral("Такая запись уже есть (поле «%1» не может повторяться).")
                .arg(named(text, "constraint failed: (.+)$"));
        case SQLITE_CONSTRAINT_CHECK:
            return QStringLiteral(
                "Значение не допускается правилами базы данных: исправьте его и повторите.");
        default:
            return QStringLiteral("Изменение нарушает правила базы данных и не сохранено.");
    }
}

}  // namespace

QString engineMessage(int code, const QString& engineText) {
    QString what;
    // The low byte of an extended code is its primary code. For example, SQLITE_CONSTRAINT_UNIQUE
    // (2067) & 0xff is SQLITE_CONSTRAINT (19).
    switch (code & 0xff) {
        case SQLITE_ERROR:
            what = generalError(engineText);
            break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            // Only the wording is shared with EDatabaseBusy. engineError itself always returns a
            // plain EDatabaseError.
            what = EDatabaseBusy::busyMessage();
            break;
        case SQLITE_READONLY:
            what = QStringLiteral(
                "Изменения не сохранены: база данных открыта только для чтения. Разрешите запись в файл "
                "базы данных и в его папку и подключите базу снова.");
            break;
        case SQLITE_CORRUPT:
            what = QStringLiteral(
                "Файл базы данных повреждён: работать с ним нельзя. Восстановите базу из резервной копии.");
            break;
        case SQLITE_NOTADB:
            what = QStringLiteral(
                "Файл не является базой данных или повреждён: выберите файл базы данных программы.");
            break;
        case SQLITE_FULL:
            what = QStringLiteral("На диске не хватает места: освободите место и повторите действие.");
            break;
        case SQLITE_IOERR:
            what = QStringLiteral(
                "Не удалось прочитать или записать файл базы данных: проверьте диск или сетевую папку "
                "и повторите действие.");
            break;
        case SQLITE_CANTOPEN:
            what = QStringLiteral(
                "Не удалось открыть файл базы данных: проверьте, что файл и его папка существуют и "
                "доступны.");
            break;
        case SQLITE_PERM:
        case SQLITE_AUTH:
            what = QStringLiteral("Нет прав на это действие с базой данных.");
            break;
        case SQLITE_CONSTRAINT:
            what = constraintError(code, engineText);
            break;
        case SQLITE_TOOBIG:
            what = QStringLiteral("Значение слишком велико для базы данных.");
            break;
        case SQLITE_NOMEM:
            what = QStringLiteral("Не хватает памяти: закройте лишние окна и программы и повторите.");
            break;
        case SQLITE_INTERRUPT:
            what = QStringLiteral("Запрос к базе данных прерван.");
            break;
        case SQLITE_SCHEMA:
            what = QStringLiteral("Структура базы данных изменилась во время запроса: повторите действие.");
            break;
        case SQLITE_MISMATCH:
        case SQLITE_RANGE:
            what = QStringLiteral("Значение не подходит к полю или параметру запроса.");
            break;
        default:
            // Prints the whole extended code, not the masked one.
            what = QStringLiteral("Ошибка базы данных (код %1).").arg(code);
            break;
    }
    // With an empty engine text, only the sentence is returned. Otherwise the engine's text
    // follows on a new line.
    return engineText.isEmpty() ? what : what + QStringLiteral("\nСообщение SQLite: ") + engineText;
}

EDatabaseError engineError(int code, const QString& engineText, const QString& statement) {
    // The raw code and text travel with the error, so callers can test engineCode() without
    // parsing the message.
    return EDatabaseError(engineMessage(code, engineText), statement, code, engineText);
}

// The extended code and message describe the last call on db. This must run before any further
// call on db replaces them.
EDatabaseError engineError(sqlite3* db, const QString& statement) {
    return engineError(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)), statement);
}

}  // namespace sql
