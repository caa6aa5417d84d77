// Timing of the dialect translator on long statements: lists of & expressions, one long & chain,
// lists of IsNull and Date() calls, qualified assignments, in-lists and lists deep inside nested
// subqueries or calls, each at 10 000 and 80 000 items (or at the sizes given as arguments). The time of a
// statement should grow with its length, not with its square. Prints one line per figure.
#include <QElapsedTimer>
#include <QTextStream>
#include <functional>

#include "platform/sql/DatabaseError.h"
#include "platform/sql/Translator.h"

namespace {

QTextStream out(stdout);

// item is called for 0 to n-1 and the results are joined with separator, a comma and a blank by
// default. An n of 0 gives an empty text, so the statement loses its list.
QString list(int n, const std::function<QString(int)>& item,
             const QString& separator = QStringLiteral(", ")) {
    QStringList items;
    items.reserve(n);
    for (int i = 0; i < n; ++i) items << item(i);
    return items.join(separator);
}

// A tested form is its label together with a builder that turns an item count into the whole
// statement text.
struct Shape {
    const char* what;
    std::function<QString(int)> statement;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    // Each argument is one size read with atoi, and text that is not a number becomes 0.
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {10000, 80000};
    const std::vector<Shape> shapes = {
        {"list of & expressions",
         [](int n) {
             return QStringLiteral("select ") +
                    list(n, [](int i) { return QStringLiteral("a%1 & 'x'").arg(i); }) +
                    QStringLiteral(" from T");
         }},
        {"one & chain",
         [](int n) {
             return QStringLiteral("select ") +
                    list(
                        n, [](int i) { return QStringLiteral("a%1").arg(i); }, QStringLiteral(" & ")) +
                    QStringLiteral(" from T");
         }},
        {"list of IsNull calls",
         [](int n) {
             return QStringLiteral("select ") +
                    list(n, [](int i) { return QStringLiteral("IsNull(a%1)").arg(i); }) +
                    QStringLiteral(" from T");
         }},
        {"list of Date() calls",
         [](int n) {
             return QStringLiteral("select ") + list(n, [](int) { return QStringLiteral("Date()"); }) +
                    QStringLiteral(" from T");
         }},
        {"qualified assignments",
         [](int n) {
             return QStringLiteral("update Goods g set ") +
                    list(n, [](int i) { return QStringLiteral("g.a%1 = %1").arg(i); });
         }},
        {"assignments of a joined update",
         [](int n) {
             return QStringLiteral("update Goods g inner join Journal j on g.idgoods=j.idgoods set ") +
                    list(n, [](int i) { return QStringLiteral("g.a%1 = j.b%1").arg(i); });
         }},
        {"in-list",
         [](int n) {
             // The list ends with a comma before the closing parenthesis, so the translator meets
             // that form at full length.
             return QStringLiteral("select * from Goods where idgoods in (") +
                    list(n, [](int i) { return QString::number(i); }) + QStringLiteral(",)");
         }},
        {"list inside subqueries nested 190 deep",
         [](int n) {
             // The depth stays at 190 while only the inner list grows with n, so a time that rises
             // with n comes from the list and not from the nesting.
             return QStringLiteral("select * from ") + QStringLiteral("(select * from ").repeated(190) +
                    QStringLiteral("(select ") + list(n, [](int i) { return QStringLiteral("a%1").arg(i); }) +
                    QStringLiteral(" from T)") + QStringLiteral(")").repeated(190);
         }},
        {"list inside calls nested 190 deep",
         [](int n) {
             // This is the same fixed-depth test, but the list sits inside nested Nz call
             // arguments instead of subqueries.
             return QStringLiteral("select ") + QStringLiteral("Nz(").repeated(190) +
                    QStringLiteral("a in (") + list(n, [](int i) { return QString::number(i); }) +
                    QStringLiteral(")") + QStringLiteral(")").repeated(190) + QStringLiteral(" from T");
         }},
        {"list of divisions and Mod",
         [](int n) {
             return QStringLiteral("select ") +
                    list(n, [](int i) { return QStringLiteral("a%1 / 2 mod 3").arg(i); }) +
                    QStringLiteral(" from T");
         }},
    };
    for (const Shape& s : shapes) {
        for (int n : sizes) {
            // The text is built before the timer starts, so only the translation is measured, and
            // its result is discarded.
            const QString statement = s.statement(n);
            QElapsedTimer t;
            t.start();
            try {
                sql::Translator::translateUncached(statement);
            } catch (const sql::EDatabaseError& e) {
                // A refusal is reported in place of a time and the next size follows. Other
                // exceptions are not caught and end the program.
                out << s.what << ", " << n << " items: refused: " << e.message() << '\n';
                continue;
            }
            // elapsed() gives whole milliseconds, and the flush shows each figure as soon as it is
            // measured.
            out << s.what << ", " << n << " items: " << t.elapsed() << " ms\n";
            out.flush();
        }
    }
    return 0;
}
