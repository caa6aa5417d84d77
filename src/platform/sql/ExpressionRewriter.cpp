// Expression-level rewrites of the Jet dialect: literals, functions, & concatenation, in-lists.
#include <QHash>
#include <QSet>
#include <algorithm>
#include <iterator>

#include "platform/sql/JetDate.h"
#include "platform/sql/Rewriter.h"

namespace sql::jet {

namespace {

bool isNameNode(const Node& n) {
    return (n.is(TokenKind::Word) && !isKeyword(n.token)) || n.is(TokenKind::Name);
}

// A word that names a function when a group follows it; Left and Right are also join words.
bool isFunctionNameNode(const Node& n) {
    return n.is(TokenKind::Word) && (!isKeyword(n.token) || n.isWord("left") || n.isWord("right"));
}

// Day number of a #…# literal: the dialect writes them month first (#3/1/2024#) or as ISO dates.
bool dateLiteralValue(const QString& text, double& value) {
    static const char* formats[] = {"M/d/yyyy",           "M/d/yyyy H:mm:ss", "M/d/yyyy H:mm", "yyyy-MM-dd",
                                    "yyyy-MM-dd H:mm:ss", "yyyy-MM-dd H:mm",  "H:mm:ss",       "H:mm"};
    for (const char* f : formats) {
        const QString fmt = QString::fromLatin1(f);
        if (fmt.contains(u'y')) {
            const QDateTime dt = QDateTime::fromString(text, fmt);
            if (dt.isValid()) {
                value = toJetDateTime(dt);
                return true;
            }
        } else {
            const QTime t = QTime::fromString(text, fmt);
            if (t.isValid()) {
                value = t.msecsSinceStartOfDay() / 86400000.0;
                return true;
            }
        }
    }
    return false;
}

QString numberText(double v) {
    return QString::number(v, 'g', 17);
}

// The SQLite expression of the current local date-time (or midnight of today) as a day number; on
// the server, its functions of its own clock.
Node clockNode(bool dateOnly, Dialect dialect) {
    if (dialect == Dialect::Postgres)
        return Node::group(Seq{Node::word(dateOnly ? QStringLiteral("jet_date") : QStringLiteral("jet_now")),
                               Node::group({})});
    Seq args{Node::string(QStringLiteral("now")), Node::comma(), Node::string(QStringLiteral("localtime"))};
    if (dateOnly) {
        args.push_back(Node::comma());
        args.push_back(Node::string(QStringLiteral("start of day")));
    }
    Seq expr{Node::word(QStringLiteral("julianday")), Node::group(std::move(args)),
             Node::op(QStringLiteral("-")), Node::number(QStringLiteral("2415018.5"))};
    return Node::group(std::move(expr));
}

bool isBinaryArith(const Node& n) {
    return n.isOp("+") || n.isOp("-") || n.isOp("*") || n.isOp("/") || n.isOp("%") || n.isWord("mod");
}

bool isPrimaryLeaf(const Node& n) {
    return isNameNode(n) || n.is(TokenKind::Number) || n.is(TokenKind::String) || n.is(TokenKind::Param) ||
           n.isWord("null");
}

}  // namespace

// Start of the additive expression that ends right before `end` (the left operand of &).
size_t operandStart(const Seq& seq, size_t end) {
    size_t start = end;
    size_t k = end;
    bool expectPrimary = true;
    while (k > 0) {
        const size_t last = k - 1;
        if (expectPrimary) {
            size_t s;
            if (seq[last].isGroup()) {
                s = last;
                if (s > 0 && isFunctionNameNode(seq[s - 1])) --s;
            } else if (isPrimaryLeaf(seq[last])) {
                s = last;
                while (s >= 2 && seq[s - 1].is(TokenKind::Dot) && isNameNode(seq[s - 2])) s -= 2;
            } else {
                break;
            }
            start = s;
            k = s;
            expectPrimary = false;
        } else {
            if (!isBinaryArith(seq[last])) break;
            // A sign with nothing usable before it is unary and belongs to the operand.
            const bool unary = last == 0 || !(seq[last - 1].isGroup() || isPrimaryLeaf(seq[last - 1]));
            if (unary) {
                if (seq[last].isOp("+") || seq[last].isOp("-")) start = last;
                break;
            }
            k = last;
            expectPrimary = true;
        }
    }
    return start;
}

// End (one past) of the additive expression that starts at `begin` (the right operand of &).
size_t operandEnd(const Seq& seq, size_t begin) {
    size_t k = begin;
    for (;;) {
        while (k < seq.size() && (seq[k].isOp("-") || seq[k].isOp("+"))) ++k;
        if (k >= seq.size()) return begin;
        if (seq[k].isGroup()) {
            ++k;
        } else if (isFunctionNameNode(seq[k]) && k + 1 < seq.size() && seq[k + 1].isGroup()) {
            k += 2;
        } else if (isPrimaryLeaf(seq[k])) {
            ++k;
            while (k + 1 < seq.size() && seq[k].is(TokenKind::Dot) && isNameNode(seq[k + 1])) k += 2;
        } else {
            return begin;
        }
        if (k < seq.size() && isBinaryArith(seq[k])) {
            ++k;
            continue;
        }
        return k;
    }
}

bool Rewriter::isColumnRef(const Seq& e) {
    if (e.size() == 1) return isNameNode(e[0]);
    return e.size() == 3 && isNameNode(e[0]) && e[1].is(TokenKind::Dot) && isNameNode(e[2]);
}

bool Rewriter::isDateColumn(const Seq& e) {
    static const QSet<QString> dates = {QStringLiteral("data"), QStringLiteral("saletime"),
                                        QStringLiteral("operdate"), QStringLiteral("opertime"),
                                        QStringLiteral("saledata")};
    return isColumnRef(e) && dates.contains(e.back().token.text.toLower());
}

bool Rewriter::isTextColumn(const Seq& e) {
    static const QSet<QString> texts = {
        QStringLiteral("catnomer"), QStringLiteral("mark"),        QStringLiteral("name"),
        QStringLiteral("ed"),       QStringLiteral("owner"),       QStringLiteral("kind"),
        QStringLiteral("notes"),    QStringLiteral("nik"),         QStringLiteral("okpo"),
        QStringLiteral("rs"),       QStringLiteral("svid"),        QStringLiteral("inn"),
        QStringLiteral("adr"),      QStringLiteral("tel"),         QStringLiteral("mfo"),
        QStringLiteral("bank"),     QStringLiteral("gosreg"),      QStringLiteral("note"),
        QStringLiteral("text"),     QStringLiteral("numaccnt"),    QStringLiteral("numpp"),
        QStringLiteral("trans"),    QStringLiteral("doveren"),     QStringLiteral("person"),
        QStringLiteral("tname"),    QStringLiteral("progversion"), QStringLiteral("edizm"),
        QStringLiteral("idmark"),
    };
    return isColumnRef(e) && texts.contains(e.back().token.text.toLower());
}

void Rewriter::rewriteLiterals(Seq& seq, bool statementStart) {
    for (size_t i = 0; i < seq.size(); ++i) {
        Node& n = seq[i];
        const bool qualified = i > 0 && seq[i - 1].is(TokenKind::Dot);
        if (n.is(TokenKind::Word) && !qualified && (n.isWord("true") || n.isWord("false"))) {
            n = Node::number(n.isWord("true") ? QStringLiteral("-1") : QStringLiteral("0"));
        } else if (n.is(TokenKind::DateLiteral)) {
            double v = 0;
            if (!dateLiteralValue(n.token.text, v))
                failAt(QStringLiteral("неверная дата #%1#").arg(n.token.text), n.token);
            n = Node::number(numberText(v));
        } else if (n.isWord("distinctrow")) {
            n.token.text = QStringLiteral("distinct");
        } else if (n.is(TokenKind::Word) && (n.isWord("exec") || n.isWord("execute")) && !statementStart) {
            failAt(QStringLiteral("неожиданное слово '%1'").arg(n.token.text), n.token);
        }
    }
}

void Rewriter::rewriteFunctions(Seq& seq) {
    // Compacts in place: a call that becomes one node leaves out its argument group.
    size_t w = 0;
    for (size_t i = 0; i < seq.size(); ++i) {
        const bool call = i + 1 < seq.size() && seq[i + 1].isGroup() && isFunctionNameNode(seq[i]) &&
                          !(w > 0 && (seq[w - 1].is(TokenKind::Dot) || seq[w - 1].isWord("into")));
        if (w != i) seq[w] = std::move(seq[i]);
        if (call && rewriteFunctionCall(seq[w], seq[i + 1])) ++i;
        ++w;
    }
    seq.resize(w);
}

bool Rewriter::rewriteFunctionCall(Node& fn, Node& argGroup) {
    // The arguments stay where they are unless a rewrite needs them apart: they may hold whole
    // subqueries, and copying them at every level of nested calls would cost the square of the depth.
    Seq& inside = argGroup.children;
    size_t argCount = inside.empty() ? 0 : 1;
    for (const Node& n : inside)
        if (n.is(TokenKind::Comma)) ++argCount;
    const QString name = fn.token.text.toLower();
    auto arity = [&](size_t lo, size_t hi) {
        if (argCount < lo || argCount > hi)
            failAt(QStringLiteral("неверное число аргументов функции '%1'").arg(fn.token.text), fn.token);
    };
    auto rename = [&](const char* to) { fn.token.text = QString::fromLatin1(to); };
    auto setArgs = [&](std::vector<Seq> list) {
        Seq joined;
        for (size_t k = 0; k < list.size(); ++k) {
            if (k) joined.push_back(Node::comma());
            for (Node& n : list[k]) joined.push_back(std::move(n));
        }
        inside = std::move(joined);
    };
    // The single argument is a date column (a name, or a qualified one).
    auto argIsDateColumn = [&] {
        if (inside.size() != 1 && inside.size() != 3) return false;
        for (const Node& n : inside)
            if (n.isGroup()) return false;
        return isDateColumn(inside);
    };
    // Replaces the call (name and arguments) by one node.
    bool replaced = false;
    auto replaceCall = [&](Node node) {
        fn = std::move(node);
        replaced = true;
    };

    // Functions that the dialect shares with SQLite, with the number of arguments they take.
    struct Same {
        int lo, hi;
    };
    static const QHash<QString, Same> same = {
        {QStringLiteral("sum"), {1, 1}},       {QStringLiteral("count"), {1, 1}},
        {QStringLiteral("avg"), {1, 1}},       {QStringLiteral("min"), {1, 1}},
        {QStringLiteral("max"), {1, 1}},       {QStringLiteral("abs"), {1, 1}},
        {QStringLiteral("iif"), {3, 3}},       {QStringLiteral("replace"), {3, 3}},
        {QStringLiteral("coalesce"), {2, 99}}, {QStringLiteral("instr"), {2, 2}},
    };
    // Functions registered on the connection under a jet_ name, with their arity.
    static const QHash<QString, std::pair<const char*, Same>> registered = {
        {QStringLiteral("val"), {"jet_val", {1, 1}}},
        {QStringLiteral("int"), {"jet_int", {1, 1}}},
        {QStringLiteral("fix"), {"jet_fix", {1, 1}}},
        {QStringLiteral("cint"), {"jet_cint", {1, 1}}},
        {QStringLiteral("clng"), {"jet_cint", {1, 1}}},
        {QStringLiteral("cdbl"), {"jet_cdbl", {1, 1}}},
        {QStringLiteral("csng"), {"jet_cdbl", {1, 1}}},
        {QStringLiteral("ccur"), {"jet_ccur", {1, 1}}},
        {QStringLiteral("round"), {"jet_round", {1, 2}}},
        {QStringLiteral("datevalue"), {"jet_datevalue", {1, 1}}},
        {QStringLiteral("cdate"), {"jet_datevalue", {1, 1}}},
        {QStringLiteral("dateserial"), {"jet_dateserial", {3, 3}}},
        {QStringLiteral("year"), {"jet_year", {1, 1}}},
        {QStringLiteral("month"), {"jet_month", {1, 1}}},
        {QStringLiteral("day"), {"jet_day", {1, 1}}},
        {QStringLiteral("hour"), {"jet_hour", {1, 1}}},
        {QStringLiteral("minute"), {"jet_minute", {1, 1}}},
        {QStringLiteral("second"), {"jet_second", {1, 1}}},
        {QStringLiteral("weekday"), {"jet_weekday", {1, 1}}},
        {QStringLiteral("ucase"), {"jet_upper", {1, 1}}},
        {QStringLiteral("lcase"), {"jet_lower", {1, 1}}},
        {QStringLiteral("right"), {"jet_right", {2, 2}}},
        {QStringLiteral("format"), {"jet_format", {1, 2}}},
    };

    if (postgres() && name == QLatin1String("iif")) {
        arity(3, 3);
        std::vector<Seq> args = splitByComma(std::move(inside));
        Seq c{Node::word(QStringLiteral("CASE")), Node::word(QStringLiteral("WHEN"))};
        const size_t condFrom = c.size();
        std::move(args[0].begin(), args[0].end(), std::back_inserter(c));
        condition(c, condFrom, c.size());
        c.push_back(Node::word(QStringLiteral("THEN")));
        std::move(args[1].begin(), args[1].end(), std::back_inserter(c));
        c.push_back(Node::word(QStringLiteral("ELSE")));
        std::move(args[2].begin(), args[2].end(), std::back_inserter(c));
        c.push_back(Node::word(QStringLiteral("END")));
        replaceCall(Node::group(std::move(c)));
        return replaced;
    }
    if (postgres() && name == QLatin1String("instr")) {
        arity(2, 2);
        rename("strpos");
        return false;
    }
    if (auto it = same.find(name); it != same.end()) {
        arity(size_t(it->lo), size_t(it->hi));
        if ((name == QLatin1String("sum") || name == QLatin1String("avg")) && inside.size() == 2 &&
            inside[0].isWord("jet_format")) {
            // Summing formatted numbers sums the rounded values, as the dialect reads its own text back.
            inside[0].token.text = QStringLiteral("jet_formatnum");
        }
        return false;
    }
    if (auto it = registered.find(name); it != registered.end()) {
        arity(size_t(it->second.lo), size_t(it->second.hi));
        rename(it->first);
        return false;
    }
    if (name == QLatin1String("isnull")) {
        arity(1, 1);
        Seq test = std::move(inside);
        test.push_back(Node::word(QStringLiteral("IS")));
        test.push_back(Node::word(QStringLiteral("NULL")));
        replaceCall(Node::group(std::move(test)));
    } else if (name == QLatin1String("nz")) {
        arity(1, 2);
        if (argCount == 1) {
            inside.push_back(Node::comma());
            inside.push_back(Node::number(QStringLiteral("0")));
        }
        rename("coalesce");
    } else if (name == QLatin1String("str") || name == QLatin1String("cstr")) {
        arity(1, 1);
        if (argIsDateColumn())
            rename("jet_datestr");
        else
            rename(name == QLatin1String("str") ? "jet_str" : "jet_cstr");
    } else if (name == QLatin1String("date") || name == QLatin1String("now")) {
        arity(0, 0);
        replaceCall(clockNode(name == QLatin1String("date"), dialect_));
    } else if (name == QLatin1String("len")) {
        arity(1, 1);
        rename("length");
    } else if (name == QLatin1String("trim") || name == QLatin1String("ltrim") ||
               name == QLatin1String("rtrim")) {
        arity(1, 1);
        fn.token.text = name;
    } else if (name == QLatin1String("left")) {
        arity(2, 2);
        rename("substr");
        std::vector<Seq> args = splitByComma(std::move(inside));
        setArgs({std::move(args[0]), Seq{Node::number(QStringLiteral("1"))}, std::move(args[1])});
    } else if (name == QLatin1String("mid")) {
        arity(2, 3);
        rename("substr");
    } else {
        failAt(QStringLiteral("неизвестная функция '%1'").arg(fn.token.text), fn.token);
    }
    return replaced;
}

namespace {

// The operators the engine lacks: \ (integer division), ^ (power) and Mod.
bool isCalledOperator(const Node& n) {
    return n.isOp("\\") || n.isOp("^") || n.isWord("mod");
}

// Finds the operands of \, ^ and Mod by the dialect's precedence — ^ tightest, then a sign, then * and
// /, then \, then Mod, then + and - — and writes each run of one of them as one call of its registered
// function: a \ b \ c → jet_intdiv(a, b, c). Everything else is copied as it stands; once the three
// are calls, SQLite reads the rest with the same precedence. Loops, not recursion, follow the runs,
// so a long expression costs no stack.
class Arithmetic {
public:
    Arithmetic(Seq& in, const Rewriter& r, bool serverDivision)
        : in_(in), r_(r), serverDivision_(serverDivision) {}

    Seq run() {
        Seq out;
        out.reserve(in_.size());
        while (pos_ < in_.size()) {
            const Node& n = in_[pos_];
            if (startsOperand()) {
                append(out, sum());
            } else {
                if (isCalledOperator(n))
                    r_.failAt(QStringLiteral("нет левой части операции '%1'").arg(n.token.text), n.token);
                out.push_back(std::move(in_[pos_++]));
            }
        }
        return out;
    }

private:
    static void append(Seq& to, Seq&& from) {
        if (to.empty())
            to = std::move(from);
        else
            std::move(from.begin(), from.end(), std::back_inserter(to));
    }
    bool at(bool (*test)(const Node&)) const { return pos_ < in_.size() && test(in_[pos_]); }
    static bool isSign(const Node& n) { return n.isOp("+") || n.isOp("-"); }
    static bool isProduct(const Node& n) { return n.isOp("*") || n.isOp("/"); }
    static bool isIntDiv(const Node& n) { return n.isOp("\\"); }
    static bool isMod(const Node& n) { return n.isWord("mod"); }
    static bool isPow(const Node& n) { return n.isOp("^"); }

    bool startsPrimary() const {
        if (pos_ >= in_.size()) return false;
        const Node& n = in_[pos_];
        return n.isGroup() || isPrimaryLeaf(n);
    }
    bool startsOperand() const { return startsPrimary() || at(isSign); }

    // a + b - c: copied as it stands.
    Seq sum() {
        Seq e = chain(isMod, "jet_mod", &Arithmetic::intDiv);
        while (at(isSign)) {
            e.push_back(std::move(in_[pos_++]));
            append(e, chain(isMod, "jet_mod", &Arithmetic::intDiv));
        }
        return e;
    }
    Seq intDiv() { return chain(isIntDiv, "jet_intdiv", &Arithmetic::product); }

    // operand (op operand)… → fn(operand, operand, …)
    Seq chain(bool (*isOp)(const Node&), const char* fn, Seq (Arithmetic::*operand)()) {
        Seq first = (this->*operand)();
        if (!at(isOp) || first.empty()) return first;
        Seq inside = std::move(first);
        while (at(isOp)) {
            const Token op = in_[pos_++].token;
            Seq next = (this->*operand)();
            if (next.empty()) r_.failAt(QStringLiteral("нет правой части операции '%1'").arg(op.text), op);
            inside.push_back(Node::comma());
            append(inside, std::move(next));
        }
        return Seq{Node::word(QString::fromLatin1(fn)), Node::group(std::move(inside))};
    }

    // a * b / c: copied as it stands.
    // On the server a / b is jet_div(a, b): real division, Null for a division by zero as SQLite gives.
    Seq product() {
        Seq e = signed_();
        while (!e.empty() && at(isProduct)) {
            if (serverDivision_ && in_[pos_].isOp("/")) {
                const Token op = in_[pos_++].token;
                Seq next = signed_();
                if (next.empty())
                    r_.failAt(QStringLiteral("нет правой части операции '%1'").arg(op.text), op);
                Seq inside = std::move(e);
                inside.push_back(Node::comma());
                append(inside, std::move(next));
                e = Seq{Node::word(QStringLiteral("jet_div")), Node::group(std::move(inside))};
                continue;
            }
            e.push_back(std::move(in_[pos_++]));
            append(e, signed_());
        }
        return e;
    }

    // Signs bind looser than ^: -2 ^ 2 is -(2 ^ 2).
    Seq signed_() {
        Seq e;
        while (at(isSign)) e.push_back(std::move(in_[pos_++]));
        append(e, power());
        return e;
    }

    // a ^ b ^ c → jet_pow(a, b, c); an exponent may carry a sign (2 ^ -1).
    Seq power() {
        Seq base = primary();
        if (base.empty() || !at(isPow)) return base;
        Seq inside = std::move(base);
        while (at(isPow)) {
            const Token op = in_[pos_++].token;
            Seq exponent;
            while (at(isSign)) exponent.push_back(std::move(in_[pos_++]));
            Seq p = primary();
            if (p.empty()) r_.failAt(QStringLiteral("нет правой части операции '%1'").arg(op.text), op);
            append(exponent, std::move(p));
            inside.push_back(Node::comma());
            append(inside, std::move(exponent));
        }
        return Seq{Node::word(QStringLiteral("jet_pow")), Node::group(std::move(inside))};
    }

    // A literal, a parameter, a (qualified) name, a call or a parenthesised expression.
    Seq primary() {
        Seq e;
        if (!startsPrimary()) return e;
        const bool name = isNameNode(in_[pos_]);
        e.push_back(std::move(in_[pos_++]));
        if (name && pos_ < in_.size() && in_[pos_].isGroup() && e.back().is(TokenKind::Word)) {
            e.push_back(std::move(in_[pos_++]));
        } else if (name) {
            while (pos_ + 1 < in_.size() && in_[pos_].is(TokenKind::Dot) && isNameNode(in_[pos_ + 1])) {
                e.push_back(std::move(in_[pos_++]));
                e.push_back(std::move(in_[pos_++]));
            }
        }
        return e;
    }

    Seq& in_;
    const Rewriter& r_;
    bool serverDivision_ = false;
    size_t pos_ = 0;
};

}  // namespace

void Rewriter::rewriteArithmetic(Seq& seq) {
    size_t divisions = 0;
    bool called = false;
    for (const Node& n : seq) {
        if (n.isOp("/")) ++divisions;
        called = called || isCalledOperator(n);
    }
    // The dialect's / always divides as real numbers, where SQLite divides two integers as integers:
    // a / b → a * 1.0 / b (* and / share one precedence, so the product so far is what is divided).
    if (divisions > 0 && postgres()) {
        called = true;
    } else if (divisions > 0) {
        Seq out;
        out.reserve(seq.size() + 2 * divisions);
        for (Node& n : seq) {
            if (n.isOp("/")) {
                out.push_back(Node::op(QStringLiteral("*"), n.token.pos));
                out.push_back(Node::number(QStringLiteral("1.0")));
            }
            out.push_back(std::move(n));
        }
        seq = std::move(out);
    }
    if (called) seq = Arithmetic(seq, *this, postgres()).run();
}

void Rewriter::rewriteConcat(Seq& seq) {
    size_t i = 0;
    while (i < seq.size() && !seq[i].isOp("&")) ++i;
    if (i == seq.size()) return;
    // One pass: the output so far ends with the left operand of the next chain, which is taken
    // back off its end.
    Seq out;
    out.reserve(seq.size());
    std::move(seq.begin(), seq.begin() + long(i), std::back_inserter(out));
    while (i < seq.size()) {
        if (!seq[i].isOp("&")) {
            out.push_back(std::move(seq[i++]));
            continue;
        }
        const size_t start = operandStart(out, out.size());
        if (start == out.size()) failAt(QStringLiteral("нет левой части операции '&'"), seq[i].token);
        std::vector<Seq> operands;
        operands.emplace_back(std::make_move_iterator(out.begin() + long(start)),
                              std::make_move_iterator(out.end()));
        out.erase(out.begin() + long(start), out.end());
        const int tokPos = seq[i].token.pos;
        size_t pos = i;
        while (pos < seq.size() && seq[pos].isOp("&")) {
            const size_t end = operandEnd(seq, pos + 1);
            if (end == pos + 1) failAt(QStringLiteral("нет правой части операции '&'"), seq[pos].token);
            operands.emplace_back(std::make_move_iterator(seq.begin() + long(pos) + 1),
                                  std::make_move_iterator(seq.begin() + long(end)));
            pos = end;
        }
        for (Seq& operand : operands) {
            // The server's jet_cat takes texts: every operand is given as the dialect's text of it.
            const bool date = isDateColumn(operand);
            if (!date && !(postgres() && !(operand.size() == 1 && operand[0].is(TokenKind::String))))
                continue;
            Seq text;
            text.push_back(Node::word(date ? QStringLiteral("jet_datestr") : QStringLiteral("jet_cstr")));
            text.push_back(Node::group(std::move(operand)));
            operand = std::move(text);
        }
        const auto call = [tokPos](std::vector<Seq>::iterator first, std::vector<Seq>::iterator last) {
            Seq inside;
            for (auto it = first; it != last; ++it) {
                if (it != first) inside.push_back(Node::comma());
                for (Node& n : *it) inside.push_back(std::move(n));
            }
            Seq c;
            c.push_back(Node::word(QStringLiteral("jet_cat"), tokPos));
            c.push_back(Node::group(std::move(inside), tokPos));
            return c;
        };
        // The engine takes at most 127 arguments to a function: a longer chain is cut into calls of
        // at most kCatArguments operands, which are the operands of the next call. A call gives
        // Null only when all its operands are Null and skips Null operands, so nesting keeps the
        // result of the chain.
        constexpr long kCatArguments = 100;
        while (long(operands.size()) > kCatArguments) {
            std::vector<Seq> calls;
            for (long k = 0; k < long(operands.size()); k += kCatArguments)
                calls.push_back(call(operands.begin() + k,
                                     operands.begin() + std::min(long(operands.size()), k + kCatArguments)));
            operands = std::move(calls);
        }
        for (Node& n : call(operands.begin(), operands.end())) out.push_back(std::move(n));
        i = pos;
    }
    seq = std::move(out);
}

void Rewriter::rewriteInLists(Seq& seq) {
    for (size_t i = 0; i + 1 < seq.size(); ++i) {
        if (!seq[i].isWord("in") || !seq[i + 1].isGroup()) continue;
        Seq& list = seq[i + 1].children;
        if (list.empty()) failAt(QStringLiteral("пустой список in()"), seq[i].token);
        // Lists built by appending "id," end in a comma, which the dialect ignores.
        if (list.back().is(TokenKind::Comma)) list.pop_back();
        if (list.empty() || list.front().is(TokenKind::Comma))
            failAt(QStringLiteral("пустой элемент в списке in()"), seq[i].token);
        for (size_t k = 1; k < list.size(); ++k)
            if (list[k].is(TokenKind::Comma) && list[k - 1].is(TokenKind::Comma))
                failAt(QStringLiteral("пустой элемент в списке in()"), list[k].token);
    }
}

}  // namespace sql::jet
