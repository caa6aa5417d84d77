#include "platform/sql/JetFunctions.h"

#include <sqlite3.h>

#include <QVariant>
#include <cmath>

#include "platform/sql/JetDate.h"
#include "platform/sql/JetFormat.h"

namespace sql::jet {

namespace {

QString textOf(sqlite3_value* v) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

QVariant variantOf(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER: return QVariant(qint64(sqlite3_value_int64(v)));
        case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
        case SQLITE_TEXT: return QVariant(textOf(v));
        case SQLITE_BLOB: return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
        default: return QVariant();
    }
}

void resultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

void resultVariant(sqlite3_context* ctx, const QVariant& v) {
    if (v.isNull()) return sqlite3_result_null(ctx);
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong: return sqlite3_result_int64(ctx, v.toLongLong());
        case QMetaType::Double: return sqlite3_result_double(ctx, v.toDouble());
        default: return resultText(ctx, v.toString());
    }
}

// The number an argument stands for: numbers as they are, texts read with a point or a comma.
bool numberOf(sqlite3_value* v, double& out) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: out = sqlite3_value_double(v); return true;
        case SQLITE_TEXT: {
            QString s = textOf(v).trimmed();
            s.replace(u',', u'.');
            bool ok = false;
            out = s.toDouble(&ok);
            return ok;
        }
        default: return false;
    }
}

// A date argument: a day number, or a date text.
bool dayOf(sqlite3_value* v, double& out) {
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        const QString s = textOf(v);
        if (jetParseDate(s, out, true)) return true;
    }
    return numberOf(v, out);
}

void typeError(sqlite3_context* ctx, const char* fn, sqlite3_value* v) {
    const QString msg = QStringLiteral("%1: неверное значение '%2'").arg(QLatin1String(fn), textOf(v));
    const QByteArray b = msg.toUtf8();
    sqlite3_result_error(ctx, b.constData(), int(b.size()));
}

#define NULL_IN_NULL_OUT(i) \
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(ctx)

void fnStr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0);
    double d = 0;
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) return resultText(ctx, jetStr(qint64(sqlite3_value_int64(argv[0]))));
    if (numberOf(argv[0], d)) return resultText(ctx, jetStr(d));
    resultText(ctx, textOf(argv[0]));
}

QString cstr(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER: return QString::number(sqlite3_value_int64(v));
        case SQLITE_FLOAT: return jetNumberText(sqlite3_value_double(v));
        case SQLITE_NULL: return QString();
        default: return textOf(v);
    }
}

void fnCStr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0);
    resultText(ctx, cstr(argv[0]));
}

void fnDateStr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0);
    double d = 0;
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT && numberOf(argv[0], d)) return resultText(ctx, jetDateText(d));
    resultText(ctx, textOf(argv[0]));
}

// a & b & …: null parts count as empty text; all null gives null.
void fnCat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    QString out;
    bool any = false;
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) continue;
        any = true;
        out += cstr(argv[i]);
    }
    if (!any) return sqlite3_result_null(ctx);
    resultText(ctx, out);
}

void fnFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc < 1 || argc > 2) return sqlite3_result_error(ctx, "Format: wrong number of arguments", -1);
    NULL_IN_NULL_OUT(0);
    const QString pattern = argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL ? textOf(argv[1]) : QString();
    resultText(ctx, jetFormat(variantOf(argv[0]), pattern));
}

void fnFormatNum(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc < 1 || argc > 2) return sqlite3_result_error(ctx, "Format: wrong number of arguments", -1);
    NULL_IN_NULL_OUT(0);
    const QString pattern = argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL ? textOf(argv[1]) : QString();
    resultVariant(ctx, jetFormatNumber(variantOf(argv[0]), pattern));
}

void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0);
    const int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_INTEGER) return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    if (t == SQLITE_FLOAT) return sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
    sqlite3_result_double(ctx, jetVal(textOf(argv[0])));
}

template <double (*F)(double)>
void fnRoundTo(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0);
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    double d = 0;
    if (!numberOf(argv[0], d)) return typeError(ctx, "Int", argv[0]);
    const double r = F(d);
    if (std::fabs(r) < 9e18)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(r));
    else
        sqlite3_result_double(ctx, r);
}

double halfEvenInt(double d) { return jetRoundHalfEven(d, 0); }
double floorOf(double d) { return std::floor(d); }
double truncOf(double d) { return std::trunc(d); }

void fnCDbl(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0);
    double d = 0;
    if (!numberOf(argv[0], d)) return typeError(ctx, "CDbl", argv[0]);
    sqlite3_result_double(ctx, d);
}

void fnCCur(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0);
    double d = 0;
    if (!numberOf(argv[0], d)) return typeError(ctx, "CCur", argv[0]);
    sqlite3_result_double(ctx, jetRoundHalfEven(d, 4));
}

void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc < 1 || argc > 2) return sqlite3_result_error(ctx, "Round: wrong number of arguments", -1);
    NULL_IN_NULL_OUT(0);
    double d = 0;
    if (!numberOf(argv[0], d)) return typeError(ctx, "Round", argv[0]);
    const int decimals = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    sqlite3_result_double(ctx, jetRoundHalfEven(d, decimals));
}

void fnDateValue(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0);
    double d = 0;
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        if (!jetParseDate(textOf(argv[0]), d, false)) return typeError(ctx, "DateValue", argv[0]);
        return sqlite3_result_double(ctx, d);
    }
    if (!numberOf(argv[0], d)) return typeError(ctx, "DateValue", argv[0]);
    sqlite3_result_double(ctx, std::trunc(d));
}

void fnDateSerial(sqlite3_context* ctx, int, sqlite3_value** argv) {
    for (int i = 0; i < 3; ++i) NULL_IN_NULL_OUT(i);
    long long y = sqlite3_value_int64(argv[0]);
    long long m = sqlite3_value_int64(argv[1]) - 1;
    const long long d = sqlite3_value_int64(argv[2]);
    if (y >= 0 && y < 30) y += 2000;
    else if (y >= 30 && y < 100) y += 1900;
    y += m >= 0 ? m / 12 : (m - 11) / 12;
    m = ((m % 12) + 12) % 12;
    sqlite3_result_double(ctx, double(jetDayFromCivil(int(y), int(m) + 1, 1) + d - 1));
}

enum class Part { Year, Month, Day, Hour, Minute, Second, Weekday };

template <Part P>
void fnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0);
    double v = 0;
    if (!dayOf(argv[0], v)) return typeError(ctx, "Year/Month/Day", argv[0]);
    const long long day = static_cast<long long>(std::trunc(v));
    if constexpr (P == Part::Year || P == Part::Month || P == Part::Day) {
        int y, m, d;
        jetCivilFromDay(day, y, m, d);
        sqlite3_result_int(ctx, P == Part::Year ? y : P == Part::Month ? m : d);
    } else if constexpr (P == Part::Weekday) {
        sqlite3_result_int(ctx, int(((day % 7) + 13) % 7) + 1);
    } else {
        const long long secs = std::llround(jetTimeOfDay(v) * 86400.0) % 86400;
        sqlite3_result_int(ctx, int(P == Part::Hour ? secs / 3600 : P == Part::Minute ? (secs / 60) % 60 : secs % 60));
    }
}

void fnUpper(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0);
    resultText(ctx, cstr(argv[0]).toUpper());
}

void fnLower(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0);
    resultText(ctx, cstr(argv[0]).toLower());
}

void fnRight(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0);
    const QString s = cstr(argv[0]);
    const int n = std::max(0, sqlite3_value_int(argv[1]));
    resultText(ctx, s.right(n));
}

void fnLike(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    // like(pattern, text) is how SQLite calls the LIKE operator.
    sqlite3_result_int(ctx, jetLike(textOf(argv[0]), cstr(argv[1])) ? 1 : 0);
}

int collate(void*, int aLen, const void* a, int bLen, const void* b) {
    return compareJetText(static_cast<const char*>(a), aLen, static_cast<const char*>(b), bLen);
}

// Decodes one UTF-8 character; malformed bytes stand for themselves.
char32_t nextChar(const unsigned char*& p, const unsigned char* end) {
    const unsigned char c = *p++;
    if (c < 0x80 || p >= end) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = c & (0x3F >> extra);
    while (extra-- > 0 && p < end && (*p & 0xC0) == 0x80) cp = (cp << 6) | (*p++ & 0x3F);
    return cp;
}

// The sort weight of one character: letter case folded, Ё right after Е.
quint64 weight(char32_t cp) {
    if (cp < 0x80) {
        if (cp >= 'A' && cp <= 'Z') cp += 32;
        return quint64(cp) * 2;
    }
    if (cp >= 0x430 && cp <= 0x44F) return quint64(cp) * 2;
    if (cp >= 0x410 && cp <= 0x42F) return quint64(cp + 0x20) * 2;
    if (cp == 0x401 || cp == 0x451) return quint64(0x435) * 2 + 1;
    if (cp <= 0xFFFF) cp = QChar(char16_t(cp)).toCaseFolded().unicode();
    return quint64(cp) * 2;
}

void registerFn(sqlite3* db, const char* name, int nArg, void (*f)(sqlite3_context*, int, sqlite3_value**), bool& ok) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    if (sqlite3_create_function_v2(db, name, nArg, flags, nullptr, f, nullptr, nullptr, nullptr) != SQLITE_OK) ok = false;
}

}  // namespace

int compareJetText(const char* a, int aLen, const char* b, int bLen) {
    auto pa = reinterpret_cast<const unsigned char*>(a);
    auto pb = reinterpret_cast<const unsigned char*>(b);
    const auto ea = pa + aLen, eb = pb + bLen;
    // Skip the common bytes at once, then step back to the start of the character they end in:
    // names in one section often share long prefixes.
    const int common = std::min(aLen, bLen);
    int same = 0;
    while (same < common && pa[same] == pb[same]) ++same;
    if (same == aLen && same == bLen) return 0;
    while (same > 0 && same < common && (pa[same] & 0xC0) == 0x80) --same;
    pa += same;
    pb += same;
    while (pa < ea && pb < eb) {
        if (*pa == *pb && *pa < 0x80) {
            ++pa;
            ++pb;
            continue;
        }
        const char32_t ca = nextChar(pa, ea), cb = nextChar(pb, eb);
        if (ca == cb) continue;
        const quint64 wa = weight(ca), wb = weight(cb);
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    if (pa < ea) return 1;
    if (pb < eb) return -1;
    return 0;
}

bool jetLike(const QString& pattern, const QString& text) {
    const QString p = pattern.toCaseFolded(), t = text.toCaseFolded();
    qsizetype pi = 0, ti = 0, starP = -1, starT = 0;
    while (ti < t.size()) {
        if (pi < p.size() && (p[pi] == u'_' || (p[pi] != u'%' && p[pi] == t[ti]))) {
            ++pi;
            ++ti;
        } else if (pi < p.size() && p[pi] == u'%') {
            starP = pi++;
            starT = ti;
        } else if (starP >= 0) {
            pi = starP + 1;
            ti = ++starT;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == u'%') ++pi;
    return pi == p.size();
}

bool registerJetFunctions(sqlite3* db) {
    bool ok = true;
    registerFn(db, "jet_str", 1, fnStr, ok);
    registerFn(db, "jet_cstr", 1, fnCStr, ok);
    registerFn(db, "jet_datestr", 1, fnDateStr, ok);
    registerFn(db, "jet_cat", -1, fnCat, ok);
    registerFn(db, "jet_format", -1, fnFormat, ok);
    registerFn(db, "jet_formatnum", -1, fnFormatNum, ok);
    registerFn(db, "jet_val", 1, fnVal, ok);
    registerFn(db, "jet_int", 1, fnRoundTo<floorOf>, ok);
    registerFn(db, "jet_fix", 1, fnRoundTo<truncOf>, ok);
    registerFn(db, "jet_cint", 1, fnRoundTo<halfEvenInt>, ok);
    registerFn(db, "jet_cdbl", 1, fnCDbl, ok);
    registerFn(db, "jet_ccur", 1, fnCCur, ok);
    registerFn(db, "jet_round", -1, fnRound, ok);
    registerFn(db, "jet_datevalue", 1, fnDateValue, ok);
    registerFn(db, "jet_dateserial", 3, fnDateSerial, ok);
    registerFn(db, "jet_year", 1, fnDatePart<Part::Year>, ok);
    registerFn(db, "jet_month", 1, fnDatePart<Part::Month>, ok);
    registerFn(db, "jet_day", 1, fnDatePart<Part::Day>, ok);
    registerFn(db, "jet_hour", 1, fnDatePart<Part::Hour>, ok);
    registerFn(db, "jet_minute", 1, fnDatePart<Part::Minute>, ok);
    registerFn(db, "jet_second", 1, fnDatePart<Part::Second>, ok);
    registerFn(db, "jet_weekday", 1, fnDatePart<Part::Weekday>, ok);
    registerFn(db, "jet_upper", 1, fnUpper, ok);
    registerFn(db, "jet_lower", 1, fnLower, ok);
    registerFn(db, "jet_right", 2, fnRight, ok);
    registerFn(db, "like", 2, fnLike, ok);
    if (sqlite3_create_collation_v2(db, "JETTEXT", SQLITE_UTF8, nullptr, collate, nullptr) != SQLITE_OK) ok = false;
    return ok;
}

}  // namespace sql::jet
