// The FROM list: joins are parsed into a tree so that a RIGHT JOIN can be written as the LEFT JOIN
// with its sides swapped, which every engine we target runs the same way.
#include <iterator>
#include <memory>

#include "platform/sql/Rewriter.h"

namespace sql::jet {

namespace {

bool isJoinStart(const Node& n) {
    return n.isWord("inner") || n.isWord("left") || n.isWord("right") || n.isWord("full") ||
           n.isWord("cross") || n.isWord("join");
}

// Places in the FROM list, never copies of it: an operand may be a subquery nested to any depth.
struct Span {
    size_t from = 0, to = 0;
    bool empty() const { return from == to; }
};

struct JoinTree {
    Span leaf;  // an operand (table, alias, parenthesised join or subquery) when left/right are empty
    std::unique_ptr<JoinTree> left, right;
    Span kind;                 // the join words, e.g. LEFT OUTER JOIN
    Span on;                   // the condition, without the ON
    bool rightAsLeft = false;  // a RIGHT JOIN whose sides were swapped: written as LEFT
};

class JoinParser {
public:
    JoinParser(const Seq& seq, size_t from, size_t to, const Rewriter& r)
        : seq_(seq), pos_(from), to_(to), r_(r) {}

    // One comma-separated item of the FROM list.
    std::unique_ptr<JoinTree> parseItem() {
        auto tree = operand();
        size_t joins = 0;
        while (pos_ < to_ && !seq_[pos_].is(TokenKind::Comma)) {
            // Every join is one more level of the tree that the rewrites walk recursively.
            if (++joins > kMaxNesting)
                r_.failAt(QStringLiteral("слишком много соединений таблиц (больше %1)").arg(kMaxNesting),
                          seq_[pos_].token);
            auto node = std::make_unique<JoinTree>();
            node->kind.from = pos_;
            while (pos_ < to_ && !seq_[pos_].isWord("join")) {
                if (!isJoinStart(seq_[pos_]) && !seq_[pos_].isWord("outer"))
                    r_.failAt(
                        QStringLiteral("неожиданное слово '%1' в списке таблиц").arg(seq_[pos_].token.text),
                        seq_[pos_].token);
                ++pos_;
            }
            if (pos_ >= to_) r_.fail(QStringLiteral("незаконченное соединение таблиц"));
            node->kind.to = ++pos_;
            node->left = std::move(tree);
            node->right = operand();
            if (pos_ < to_ && seq_[pos_].isWord("on")) {
                node->on.from = ++pos_;
                while (pos_ < to_ && !isJoinStart(seq_[pos_]) && !seq_[pos_].is(TokenKind::Comma)) ++pos_;
                node->on.to = pos_;
                if (node->on.empty()) r_.fail(QStringLiteral("нет условия после ON"));
            }
            tree = std::move(node);
        }
        return tree;
    }

    bool atEnd() const { return pos_ >= to_; }
    void skipComma() { ++pos_; }

private:
    std::unique_ptr<JoinTree> operand() {
        auto t = std::make_unique<JoinTree>();
        t->leaf.from = pos_;
        while (pos_ < to_ && !isJoinStart(seq_[pos_]) && !seq_[pos_].isWord("on") &&
               !seq_[pos_].is(TokenKind::Comma))
            ++pos_;
        t->leaf.to = pos_;
        if (t->leaf.empty())
            r_.fail(pos_ < to_ ? QStringLiteral("нет таблицы перед '%1'").arg(seq_[pos_].token.text)
                               : QStringLiteral("нет таблицы в конце списка таблиц"));
        return t;
    }

    const Seq& seq_;
    size_t pos_, to_;
    const Rewriter& r_;
};

void swapRightJoins(JoinTree& t, const Seq& seq) {
    if (!t.left) return;
    swapRightJoins(*t.left, seq);
    swapRightJoins(*t.right, seq);
    if (!t.kind.empty() && seq[t.kind.from].isWord("right")) {
        std::swap(t.left, t.right);
        t.rightAsLeft = true;
    }
}

void moveSpan(Seq& src, Span span, Seq& out) {
    std::move(src.begin() + long(span.from), src.begin() + long(span.to), std::back_inserter(out));
}

// Appends the join to out, moving its nodes from src; a join that is the right operand of another
// goes inside parentheses.
void emitJoin(const JoinTree& t, Seq& src, Seq& out) {
    if (!t.left) {
        moveSpan(src, t.leaf, out);
        return;
    }
    emitJoin(*t.left, src, out);
    if (t.rightAsLeft) {
        Node left = std::move(src[t.kind.from]);
        left.token.text = QStringLiteral("LEFT");
        out.push_back(std::move(left));
        moveSpan(src, Span{t.kind.from + 1, t.kind.to}, out);
    } else {
        moveSpan(src, t.kind, out);
    }
    if (t.right->left) {
        Node group = Node::group({});
        emitJoin(*t.right, src, group.children);
        out.push_back(std::move(group));
    } else {
        emitJoin(*t.right, src, out);
    }
    if (!t.on.empty()) {
        out.push_back(Node::word(QStringLiteral("ON")));
        moveSpan(src, t.on, out);
    }
}

}  // namespace

void Rewriter::rewriteJoins(Seq& seq, size_t from, size_t to) {
    if (findWord(seq, from, to, {"right"}) == to) return;
    JoinParser parser(seq, from, to, *this);
    std::vector<std::unique_ptr<JoinTree>> items;
    while (!parser.atEnd()) {
        items.push_back(parser.parseItem());
        swapRightJoins(*items.back(), seq);
        if (!parser.atEnd()) parser.skipComma();
    }
    // Parsed to the end before anything moves, so a refusal leaves seq whole.
    Seq out;
    for (const auto& item : items) {
        if (!out.empty()) out.push_back(Node::comma());
        emitJoin(*item, seq, out);
    }
    seq.erase(seq.begin() + long(from), seq.begin() + long(to));
    seq.insert(seq.begin() + long(from), std::make_move_iterator(out.begin()),
               std::make_move_iterator(out.end()));
}

}  // namespace sql::jet

namespace sql::jet {

namespace {

void collectTables(const JoinTree& t, const Seq& seq, const Rewriter& r,
                   std::vector<Rewriter::TableRef>& out) {
    if (t.left) {
        for (size_t k = t.kind.from; k < t.kind.to; ++k)
            if (!seq[k].isWord("inner") && !seq[k].isWord("join"))
                r.failAt(
                    QStringLiteral("в обновлении нескольких таблиц допустимо только INNER JOIN, а не '%1'")
                        .arg(seq[k].token.text),
                    seq[k].token);
        collectTables(*t.left, seq, r, out);
        collectTables(*t.right, seq, r, out);
        return;
    }
    if (t.leaf.to - t.leaf.from == 1 && seq[t.leaf.from].isGroup()) {
        const Seq& inside = seq[t.leaf.from].children;
        auto inner = r.joinedTables(inside, 0, inside.size());
        out.insert(out.end(), inner.begin(), inner.end());
        return;
    }
    const Node* l = &seq[t.leaf.from];
    const size_t size = t.leaf.to - t.leaf.from;
    auto isName = [](const Node& n) {
        return (n.is(TokenKind::Word) && !isKeyword(n.token)) || n.is(TokenKind::Name);
    };
    if (size == 0 || !isName(l[0]))
        r.fail(QStringLiteral("в обновлении нескольких таблиц ожидается имя таблицы"));
    Rewriter::TableRef ref{Seq{l[0]}, l[0].token.text};
    if (size == 2 && isName(l[1])) {
        ref.alias = l[1].token.text;
    } else if (size == 3 && l[1].isWord("as") && isName(l[2])) {
        ref.alias = l[2].token.text;
    } else if (size != 1) {
        r.failAt(QStringLiteral("неожиданное '%1' после имени таблицы").arg(l[1].token.text), l[1].token);
    }
    out.push_back(std::move(ref));
}

}  // namespace

std::vector<Rewriter::TableRef> Rewriter::joinedTables(const Seq& seq, size_t from, size_t to) const {
    JoinParser parser(seq, from, to, *this);
    std::vector<TableRef> out;
    while (!parser.atEnd()) {
        auto item = parser.parseItem();
        collectTables(*item, seq, *this, out);
        if (!parser.atEnd()) parser.skipComma();
    }
    return out;
}

}  // namespace sql::jet
