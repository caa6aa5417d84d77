// The FROM list: joins are parsed into a tree so that a RIGHT JOIN can be written as the LEFT JOIN
// with its sides swapped, which every engine we target runs the same way.
#include <memory>

#include "platform/sql/Rewriter.h"

namespace sql::jet {

namespace {

bool isJoinStart(const Node& n) {
    return n.isWord("inner") || n.isWord("left") || n.isWord("right") || n.isWord("full") ||
           n.isWord("cross") || n.isWord("join");
}

struct JoinTree {
    Seq leaf;  // an operand (table, alias, parenthesised join or subquery) when left/right are empty
    std::unique_ptr<JoinTree> left, right;
    Seq kind;  // the join words, e.g. LEFT OUTER JOIN
    Seq on;    // the condition, without the ON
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
            while (pos_ < to_ && !seq_[pos_].isWord("join")) {
                if (!isJoinStart(seq_[pos_]) && !seq_[pos_].isWord("outer"))
                    r_.failAt(
                        QStringLiteral("неожиданное слово '%1' в списке таблиц").arg(seq_[pos_].token.text),
                        seq_[pos_].token);
                node->kind.push_back(seq_[pos_++]);
            }
            if (pos_ >= to_) r_.fail(QStringLiteral("незаконченное соединение таблиц"));
            node->kind.push_back(seq_[pos_++]);
            node->left = std::move(tree);
            node->right = operand();
            if (pos_ < to_ && seq_[pos_].isWord("on")) {
                ++pos_;
                while (pos_ < to_ && !isJoinStart(seq_[pos_]) && !seq_[pos_].is(TokenKind::Comma))
                    node->on.push_back(seq_[pos_++]);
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
        while (pos_ < to_ && !isJoinStart(seq_[pos_]) && !seq_[pos_].isWord("on") &&
               !seq_[pos_].is(TokenKind::Comma))
            t->leaf.push_back(seq_[pos_++]);
        if (t->leaf.empty())
            r_.fail(pos_ < to_ ? QStringLiteral("нет таблицы перед '%1'").arg(seq_[pos_].token.text)
                               : QStringLiteral("нет таблицы в конце списка таблиц"));
        return t;
    }

    const Seq& seq_;
    size_t pos_, to_;
    const Rewriter& r_;
};

void swapRightJoins(JoinTree& t) {
    if (!t.left) return;
    swapRightJoins(*t.left);
    swapRightJoins(*t.right);
    if (!t.kind.empty() && t.kind.front().isWord("right")) {
        std::swap(t.left, t.right);
        t.kind.front().token.text = QStringLiteral("LEFT");
    }
}

// Appends the join to out; a join that is the right operand of another goes inside parentheses.
void emitJoin(const JoinTree& t, Seq& out) {
    if (!t.left) {
        out.insert(out.end(), t.leaf.begin(), t.leaf.end());
        return;
    }
    emitJoin(*t.left, out);
    out.insert(out.end(), t.kind.begin(), t.kind.end());
    if (t.right->left) {
        Node group = Node::group({});
        emitJoin(*t.right, group.children);
        out.push_back(std::move(group));
    } else {
        emitJoin(*t.right, out);
    }
    if (!t.on.empty()) {
        out.push_back(Node::word(QStringLiteral("ON")));
        out.insert(out.end(), t.on.begin(), t.on.end());
    }
}

}  // namespace

void Rewriter::rewriteJoins(Seq& seq, size_t from, size_t to) {
    if (findWord(seq, from, to, {"right"}) == to) return;
    JoinParser parser(seq, from, to, *this);
    Seq out;
    while (!parser.atEnd()) {
        auto item = parser.parseItem();
        swapRightJoins(*item);
        if (!out.empty()) out.push_back(Node::comma());
        emitJoin(*item, out);
        if (!parser.atEnd()) parser.skipComma();
    }
    seq.erase(seq.begin() + long(from), seq.begin() + long(to));
    seq.insert(seq.begin() + long(from), out.begin(), out.end());
}

}  // namespace sql::jet

namespace sql::jet {

namespace {

void collectTables(const JoinTree& t, const Rewriter& r, std::vector<Rewriter::TableRef>& out) {
    if (t.left) {
        for (const Node& k : t.kind)
            if (!k.isWord("inner") && !k.isWord("join"))
                r.failAt(
                    QStringLiteral("в обновлении нескольких таблиц допустимо только INNER JOIN, а не '%1'")
                        .arg(k.token.text),
                    k.token);
        collectTables(*t.left, r, out);
        collectTables(*t.right, r, out);
        return;
    }
    const Seq& l = t.leaf;
    if (l.size() == 1 && l[0].isGroup()) {
        auto inner = r.joinedTables(l[0].children, 0, l[0].children.size());
        out.insert(out.end(), inner.begin(), inner.end());
        return;
    }
    auto isName = [](const Node& n) {
        return (n.is(TokenKind::Word) && !isKeyword(n.token)) || n.is(TokenKind::Name);
    };
    if (l.empty() || !isName(l[0]))
        r.fail(QStringLiteral("в обновлении нескольких таблиц ожидается имя таблицы"));
    Rewriter::TableRef ref{Seq{l[0]}, l[0].token.text};
    if (l.size() == 2 && isName(l[1])) {
        ref.alias = l[1].token.text;
    } else if (l.size() == 3 && l[1].isWord("as") && isName(l[2])) {
        ref.alias = l[2].token.text;
    } else if (l.size() != 1) {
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
        collectTables(*item, *this, out);
        if (!parser.atEnd()) parser.skipComma();
    }
    return out;
}

}  // namespace sql::jet
