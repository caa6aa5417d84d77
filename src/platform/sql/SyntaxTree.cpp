/*
 * Turns the flat token list into a tree in which each parenthesised span is one group node, and
 * writes such a tree back out as text for SQLite or PostgreSQL. buildTree keeps a stack of open
 * sequences, one per unclosed parenthesis. generate walks the tree recursively through write,
 * which picks the spacing between neighbours and asks text for each leaf's spelling. isKeyword,
 * backed by a fixed lower-case word set, tells write which words before a group are function
 * names.
 */
#include "platform/sql/SyntaxTree.h"

#include <QSet>

#include "platform/sql/DatabaseError.h"

namespace sql::jet {

namespace {

// Built once on first use; lookups compare lower-cased text, so the set holds only lower-case
// entries.
const QSet<QString>& keywords() {
    static const QSet<QString> k = {
        QStringLiteral("select"),   QStringLiteral("from"),        QStringLiteral("where"),
        QStringLiteral("group"),    QStringLiteral("by"),          QStringLiteral("having"),
        QStringLiteral("order"),    QStringLiteral("union"),       QStringLiteral("all"),
        QStringLiteral("distinct"), QStringLiteral("distinctrow"), QStringLiteral("top"),
        QStringLiteral("percent"),  QStringLiteral("insert"),      QStringLiteral("into"),
        QStringLiteral("values"),   QStringLiteral("update"),      QStringLiteral("set"),
        QStringLiteral("delete"),   QStringLiteral("inner"),       QStringLiteral("left"),
        QStringLiteral("right"),    QStringLiteral("outer"),       QStringLiteral("full"),
        QStringLiteral("cross"),    QStringLiteral("join"),        QStringLiteral("on"),
        QStringLiteral("as"),       QStringLiteral("and"),         QStringLiteral("or"),
        QStringLiteral("not"),      QStringLiteral("xor"),         QStringLiteral("in"),
        QStringLiteral("is"),       QStringLiteral("null"),        QStringLiteral("like"),
        QStringLiteral("between"),  QStringLiteral("exists"),      QStringLiteral("asc"),
        QStringLiteral("desc"),     QStringLiteral("case"),        QStringLiteral("when"),
        QStringLiteral("then"),     QStringLiteral("else"),        QStringLiteral("end"),
        QStringLiteral("limit"),    QStringLiteral("collate"),     QStringLiteral("mod"),
        QStringLiteral("exec"),     QStringLiteral("execute"),     QStringLiteral("offset"),
        QStringLiteral("escape"),   QStringLiteral("except"),      QStringLiteral("intersect"),
    };
    return k;
}

// Any character outside ASCII, such as a Cyrillic letter, makes a bare word be written quoted.
bool needsQuotes(const QString& word) {
    for (QChar c : word)
        if (c.unicode() > 127) return true;
    return false;
}

// Embedded double quotes are doubled: a"b becomes "a""b".
QString quoteName(const QString& name) {
    QString q = name;
    q.replace(u'"', QLatin1String("\"\""));
    return u'"' + q + u'"';
}

// Single quotes are doubled, so O'Neil becomes 'O''Neil'.
QString quoteString(const QString& value) {
    QString q = value;
    q.replace(u'\'', QLatin1String("''"));
    return u'\'' + q + u'\'';
}

bool isFunctionName(const Node& n) {
    return n.is(TokenKind::Word) && !isKeyword(n.token);
}

void write(const Seq& seq, QString& out, Dialect dialect);

// Bare words keep their spelling unless they need quotes; PostgreSQL lower-cases a word only when
// quoting it, since the server folds unquoted names itself. Bracketed names are always quoted.
QString text(const Node& n, Dialect dialect) {
    switch (n.token.kind) {
        case TokenKind::Word:
            if (dialect == Dialect::Postgres)
                return needsQuotes(n.token.text) ? quoteName(n.token.text.toLower()) : n.token.text;
            return needsQuotes(n.token.text) ? quoteName(n.token.text) : n.token.text;
        case TokenKind::Name:
            return quoteName(dialect == Dialect::Postgres ? n.token.text.toLower() : n.token.text);
        case TokenKind::String:
            return quoteString(n.token.text);
        case TokenKind::Param:
            return u':' + n.token.text;
        // A date literal goes back out between # marks, unchanged.
        case TokenKind::DateLiteral:
            return u'#' + n.token.text + u'#';
        default:
            return n.token.text;
    }
}

void write(const Seq& seq, QString& out, Dialect dialect) {
    const Node* prev = nullptr;
    bool prevUnary = false;
    for (const Node& n : seq) {
        if (prev) {
            // No blank before a comma, on either side of a dot, between a function name and its
            // parentheses, or after a unary sign: count(x), t.a, -1. A keyword before a group
            // keeps its blank, as in in (1, 2).
            const bool glued = n.is(TokenKind::Comma) || n.is(TokenKind::Dot) || prev->is(TokenKind::Dot) ||
                               (n.isGroup() && isFunctionName(*prev)) || prevUnary;
            if (!glued) out += u' ';
        }
        if (n.isGroup()) {
            out += u'(';
            write(n.children, out, dialect);
            out += u')';
        } else {
            out += text(n, dialect);
        }
        // A sign right after an operator, a comma, a keyword or at the start is unary: keep it on
        // its operand.
        prevUnary = (n.isOp("-") || n.isOp("+")) &&
                    (!prev || prev->is(TokenKind::Operator) || prev->is(TokenKind::Comma) ||
                     (prev->is(TokenKind::Word) && isKeyword(prev->token)));
        prev = &n;
    }
}

}  // namespace

bool isKeyword(const Token& t) {
    return t.kind == TokenKind::Word && keywords().contains(t.text.toLower());
}

Seq buildTree(const std::vector<Token>& tokens, const QString& statement) {
    // stack.back() is the sequence being filled and opens holds the matching '(' tokens, so stack
    // always has one more element than opens.
    std::vector<Seq> stack(1);
    std::vector<Token> opens;
    for (const Token& t : tokens) {
        if (t.kind == TokenKind::LParen) {
            // Checked before pushing, so at most kMaxNesting groups are open at once.
            if (opens.size() >= kMaxNesting)
                throw EDatabaseError(
                    QStringLiteral("Ошибка в тексте SQL: слишком глубокая вложенность скобок "
                                   "(больше %1) в позиции %2")
                        .arg(kMaxNesting)
                        .arg(t.pos + 1),
                    statement);
            opens.push_back(t);
            stack.emplace_back();
        } else if (t.kind == TokenKind::RParen) {
            if (opens.empty())
                throw EDatabaseError(
                    QStringLiteral("Ошибка в тексте SQL: лишняя скобка ')' в позиции %1").arg(t.pos + 1),
                    statement);
            // The closed group takes the '(' token and everything collected since it, and becomes
            // one node of the enclosing sequence; for f(a,(b)) the top level ends as f followed by
            // one group holding a, a comma and an inner group.
            Node g{opens.back(), std::move(stack.back())};
            opens.pop_back();
            stack.pop_back();
            stack.back().push_back(std::move(g));
        } else {
            stack.back().push_back(Node{t, {}});
        }
    }
    // Reported at the innermost unclosed parenthesis; positions in messages are 1-based.
    if (!opens.empty())
        throw EDatabaseError(QStringLiteral("Ошибка в тексте SQL: незакрытая скобка '(' в позиции %1")
                                 .arg(opens.back().pos + 1),
                             statement);
    return std::move(stack.front());
}

QString generate(const Seq& seq, Dialect dialect) {
    QString out;
    out.reserve(256);
    write(seq, out, dialect);
    return out;
}

}  // namespace sql::jet
