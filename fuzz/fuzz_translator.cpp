// Fuzzing of the dialect translator with mutations of the statements the program really runs.
//
// The seeds are the SQL texts in the string literals of tests/platform/sql and src (read from the source tree
// given by --sources, adjacent literals joined, %1… placeholders filled). Each round takes a seed and
// mutates it: tokens deleted, duplicated, swapped or replaced by words of the dialect, spans spliced
// in from other statements, characters dropped or inserted, expressions nested deep in parentheses,
// calls or subqueries, long lists of & items, commas, joins or arithmetic. Every mutant goes through
// sql::Translator; a translated statement is then prepared and stepped (a bounded number of engine
// steps, rolled back) on a database of the program's structure with the dialect's functions, so the
// functions meet the mutated arguments too.
//
// Fails (exit 1) when a translation takes longer than --limit-ms of processor time, or when the translator
// throws anything but sql::EDatabaseError; a memory fault or undefined behaviour stops it under the
// sanitizers. Prints the statements per second and the slowest translation.
//
// Run under AddressSanitizer and UndefinedBehaviorSanitizer:
//   make fuzz                                   (300 000 statements, build-asan/bin/fuzz_translator)
//   make fuzz FUZZ_ARGS="--statements 1000000 --seed 7"
// Options: --sources DIR (the source tree, default .), --statements N, --seed N, --limit-ms MS
// (default 200), --max-length CHARS (mutants are cut there, default 40 000: ten times the longest
// statement the program builds; long enough that a rewrite whose time grows with the square of the
// length shows), --no-execute (translate only).
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "db/DatabaseCreator.h"
#include "platform/sql/DatabaseError.h"
#include "platform/sql/JetFunctions.h"
#include "platform/sql/Translator.h"

namespace {

QTextStream out(stdout);

// The processor time of this thread: other programs on a busy machine do not count.
double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

bool isIdent(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The string literals of one C++ source, adjacent ones joined ("a" "b" → "ab").
std::vector<std::string> literals(const std::string& s) {
    std::vector<std::string> found;
    std::string current;
    bool open = false;  // a literal ended and only blanks followed so far
    size_t i = 0;
    const size_t n = s.size();
    auto finish = [&] {
        if (open) found.push_back(current);
        current.clear();
        open = false;
    };
    while (i < n) {
        const char c = s[i];
        if (c == '/' && i + 1 < n && s[i + 1] == '/') {
            while (i < n && s[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            const size_t end = s.find("*/", i + 2);
            i = end == std::string::npos ? n : end + 2;
        } else if (c == 'R' && i + 1 < n && s[i + 1] == '"' &&
                   (i == 0 || !isIdent(s[i - 1]) || s[i - 1] == '8')) {
            const size_t paren = s.find('(', i + 2);
            if (paren == std::string::npos) break;
            const std::string close = ")" + s.substr(i + 2, paren - i - 2) + "\"";
            const size_t end = s.find(close, paren + 1);
            if (end == std::string::npos) break;
            current += s.substr(paren + 1, end - paren - 1);
            open = true;
            i = end + close.size();
        } else if (c == '"') {
            ++i;
            while (i < n && s[i] != '"') {
                if (s[i] == '\\' && i + 1 < n) {
                    const char e = s[i + 1];
                    current += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                    i += 2;
                } else {
                    current += s[i++];
                }
            }
            ++i;
            open = true;
        } else if (c == '\'') {
            if (i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1]))) {  // a digit separator (1'000)
                ++i;
                continue;
            }
            ++i;
            while (i < n && s[i] != '\'') i += s[i] == '\\' ? 2 : 1;
            ++i;
            finish();
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else {
            finish();
            ++i;
        }
    }
    finish();
    return found;
}

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

struct Corpus {
    std::vector<std::string> statements;  // whole statements
    std::vector<std::string> fragments;   // parts of composed statements, for splicing
};

Corpus readCorpus(const QString& root) {
    Corpus c;
    for (const char* dir : {"tests/platform/sql", "src"}) {
        QDirIterator it(QDir(root).filePath(QString::fromLatin1(dir)),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly)) continue;
            for (std::string lit : literals(f.readAll().toStdString())) {
                // Placeholders of QString::arg become small numbers.
                for (size_t p = lit.find('%'); p != std::string::npos; p = lit.find('%', p + 1))
                    if (p + 1 < lit.size() && lit[p + 1] >= '1' && lit[p + 1] <= '9') lit.replace(p, 2, "2");
                const std::string t = trimmed(lit);
                const std::string l = lower(t);
                if (t.size() < 6 || t.size() > 4000) continue;
                const bool statement = l.rfind("select ", 0) == 0 || l.rfind("update ", 0) == 0 ||
                                       l.rfind("delete ", 0) == 0 || l.rfind("insert ", 0) == 0;
                if (statement)
                    c.statements.push_back(t);
                else if (l.find(" from ") != std::string::npos || l.find(" where ") != std::string::npos ||
                         l.find(" and ") != std::string::npos || l.find(" set ") != std::string::npos)
                    c.fragments.push_back(t);
            }
        }
    }
    std::sort(c.statements.begin(), c.statements.end());
    c.statements.erase(std::unique(c.statements.begin(), c.statements.end()), c.statements.end());
    if (c.statements.empty()) {
        // Without a source tree: a few of the program's statements.
        c.statements = {
            "select * from Edizm order by ed",
            R"(select *, str([idgoods]) as ID, [idgoods] & "  " & [mark] as IDmark from Goods where not hidden)",
            std::string(
                "update Goods g inner join Journal j on g.idgoods=j.idgoods set g.rest1=g.rest1-j.amount ") +
                "where j.idnakl=7",
            "select distinct Year(data) from Charges where (data>(Date()-365))",
            std::string("SELECT Naklad.idnakl FROM Kind INNER JOIN (Owner RIGHT JOIN (Naklad LEFT JOIN "
                        "Rekvizit ON ") +
                "Naklad.komu = Rekvizit.idr) ON Owner.idow = Naklad.otkogo) ON Kind.idk = Naklad.idk " +
                "WHERE (Naklad.idk=2)",
            "update Journal set price=price-price*(3/100) where idoper in (5,6,)",
            "delete * from Journal where idnakl=57;",
        };
    }
    c.fragments.insert(c.fragments.end(), c.statements.begin(), c.statements.end());
    return c;
}

// Crude tokens for mutation: runs of word characters, quoted texts, bracketed names, date literals,
// single other characters. Unlike the translator's tokenizer it never refuses anything.
std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> t;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        size_t j = i + 1;
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (isIdent(c) || (c & 0x80)) {
            while (j < s.size() && (isIdent(s[j]) || (s[j] & 0x80) || s[j] == '.')) ++j;
        } else if (c == '\'' || c == '"' || c == '#') {
            while (j < s.size() && s[j] != c) ++j;
            j = std::min(s.size(), j + 1);
        } else if (c == '[') {
            while (j < s.size() && s[j] != ']') ++j;
            j = std::min(s.size(), j + 1);
        } else if ((c == '<' || c == '>') && j < s.size() && (s[j] == '=' || s[j] == '>')) {
            ++j;
        }
        t.push_back(s.substr(i, j - i));
        i = j;
    }
    return t;
}

std::string join(const std::vector<std::string>& t) {
    std::string s;
    for (const std::string& x : t) {
        if (!s.empty()) s += ' ';
        s += x;
    }
    return s;
}

const std::vector<std::string> kWords = {
    "select",
    "from",
    "where",
    "and",
    "or",
    "not",
    "in",
    "is",
    "null",
    "like",
    "between",
    "union",
    "all",
    "distinct",
    "distinctrow",
    "top",
    "5",
    "percent",
    "order",
    "by",
    "group",
    "having",
    "asc",
    "desc",
    "inner",
    "left",
    "right",
    "outer",
    "join",
    "on",
    "as",
    "update",
    "set",
    "delete",
    "insert",
    "into",
    "values",
    "exec",
    "true",
    "false",
    "mod",
    "(",
    ")",
    "(",
    ")",
    ",",
    ",",
    ".",
    ";",
    "*",
    "/",
    "\\",
    "^",
    "&",
    "+",
    "-",
    "=",
    "<>",
    "<=",
    ">",
    "||",
    "'x'",
    "\"y\"",
    "''",
    "'",
    "\"",
    "[a b]",
    "[",
    "]",
    "#12/31/2008#",
    "#2024-03-01 10:15#",
    "#x#",
    "#",
    ":p",
    ":",
    "0",
    "1",
    "-1",
    "1.5",
    ".5",
    "1e308",
    "1e-308",
    "2147483647",
    "4294967298",
    "9223372036854775807",
    "-9223372036854775808",
    "1e300",
    "IsNull(",
    "Nz(",
    "IIF(",
    "str(",
    "CStr(",
    "Format(",
    "\"0.00\"",
    "\"dd.mm.yyyy\"",
    "\"0%\"",
    "Round(",
    "Int(",
    "Fix(",
    "CInt(",
    "CLng(",
    "CCur(",
    "CDbl(",
    "Val(",
    "DateValue(",
    "DateSerial(",
    "Year(",
    "Month(",
    "Day(",
    "Hour(",
    "Weekday(",
    "Date()",
    "Now()",
    "Left(",
    "Right(",
    "Mid(",
    "Len(",
    "Trim(",
    "UCase(",
    "LCase(",
    "Sum(",
    "Count(",
    "Avg(",
    "Min(",
    "Max(",
    "abs(",
    "instr(",
    "replace(",
    "coalesce(",
    "Goods",
    "Journal",
    "Naklad",
    "Edizm",
    "g.mark",
    "j.amount",
    "data",
    "saletime",
    "mark",
    "ed",
    "price",
    "idgoods",
    "g",
    "j",
    "n",
    "jet_cat(",
    "--",
    "/*",
    "*/",
};

class Mutator {
public:
    explicit Mutator(const Corpus& corpus, uint64_t seed, size_t maxLength)
        : corpus_(corpus), rng_(seed), maxLength_(maxLength) {}

    std::string next() {
        std::string s = pick(corpus_.statements);
        const int rounds = 1 + int(below(3));
        for (int r = 0; r < rounds; ++r) {
            s = mutate(s);
            // Far beyond the longest statement the program builds (a few thousand characters).
            if (s.size() > maxLength_) s.resize(maxLength_);
        }
        return s;
    }

private:
    size_t below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
    template <class T>
    const T& pick(const std::vector<T>& v) {
        return v[below(v.size())];
    }
    // A count spread over orders of magnitude, mostly small.
    size_t many(size_t cap) {
        const size_t r = below(100);
        if (r < 70) return 1 + below(20);
        if (r < 95) return 1 + below(300);
        return 1 + below(cap);
    }

    std::string mutate(const std::string& s) {
        std::vector<std::string> t = split(s);
        if (t.empty()) t.push_back("select");
        const size_t a = below(t.size()), len = 1 + below(std::min<size_t>(5, t.size() - a));
        switch (below(13)) {
            case 0:  // delete a span
                t.erase(t.begin() + long(a), t.begin() + long(a + len));
                break;
            case 1: {  // duplicate a span
                const std::vector<std::string> span(t.begin() + long(a), t.begin() + long(a + len));
                t.insert(t.begin() + long(a), span.begin(), span.end());
                break;
            }
            case 2:  // swap two tokens
                std::swap(t[a], t[below(t.size())]);
                break;
            case 3:  // insert a word of the dialect
                t.insert(t.begin() + long(below(t.size() + 1)), pick(kWords));
                break;
            case 4:  // replace a token
                t[a] = pick(kWords);
                break;
            case 5: {  // splice in a span of another statement
                const std::vector<std::string> other = split(pick(corpus_.fragments));
                if (other.empty()) break;
                const size_t b = below(other.size()), l = 1 + below(std::min<size_t>(12, other.size() - b));
                t.insert(t.begin() + long(a), other.begin() + long(b), other.begin() + long(b + l));
                break;
            }
            case 6: {  // a character dropped or inserted
                std::string x = join(t);
                if (x.empty()) break;
                const size_t p = below(x.size());
                static const std::string chars = "()[]'\"#,.;&\\^/*-+=<>:| _0a";
                if (below(2) == 0)
                    x.erase(p, 1);
                else
                    x.insert(p, 1, chars[below(chars.size())]);
                return x;
            }
            case 7: {  // a span nested deep in parentheses (sometimes far beyond any limit)
                const size_t depth = below(20) == 0 ? 1000 + below(19000) : many(400);
                std::vector<std::string> open(depth, "("), close(depth, ")");
                t.insert(t.begin() + long(a + len), close.begin(), close.end());
                t.insert(t.begin() + long(a), open.begin(), open.end());
                break;
            }
            case 8: {  // nested calls or subqueries
                static const std::vector<std::string> wraps = {
                    "abs(", "IsNull(", "str(", "Int(", "(select * from ", "Nz(", "Format("};
                const std::string& w = pick(wraps);
                const size_t depth = below(20) == 0 ? 201 + below(2000) : many(300);
                std::string x = join(t);
                std::string nested;
                nested.reserve(x.size() + depth * (w.size() + 2));
                for (size_t k = 0; k < depth; ++k) nested += w;
                nested += "x";
                nested.append(depth, ')');
                return x.substr(0, x.find(" from ") == std::string::npos ? x.size() : x.find(" from ")) +
                       ", " + nested + " from T";
            }
            case 9: {  // a long list
                static const std::vector<std::string> items = {"a & ", "'x' & ", ", a",     ", IsNull(a)",
                                                               " / 2", " \\ 3",  " mod 2",  " ^ 2",
                                                               " + 1", ", 1",    ", Date()"};
                const std::string& item = pick(items);
                const size_t count = below(10) == 0 ? 1000 + below(2000) : many(1000);
                std::string x = join(t);
                const size_t p = below(x.size() + 1);
                std::string list;
                list.reserve(count * item.size());
                for (size_t k = 0; k < count; ++k) list += item;
                return x.substr(0, p) + " " + list + " " + x.substr(p);
            }
            case 10: {  // a chain of joins
                const size_t count = below(20) == 0 ? 201 + below(300) : many(250);
                std::string joins = "Goods g0";
                for (size_t k = 1; k <= count; ++k) {
                    static const char* kinds[] = {" inner join ", " left join ", " right join "};
                    joins += kinds[below(3)] + std::string("Goods g") + std::to_string(k) +
                             " on g0.idgoods = g" + std::to_string(k) + ".idgoods";
                }
                return below(2) == 0 ? "select * from " + joins + " where " + join(t)
                                     : "update " + joins + " set g0.mark = 'x' where " + join(t);
            }
            case 11: {  // many qualified assignments
                const size_t count = many(2000);
                std::string x = "update Goods g set ";
                for (size_t k = 0; k < count; ++k)
                    x += (k ? ", g.a" : "g.a") + std::to_string(k) + " = " + pick(kWords);
                return x + " where " + join(t);
            }
            default:  // the statement as it is, in another letter case
                for (std::string& w : t)
                    if (below(3) == 0)
                        std::transform(w.begin(), w.end(), w.begin(),
                                       [](unsigned char c) { return char(std::toupper(c)); });
                break;
        }
        return join(t);
    }

    const Corpus& corpus_;
    std::mt19937_64 rng_;
    size_t maxLength_;
};

// A database of the program's structure with the dialect's functions, where translated statements
// run for a bounded number of engine steps and are rolled back.
class Engine {
public:
    explicit Engine(const QString& path) {
        db::DatabaseCreator::createNew(path, QStringLiteral(TOVARIX_FILE_VERSION));
        if (sqlite3_open(path.toUtf8().constData(), &db_) != SQLITE_OK)
            throw sql::EDatabaseError(QStringLiteral("open"));
        sql::jet::registerJetFunctions(db_);
        sqlite3_progress_handler(
            db_, 1000, [](void* self) { return ++static_cast<Engine*>(self)->ticks_ > 200 ? 1 : 0; }, this);
        for (const char* s : {"insert into Edizm(ided, ed) values(1, 'шт')",
                              "insert into Goods(idgoods, idtype, mark, ided, price, zak, rest1) values(1, "
                              "1, 'Гвоздь', 1, 2.5, 1, 10)",
                              "insert into Goods(idgoods, idtype, mark, ided, price, zak, rest2) values(2, "
                              "1, 'Клей', 1, 1e300, -3, null)",
                              "insert into Naklad(idnakl, data, idk, done) values(1, 45352.5, 2, -1)",
                              "insert into Naklad(idnakl, data, idk, done) values(2, 1e300, 1, 0)",
                              "insert into Journal(idoper, idgoods, amount, price, idnakl, saletime) "
                              "values(1, 1, 3, 2.5, 1, 45352.6)",
                              "insert into Journal(idoper, idgoods, amount, price, idnakl, saletime) "
                              "values(2, 2, -1, 0, 2, -1e300)"})
            sqlite3_exec(db_, s, nullptr, nullptr, nullptr);
    }
    ~Engine() { sqlite3_close(db_); }

    // True when the engine ran the statement without an error.
    bool run(const QString& sqliteText) {
        const QByteArray text = sqliteText.toUtf8();
        sqlite3_exec(db_, "SAVEPOINT fuzz", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        bool ok = sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &stmt, nullptr) == SQLITE_OK;
        if (ok && stmt) {
            // Unbound parameters stay Null; a few of them get numbers beyond the usual.
            for (int p = 1; p <= sqlite3_bind_parameter_count(stmt); ++p)
                if (p % 2 == 0) sqlite3_bind_double(stmt, p, 1e300);
            ticks_ = 0;
            int rc = SQLITE_ROW;
            for (int rows = 0; rows < 50 && (rc = sqlite3_step(stmt)) == SQLITE_ROW; ++rows)
                for (int col = 0; col < sqlite3_column_count(stmt); ++col) sqlite3_column_text(stmt, col);
            ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
        }
        sqlite3_finalize(stmt);
        sqlite3_exec(db_, "ROLLBACK TO fuzz; RELEASE fuzz", nullptr, nullptr, nullptr);
        return ok;
    }

private:
    sqlite3* db_ = nullptr;
    int ticks_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString sources = QStringLiteral(".");
    long long statements = 300000;
    uint64_t seed = 1;
    double limitMs = 200;
    bool execute = true;
    size_t maxLength = 40000;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--sources" && hasValue)
            sources = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--statements" && hasValue)
            statements = std::atoll(argv[++i]);
        else if (a == "--seed" && hasValue)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--limit-ms" && hasValue)
            limitMs = std::atof(argv[++i]);
        else if (a == "--max-length" && hasValue)
            maxLength = size_t(std::atoll(argv[++i]));
        else if (a == "--no-execute")
            execute = false;
        else {
            out << "usage: fuzz_translator [--sources DIR] [--statements N] [--seed N] [--limit-ms MS] "
                   "[--max-length CHARS] [--no-execute]\n";
            return 2;
        }
    }
    const Corpus corpus = readCorpus(sources);
    out << "seeds: " << corpus.statements.size() << " statements, " << corpus.fragments.size()
        << " fragments; seed " << seed << "; limit " << limitMs << " ms of processor time; statements up to "
        << maxLength << " characters\n";
    out.flush();

    QTemporaryDir dir;
    std::unique_ptr<Engine> engine;
    if (execute) engine = std::make_unique<Engine>(dir.filePath(QStringLiteral("fuzz.db")));

    Mutator mutator(corpus, seed, maxLength);
    long long translated = 0, refused = 0, ran = 0, tooSlow = 0;
    double slowestMs = 0, translateMs = 0;
    std::string slowest;
    QElapsedTimer total;
    total.start();
    for (long long k = 0; k < statements; ++k) {
        const std::string s = mutator.next();
        const QString jet = QString::fromUtf8(s.data(), qsizetype(s.size()));
        sql::Translation tr;
        bool ok = false;
        // A slow translation is timed twice more and counts at its best: page faults and caches of a
        // busy machine can stretch one run, the work of a statement stretches all three.
        double ms = 0;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const double started = cpuMs();
            try {
                tr = sql::Translator::translateUncached(jet);
                ok = true;
            } catch (const sql::EDatabaseError&) {
            } catch (const std::exception& e) {
                out << "FAIL: the translator threw " << e.what()
                    << " for: " << QString::fromStdString(s.substr(0, 300)) << '\n';
                return 1;
            }
            const double took = cpuMs() - started;
            ms = attempt == 0 ? took : std::min(ms, took);
            if (ms <= limitMs) break;
        }
        translateMs += ms;
        if (ms > slowestMs) {
            slowestMs = ms;
            slowest = s;
        }
        if (ms > limitMs) {
            ++tooSlow;
            out << "SLOW: " << QString::number(ms, 'f', 1) << " ms for " << s.size()
                << " characters: " << QString::fromStdString(s.substr(0, 200)) << "…\n";
        }
        ok ? ++translated : ++refused;
        // Structure statements pass the translator unchanged and are not the translator's to run.
        if (ok && engine && tr.kind == sql::Translation::Kind::Statement && !tr.native && engine->run(tr.sql))
            ++ran;
        if ((k + 1) % 50000 == 0) {
            out << "  " << (k + 1) << " statements, "
                << QString::number((k + 1) * 1000.0 / double(total.elapsed()), 'f', 0) << " per second\n";
            out.flush();
        }
    }
    const double seconds = double(total.elapsed()) / 1000;
    out << "statements: " << statements << " (" << translated << " translated, " << refused << " refused, "
        << ran << " ran on the engine)\n"
        << "time: " << QString::number(seconds, 'f', 1) << " s, "
        << QString::number(double(statements) / seconds, 'f', 0)
        << " statements per second (translation alone: "
        << QString::number(double(statements) / (translateMs / 1000), 'f', 0) << " per second)\n"
        << "slowest translation: " << QString::number(slowestMs, 'f', 2) << " ms of processor time ("
        << slowest.size() << " characters: " << QString::fromStdString(slowest.substr(0, 120)) << "…)\n";
    if (tooSlow > 0) {
        out << "FAIL: " << tooSlow << " statements took longer than " << limitMs << " ms\n";
        return 1;
    }
    return 0;
}
