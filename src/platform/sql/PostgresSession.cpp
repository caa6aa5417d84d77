/*
 * Opens and drives one PostgreSQL connection through libpq for the SQL layer. open refuses
 * addresses that carry a password, connects, and sets the session options; exec runs plain text,
 * and run first turns :name parameters into $n, binds the values as typed text and reads the rows
 * back as QVariants. run also asks declaredType for each result column, which maps it to the
 * dialect's type names and caches the answer per table column in declared_. Every failed statement
 * goes through raiseResult, which picks a Russian message by SQLSTATE and throws EDatabaseBusy for
 * lock and deadlock states, EDatabaseError otherwise.
 */
#include "platform/sql/PostgresSession.h"

#include <libpq-fe.h>

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>
#include <vector>

#include "platform/Currency.h"
#include "platform/sql/JetDate.h"

namespace sql {

namespace {

// Type numbers of the server's built-in types.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700,
              kFloat8 = 701, kNumeric = 1700;

// Shared by the error for a server that asks for a password and the error for an address with one
// written in: it points to the password file or the service file.
const QString kPasswordHint = QStringLiteral(
    "Программа не хранит пароли: запишите пароль в файл паролей PostgreSQL (~/.pgpass, на Windows "
    "%APPDATA%\\postgresql\\pgpass.conf) или в файл служб pg_service.conf и подключитесь снова.");

// Server messages end with a newline, which trimming removes before they are matched or shown.
QString serverText(const char* text) {
    return QString::fromUtf8(text).trimmed();
}

// The statement with its :name parameters numbered $1, $2, … (one number per name, letter case
// ignored); literals and quoted names are left alone.
struct Numbered {
    QByteArray text;
    QStringList names;  // by number - 1
};

// Quoted text is copied through whole: the scan stops at the matching quote and treats a doubled
// quote as part of the text, and an unterminated quote runs to the end of the string.
Numbered numberParams(const QString& sql) {
    Numbered n;
    QString out;
    out.reserve(sql.size() + 8);
    const qsizetype size = sql.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype start = i;
            for (++i; i < size; ++i) {
                if (sql[i] == c) {
                    if (i + 1 < size && sql[i + 1] == c) {
                        ++i;
                        continue;
                    }
                    break;
                }
            }
            out += QStringView(sql).mid(start, i - start + 1);
            continue;
        }
        if (c == u':' && i + 1 < size && (sql[i + 1].isLetter() || sql[i + 1] == u'_') &&
            !(i > 0 && sql[i - 1] == u':')) {
            qsizetype j = i + 1;
            while (j < size && (sql[j].isLetterOrNumber() || sql[j] == u'_')) ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            qsizetype k = 0;
            // The first spelling of a name is kept; e.g. "a = :Id OR b = :id OR c = :n" becomes "a
            // = $1 OR b = $1 OR c = $2" with names {Id, n}.
            for (; k < n.names.size(); ++k)
                if (n.names[k].compare(name, Qt::CaseInsensitive) == 0) break;
            if (k == n.names.size()) n.names << name;
            out += u'$' + QString::number(k + 1);
            // i stops on the last character of the name, so the loop's ++i moves past it.
            i = j - 1;
            continue;
        }
        out += c;
    }
    n.text = out.toUtf8();
    return n;
}

// One parameter for PQexecParams; type 0 leaves the server to infer the type from the statement.
struct Bound {
    Oid type = 0;
    QByteArray text;
    bool null = true;
};

// Every value is sent as text except a byte array, which goes raw. Currency, dates, date-times and
// times all become float8 day numbers, and a bool becomes the dialect's Yes/No.
Bound bind(const QVariant& v) {
    Bound b;
    if (!v.isValid() || v.isNull()) return b;
    b.null = false;
    if (v.metaType() == QMetaType::fromType<Currency>()) {
        b.type = kFloat8;
        // 17 significant digits are enough to bring back the exact same double.
        b.text = QByteArray::number(v.value<Currency>().toDouble(), 'g', 17);
        return b;
    }
    switch (v.typeId()) {
        case QMetaType::Bool:
            // Yes is -1 in the dialect, so true is not sent as 1.
            b.type = kInt4;
            b.text = v.toBool() ? "-1" : "0";
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::UChar:
            b.type = kInt8;
            b.text = QByteArray::number(v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            b.type = kFloat8;
            b.text = QByteArray::number(v.toDouble(), 'g', 17);
            break;
        case QMetaType::QDate:
            b.type = kFloat8;
            b.text = QByteArray::number(toJetDate(v.toDate()), 'g', 17);
            break;
        case QMetaType::QDateTime:
            b.type = kFloat8;
            b.text = QByteArray::number(toJetDateTime(v.toDateTime()), 'g', 17);
            break;
        case QMetaType::QTime:
            b.type = kFloat8;
            // A time is the fraction of a day: 12:00 gives 43200000 / 86400000 = 0.5.
            b.text = QByteArray::number(v.toTime().msecsSinceStartOfDay() / 86400000.0, 'g', 17);
            break;
        case QMetaType::QByteArray:
            b.type = kBytea;
            // Raw bytes; run marks this parameter as binary format, so no escaping is needed.
            b.text = v.toByteArray();
            break;
        default:
            // Strings and any other type go as UTF-8 text of type 0.
            b.text = v.toString().toUtf8();
            break;
    }
    return b;
}

// run asks for text results, so values are parsed by the column's type oid; a server bool becomes
// 1 or 0, not -1.
QVariant readValue(const PGresult* res, int row, int col) {
    if (PQgetisnull(res, row, col)) return QVariant();
    const char* raw = PQgetvalue(res, row, col);
    switch (PQftype(res, col)) {
        case kBool:
            return QVariant(qlonglong(raw[0] == 't' ? 1 : 0));
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            return QVariant(QByteArray(raw).toLongLong());
        case kFloat4:
        case kFloat8:
        case kNumeric:
            return QVariant(QByteArray(raw).toDouble());
        case kBytea: {
            size_t length = 0;
            // A bytea comes in its escaped text form; the unescaped copy belongs to libpq, so it
            // is copied into a QByteArray and then freed.
            unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(raw), &length);
            QByteArray data(reinterpret_cast<const char*>(bytes), qsizetype(length));
            PQfreemem(bytes);
            return QVariant(data);
        }
        default:
            return QVariant(QString::fromUtf8(raw, PQgetlength(res, row, col)));
    }
}

// The name a key of a violated constraint names ("Key (idgoods)=(1) already exists.").
QString keyColumn(const QString& detail) {
    // The lazy match takes the text inside the first parentheses before "=", e.g. "idgoods"; with
    // no match the result is empty.
    static const QRegularExpression re(QStringLiteral("\\((.+?)\\)="));
    return re.match(detail).captured(1);
}

}  // namespace

// Only the prefix decides, after trimming and ignoring letter case: a URI scheme or the service
// keyword.
bool isServerAddress(const QString& target) {
    const QString t = target.trimmed();
    return t.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           t.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive) ||
           t.startsWith(QLatin1String("service="), Qt::CaseInsensitive);
}

QString displayAddress(const QString& address) {
    QString shown = address;
    static const QRegularExpression uriPassword(QStringLiteral("^(postgres(?:ql)?://[^:/@]*):[^@]*@"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression keyPassword(QStringLiteral("(password\\s*=\\s*)('[^']*'|\\S+)"),
                                                QRegularExpression::CaseInsensitiveOption);
    shown.replace(uriPassword, QStringLiteral("\\1:***@"));
    shown.replace(keyPassword, QStringLiteral("\\1***"));
    return shown;
}

namespace {

// A password written into the address would end up in the program's settings and on the screen.
bool carriesPassword(const QString& address) {
    // The URI form counts when a colon comes before the @ in the part after the scheme.
    static const QRegularExpression uriPassword(QStringLiteral("^postgres(?:ql)?://[^/@]*:[^@]*@"),
                                                QRegularExpression::CaseInsensitiveOption);
    // The keyword counts at the start or after whitespace, ? or &, so both conninfo text and URI
    // query parameters are caught.
    static const QRegularExpression keyPassword(QStringLiteral("(^|[\\s?&])password\\s*="),
                                                QRegularExpression::CaseInsensitiveOption);
    return uriPassword.match(address).hasMatch() || keyPassword.match(address).hasMatch();
}

// The message is chosen first by PQconnectionNeedsPassword, then by phrases in libpq's English
// message; the address is shown masked, and the server text is appended and also passed
// separately.
EDatabaseError connectError(pg_conn* conn, const QString& address) {
    const QString text = serverText(PQerrorMessage(conn));
    const QString shown = displayAddress(address);
    QString what;
    if (PQconnectionNeedsPassword(conn)) {
        what = QStringLiteral("Сервер базы данных «%1» просит пароль, а пароля для него нет. ").arg(shown) +
               kPasswordHint;
    } else if (text.contains(QLatin1String("password authentication failed")) ||
               text.contains(QLatin1String("authentication failed"))) {
        what = QStringLiteral(
                   "Сервер базы данных «%1» не принял пароль. Исправьте пароль в файле паролей "
                   "PostgreSQL (~/.pgpass) или в файле служб и подключитесь снова.")
                   .arg(shown);
    } else if (text.contains(QLatin1String("database")) && text.contains(QLatin1String("does not exist"))) {
        what = QStringLiteral("На сервере нет базы данных, указанной в адресе «%1»: проверьте её имя.")
                   .arg(shown);
    } else if (text.contains(QLatin1String("role")) && text.contains(QLatin1String("does not exist"))) {
        what =
            QStringLiteral("Сервер базы данных не знает пользователя, указанного в адресе «%1».").arg(shown);
    } else if (text.contains(QLatin1String("invalid")) ||
               text.contains(QLatin1String("definition of service")) ||
               text.contains(QLatin1String("missing")) || text.contains(QLatin1String("URI")) ||
               text.contains(QLatin1String("could not translate host name"))) {
        what = QStringLiteral(
                   "Неверный адрес сервера базы данных «%1»: ожидается postgresql://сервер/база "
                   "или service=имя.")
                   .arg(shown);
    } else {
        what = QStringLiteral(
                   "Не удалось подключиться к серверу базы данных «%1»: сервер не отвечает или "
                   "недоступен. Проверьте адрес и что сервер запущен.")
                   .arg(shown);
    }
    return EDatabaseError(what + QStringLiteral("\nСообщение PostgreSQL: ") + text, {}, 0, text);
}

// The Russian message for an error of a statement, by its SQLSTATE.
[[noreturn]] void raiseResult(const PGresult* res, pg_conn* conn, const QString& statement) {
    // res may be null when no result came back; then only the connection's message is known and
    // state is empty, which leaves the connection check or the general message.
    const QString state = QString::fromLatin1(res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : "");
    const QString text = serverText(res ? PQresultErrorMessage(res) : PQerrorMessage(conn));
    const QString primary = serverText(res ? PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY) : "");
    const QString detail = serverText(res ? PQresultErrorField(res, PG_DIAG_MESSAGE_DETAIL) : "");
    const QString table = serverText(res ? PQresultErrorField(res, PG_DIAG_TABLE_NAME) : "");
    const QString column = serverText(res ? PQresultErrorField(res, PG_DIAG_COLUMN_NAME) : "");
    QString what;
    bool busy = false;
    // Lock timeout, deadlock and serialization failure count as busy and are thrown as
    // EDatabaseBusy built from the same error.
    if (state == QLatin1String("55P03") || state == QLatin1String("40P01") ||
        state == QLatin1String("40001")) {
        busy = true;
        what = EDatabaseBusy::busyMessage();
    } else if (state == QLatin1String("23505")) {
        what = QStringLiteral("Такая запись уже есть (поле «%1» не может повторяться).")
                   .arg(table.isEmpty() ? keyColumn(detail) : table + u'.' + keyColumn(detail));
    } else if (state == QLatin1String("23502")) {
        what = QStringLiteral("Не заполнено обязательное поле «%1»: заполните его и повторите.")
                   .arg(table.isEmpty() ? column : table + u'.' + column);
    } else if (state == QLatin1String("23514")) {
        what = QStringLiteral("Значение не допускается правилами базы данных: исправьте его и повторите.");
    } else if (state.startsWith(QLatin1String("23"))) {
        what = QStringLiteral("Изменение нарушает правила базы данных и не сохранено.");
    } else if (state == QLatin1String("42P01")) {
        what = QStringLiteral(
            "В базе данных нет таблицы, названной в запросе. Возможно, структура базы "
            "устарела: обновите структуру базы данных или подключите другую базу.");
    } else if (state == QLatin1String("42703")) {
        what = QStringLiteral(
            "В базе данных нет столбца, названного в запросе. Возможно, структура базы "
            "устарела: обновите структуру базы данных или подключите другую базу.");
    } else if (state == QLatin1String("42883")) {
        what = QStringLiteral("Запрос вызывает неизвестную функцию: исправьте текст запроса.");
    } else if (state == QLatin1String("42601")) {
        what = QStringLiteral("Ошибка в тексте запроса: исправьте запрос.");
    } else if (state == QLatin1String("42P07") || state == QLatin1String("42710")) {
        what = QStringLiteral("Такой объект в базе данных уже есть.");
    } else if (state == QLatin1String("22001")) {
        what = QStringLiteral("Текст длиннее, чем допускает поле базы данных: сократите его.");
    } else if (state.startsWith(QLatin1String("22"))) {
        what = QStringLiteral("Значение не подходит к полю или параметру запроса.");
    } else if (state == QLatin1String("42501")) {
        what = QStringLiteral("Нет прав на это действие с базой данных.");
    } else if (state == QLatin1String("53100")) {
        what = QStringLiteral("На сервере базы данных не хватает места на диске.");
    } else if (state == QLatin1String("57014")) {
        what = QStringLiteral("Запрос к базе данных прерван.");
    } else if (state == QLatin1String("P0001")) {
        // A refusal of the program's own functions on the server: its text is already Russian.
        what = primary;
    } else if (state.startsWith(QLatin1String("08")) || PQstatus(conn) != CONNECTION_OK) {
        what = QStringLiteral(
            "Связь с сервером базы данных потеряна: изменения не сохранены. Проверьте "
            "сеть и подключитесь снова.");
    } else {
        what = QStringLiteral(
            "База данных не выполнила запрос: проверьте текст запроса и структуру базы данных.");
    }
    const EDatabaseError error(what + QStringLiteral("\nСообщение PostgreSQL: ") + text, statement, 0, text);
    if (busy) throw EDatabaseBusy(error);
    throw error;
}

}  // namespace

// The whole address goes in as dbname, and the 1 passed to PQconnectdbParams makes libpq parse it
// as a URI or conninfo text. Keys listed after it override what the address says. connect_timeout
// is in seconds.
std::unique_ptr<PostgresSession> PostgresSession::open(const QString& address) {
    if (carriesPassword(address))
        throw EDatabaseError(QStringLiteral("В адресе сервера базы данных записан пароль. ") + kPasswordHint);
    std::unique_ptr<PostgresSession> s(new PostgresSession);
    s->address_ = address.trimmed();
    // Keywords override what the address says: the program's name for the server's lists, and no
    // password prompt (there is no terminal to ask on).
    const QByteArray dsn = s->address_.toUtf8();
    const char* keys[] = {"dbname", "application_name", "client_encoding", "connect_timeout", nullptr};
    const char* values[] = {dsn.constData(), "tovarix", "UTF8", "10", nullptr};
    s->conn_ = PQconnectdbParams(keys, values, 1);
    // PQconnectdbParams returns null only when it cannot allocate the connection object.
    if (!s->conn_)
        throw EDatabaseError(QStringLiteral("Не хватает памяти для связи с сервером базы данных."));
    // Throwing here destroys s, and its destructor closes the half-open connection.
    if (PQstatus(s->conn_) != CONNECTION_OK) throw connectError(s->conn_, s->address_);
    // Day numbers and amounts travel as text: the shortest exact form of every double.
    s->exec(QStringLiteral(
        "SET extra_float_digits = 1; SET lock_timeout = 5000; SET client_min_messages = warning"));
    return s;
}

PostgresSession::~PostgresSession() {
    if (conn_) PQfinish(conn_);
}

// Negative values are clamped to 0, which turns the server's lock timeout off.
void PostgresSession::setLockTimeout(int milliseconds) {
    exec(QStringLiteral("SET lock_timeout = %1").arg(std::max(0, milliseconds)));
}

// The text may hold several statements separated by semicolons. The Clear guard frees the result
// while raiseResult throws; on success it is freed directly.
void PostgresSession::exec(const QString& serverSql) {
    PGresult* res = PQexec(conn_, serverSql.toUtf8().constData());
    const ExecStatusType st = PQresultStatus(res);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        struct Clear {
            PGresult* r;
            ~Clear() { PQclear(r); }
        } clear{res};
        raiseResult(res, conn_, serverSql);
    }
    PQclear(res);
}

// A parameter is looked up by its exact name first, then ignoring letter case, and a missing one
// throws before anything is sent. columns and declaredTypes are replaced while rows are appended.
// The return value is the count the server reports, or the number of rows.
int PostgresSession::run(const QString& serverSql, const Params& params, ResultSet* out,
                         const QString& shownStatement) {
    const Numbered n = numberParams(serverSql);
    const QString shown = shownStatement.isEmpty() ? serverSql : shownStatement;
    std::vector<Bound> bound;
    bound.reserve(size_t(n.names.size()));
    for (const QString& name : n.names) {
        auto it = params.find(name);
        if (it == params.end()) {
            for (auto p = params.begin(); p != params.end(); ++p)
                if (p.key().compare(name, Qt::CaseInsensitive) == 0) {
                    it = p;
                    break;
                }
        }
        if (it == params.end())
            throw EDatabaseError(QStringLiteral("Не задано значение параметра :%1").arg(name), shown);
        bound.push_back(bind(it.value()));
    }
    std::vector<Oid> types;
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    for (const Bound& b : bound) {
        types.push_back(b.type);
        // The pointers refer into bound's byte arrays, which live until PQexecParams returns.
        values.push_back(b.null ? nullptr : b.text.constData());
        lengths.push_back(int(b.text.size()));
        // Only bytea is sent in binary; libpq reads lengths only for binary parameters.
        formats.push_back(b.type == kBytea ? 1 : 0);
    }
    PGresult* res = PQexecParams(conn_, n.text.constData(), int(bound.size()), types.data(), values.data(),
                                 lengths.data(), formats.data(), 0);
    // The guard frees the result on every exit, including the throw from raiseResult.
    struct Clear {
        PGresult* r;
        ~Clear() { PQclear(r); }
    } clear{res};
    const ExecStatusType st = PQresultStatus(res);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) raiseResult(res, conn_, shown);
    if (out && st == PGRES_TUPLES_OK) {
        const int columns = PQnfields(res), rows = PQntuples(res);
        out->columns.clear();
        out->declaredTypes.clear();
        for (int c = 0; c < columns; ++c) {
            out->columns << QString::fromUtf8(PQfname(res, c));
            out->declaredTypes << declaredType(PQftable(res, c), PQftablecol(res, c), PQftype(res, c));
        }
        out->rows.reserve(out->rows.size() + size_t(rows));
        for (int r = 0; r < rows; ++r) {
            QVariantList row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c) row << readValue(res, r, c);
            out->rows.push_back(std::move(row));
        }
    }
    const char* changed = PQcmdTuples(res);
    // PQcmdTuples gives "" for commands without a count: then a select returns its row count and
    // anything else 0; e.g. "UPDATE 3" returns 3.
    return changed && *changed ? QByteArray(changed).toInt() : (st == PGRES_TUPLES_OK ? PQntuples(res) : 0);
}

// A computed column has no table and gets "". Otherwise pg_attribute gives the declared type,
// mapped to DATETIME, TEXT(n), TEXT, INTEGER, REAL or the server's own name in capitals. Every
// answer is cached, including "" from a failed lookup.
QString PostgresSession::declaredType(unsigned tableOid, int column, unsigned typeOid) {
    if (tableOid == InvalidOid || column <= 0) return {};
    // The table oid goes above the column number; PostgreSQL allows at most 1600 columns, which
    // fits in 16 bits.
    const quint64 key = (quint64(tableOid) << 16) | quint64(column);
    if (auto it = declared_.constFind(key); it != declared_.constEnd()) return *it;
    const QByteArray oidText = QByteArray::number(tableOid), colText = QByteArray::number(column);
    const char* values[] = {oidText.constData(), colText.constData()};
    PGresult* res =
        PQexecParams(conn_,
                     "SELECT t.typname, format_type(a.atttypid, a.atttypmod) FROM pg_attribute a "
                     "JOIN pg_type t ON t.oid = a.atttypid WHERE a.attrelid = $1::oid AND a.attnum = $2::int",
                     2, nullptr, values, nullptr, nullptr, 0);
    QString type;
    if (PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) == 1) {
        const QString name = QString::fromUtf8(PQgetvalue(res, 0, 0));
        const QString formatted = QString::fromUtf8(PQgetvalue(res, 0, 1));
        static const QRegularExpression varchar(QStringLiteral("^character varying\\((\\d+)\\)$"));
        // The type name is tested first, so a jetdate column is DATETIME whatever it is stored as.
        if (name == QLatin1String("jetdate"))
            type = QStringLiteral("DATETIME");
        else if (const auto m = varchar.match(formatted); m.hasMatch())
            type = QStringLiteral("TEXT(%1)").arg(m.captured(1));
        else if (formatted == QLatin1String("text"))
            type = QStringLiteral("TEXT");
        else if (typeOid == kInt2 || typeOid == kInt4 || typeOid == kInt8)
            type = QStringLiteral("INTEGER");
        else if (typeOid == kFloat4 || typeOid == kFloat8)
            type = QStringLiteral("REAL");
        else
            type = formatted.toUpper();
    }
    PQclear(res);
    declared_.insert(key, type);
    return type;
}

}  // namespace sql
