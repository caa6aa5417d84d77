// What the PostgreSQL text of a statement needs beyond the common rewrites: the server wants truth
// values where the dialect takes any number (Yes/No columns are -1/0), an alias on every subquery in
// FROM, the order of a union or a distinct select by its output columns, and its own Like.
#include <iterator>

#include "platform/sql/Rewriter.h"

namespace sql::jet {

namespace {

// Both spellings of not-equal count, since either can reach the server text.
bool isComparison(const Node& n) {
    return n.isOp("=") || n.isOp("<>") || n.isOp("<") || n.isOp(">") || n.isOp("<=") || n.isOp(">=") ||
           n.isOp("!=");
}

// True when the expression already gives a truth value on the server.
bool isPredicate(const Seq& e) {
    // Only the top level is scanned; a comparison inside parentheses does not make the whole
    // expression a predicate.
    for (size_t k = 0; k < e.size(); ++k) {
        const Node& n = e[k];
        if (isComparison(n) || n.isWord("is") || n.isWord("in") || n.isWord("like") || n.isWord("between") ||
            n.isWord("exists") || n.isWord("ilike"))
            return true;
        // jet_like is what rewriteLike leaves behind; it counts only as a call, that is, followed
        // by its argument group.
        if (n.isWord("jet_like") && k + 1 < e.size() && e[k + 1].isGroup()) return true;
    }
    return false;
}

// A parenthesised group that opens with select, as opposed to a grouped expression.
bool isSubquery(const Node& n) {
    return n.isGroup() && !n.children.empty() && n.children[0].isWord("select");
}

// Tokens that end a where, having or on condition; they bound the range given to condition.
bool endsClause(const Node& n) {
    return n.isWord("group") || n.isWord("order") || n.isWord("having") || n.isWord("union") ||
           n.isWord("limit") || n.isWord("inner") || n.isWord("left") || n.isWord("right") ||
           n.isWord("full") || n.isWord("cross") || n.isWord("join") || n.isWord("on") || n.isWord("where") ||
           n.isWord("set") || n.isWord("returning");
}

}  // namespace

// Rewrites seq[from, to) in place. It splits at top-level and/or/xor, keeps the leading not signs
// of each part, recurses into a lone group and wraps any part with no predicate as (part) <> 0.
// E.g. "active AND qty > 0" becomes "(active) <> 0 AND qty > 0". The range may grow, so callers
// work out positions again.
void Rewriter::condition(Seq& seq, size_t from, size_t to) {
    // The parts joined by And/Or, each with its Not signs; the And of a Between belongs to it.
    std::vector<Seq> parts(1);
    std::vector<Node> joins;
    // Set by between so that the next and is taken as its bound: "x BETWEEN 1 AND 5 OR y" splits
    // only at or.
    bool between = false;
    for (size_t k = from; k < to; ++k) {
        Node& n = seq[k];
        if (n.isWord("between")) between = true;
        if ((n.isWord("and") && !between) || n.isWord("or") || n.isWord("xor")) {
            // The nodes are moved out, so seq[from, to) holds moved-from nodes until the erase
            // below replaces them.
            joins.push_back(std::move(n));
            parts.emplace_back();
            continue;
        }
        if (n.isWord("and")) between = false;
        parts.back().push_back(std::move(n));
    }
    Seq out;
    for (size_t p = 0; p < parts.size(); ++p) {
        // There is one join fewer than parts, so part p follows join p - 1.
        if (p) out.push_back(std::move(joins[p - 1]));
        Seq& part = parts[p];
        size_t k = 0;
        while (k < part.size() && part[k].isWord("not")) out.push_back(std::move(part[k++]));
        Seq rest(std::make_move_iterator(part.begin() + long(k)), std::make_move_iterator(part.end()));
        // A lone group like "(a OR b)" is rewritten from its children, so each inner part is
        // tested on its own and the group is not wrapped as a whole. A subquery group goes to the
        // predicate test instead.
        if (rest.size() == 1 && rest[0].isGroup() && !isSubquery(rest[0])) {
            condition(rest[0].children, 0, rest[0].children.size());
        } else if (!rest.empty() && !isPredicate(rest)) {
            // A number as a condition: true unless zero (Yes/No is -1/0).
            Seq wrapped{Node::group(std::move(rest)), Node::op(QStringLiteral("<>")),
                        Node::number(QStringLiteral("0"))};
            rest = std::move(wrapped);
        }
        std::move(rest.begin(), rest.end(), std::back_inserter(out));
    }
    // out may be longer than to - from, so the range is erased and out is inserted.
    seq.erase(seq.begin() + long(from), seq.begin() + long(to));
    seq.insert(seq.begin() + long(from), std::make_move_iterator(out.begin()),
               std::make_move_iterator(out.end()));
}

// Groups are rewritten first, depth first, so subqueries and parentheses are done before the
// where, having and on conditions at this level.
void Rewriter::postgresConditions(Seq& seq) {
    for (Node& n : seq)
        if (n.isGroup()) postgresConditions(n.children);
    for (size_t i = 0; i < seq.size(); ++i) {
        const bool on = seq[i].isWord("on");
        if (!seq[i].isWord("where") && !seq[i].isWord("having") && !on) continue;
        size_t end = i + 1;
        while (end < seq.size() && !endsClause(seq[end]) && !(on && seq[end].is(TokenKind::Comma))) ++end;
        const size_t before = seq.size();
        condition(seq, i + 1, end);
        // i moves by the growth of the range, so ++i lands on the token that ended the clause.
        // E.g. where at 2, end 5 and two tokens added: i = 6, and the loop resumes at 7.
        i = end + seq.size() - before - 1;
    }
}

// Each FROM subquery with no name after it gets AS jet_sN from the rewriter's running counter, so
// the names do not repeat. Nested groups are handled first.
void Rewriter::postgresSubqueryAliases(Seq& seq) {
    for (Node& n : seq)
        if (n.isGroup()) postgresSubqueryAliases(n.children);
    bool inFrom = false;
    for (size_t i = 0; i < seq.size(); ++i) {
        const Node& n = seq[i];
        if (n.isWord("from")) {
            inFrom = true;
            continue;
        }
        if (n.isWord("where") || n.isWord("group") || n.isWord("order") || n.isWord("having") ||
            n.isWord("union") || n.isWord("limit") || n.isWord("on") || n.isWord("set")) {
            // On keeps the FROM state, because more join items follow its condition; each other
            // listed word ends the FROM list.
            inFrom = n.isWord("on") ? inFrom : false;
            if (n.isWord("on")) {
                // The condition runs to the next join or item of the list.
                while (i + 1 < seq.size() && !seq[i + 1].is(TokenKind::Comma) && !endsClause(seq[i + 1])) ++i;
            }
            continue;
        }
        if (!inFrom || !isSubquery(n)) continue;
        // A following as, quoted name or non-keyword word is taken as an existing alias; a keyword
        // such as where means there is none.
        const bool named =
            i + 1 < seq.size() && (seq[i + 1].isWord("as") || seq[i + 1].is(TokenKind::Name) ||
                                   (seq[i + 1].is(TokenKind::Word) && !isKeyword(seq[i + 1].token)));
        if (named) continue;
        seq.insert(seq.begin() + long(i) + 1,
                   {Node::word(QStringLiteral("AS")),
                    Node::word(QStringLiteral("jet_s%1").arg(++subqueryAliases_))});
        // Steps over the two inserted nodes.
        i += 2;
    }
}

// Needs at least the two leading nodes. Each term keeps its asc/desc. With outputNames, a
// three-token column reference keeps only its last token. Text columns are wrapped in
// jet_sortkey(...), and each term gets NULLS FIRST or LAST.
void Rewriter::postgresOrder(Seq& order, bool outputNames) {
    // order: ORDER BY term, term, …
    Seq head(std::make_move_iterator(order.begin()), std::make_move_iterator(order.begin() + 2));
    std::vector<Seq> terms =
        splitByComma(Seq(std::make_move_iterator(order.begin() + 2), std::make_move_iterator(order.end())));
    Seq out = std::move(head);
    bool first = true;
    for (Seq& term : terms) {
        if (!first) out.push_back(Node::comma());
        first = false;
        Seq dir;
        // The direction comes off the end so the term can be tested and wrapped alone; it is put
        // back after the term.
        if (!term.empty() && (term.back().isWord("asc") || term.back().isWord("desc"))) {
            dir.push_back(std::move(term.back()));
            term.pop_back();
        }
        if (outputNames && term.size() == 3 && isColumnRef(term)) term.erase(term.begin(), term.begin() + 2);
        // The program's text order (letter case ignored, Ё after Е) is a sort key made on the server.
        if (isTextColumn(term)) {
            Seq key{Node::word(QStringLiteral("jet_sortkey")), Node::group(std::move(term))};
            term = std::move(key);
        }
        // Null is the smallest value, as on SQLite: first going up, last going down.
        const bool descending = !dir.empty() && dir[0].isWord("desc");
        std::move(term.begin(), term.end(), std::back_inserter(out));
        std::move(dir.begin(), dir.end(), std::back_inserter(out));
        out.push_back(Node::word(QStringLiteral("NULLS")));
        out.push_back(Node::word(descending ? QStringLiteral("LAST") : QStringLiteral("FIRST")));
    }
    order = std::move(out);
}

// Each "a [NOT] LIKE b" becomes "[NOT] jet_like(a, b)", with the operands bounded by operandStart
// and operandEnd; an empty side stops with an error at the like token.
void Rewriter::rewriteLike(Seq& seq) {
    for (size_t i = 0; i < seq.size(); ++i) {
        if (!seq[i].isWord("like")) continue;
        // A not just before like is taken into the rewrite and put back in front of the call.
        const bool negated = i > 0 && seq[i - 1].isWord("not");
        const size_t leftEnd = negated ? i - 1 : i;
        const size_t start = operandStart(seq, leftEnd);
        if (start == leftEnd) failAt(QStringLiteral("нет левой части операции Like"), seq[i].token);
        const size_t end = operandEnd(seq, i + 1);
        if (end == i + 1) failAt(QStringLiteral("нет правой части операции Like"), seq[i].token);
        Seq inside(std::make_move_iterator(seq.begin() + long(start)),
                   std::make_move_iterator(seq.begin() + long(leftEnd)));
        inside.push_back(Node::comma());
        std::move(seq.begin() + long(i) + 1, seq.begin() + long(end), std::back_inserter(inside));
        Seq call;
        if (negated) call.push_back(Node::word(QStringLiteral("NOT")));
        call.push_back(Node::word(QStringLiteral("jet_like")));
        call.push_back(Node::group(std::move(inside)));
        seq.erase(seq.begin() + long(start), seq.begin() + long(end));
        seq.insert(seq.begin() + long(start), std::make_move_iterator(call.begin()),
                   std::make_move_iterator(call.end()));
        // The scan goes on after the inserted call, so the moved operands are not scanned again.
        i = start + call.size() - 1;
    }
}

}  // namespace sql::jet
