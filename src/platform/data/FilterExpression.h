#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace data {

class Dataset;

// A local filter expression parsed once into a tree and evaluated against rows in memory.
// Grammar (keywords in any case):
//   expr   := and { OR and }         and := not { AND not }      not := NOT not | cmp
//   cmp    := sum [ (= <> != < <= > >=) sum | [NOT] LIKE sum | IS [NOT] NULL | [NOT] IN ( list ) ]
//   sum    := prod { (+|-) prod }    prod := unary { (*|/) unary }    unary := - unary | atom
//   atom   := number | 'text' | "text" | TRUE | FALSE | NULL | name | [name] | ( expr )
// Numbers may carry a decimal comma ("4,995") as the filter row writes them. Like takes % and _.
// Yes/No values are -1/0, so "chk=-1" and "hidden=False" both work.
class FilterExpression {
public:
    struct Node;
    // Resolves a field name to a column index; -1 when unknown.
    using Resolver = std::function<int(const QString& name)>;
    // Reads the value of a column index for the row being tested.
    using Reader = std::function<QVariant(int column)>;

    // Raises EFilterError with the reason when the text cannot be parsed or names an unknown field.
    static std::shared_ptr<FilterExpression> parse(const QString& text, const Resolver& resolve);
    ~FilterExpression();

    // True when the row satisfies the expression (a null result counts as false).
    bool matches(const Reader& read, bool caseInsensitive) const;
    const QString& text() const { return text_; }

private:
    FilterExpression() = default;
    QString text_;
    std::unique_ptr<Node> root_;
};

}  // namespace data
