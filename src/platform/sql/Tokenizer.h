#pragma once

#include <QString>
#include <vector>

namespace sql::jet {

// One lexical element of a Jet statement. Literals are kept decoded (text without quotes), so the
// generator decides how to write them for the target engine.
enum class TokenKind {
    Word,         // bare identifier or keyword, as written
    Name,         // bracketed identifier [x y], decoded
    String,       // '...' or "..." literal, decoded
    Number,       // 12, 1.5, .5, 1E-3
    Param,        // :name (text without the colon)
    DateLiteral,  // #...# (text between the marks)
    Operator,     // = <> < > <= >= + - * / \ ^ &
    LParen,
    RParen,
    Comma,
    Dot,
    Semicolon,
};

struct Token {
    TokenKind kind = TokenKind::Word;
    QString text;
    int pos = 0;  // offset in the statement, for messages

    bool isWord(const char* lowerWord) const;  // a bare word equal to lowerWord, any letter case
    bool isOp(const char* op) const { return kind == TokenKind::Operator && text == QLatin1String(op); }
};

// Splits a statement into tokens; comments and blanks are dropped. Raises EDatabaseError on an
// unterminated literal or a character that has no meaning in the dialect.
std::vector<Token> tokenize(const QString& statement);

}  // namespace sql::jet
