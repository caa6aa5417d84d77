/*
 * Translates one Jet statement into a Translation for SQLite or PostgreSQL and caches the results
 * per dialect. translate looks the text up in the cache of its dialect; otherwise
 * translateUncached either passes structure statements through unchanged or tokenizes the text,
 * builds the tree and hands it to Rewriter::run. run sorts the statement: stored-query calls
 * return at once, joined updates go to multiTableUpdate, and the rest is rewritten bottom-up by
 * rewriteSeq and generated as text. Rewriter methods edit the tree in place by moving nodes and
 * report problems by throwing EDatabaseError through fail or failAt, so a failed translation never
 * reaches a cache.
 */
#include "platform/sql/Translator.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <functional>
#include <iterator>

#include "platform/sql/DatabaseError.h"
#include "platform/sql/Rewriter.h"

namespace sql {

// A stored query is shown as an SQL line comment with its name; a multi-table update joins the
// pair select and every step with ';' and a newline.
QString Translation::text() const {
    switch (kind) {
        case Kind::Statement:
            return sql;
        case Kind::StoredQuery:
            return QStringLiteral("-- stored query ") + sql;
        case Kind::MultiTableUpdate:
            return update.pairSelect + QStringLiteral(";\n") + update.steps.join(QStringLiteral(";\n"));
    }
    // Reached only for a kind value outside the enumerators.
    return sql;
}

namespace jet {

// Commas inside parentheses are hidden in group nodes, so only top-level commas split. The result
// always has at least one part, and a,,b gives an empty middle part; seq is left empty.
std::vector<Seq> splitByComma(Seq&& seq) {
    std::vector<Seq> parts(1);
    for (Node& n : seq) {
        if (n.is(TokenKind::Comma))
            parts.emplace_back();
        else
            parts.back().push_back(std::move(n));
    }
    seq.clear();
    return parts;
}

namespace {

// The nodes [from, to) of seq, moved out (seq keeps moved-from nodes there until it erases them).
Seq takeRange(Seq& seq, size_t from, size_t to) {
    return Seq(std::make_move_iterator(seq.begin() + long(from)),
               std::make_move_iterator(seq.begin() + long(to)));
}

}  // namespace

// Searches the top level only, since groups are single nodes; returns to when nothing matches,
// even if to lies past the end of seq.
size_t findWord(const Seq& seq, size_t from, size_t to, std::initializer_list<const char*> words) {
    for (size_t i = from; i < to && i < seq.size(); ++i)
        for (const char* w : words)
            if (seq[i].isWord(w)) return i;
    return to;
}

void Rewriter::fail(const QString& what) const {
    throw EDatabaseError(QStringLiteral("Ошибка в тексте SQL: %1").arg(what), statement_);
}

// The position is the token's offset plus one, matching the tokenizer's messages.
void Rewriter::failAt(const QString& what, const Token& at) const {
    throw EDatabaseError(QStringLiteral("Ошибка в тексте SQL: %1 (позиция %2)").arg(what).arg(at.pos + 1),
                         statement_);
}

// Groups are rewritten first, innermost outward, so every subquery is finished before the passes
// below see the enclosing sequence; the passes then run in this fixed order on each level.
void Rewriter::rewriteSeq(Seq& seq) {
    for (Node& n : seq)
        if (n.isGroup()) rewriteSeq(n.children);
    rewriteLiterals(seq, false);
    rewriteFunctions(seq);
    rewriteArithmetic(seq);
    rewriteConcat(seq);
    if (postgres()) rewriteLike(seq);
    rewriteInLists(seq);
    if (seq.empty()) return;
    if (seq[0].isWord("select")) {
        rewriteSelect(seq);
    } else if (seq[0].isWord("delete")) {
        rewriteDelete(seq);
    } else if (seq[0].isWord("update")) {
        rewriteUpdate(seq);
    } else if (seq[0].isWord("insert")) {
        // In insert … select only the select part goes through rewriteSelect; the target table and
        // the column list before it stay as they are.
        const size_t sel = findWord(seq, 1, seq.size(), {"select"});
        if (sel < seq.size()) {
            Seq select = takeRange(seq, sel, seq.size());
            seq.erase(seq.begin() + long(sel), seq.end());
            rewriteSelect(select);
            std::move(select.begin(), select.end(), std::back_inserter(seq));
        }
    } else if (findWord(seq, 0, seq.size(), {"join"}) < seq.size()) {
        // Any other sequence with a top-level join, such as the inside of a parenthesized join
        // group, gets only its joins rewritten.
        rewriteJoins(seq, 0, seq.size());
    }
}

namespace {

// Adds the program's text order (letter case ignored, Russian alphabet) to ORDER BY terms that name a
// text column; other terms keep the engine's order.
void collateTextOrder(Seq& core) {
    // Only the first ORDER BY at this level is handled; its terms run up to LIMIT or to the end.
    size_t o = 0;
    for (; o + 1 < core.size(); ++o)
        if (core[o].isWord("order") && core[o + 1].isWord("by")) break;
    if (o + 1 >= core.size()) return;
    const size_t end = findWord(core, o + 2, core.size(), {"limit"});
    std::vector<Seq> terms = splitByComma(takeRange(core, o + 2, end));
    Seq out;
    for (Seq& term : terms) {
        if (!out.empty()) out.push_back(Node::comma());
        Seq dir;
        // The direction is taken off first so the collation lands between the term and its
        // direction: name desc becomes name COLLATE JETTEXT desc.
        if (!term.empty() && (term.back().isWord("asc") || term.back().isWord("desc"))) {
            dir.push_back(term.back());
            term.pop_back();
        }
        const bool text = Rewriter::isTextColumn(term);
        std::move(term.begin(), term.end(), std::back_inserter(out));
        if (text) {
            out.push_back(Node::word(QStringLiteral("COLLATE")));
            out.push_back(Node::word(QStringLiteral("JETTEXT")));
        }
        std::move(dir.begin(), dir.end(), std::back_inserter(out));
    }
    core.erase(core.begin() + long(o) + 2, core.begin() + long(end));
    core.insert(core.begin() + long(o) + 2, std::make_move_iterator(out.begin()),
                std::make_move_iterator(out.end()));
}

// Returns core.size() when there is no ORDER BY.
size_t orderByAt(const Seq& core) {
    for (size_t o = 0; o + 1 < core.size(); ++o)
        if (core[o].isWord("order") && core[o + 1].isWord("by")) return o;
    return core.size();
}

}  // namespace

void Rewriter::rewriteSelect(Seq& seq) {
    std::vector<Seq> cores(1);
    std::vector<Seq> unions;
    // Moved, never copied: a core may hold subqueries nested to any depth, each rewritten here in turn.
    for (size_t i = 0; i < seq.size(); ++i) {
        // Each top-level UNION, together with an ALL right after it, becomes a separator and
        // starts a new core: select a union all select b gives two cores and one separator of two
        // nodes.
        if (seq[i].isWord("union")) {
            Seq sep;
            sep.push_back(std::move(seq[i]));
            if (i + 1 < seq.size() && seq[i + 1].isWord("all")) sep.push_back(std::move(seq[++i]));
            unions.push_back(std::move(sep));
            cores.emplace_back();
        } else {
            cores.back().push_back(std::move(seq[i]));
        }
    }
    std::vector<bool> wrapped(cores.size(), false);
    for (size_t c = 0; c < cores.size(); ++c) {
        Seq& core = cores[c];
        // Every core, the first included, must start with select.
        if (core.empty() || !core[0].isWord("select")) fail(QStringLiteral("после UNION ожидается SELECT"));
        size_t t = 1;
        while (t < core.size() && (core[t].isWord("distinct") || core[t].isWord("all"))) ++t;
        QString top;
        // TOP n is removed here and becomes LIMIT n at the end of the core: select top 5 * from T
        // order by a turns into select * from T order by a LIMIT 5. Only an integer is accepted,
        // and PERCENT is refused.
        if (t < core.size() && core[t].isWord("top")) {
            if (t + 1 >= core.size() || !core[t + 1].is(TokenKind::Number) ||
                core[t + 1].token.text.contains(u'.'))
                failAt(QStringLiteral("после TOP ожидается целое число"), core[t].token);
            top = core[t + 1].token.text;
            if (t + 2 < core.size() && core[t + 2].isWord("percent"))
                failAt(QStringLiteral("TOP … PERCENT не поддерживается"), core[t + 2].token);
            core.erase(core.begin() + long(t), core.begin() + long(t) + 2);
        }
        // The FROM clause ends at the first WHERE, GROUP, HAVING, ORDER or LIMIT, and only that
        // span goes through rewriteJoins.
        const size_t from = findWord(core, 1, core.size(), {"from"});
        if (from < core.size()) {
            const size_t end =
                findWord(core, from + 1, core.size(), {"where", "group", "having", "order", "limit"});
            rewriteJoins(core, from + 1, end);
        }
        if (!postgres()) collateTextOrder(core);
        if (!top.isEmpty()) {
            core.push_back(Node::word(QStringLiteral("LIMIT")));
            core.push_back(Node::number(top));
            // In a union a LIMIT would apply to the whole, so a core with TOP is wrapped as select
            // * from (core); PostgreSQL also needs an alias, jet_top followed by the core's index.
            if (cores.size() > 1) {
                Seq w{Node::word(QStringLiteral("select")), Node::op(QStringLiteral("*")),
                      Node::word(QStringLiteral("from")), Node::group(std::move(core))};
                if (postgres()) {
                    w.push_back(Node::word(QStringLiteral("AS")));
                    w.push_back(Node::word(QStringLiteral("jet_top%1").arg(c)));
                }
                core = std::move(w);
                wrapped[c] = true;
            }
        }
    }
    // The dialect's DISTINCT gives its rows sorted by the selected columns, and lists built from it
    // (the date trees) rely on that.
    if (cores.size() == 1 && !wrapped[0] && cores[0].size() > 2 && cores[0][1].isWord("distinct") &&
        orderByAt(cores[0]) == cores[0].size() &&
        findWord(cores[0], 2, cores[0].size(), {"limit"}) == cores[0].size()) {
        Seq& core = cores[0];
        const size_t from = findWord(core, 2, core.size(), {"from"});
        // The selected items: how many, and whether one ends in * (counted in place).
        size_t items = 1;
        bool star = false;
        // Walks up to the FROM position and treats each top-level comma, and FROM itself, as the
        // end of an item: select distinct a, b from T counts 2 items and gets ORDER BY 1, 2. An
        // item ending in * hides how many columns there are, so then no order is added.
        for (size_t k = 2; k <= from; ++k) {
            if (k < from && !core[k].is(TokenKind::Comma)) continue;
            if (k > 2 && core[k - 1].isOp("*") && !core[k - 1].is(TokenKind::Comma)) star = true;
            if (k < from) ++items;
        }
        if (!star) {
            core.push_back(Node::word(QStringLiteral("ORDER")));
            core.push_back(Node::word(QStringLiteral("BY")));
            for (size_t k = 0; k < items; ++k) {
                if (k) core.push_back(Node::comma());
                core.push_back(Node::number(QString::number(k + 1)));
            }
        }
    }
    // The dialect lets the first SELECT of a union carry the ORDER BY of the whole; SQLite wants it
    // at the end.
    for (size_t c = 0; c + 1 < cores.size(); ++c) {
        const size_t o = orderByAt(cores[c]);
        // A wrapped core keeps its ORDER BY inside its group; the ORDER BY of any other core moves
        // to the end of the last core, which must not have one of its own.
        if (o == cores[c].size() || wrapped[c]) continue;
        if (orderByAt(cores.back()) < cores.back().size())
            failAt(QStringLiteral("ORDER BY перед UNION"), cores[c][o].token);
        std::move(cores[c].begin() + long(o), cores[c].end(), std::back_inserter(cores.back()));
        cores[c].erase(cores[c].begin() + long(o), cores[c].end());
    }
    // The server orders a union or a distinct select only by its output columns: the rows are
    // selected first and ordered outside.
    Seq outerOrder;
    if (postgres()) {
        Seq& last = cores.back();
        const size_t o = orderByAt(last);
        // Ordering outside applies to a union or a distinct select; the ORDER BY up to LIMIT is
        // taken out, and LIMIT stays with the rows.
        const bool outside = cores.size() > 1 || (last.size() > 1 && last[1].isWord("distinct"));
        if (o < last.size() && outside) {
            const size_t end = findWord(last, o, last.size(), {"limit"});
            outerOrder = takeRange(last, o, end);
            last.erase(last.begin() + long(o), last.begin() + long(end));
            postgresOrder(outerOrder, true);
        } else if (o < last.size()) {
            // Otherwise the ORDER BY is rewritten by postgresOrder and put back where it was.
            Seq order = takeRange(last, o, findWord(last, o, last.size(), {"limit"}));
            const size_t at = o;
            last.erase(last.begin() + long(o), last.begin() + long(o + order.size()));
            postgresOrder(order, false);
            last.insert(last.begin() + long(at), std::make_move_iterator(order.begin()),
                        std::make_move_iterator(order.end()));
        }
    }
    // The cores are joined again with their separators, in their original order.
    seq.clear();
    for (size_t c = 0; c < cores.size(); ++c) {
        if (c) std::move(unions[c - 1].begin(), unions[c - 1].end(), std::back_inserter(seq));
        std::move(cores[c].begin(), cores[c].end(), std::back_inserter(seq));
    }
    if (!outerOrder.empty()) {
        // The taken ORDER BY follows select * from (…) AS jet_rows.
        Seq outer{Node::word(QStringLiteral("select")), Node::op(QStringLiteral("*")),
                  Node::word(QStringLiteral("from")),   Node::group(std::move(seq)),
                  Node::word(QStringLiteral("AS")),     Node::word(QStringLiteral("jet_rows"))};
        std::move(outerOrder.begin(), outerOrder.end(), std::back_inserter(outer));
        seq = std::move(outer);
    }
}

void Rewriter::rewriteDelete(Seq& seq) {
    // delete * from T / delete T.* from T → delete from T
    if (seq.size() > 1 && seq[1].isOp("*")) {
        seq.erase(seq.begin() + 1);
    } else if (seq.size() > 3 && seq[2].is(TokenKind::Dot) && seq[3].isOp("*")) {
        // Drops the three nodes T, dot and star.
        seq.erase(seq.begin() + 1, seq.begin() + 4);
    }
    // FROM must come second and at least one more node must follow it.
    if (seq.size() < 3 || !seq[1].isWord("from")) fail(QStringLiteral("ожидается DELETE FROM таблица"));
}

void Rewriter::rewriteUpdate(Seq& seq) {
    const size_t set = findWord(seq, 1, seq.size(), {"set"});
    // SET right after UPDATE, with no table before it, is refused.
    if (set >= seq.size() || set < 2) fail(QStringLiteral("ожидается UPDATE таблица SET …"));
    const size_t where = findWord(seq, set + 1, seq.size(), {"where"});
    Seq out;
    out.reserve(seq.size() + 1);
    for (size_t k = 0; k <= set; ++k) {
        // update T a set … → update T AS a set …
        if (k == 2 && set == 3) out.push_back(Node::word(QStringLiteral("AS")));
        out.push_back(std::move(seq[k]));
    }
    // SQLite names the assigned columns without a table qualifier.
    bool assignmentStart = true;
    for (size_t k = set + 1; k < where; ++k) {
        // At the start of an assignment, the shape word, dot, word, = skips its first two nodes:
        // set a.f = 1, a.g = 2 becomes set f = 1, g = 2. A new assignment starts after each
        // top-level comma.
        if (assignmentStart && k + 3 < where && seq[k + 1].is(TokenKind::Dot) && seq[k + 3].isOp("=")) k += 2;
        assignmentStart = seq[k].is(TokenKind::Comma);
        out.push_back(std::move(seq[k]));
    }
    for (size_t k = where; k < seq.size(); ++k) out.push_back(std::move(seq[k]));
    seq = std::move(out);
}

Translation Rewriter::multiTableUpdate(Seq& seq, size_t setAt) {
    // The tables come from the span between UPDATE and SET, and each one's alias names it in the
    // steps.
    std::vector<TableRef> tables = joinedTables(seq, 1, setAt);
    if (tables.size() < 2) fail(QStringLiteral("в обновлении нескольких таблиц нужна хотя бы пара таблиц"));
    const size_t whereAt = findWord(seq, setAt + 1, seq.size(), {"where"});
    // Reuses the table's own node when the alias is its name, so a bracketed name keeps its
    // quoting; otherwise the alias is written as a bare word.
    auto aliasNode = [&](size_t t) {
        const TableRef& r = tables[t];
        return (r.alias == r.table[0].token.text) ? r.table[0] : Node::word(r.alias);
    };

    // The joined pairs: select a.rowid, b.rowid from <join> where <condition>.
    Seq pairs{Node::word(QStringLiteral("select"))};
    for (size_t t = 0; t < tables.size(); ++t) {
        if (t) pairs.push_back(Node::comma());
        pairs.push_back(aliasNode(t));
        pairs.push_back(Node{Token{TokenKind::Dot, QStringLiteral("."), 0}, {}});
        pairs.push_back(Node::word(postgres() ? QStringLiteral("ctid") : QStringLiteral("rowid")));
    }
    pairs.push_back(Node::word(QStringLiteral("from")));
    // The FROM and WHERE nodes are copied, not moved, because seq is read again for the
    // assignments; the pair select is then rewritten like any other select.
    pairs.insert(pairs.end(), seq.begin() + 1, seq.begin() + long(setAt));
    pairs.insert(pairs.end(), seq.begin() + long(whereAt), seq.end());
    rewriteSeq(pairs);
    if (postgres()) {
        postgresConditions(pairs);
        postgresSubqueryAliases(pairs);
    }

    Translation tr;
    tr.kind = Translation::Kind::MultiTableUpdate;
    tr.dialect = dialect_;
    for (const TableRef& r : tables) tr.update.tables << r.table[0].token.text;
    tr.update.pairSelect = generate(pairs, dialect_);

    struct Assignment {
        size_t table;
        QString column;
        Seq rhs;
    };
    std::vector<Assignment> assignments;
    for (Seq& a : splitByComma(takeRange(seq, setAt + 1, whereAt))) {
        size_t eq = 0;
        while (eq < a.size() && !a[eq].isOp("=")) ++eq;
        if (eq == 0 || eq + 1 >= a.size()) fail(QStringLiteral("ожидается присваивание столбец = значение"));
        Seq lhs(a.begin(), a.begin() + long(eq));
        if (!isColumnRef(lhs)) failAt(QStringLiteral("ожидается имя столбца"), lhs[0].token);
        size_t table = 0;
        // A qualified left side, alias.column, picks the table whose alias matches, ignoring
        // letter case; an unqualified one goes to the first joined table.
        if (lhs.size() == 3) {
            table = tables.size();
            for (size_t t = 0; t < tables.size(); ++t)
                if (tables[t].alias.compare(lhs[0].token.text, Qt::CaseInsensitive) == 0) table = t;
            if (table == tables.size())
                failAt(QStringLiteral("неизвестная таблица '%1'").arg(lhs[0].token.text), lhs[0].token);
        }
        Seq rhs(a.begin() + long(eq) + 1, a.end());
        rewriteSeq(rhs);
        if (postgres()) {
            postgresConditions(rhs);
            postgresSubqueryAliases(rhs);
        }
        assignments.push_back({table, lhs.back().token.text, std::move(rhs)});
    }

    // Consecutive assignments to one table run as one statement unless one reads a column an
    // earlier one of the statement wrote.
    // (columns hold lower-case names)
    auto mentions = [](const Seq& rhs, const QSet<QString>& columns) {
        // Any word or name anywhere in the right side, inside groups too, counts when its
        // lower-case text is a written column, whatever qualifies it.
        std::function<bool(const Seq&)> walk = [&](const Seq& s) {
            for (const Node& n : s) {
                if (n.isGroup() ? walk(n.children)
                                : ((n.is(TokenKind::Word) || n.is(TokenKind::Name)) &&
                                   columns.contains(n.token.text.toLower())))
                    return true;
            }
            return false;
        };
        return walk(rhs);
    };
    size_t a = 0;
    // Each pass builds one step from consecutive assignments to one table; its first assignment
    // always qualifies because written starts empty, so every pass consumes at least one. For set
    // a.x = 1, a.y = a.x + 1, b.z = 2 the steps are SET x = 1 on A, then SET y = a.x + 1 on A,
    // then SET z = 2 on B.
    while (a < assignments.size()) {
        const size_t target = assignments[a].table;
        QSet<QString> written;
        QString sets;
        while (a < assignments.size() && assignments[a].table == target &&
               !written.contains(assignments[a].column.toLower()) && !mentions(assignments[a].rhs, written)) {
            if (!sets.isEmpty()) sets += QStringLiteral(", ");
            sets += generate(Seq{Node::word(assignments[a].column)}, dialect_) + QStringLiteral(" = ") +
                    generate(assignments[a].rhs, dialect_);
            written.insert(assignments[a].column.toLower());
            ++a;
        }
        QString step = QStringLiteral("UPDATE ") + generate(tables[target].table, dialect_) +
                       QStringLiteral(" AS ") + generate(Seq{Node::word(tables[target].alias)}, dialect_) +
                       QStringLiteral(" SET ") + sets;
        QString others, where;
        // Every joined table, the target included, gets a row-id condition numbered by its joined
        // position, matching the column order of the pair select: with A a and B b and target A
        // this gives UPDATE A AS a SET … FROM B AS b WHERE a.rowid = :jet_rowid0 AND b.rowid =
        // :jet_rowid1.
        for (size_t t = 0; t < tables.size(); ++t) {
            const QString alias = generate(Seq{Node::word(tables[t].alias)}, dialect_);
            if (t != target) {
                others += others.isEmpty() ? QStringLiteral(" FROM ") : QStringLiteral(", ");
                others += generate(tables[t].table, dialect_) + QStringLiteral(" AS ") + alias;
            }
            where += where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
            where +=
                alias +
                (postgres() ? QStringLiteral(".ctid = :jet_rowid") : QStringLiteral(".rowid = :jet_rowid")) +
                QString::number(t);
        }
        // The server gives the new place of the updated row.
        if (postgres())
            where += QStringLiteral(" RETURNING ") +
                     generate(Seq{Node::word(tables[target].alias)}, dialect_) + QStringLiteral(".ctid");
        tr.update.steps << step + others + where;
        tr.update.stepTables.push_back(int(target));
    }
    // sql holds the readable text of the whole plan.
    tr.sql = tr.text();
    return tr;
}

Translation Rewriter::run(Seq tree) {
    while (!tree.empty() && tree.back().is(TokenKind::Semicolon)) tree.pop_back();
    // Trailing semicolons are dropped; any other semicolon means a second statement and fails.
    for (const Node& n : tree)
        if (n.is(TokenKind::Semicolon))
            failAt(QStringLiteral("несколько операторов в одном тексте"), n.token);
    if (tree.empty()) fail(QStringLiteral("пустой оператор"));

    Translation tr;
    // A copy: the rewrites below rebuild the tree, and a reference into it would dangle.
    const Node first{tree[0].token, {}};
    // A lone non-keyword word, a lone bracketed name, or EXEC or EXECUTE followed by one name is a
    // call of a stored query; the result carries only that name and is marked as possibly
    // returning rows.
    const bool nameOnly = tree.size() == 1 && (first.is(TokenKind::Name) ||
                                               (first.is(TokenKind::Word) && !isKeyword(first.token)));
    if (nameOnly || (tree.size() == 2 && (first.isWord("exec") || first.isWord("execute")) &&
                     (tree[1].is(TokenKind::Name) || tree[1].is(TokenKind::Word)))) {
        tr.kind = Translation::Kind::StoredQuery;
        tr.sql = tree.back().token.text;
        tr.returnsRows = true;
        return tr;
    }
    if (first.isWord("update")) {
        const size_t set = findWord(tree, 1, tree.size(), {"set"});
        if (set >= tree.size()) fail(QStringLiteral("ожидается UPDATE таблица SET …"));
        // An update is joined when a JOIN or a comma comes before SET, or when the only node
        // between UPDATE and SET is a parenthesized group.
        const bool joined = findWord(tree, 1, set, {"join"}) < set ||
                            std::any_of(tree.begin() + 1, tree.begin() + long(set),
                                        [](const Node& n) { return n.is(TokenKind::Comma); }) ||
                            (set == 2 && tree[1].isGroup());
        if (joined) return multiTableUpdate(tree, set);
    } else if (!first.isWord("select") && !first.isWord("insert") && !first.isWord("delete")) {
        // Only select, insert, delete and update get this far.
        failAt(QStringLiteral("неизвестный оператор '%1'").arg(first.token.text), first.token);
    }
    rewriteSeq(tree);
    if (postgres()) {
        postgresConditions(tree);
        postgresSubqueryAliases(tree);
    }
    tr.sql = generate(tree, dialect_);
    tr.dialect = dialect_;
    // Only a select is marked as returning rows; insert … select is not.
    tr.returnsRows = first.isWord("select");
    return tr;
}

}  // namespace jet

namespace {
// One mutex guards both caches.
QMutex cacheMutex;
QHash<QString, Translation>& cache() {
    static QHash<QString, Translation> c;
    return c;
}
QHash<QString, Translation>& serverCache() {
    static QHash<QString, Translation> c;
    return c;
}
// When a cache holds this many entries, it is emptied whole before the next insert.
constexpr int kCacheLimit = 4000;
}  // namespace

Translation Translator::translateUncached(const QString& jetSql, Dialect dialect) {
    // Structure statements are written for the engine itself (the dialect's own structure changes
    // went through another interface); they pass unchanged, triggers with their inner ';' included.
    static const QRegularExpression structure(
        QStringLiteral("^\\s*(create|drop|alter|pragma|vacuum|reindex|analyze)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    if (const auto m = structure.match(jetSql); m.hasMatch()) {
        Translation tr;
        tr.sql = jetSql;
        tr.native = true;
        tr.dialect = dialect;
        tr.returnsRows = m.captured(1).compare(QLatin1String("pragma"), Qt::CaseInsensitive) == 0;
        return tr;
    }
    jet::Rewriter r(jetSql, dialect);
    return r.run(jet::buildTree(jet::tokenize(jetSql), jetSql));
}

Translation Translator::translate(const QString& jetSql, Dialect dialect) {
    QHash<QString, Translation>& c = dialect == Dialect::Postgres ? serverCache() : cache();
    {
        QMutexLocker lock(&cacheMutex);
        // Lookup and insert lock separately and the translation runs unlocked, so two threads may
        // translate the same text at once; the later insert replaces the earlier one.
        auto it = c.constFind(jetSql);
        if (it != c.constEnd()) return *it;
    }
    // A throw from the translation propagates and leaves the cache unchanged.
    Translation t = translateUncached(jetSql, dialect);
    QMutexLocker lock(&cacheMutex);
    if (c.size() >= kCacheLimit) c.clear();
    c.insert(jetSql, t);
    return t;
}

void Translator::clearCache() {
    QMutexLocker lock(&cacheMutex);
    cache().clear();
    serverCache().clear();
}

// Returns only the text form; errors propagate as they do from Translator::translate.
QString translate(const QString& jetSql, Dialect dialect) {
    return Translator::translate(jetSql, dialect).text();
}

}  // namespace sql
