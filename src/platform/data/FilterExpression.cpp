/*
 * Compiles a filter expression once and tests rows against it. tokenize splits the text into
 * tokens that always end with an End token. Parser builds a tree of Nodes by recursive descent,
 * resolving each field name to a column index through the caller's Resolver while parsing. matches
 * then evaluates that tree for a row, using a Reader that returns the value of a column index.
 * Values are null, number or text, and nulls spread through comparisons and arithmetic. A row
 * passes only when the result is a non-zero number or non-empty text, so a null result rejects it.
 * Tokenizer and parser errors are rethrown by parse with the expression text added.
 */
#include "platform/data/FilterExpression.h"

#include <cmath>
#include <vector>

#include "platform/data/DatasetError.h"
#include "platform/data/DisplayFormat.h"

namespace data {

namespace {

// A Null value is false in truthy(). Booleans become -1/0 numbers, as the database stores them.
struct Val {
    enum Kind { Null, Num, Str } kind = Null;
    double num = 0;
    QString str;
    static Val number(double d) {
        Val v;
        v.kind = Num;
        v.num = d;
        return v;
    }
    static Val string(QString s) {
        Val v;
        v.kind = Str;
        v.str = std::move(s);
        return v;
    }
    bool truthy() const { return kind == Num ? num != 0 : (kind == Str ? !str.isEmpty() : false); }
};

Val fromVariant(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return {};
    switch (v.typeId()) {
        case QMetaType::QString:
            return Val::string(v.toString());
        case QMetaType::Bool:
            return Val::number(v.toBool() ? -1 : 0);
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return Val::number(v.toDouble());
        default:
            // Dates and any other types compare as their QVariant text.
            return Val::string(v.toString());
    }
}

enum class Tok { End, Number, String, Name, Op, LParen, RParen, Comma };

struct Token {
    Tok kind = Tok::End;
    QString text;
    double num = 0;
    int pos = 0;
    // Records whether blanks came before the token. The parser uses this to tell the decimal comma
    // in "4,995" from a list comma.
    bool spaceBefore = false;
};

std::vector<Token> tokenize(const QString& s) {
    std::vector<Token> out;
    int i = 0;
    const int n = int(s.size());
    while (true) {
        bool space = false;
        while (i < n && s[i].isSpace()) {
            ++i;
            space = true;
        }
        Token t;
        t.pos = i;
        t.spaceBefore = space;
        if (i >= n) {
            // Every token list ends with End, which peek and take rely on to never run past the
            // vector.
            out.push_back(t);
            break;
        }
        const QChar c = s[i];
        if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            int j = i;
            while (j < n && (s[j].isDigit() || s[j] == u'.')) ++j;
            t.kind = Tok::Number;
            t.text = s.mid(i, j - i);
            bool ok = false;
            t.num = t.text.toDouble(&ok);
            if (!ok) throw EFilterError(QStringLiteral("неверное число \"%1\"").arg(t.text));
            i = j;
        } else if (c == u'\'' || c == u'"') {
            int j = i + 1;
            QString text;
            bool closed = false;
            while (j < n) {
                if (s[j] == c) {
                    // A doubled quote inside a string stands for one quote character, so 'it''s'
                    // reads as it's.
                    if (j + 1 < n && s[j + 1] == c) {
                        text += c;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                text += s[j++];
            }
            if (!closed) throw EFilterError(QStringLiteral("незакрытая строка"));
            t.kind = Tok::String;
            t.text = text;
            i = j;
        } else if (c == u'[') {
            // Bracketed names may hold blanks or other characters, and become a Name token with
            // the brackets removed.
            const int j = int(s.indexOf(u']', i + 1));
            if (j < 0) throw EFilterError(QStringLiteral("незакрытое имя поля"));
            t.kind = Tok::Name;
            t.text = s.mid(i + 1, j - i - 1);
            i = j + 1;
        } else if (c.isLetter() || c == u'_') {
            int j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_' || s[j] == u'.')) ++j;
            t.kind = Tok::Name;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c == u'(') {
            t.kind = Tok::LParen;
            ++i;
        } else if (c == u')') {
            t.kind = Tok::RParen;
            ++i;
        } else if (c == u',') {
            t.kind = Tok::Comma;
            ++i;
        } else {
            // The two-character operators are listed first so that "<=" is not split into "<" and
            // "=". A lone '!' matches nothing and raises.
            static const char* ops[] = {"<=", ">=", "<>", "!=", "=", "<", ">", "+", "-", "*", "/"};
            bool found = false;
            for (const char* op : ops) {
                const QString o = QString::fromLatin1(op);
                if (s.mid(i, o.size()) == o) {
                    t.kind = Tok::Op;
                    t.text = o;
                    i += int(o.size());
                    found = true;
                    break;
                }
            }
            if (!found) throw EFilterError(QStringLiteral("недопустимый символ \"%1\"").arg(c));
        }
        out.push_back(t);
    }
    return out;
}

// Like pattern with % and _; the common shapes avoid the general matcher.
class LikePattern {
public:
    // Only leading and trailing '%' are stripped. When no '_' appears anywhere and no '%' is left
    // inside, a plain string test is used; for example "%abc%" becomes Contains "abc". A lone "%"
    // becomes EndsWith of empty text, which matches everything. A pattern such as "a%b" stays
    // General.
    explicit LikePattern(const QString& p) : pattern_(p) {
        const bool hasUnderscore = p.contains(u'_');
        QString core = p;
        bool lead = false, trail = false;
        while (core.startsWith(u'%')) {
            core.remove(0, 1);
            lead = true;
        }
        while (core.endsWith(u'%')) {
            core.chop(1);
            trail = true;
        }
        if (!hasUnderscore && !core.contains(u'%')) {
            core_ = core;
            shape_ = lead && trail ? Contains : lead ? EndsWith : trail ? StartsWith : Equals;
        }
    }
    bool match(const QString& text, bool ci) const {
        const Qt::CaseSensitivity cs = ci ? Qt::CaseInsensitive : Qt::CaseSensitive;
        switch (shape_) {
            case Contains:
                return text.contains(core_, cs);
            case StartsWith:
                return text.startsWith(core_, cs);
            case EndsWith:
                return text.endsWith(core_, cs);
            case Equals:
                return text.compare(core_, cs) == 0;
            case General:
                break;
        }
        // Case-insensitive matching case-folds both sides before the general matcher.
        return glob(ci ? text.toCaseFolded() : text, ci ? pattern_.toCaseFolded() : pattern_);
    }

private:
    // Matches '_' to one character and '%' to any run. On a mismatch it goes back to the last '%'
    // and lets it take one more character. For example, "a%c" against "abcc" first stops at the
    // third character, retries from the last '%', and matches.
    static bool glob(const QString& t, const QString& p) {
        int ti = 0, pi = 0, star = -1, mark = 0;
        const int tn = int(t.size()), pn = int(p.size());
        while (ti < tn) {
            if (pi < pn && (p[pi] == u'_' || p[pi] == t[ti])) {
                ++ti;
                ++pi;
            } else if (pi < pn && p[pi] == u'%') {
                star = pi++;
                mark = ti;
            } else if (star >= 0) {
                pi = star + 1;
                ti = ++mark;
            } else
                return false;
        }
        while (pi < pn && p[pi] == u'%') ++pi;
        return pi == pn;
    }
    enum Shape { General, Contains, StartsWith, EndsWith, Equals } shape_ = General;
    QString pattern_;
    QString core_;
};

// Callers never pass Null. Mixed number and text compare as numbers when the text parses, so "10"
// compared with 9 gives 1.
int compareVals(const Val& a, const Val& b, bool ci) {
    if (a.kind == Val::Num && b.kind == Val::Num) return a.num < b.num ? -1 : (a.num > b.num ? 1 : 0);
    if (a.kind == Val::Str && b.kind == Val::Str)
        return a.str.compare(b.str, ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
    // A number against text: compare as numbers when the text is one.
    const Val& s = a.kind == Val::Str ? a : b;
    double d = 0;
    if (DisplayFormat::parseNumber(s.str, d)) {
        const double x = a.kind == Val::Num ? a.num : d;
        const double y = b.kind == Val::Num ? b.num : d;
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Otherwise the number is compared as its general-format text, so 5 against "abc" compares the
    // text 5 with "abc".
    const QString x = a.kind == Val::Str ? a.str : DisplayFormat::formatGeneral(a.num);
    const QString y = b.kind == Val::Str ? b.str : DisplayFormat::formatGeneral(b.num);
    return x.compare(y, ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

}  // namespace

struct FilterExpression::Node {
    enum Kind { Const, Column, Neg, Not, And, Or, Cmp, Arith, Like, IsNull, In } kind;
    // op is used by Cmp and Arith nodes, value by Const nodes, and column by Column nodes. negate
    // flips Like, IsNull and In. like holds a pattern compiled once when the pattern is a string
    // constant.
    enum Op { Eq, Ne, Lt, Le, Gt, Ge, Add, Sub, Mul, Div } op = Eq;
    Val value;
    int column = -1;
    bool negate = false;
    std::vector<std::unique_ptr<Node>> kids;
    std::unique_ptr<LikePattern> like;

    explicit Node(Kind k) : kind(k) {}

    Val eval(const Reader& read, bool ci) const {
        switch (kind) {
            case Const:
                return value;
            case Column:
                return fromVariant(read(column));
            case Neg: {
                Val v = kids[0]->eval(read, ci);
                if (v.kind == Val::Null) return v;
                double d = v.num;
                // Text is negated only if it parses as a number; otherwise the result is null.
                if (v.kind == Val::Str && !DisplayFormat::parseNumber(v.str, d)) return {};
                return Val::number(-d);
            }
            case Not: {
                Val v = kids[0]->eval(read, ci);
                if (v.kind == Val::Null) return v;
                return Val::number(v.truthy() ? 0 : 1);
            }
            case And: {
                Val a = kids[0]->eval(read, ci);
                // A false side decides And even when the other side is null: null and false gives
                // 0, while null and true gives null. The right side is skipped when the left side
                // is false.
                if (a.kind != Val::Null && !a.truthy()) return Val::number(0);
                Val b = kids[1]->eval(read, ci);
                if (b.kind != Val::Null && !b.truthy()) return Val::number(0);
                if (a.kind == Val::Null || b.kind == Val::Null) return {};
                return Val::number(1);
            }
            case Or: {
                Val a = kids[0]->eval(read, ci);
                // A true side decides Or. A null side otherwise gives null, and the right side is
                // skipped when the left side is true.
                if (a.truthy()) return Val::number(1);
                Val b = kids[1]->eval(read, ci);
                if (b.truthy()) return Val::number(1);
                if (a.kind == Val::Null || b.kind == Val::Null) return {};
                return Val::number(0);
            }
            case Cmp: {
                Val a = kids[0]->eval(read, ci);
                Val b = kids[1]->eval(read, ci);
                // Comparing with null always gives null, so "x = null" never passes; IS NULL is
                // the way to test for null.
                if (a.kind == Val::Null || b.kind == Val::Null) return {};
                const int c = compareVals(a, b, ci);
                bool r = false;
                switch (op) {
                    case Eq:
                        r = c == 0;
                        break;
                    case Ne:
                        r = c != 0;
                        break;
                    case Lt:
                        r = c < 0;
                        break;
                    case Le:
                        r = c <= 0;
                        break;
                    case Gt:
                        r = c > 0;
                        break;
                    default:
                        r = c >= 0;
                        break;
                }
                return Val::number(r ? 1 : 0);
            }
            case Arith: {
                Val a = kids[0]->eval(read, ci);
                Val b = kids[1]->eval(read, ci);
                if (a.kind == Val::Null || b.kind == Val::Null) return {};
                // Addition joins text when either side is text that does not parse: 'a' + 1 gives
                // a1, while '2' + 3 gives 5.
                if (op == Add && (a.kind == Val::Str || b.kind == Val::Str)) {
                    double x = 0, y = 0;
                    if (!(a.kind == Val::Num || DisplayFormat::parseNumber(a.str, x)) ||
                        !(b.kind == Val::Num || DisplayFormat::parseNumber(b.str, y)))
                        return Val::string(
                            (a.kind == Val::Str ? a.str : DisplayFormat::formatGeneral(a.num)) +
                            (b.kind == Val::Str ? b.str : DisplayFormat::formatGeneral(b.num)));
                }
                double x = a.num, y = b.num;
                if (a.kind == Val::Str && !DisplayFormat::parseNumber(a.str, x)) return {};
                // Subtraction, multiplication and division on text that does not parse give null,
                // and so does division by zero.
                if (b.kind == Val::Str && !DisplayFormat::parseNumber(b.str, y)) return {};
                if (op == Add) return Val::number(x + y);
                if (op == Sub) return Val::number(x - y);
                if (op == Mul) return Val::number(x * y);
                if (y == 0) return {};
                return Val::number(x / y);
            }
            case Like: {
                Val a = kids[0]->eval(read, ci);
                if (a.kind == Val::Null) return {};
                // A number is matched as its general-format text, so 12.5 is matched as 12,5 and
                // patterns need the decimal comma.
                const QString text = a.kind == Val::Str ? a.str : DisplayFormat::formatGeneral(a.num);
                bool r;
                if (like) {
                    r = like->match(text, ci);
                } else {
                    Val p = kids[1]->eval(read, ci);
                    if (p.kind == Val::Null) return {};
                    // A pattern that is not a constant is evaluated and compiled again for each
                    // row.
                    r = LikePattern(p.kind == Val::Str ? p.str : DisplayFormat::formatGeneral(p.num))
                            .match(text, ci);
                }
                return Val::number(r != negate ? 1 : 0);
            }
            case IsNull: {
                const bool isNull = kids[0]->eval(read, ci).kind == Val::Null;
                // IS NULL always gives 0 or 1, never null.
                return Val::number(isNull != negate ? 1 : 0);
            }
            case In: {
                Val a = kids[0]->eval(read, ci);
                if (a.kind == Val::Null) return {};
                bool found = false;
                for (size_t i = 1; i < kids.size() && !found; ++i) {
                    Val b = kids[i]->eval(read, ci);
                    // Null list items never match. An empty list finds nothing, so IN gives 0 and
                    // NOT IN gives 1.
                    found = b.kind != Val::Null && compareVals(a, b, ci) == 0;
                }
                return Val::number(found != negate ? 1 : 0);
            }
        }
        return {};
    }
};

namespace {

using NodePtr = std::unique_ptr<FilterExpression::Node>;
using Node = FilterExpression::Node;

class Parser {
public:
    Parser(std::vector<Token> toks, const FilterExpression::Resolver& resolve)
        : t_(std::move(toks)), resolve_(resolve) {}

    NodePtr parseAll() {
        if (peek().kind == Tok::End) throw EFilterError(QStringLiteral("пустое выражение"));
        NodePtr n = parseOr();
        // A comparison takes only one operator, so in "a = 1 = 2" the second "=" is left over and
        // raises here.
        if (peek().kind != Tok::End) fail(QStringLiteral("лишний текст"));
        return n;
    }

private:
    // Reads past the end clamp to the final End token.
    const Token& peek(int ahead = 0) const { return t_[std::min(pos_ + ahead, int(t_.size()) - 1)]; }
    Token take() {
        Token t = peek();
        // Never advances past the End token, so repeated takes at the end keep returning End.
        if (pos_ < int(t_.size()) - 1) ++pos_;
        return t;
    }
    bool isWord(const Token& t, const char* w) const {
        return t.kind == Tok::Name && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    bool acceptWord(const char* w) {
        if (isWord(peek(), w)) {
            take();
            return true;
        }
        return false;
    }
    [[noreturn]] void fail(const QString& what) const {
        const Token& t = peek();
        // Reports the 1-based character position of the current token. This is why some callers
        // step pos_ back first, so the position points at the offending token.
        throw EFilterError(QStringLiteral("%1 в позиции %2").arg(what).arg(t.pos + 1));
    }
    static Node::Op opOf(const QString& op) {
        if (op == u"<>" || op == u"!=") return Node::Ne;
        if (op == u"<") return Node::Lt;
        if (op == u"<=") return Node::Le;
        if (op == u">") return Node::Gt;
        if (op == u">=") return Node::Ge;
        if (op == u"+") return Node::Add;
        if (op == u"-") return Node::Sub;
        if (op == u"*") return Node::Mul;
        if (op == u"/") return Node::Div;
        // Also covers the empty op passed for And and Or nodes, where op is not used.
        return Node::Eq;
    }
    static NodePtr binary(Node::Kind k, NodePtr a, NodePtr b, const QString& op = {}) {
        auto n = std::make_unique<Node>(k);
        n->op = opOf(op);
        n->kids.push_back(std::move(a));
        n->kids.push_back(std::move(b));
        return n;
    }

    NodePtr parseOr() {
        NodePtr left = parseAnd();
        while (acceptWord("or")) left = binary(Node::Or, std::move(left), parseAnd());
        return left;
    }
    NodePtr parseAnd() {
        NodePtr left = parseNot();
        while (acceptWord("and")) left = binary(Node::And, std::move(left), parseNot());
        return left;
    }
    // NOT binds more loosely than comparison, so "not a = 1" reads as not (a = 1).
    NodePtr parseNot() {
        if (acceptWord("not")) {
            auto n = std::make_unique<Node>(Node::Not);
            n->kids.push_back(parseNot());
            return n;
        }
        return parseCmp();
    }
    NodePtr parseCmp() {
        NodePtr left = parseSum();
        const Token& t = peek();
        if (t.kind == Tok::Op && (t.text == u"=" || t.text == u"<>" || t.text == u"!=" || t.text == u"<" ||
                                  t.text == u"<=" || t.text == u">" || t.text == u">=")) {
            const QString op = take().text;
            return binary(Node::Cmp, std::move(left), parseSum(), op);
        }
        bool negate = false;
        // Looks two tokens ahead so that "not like" and "not in" are taken here, after the left
        // operand.
        if (isWord(t, "not") && (isWord(peek(1), "like") || isWord(peek(1), "in"))) {
            take();
            negate = true;
        }
        if (acceptWord("like")) {
            // The pattern may be any sum, such as a column or a concatenation. Only a plain string
            // constant is compiled ahead of time.
            NodePtr pattern = parseSum();
            auto n = std::make_unique<Node>(Node::Like);
            n->negate = negate;
            if (pattern->kind == Node::Const && pattern->value.kind == Val::Str)
                n->like = std::make_unique<LikePattern>(pattern->value.str);
            n->kids.push_back(std::move(left));
            n->kids.push_back(std::move(pattern));
            return n;
        }
        if (acceptWord("in")) {
            if (take().kind != Tok::LParen) fail(QStringLiteral("ожидается \"(\""));
            auto n = std::make_unique<Node>(Node::In);
            n->negate = negate;
            n->kids.push_back(std::move(left));
            // Inside the list, commas separate items: "in (1,5)" holds 1 and 5, while "1,5"
            // elsewhere reads as 1.5.
            inList_ = true;
            if (peek().kind != Tok::RParen) {
                while (true) {
                    n->kids.push_back(parseSum());
                    if (peek().kind == Tok::Comma) {
                        take();
                        // A trailing comma before ")" is accepted.
                        if (peek().kind == Tok::RParen) break;  // "in(1,2,)" as the program writes it
                        continue;
                    }
                    break;
                }
            }
            inList_ = false;
            if (take().kind != Tok::RParen) fail(QStringLiteral("ожидается \")\""));
            return n;
        }
        if (negate) fail(QStringLiteral("ожидается LIKE или IN"));
        if (acceptWord("is")) {
            const bool isNot = acceptWord("not");
            if (!acceptWord("null")) fail(QStringLiteral("ожидается NULL"));
            auto n = std::make_unique<Node>(Node::IsNull);
            n->negate = isNot;
            n->kids.push_back(std::move(left));
            return n;
        }
        return left;
    }
    NodePtr parseSum() {
        NodePtr left = parseProd();
        while (peek().kind == Tok::Op && (peek().text == u"+" || peek().text == u"-")) {
            const QString op = take().text;
            left = binary(Node::Arith, std::move(left), parseProd(), op);
        }
        return left;
    }
    NodePtr parseProd() {
        NodePtr left = parseUnary();
        while (peek().kind == Tok::Op && (peek().text == u"*" || peek().text == u"/")) {
            const QString op = take().text;
            left = binary(Node::Arith, std::move(left), parseUnary(), op);
        }
        return left;
    }
    NodePtr parseUnary() {
        if (peek().kind == Tok::Op && peek().text == u"-") {
            take();
            NodePtr inner = parseUnary();
            // Minus is folded into numeric constants, so "-5" becomes the constant -5, and "--5"
            // becomes 5.
            if (inner->kind == Node::Const && inner->value.kind == Val::Num) {
                inner->value.num = -inner->value.num;
                return inner;
            }
            auto n = std::make_unique<Node>(Node::Neg);
            n->kids.push_back(std::move(inner));
            return n;
        }
        // A unary plus is skipped.
        if (peek().kind == Tok::Op && peek().text == u"+") take();
        return parseAtom();
    }
    NodePtr parseAtom() {
        const Token t = take();
        switch (t.kind) {
            case Tok::Number: {
                double value = t.num;
                // "4,995": a decimal comma written without blanks, outside In lists.
                if (!inList_ && peek().kind == Tok::Comma && !peek().spaceBefore &&
                    peek(1).kind == Tok::Number && !peek(1).spaceBefore && !t.text.contains(u'.')) {
                    take();
                    const Token frac = take();
                    bool ok = false;
                    value = (t.text + u'.' + frac.text).toDouble(&ok);
                    if (!ok || frac.text.contains(u'.')) fail(QStringLiteral("неверное число"));
                }
                auto n = std::make_unique<Node>(Node::Const);
                n->value = Val::number(value);
                return n;
            }
            case Tok::String: {
                auto n = std::make_unique<Node>(Node::Const);
                n->value = Val::string(t.text);
                return n;
            }
            case Tok::Name: {
                auto n = std::make_unique<Node>(Node::Const);
                if (t.text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
                    // true and false become -1 and 0 to match the stored Boolean values. null
                    // becomes a Null constant.
                    n->value = Val::number(-1);
                    return n;
                }
                if (t.text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
                    n->value = Val::number(0);
                    return n;
                }
                if (t.text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) return n;
                static const char* reserved[] = {"and", "or", "not", "like", "is", "in"};
                for (const char* w : reserved)
                    if (t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) {
                        // A keyword in place of a value is reported at the keyword's own position.
                        --pos_;
                        fail(QStringLiteral("ожидается значение"));
                    }
                // The resolver decides what counts as a field. A negative index means the field is
                // not found.
                const int column = resolve_(t.text);
                if (column < 0) throw EFilterError(QStringLiteral("поле \"%1\" не найдено").arg(t.text));
                n->kind = Node::Column;
                n->column = column;
                return n;
            }
            case Tok::LParen: {
                const bool saved = inList_;
                // Inside parentheses a comma can again be a decimal comma, even within an IN list,
                // and the previous setting is restored afterwards.
                inList_ = false;
                NodePtr inner = parseOr();
                inList_ = saved;
                if (take().kind != Tok::RParen) {
                    --pos_;
                    fail(QStringLiteral("ожидается \")\""));
                }
                return inner;
            }
            default:
                // take does not move past End, so the position is stepped back only for other
                // tokens.
                if (pos_ > 0 && t.kind != Tok::End) --pos_;
                fail(t.kind == Tok::End ? QStringLiteral("неожиданный конец выражения")
                                        : QStringLiteral("ожидается значение"));
        }
    }

    std::vector<Token> t_;
    int pos_ = 0;
    bool inList_ = false;
    // Holds a reference, so the resolver must outlive the parser. parse keeps both within one
    // call.
    const FilterExpression::Resolver& resolve_;
};

}  // namespace

FilterExpression::~FilterExpression() = default;

std::shared_ptr<FilterExpression> FilterExpression::parse(const QString& text, const Resolver& resolve) {
    std::shared_ptr<FilterExpression> e(new FilterExpression());
    e->text_ = text;
    try {
        Parser p(tokenize(text), resolve);
        e->root_ = p.parseAll();
    } catch (const EFilterError& err) {
        throw EFilterError(QStringLiteral("Неверное выражение фильтра \"%1\": %2").arg(text, err.message()));
    }
    return e;
}

bool FilterExpression::matches(const Reader& read, bool caseInsensitive) const {
    // A null result counts as no match. So a row with null Price fails both "Price > 10" and "not
    // (Price > 10)".
    return root_->eval(read, caseInsensitive).truthy();
}

}  // namespace data
