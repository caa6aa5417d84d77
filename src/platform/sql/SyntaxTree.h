#pragma once

#include <QString>
#include <vector>

#include "platform/sql/Tokenizer.h"
#include "platform/sql/Translation.h"

namespace sql::jet {

// The light tree the translator rewrites: a statement is a sequence of nodes, and every pair of
// parentheses becomes one group node holding the sequence inside it. Function calls are a word
// followed by a group; subqueries and nested joins are groups.
struct Node {
    Token token;                 // for a group: the opening parenthesis
    std::vector<Node> children;  // the inside of a group

    bool isGroup() const { return token.kind == TokenKind::LParen; }
    bool isWord(const char* lowerWord) const { return token.isWord(lowerWord); }
    bool isOp(const char* op) const { return token.isOp(op); }
    bool is(TokenKind k) const { return token.kind == k; }

    static Node word(const QString& text, int pos = 0) { return Node{Token{TokenKind::Word, text, pos}, {}}; }
    static Node op(const QString& text, int pos = 0) {
        return Node{Token{TokenKind::Operator, text, pos}, {}};
    }
    static Node comma() { return Node{Token{TokenKind::Comma, QStringLiteral(","), 0}, {}}; }
    static Node number(const QString& text) { return Node{Token{TokenKind::Number, text, 0}, {}}; }
    static Node string(const QString& text) { return Node{Token{TokenKind::String, text, 0}, {}}; }
    static Node group(std::vector<Node> inside, int pos = 0) {
        return Node{Token{TokenKind::LParen, QStringLiteral("("), pos}, std::move(inside)};
    }
};

using Seq = std::vector<Node>;

// The deepest nesting of parentheses (and the longest chain of joins in one FROM item) a statement
// may have. The program's statements stay below ten; the limit keeps every walk of the tree, which
// recurses once per level, far from the end of the stack whatever text arrives.
inline constexpr size_t kMaxNesting = 200;

// Builds the tree; raises EDatabaseError on unbalanced parentheses and on nesting deeper than
// kMaxNesting.
Seq buildTree(const std::vector<Token>& tokens, const QString& statement);

// Writes the sequence as SQLite text: literals single-quoted, identifiers that need it double-quoted,
// one blank between tokens except around dots, before commas and inside parentheses.
// For PostgreSQL every identifier is written in lower case (the server folds unquoted names, and the
// dialect ignores letter case), quoted where it needs quotes.
QString generate(const Seq& seq, Dialect dialect = Dialect::Sqlite);

// True for the words of the SQL grammar (select, from, join, and, ...), which never name a function.
bool isKeyword(const Token& t);

}  // namespace sql::jet
