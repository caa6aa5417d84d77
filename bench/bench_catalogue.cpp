// Opening the goods catalogue and typing a filter over a shop with 100 000 articles in one section.
// Prints the time of each step; each should stay under a second.

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>

#include "goods/GoodsSql.h"
#include "goods/GoodsTotals.h"
#include "goods/TdmGoods.h"
#include "platform/data/Dataset.h"
#include "platform/sql/Connection.h"

namespace {

constexpr int kArticles = 100000;

void createShop(sql::Connection& c) {
    const char* ddl[] = {
        "create table Types (idtype integer primary key autoincrement, prnt integer, name varchar(100))",
        "create table Edizm (ided integer primary key autoincrement, ed varchar(50))",
        "create table Goods (idgoods integer primary key autoincrement, idtype integer, catnomer "
        "varchar(100),"
        " mark varchar(255), ided integer, price double, zak double, rest1 double, rest2 double,"
        " hidden integer not null default 0, chk integer not null default 0, sold real)",
    };
    for (const char* s : ddl) c.execute(QString::fromUtf8(s));
    c.execute(QStringLiteral("insert into Edizm(ed) values('шт')"));
    c.execute(QStringLiteral("insert into Types(prnt, name) values(0, 'Все подряд')"));
    const QStringList words = {QStringLiteral("Гвоздь"),  QStringLiteral("Шуруп"), QStringLiteral("Болт"),
                               QStringLiteral("Гайка"),   QStringLiteral("Шайба"), QStringLiteral("Дюбель"),
                               QStringLiteral("Саморез"), QStringLiteral("Скоба")};
    sql::Transaction tr(c);
    for (int i = 1; i <= kArticles; ++i) {
        const double zak = 1 + (i % 500) * 0.37;
        c.execute(
            QStringLiteral("insert into Goods(idtype, catnomer, mark, ided, price, zak, rest1, rest2) "
                           "values(1, :c, :m, 1, :p, :z, :r1, :r2)"),
            {{QStringLiteral("c"), QStringLiteral("K-%1").arg(i * 7 % 100000)},
             {QStringLiteral("m"),
              QStringLiteral("%1 %2x%3 арт.%4").arg(words[i % words.size()]).arg(i % 12).arg(i % 90).arg(i)},
             {QStringLiteral("p"), zak * 1.3},
             {QStringLiteral("z"), zak},
             {QStringLiteral("r1"), double(i % 17)},
             {QStringLiteral("r2"), double(i % 5)}});
    }
    tr.commit();
}

double ms(QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QTemporaryDir dir;
    auto conn = sql::Connection::open(dir.filePath(QStringLiteral("shop.db")),
                                      sql::Connection::OpenMode::CreateIfMissing);
    QElapsedTimer t;
    t.start();
    createShop(*conn);
    std::printf("shop with %d articles in one section created in %.0f ms\n", kArticles, ms(t));

    goods::TdmGoods dm(nullptr, conn);
    dm.setSelectedSectionSource([] { return 1; });
    const QString cond = goods::GoodsSql::sectionCondition(QStringLiteral("1,"), goods::ViewMode::Catalogue);

    t.restart();
    {
        int n = 0;
        conn->forEachRow(goods::GoodsSql::selectForCondition(cond), {}, [&](const QVariantList&) { ++n; return true; });
        std::printf("PROBE raw select %.0f ms (%d)\n", ms(t), n);
        t.restart();
        n = 0;
        conn->forEachRow(QStringLiteral("select * from Goods where not hidden and idtype in (1) order by mark"), {}, [&](const QVariantList&) { ++n; return true; });
        std::printf("PROBE raw unsorted %.0f ms (%d)\n", ms(t), n);
        t.restart();
    }
    dm.sections().load();
    dm.openGoods(goods::GoodsSql::selectForCondition(cond));
    const double openMs = ms(t);
    t.restart();
    auto totals = goods::TGoodsTotals::compute(*conn, QString(), cond);
    const double totalsMs = ms(t);
    std::printf("open catalogue: goods %.0f ms + footer totals %.0f ms = %.0f ms (%d rows, N=%lld)\n", openMs,
                totalsMs, openMs + totalsMs, dm.mtbGds().recordCount(), totals ? totals->count : -1LL);

    const QString filters[] = {QStringLiteral("(mark Like '%шуруп 5%')"),
                               QStringLiteral("(price >= 4,995) and (price < 5,005)"),
                               QStringLiteral("(ID Like '%777%')")};
    for (const QString& f : filters) {
        t.restart();
        dm.mtbGds().applyFilter(f);
        dm.mtbGds().last();
        dm.mtbGds().first();
        const double filterMs = ms(t);
        t.restart();
        auto ft = goods::TGoodsTotals::compute(*conn, f, cond);
        const double ftMs = ms(t);
        std::printf("filter %s: rows %.0f ms + totals %.0f ms = %.0f ms (%d rows)\n", qPrintable(f), filterMs,
                    ftMs, filterMs + ftMs, dm.mtbGds().recordCount());
    }
    t.restart();
    dm.mtbGds().setSort(QStringLiteral("idgoods DESC,"));
    std::printf("sort by code: %.0f ms\n", ms(t));
    return 0;
}
