/*
 * Prints every buyer's debt from a file opened read-only by reusing the noncash debtors object,
 * which reads through the shared connection source. A scope object points that source at the
 * file's connection only while the object is built and queried. The rows are printed after the
 * scope has ended.
 */
#include "cli/DebtsCommand.h"

#include "core/DataIntf.h"
#include "db/DbFile.h"
#include "noncash/BznDolg.h"
#include "noncash/NonCashMoney.h"
#include "platform/data/MemTable.h"

namespace cli {

namespace {

// The debts are computed by the window's data objects, which work on the shared connection: for the
// command that is the file it was given, and nothing else afterwards.
class SharedConnectionScope {
public:
    explicit SharedConnectionScope(sql::ConnectionPtr c) {
        // The lambda holds its own copy of the connection pointer, keeping the connection alive
        // while the source is set.
        SetSharedConnectionSource([c = std::move(c)] { return c; });
    }
    // Clearing the source on destruction leaves no later code reading this file; copying is
    // deleted so the reset happens once.
    ~SharedConnectionScope() { SetSharedConnectionSource(nullptr); }
    SharedConnectionScope(const SharedConnectionScope&) = delete;
    SharedConnectionScope& operator=(const SharedConnectionScope&) = delete;
};

}  // namespace

QString DebtsCommand::details() const {
    return QStringLiteral(
        "Печатает каждого покупателя в одной строке: краткое название и долг с двумя знаками после\n"
        "точки. Долг считается так же, как в списке «Должники» окна «Безнал»: отгруженное покупателю\n"
        "без счета и по открытым счетам, за вычетом оплат по открытым счетам и всех возвратов, с\n"
        "учетом переносов долга на открытые счета и с них; закрытые счета в долг не входят.\n"
        "Файл открывается только для чтения и не изменяется.\n");
}

int DebtsCommand::run(const CommandArgs& args, QTextStream& out) {
    args.requirePositional(1, synopsis());
    const QString file = args.positional()[0];
    sql::ConnectionPtr c = db::DbFile::open(file, db::DbFile::Access::ReadOnly);
    QList<QPair<QString, QString>> rows;
    {
        SharedConnectionScope scope(c);
        // It is declared after the scope, so the debts object is destroyed before the shared
        // source is cleared.
        std::unique_ptr<noncash::TBznDolg> dolg;
        // A failure while building the debts is rethrown with the file name added to its message.
        try {
            dolg = std::make_unique<noncash::TBznDolg>();
        } catch (const Exception& e) {
            throw Exception(QStringLiteral("Не удалось посчитать долги покупателей в файле %1: %2")
                                .arg(file, e.message()));
        }
        const data::MemTable& t = dolg->Table();
        // Column 1 gives the printed name and column 0 the key passed to DebtOf.
        for (int row = 0; row < t.recordCount(); ++row)
            rows.append(
                {t.valueAt(row, 1).toString(), noncash::PointText(dolg->DebtOf(t.valueAt(row, 0).toInt()))});
    }
    qsizetype width = 0;
    for (const auto& r : rows) width = std::max(width, r.first.size());
    // Names are left-justified to the longest one. With "Альфа" and "Бета-Торг", the first gets
    // four spaces of padding before the three-space gap and the debt.
    for (const auto& r : rows)
        out << r.first.leftJustified(width) << QStringLiteral("   ") << r.second << '\n';
    return 0;
}

}  // namespace cli
