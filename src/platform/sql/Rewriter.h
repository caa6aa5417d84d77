#pragma once

#include <QString>

#include "platform/sql/SyntaxTree.h"
#include "platform/sql/Translation.h"

namespace sql::jet {

// Rewrites the tree of one Jet statement into the tree of its SQLite form. The work is split by
// concern over three sources: expressions (literals, functions, arithmetic, & chains, in-lists), joins
// (the FROM clause), and statements (select, update, delete). Every rewrite of a sequence builds its
// result in one pass, so the time of a statement grows with its length.
class Rewriter {
public:
    explicit Rewriter(QString statement, Dialect dialect = Dialect::Sqlite)
        : statement_(std::move(statement)), dialect_(dialect) {}

    Translation run(Seq tree);

    // Everything below applies to any sequence and recurses into its groups.
    void rewriteSeq(Seq& seq);

    [[noreturn]] void fail(const QString& what) const;
    [[noreturn]] void failAt(const QString& what, const Token& at) const;

    static bool isDateColumn(const Seq& expr);  // a (qualified) reference to a date column
    static bool isTextColumn(const Seq& expr);  // a (qualified) reference to a text column
    // A column reference: a name, optionally qualified by a table or alias.
    static bool isColumnRef(const Seq& expr);

    struct TableRef {
        Seq table;      // the table name node
        QString alias;  // the alias, or the table name
    };
    // The tables of the inner joins in [from, to), in order; anything else raises.
    std::vector<TableRef> joinedTables(const Seq& seq, size_t from, size_t to) const;

private:
    // Expressions (ExpressionRewriter.cpp)
    void rewriteLiterals(Seq& seq, bool statementStart);
    void rewriteFunctions(Seq& seq);
    // Rewrites one call in place; true when the call became the single node fn and its argument
    // group is to be dropped.
    bool rewriteFunctionCall(Node& fn, Node& argGroup);
    void rewriteArithmetic(Seq& seq);
    void rewriteConcat(Seq& seq);
    void rewriteInLists(Seq& seq);

    // Joins (JoinRewriter.cpp): the part [from, to) of seq is a FROM list with joins.
    void rewriteJoins(Seq& seq, size_t from, size_t to);

    // Statements (Translator.cpp)
    void rewriteSelect(Seq& seq);
    void rewriteDelete(Seq& seq);
    void rewriteUpdate(Seq& seq);
    Translation multiTableUpdate(Seq& seq, size_t setAt);

    // PostgreSQL (PostgresRewriter.cpp): conditions as truth values, aliases of subqueries, the
    // order of a union or a distinct select, Like.
    bool postgres() const { return dialect_ == Dialect::Postgres; }
    void rewriteLike(Seq& seq);
    void postgresConditions(Seq& seq);
    void condition(Seq& seq, size_t from, size_t to);
    void postgresSubqueryAliases(Seq& seq);
    // ORDER BY terms [o + 2, end) of core for the server: text in the program's order, qualifiers
    // dropped when the order applies to the rows of a union or a distinct select.
    void postgresOrder(Seq& core, bool outputNames);

    QString statement_;
    Dialect dialect_ = Dialect::Sqlite;
    int subqueryAliases_ = 0;
};

// Splits seq at its top-level commas, moving its nodes.
std::vector<Seq> splitByComma(Seq&& seq);
// Index of the first top-level word in [from, to) equal to one of words, or `to`.
size_t findWord(const Seq& seq, size_t from, size_t to, std::initializer_list<const char*> words);
// Start (end) of the operand of a binary text operator that ends (starts) at `at`.
size_t operandStart(const Seq& seq, size_t end);
size_t operandEnd(const Seq& seq, size_t begin);

}  // namespace sql::jet
