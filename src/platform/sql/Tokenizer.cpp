/*
 * Scans a Jet statement once from left to right into tokens carrying their kind, decoded text and
 * 0-based start offset. Each pass of the loop decides the token kind from the current character,
 * sometimes also from the next one or from the token just emitted, and advances past the whole
 * token; blanks and comments advance without emitting anything. Any malformed piece stops the scan
 * through fail, which throws EDatabaseError with the whole statement attached, so no partial token
 * list is returned.
 */
#include "platform/sql/Tokenizer.h"

#include "platform/sql/DatabaseError.h"

namespace sql::jet {

bool Token::isWord(const char* lowerWord) const {
    // The comparison ignores letter case, so isWord("select") matches SELECT and Select; only bare
    // words qualify, never bracketed names.
    return kind == TokenKind::Word && text.compare(QLatin1String(lowerWord), Qt::CaseInsensitive) == 0;
}

namespace {

// isLetter accepts any Unicode letter, so Cyrillic identifiers are bare words.
bool isWordStart(QChar c) {
    return c.isLetter() || c == u'_';
}
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

[[noreturn]] void fail(const QString& what, const QString& statement) {
    throw EDatabaseError(QStringLiteral("Ошибка в тексте SQL: %1").arg(what), statement);
}

}  // namespace

std::vector<Token> tokenize(const QString& s) {
    std::vector<Token> out;
    const int n = int(s.size());
    int i = 0;
    auto push = [&](TokenKind k, QString text, int pos) { out.push_back(Token{k, std::move(text), pos}); };
    while (i < n) {
        const QChar c = s[i];
        const int start = i;
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n') ++i;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const int end = int(s.indexOf(QLatin1String("*/"), i + 2));
            if (end < 0) fail(QStringLiteral("незакрытый комментарий в позиции %1").arg(start + 1), s);
            i = end + 2;
        } else if (c == u'\'' || c == u'"') {
            // Both quote characters give a String token; the same quote written twice inside
            // stands for one, so 'it''s' yields it's. A string that runs to the end of the text
            // fails.
            QString value;
            ++i;
            for (;;) {
                if (i >= n) fail(QStringLiteral("незакрытая строка в позиции %1").arg(start + 1), s);
                if (s[i] == c) {
                    if (i + 1 < n && s[i + 1] == c) {
                        value += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += s[i++];
            }
            push(TokenKind::String, value, start);
        } else if (c == u'[') {
            // The first ']' ends the name; a ']' cannot be escaped inside brackets.
            const int end = int(s.indexOf(u']', i + 1));
            if (end < 0) fail(QStringLiteral("незакрытая скобка '[' в позиции %1").arg(start + 1), s);
            const QString name = s.mid(i + 1, end - i - 1);
            if (name.isEmpty()) fail(QStringLiteral("пустое имя [] в позиции %1").arg(start + 1), s);
            push(TokenKind::Name, name, start);
            i = end + 1;
        } else if (c == u'#') {
            const int end = int(s.indexOf(u'#', i + 1));
            if (end < 0) fail(QStringLiteral("незакрытая дата '#' в позиции %1").arg(start + 1), s);
            // The date text is kept trimmed, without the # marks, and is not checked here.
            push(TokenKind::DateLiteral, s.mid(i + 1, end - i - 1).trimmed(), start);
            i = end + 1;
        } else if (c == u':' && i + 1 < n && isWordStart(s[i + 1])) {
            // A colon counts as a parameter only when a letter or underscore follows; any other
            // colon falls through to the invalid-character error.
            ++i;
            while (i < n && isWordChar(s[i])) ++i;
            push(TokenKind::Param, s.mid(start + 1, i - start - 1), start);
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit() &&
                                   (out.empty() || (out.back().kind != TokenKind::Word &&
                                                    out.back().kind != TokenKind::Name &&
                                                    out.back().kind != TokenKind::RParen)))) {
            while (i < n && s[i].isDigit()) ++i;
            // A number may start with a dot only when the token before is not a word, a name or
            // ')': after x, .5 gives a Dot and then the number 5, while after = it gives the
            // number .5. Digits after the dot are optional, so 5. is a number.
            if (i < n && s[i] == u'.') {
                ++i;
                while (i < n && s[i].isDigit()) ++i;
            }
            // An exponent is taken only when digits follow the e, after an optional sign;
            // otherwise the e stays and the check below rejects it, so 1e fails while 1e-3 passes.
            if (i < n && (s[i] == u'e' || s[i] == u'E')) {
                int j = i + 1;
                if (j < n && (s[j] == u'+' || s[j] == u'-')) ++j;
                if (j < n && s[j].isDigit()) {
                    i = j;
                    while (i < n && s[i].isDigit()) ++i;
                }
            }
            // A letter right after a number is an error, and the message quotes the number with
            // that letter: 12abc reports 12a.
            if (i < n && isWordStart(s[i]))
                fail(QStringLiteral("неверное число '%1' в позиции %2")
                         .arg(s.mid(start, i - start + 1))
                         .arg(start + 1),
                     s);
            push(TokenKind::Number, s.mid(start, i - start), start);
        } else if (isWordStart(c)) {
            while (i < n && isWordChar(s[i])) ++i;
            push(TokenKind::Word, s.mid(start, i - start), start);
        } else {
            ++i;
            switch (c.unicode()) {
                case '(':
                    push(TokenKind::LParen, QStringLiteral("("), start);
                    break;
                case ')':
                    push(TokenKind::RParen, QStringLiteral(")"), start);
                    break;
                case ',':
                    push(TokenKind::Comma, QStringLiteral(","), start);
                    break;
                case '.':
                    push(TokenKind::Dot, QStringLiteral("."), start);
                    break;
                case ';':
                    push(TokenKind::Semicolon, QStringLiteral(";"), start);
                    break;
                case '<':
                    // <>, <= and >= are matched as single operators before the one-character
                    // forms.
                    if (i < n && (s[i] == u'>' || s[i] == u'=')) {
                        push(TokenKind::Operator, s.mid(start, 2), start);
                        ++i;
                    } else {
                        push(TokenKind::Operator, QStringLiteral("<"), start);
                    }
                    break;
                case '>':
                    if (i < n && s[i] == u'=') {
                        push(TokenKind::Operator, QStringLiteral(">="), start);
                        ++i;
                    } else {
                        push(TokenKind::Operator, QStringLiteral(">"), start);
                    }
                    break;
                case '|':
                    // SQLite's own concatenation, accepted as it is
                    if (i < n && s[i] == u'|') {
                        push(TokenKind::Operator, QStringLiteral("||"), start);
                        ++i;
                    } else {
                        fail(QStringLiteral("недопустимый символ '|' в позиции %1").arg(start + 1), s);
                    }
                    break;
                case '=':
                case '+':
                case '-':
                case '*':
                case '/':
                case '\\':
                case '^':
                case '&':
                    // Each of these is a one-character operator, passed on as written.
                    push(TokenKind::Operator, QString(c), start);
                    break;
                default:
                    // Any other character, such as ? or @, fails with its 1-based position.
                    fail(QStringLiteral("недопустимый символ '%1' в позиции %2").arg(c).arg(start + 1), s);
            }
        }
    }
    return out;
}

}  // namespace sql::jet
