/*
 * Tests order planning in TOrderPlan against a test database. Covered are the need stored in
 * Goods.sold from recent posted sales, forcing or clearing the need of chosen articles, filling
 * ZakazExlExport for the catalogue and order views, and the own-firm header line. Every call
 * writes to the database, and the tests read the stored columns back. So ComputeOrder and
 * MarkForOrder are judged only by what they leave in Goods.
 */
#include <gtest/gtest.h>

#include "fixtures/CaseName.h"
#include "fixtures/TestDatabase.h"
#include "pricing/OrderPlan.h"

using pricing::TOrderPlan;

namespace {

class OrderPlanTest : public ::testing::Test {
protected:
    // A posted sale from the shop `daysAgo` days before now.
    void sold(qint64 idgoods, double amount, double daysAgo, bool posted = true) {
        // Sale dates are counted back in days from the server clock read from SrvrTime.
        const double now = db.scalar(QStringLiteral("select servertime from SrvrTime")).toDouble();
        const qint64 n =
            db.addWaybill({.data = now - daysAgo, .idow = 1, .otkogo = 1, .idk = 2, .done = posted});
        db.addLine({.idgoods = idgoods, .amount = amount, .price = 10, .idnakl = n});
    }
    // The need that ComputeOrder or MarkForOrder leaves in an article's sold column.
    double need(qint64 id) {
        return db.value(QStringLiteral("Goods"), id, QStringLiteral("sold")).toDouble();
    }

    TestDatabase db;
};

TEST_F(OrderPlanTest, TheNeedIsTheBestWeekTimesTheWeeks) {
    const int s = db.addSection(QStringLiteral("Бакалея"));
    const qint64 sugar = db.addArticle(s, QStringLiteral("Сахар"), 60, 40, 1, 0);
    const qint64 salt = db.addArticle(s, QStringLiteral("Соль"), 20, 10);
    const qint64 flour = db.addArticle(s, QStringLiteral("Мука"), 50, 30);
    // Sugar: 3 this week (2 + 1), 5 the week before; salt: only an unposted sale; flour: nothing.
    sold(sugar, 2, 1);
    sold(sugar, 1, 3);
    sold(sugar, 5, 10);
    sold(salt, 4, 2, false);
    // Every article starts with sold at 7, so a value that was not overwritten would show.
    db.conn().execute(QStringLiteral("update Goods set sold=7"));
    for (int weeks = 1; weeks <= 4; ++weeks) {
        TOrderPlan::ComputeOrder(db.conn(), weeks);
        // The week before is the best, with 5 sold, so weeks = 3 gives 15.
        EXPECT_DOUBLE_EQ(need(sugar), 5.0 * weeks) << weeks;
        // An unposted sale counts for nothing, and an article with no sales ends at 0 instead of
        // keeping 7.
        EXPECT_DOUBLE_EQ(need(salt), 0) << weeks;
        EXPECT_DOUBLE_EQ(need(flour), 0) << weeks;
    }
    // The same weeks twice give the same result.
    TOrderPlan::ComputeOrder(db.conn(), 2);
    // Two runs still give 10, not 20, because the need is recomputed rather than added to.
    TOrderPlan::ComputeOrder(db.conn(), 2);
    EXPECT_DOUBLE_EQ(need(sugar), 10);
    // Five weeks is outside the accepted range and throws EOrderPlan.
    EXPECT_THROW(TOrderPlan::ComputeOrder(db.conn(), 5), pricing::EOrderPlan);
}

// One MarkForOrder call: whether to include, the shop and warehouse stock (null meaning none) and
// the need expected after the call.
struct MarkCase {
    const char* name;
    bool include;
    QVariant rest1;
    QVariant rest2;
    double expected;
};

class MarkForOrderTest : public OrderPlanTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(MarkForOrderTest, ForcesTheNeed) {
    const MarkCase& c = GetParam();
    const int s = db.addSection(QStringLiteral("Бакалея"));
    const qint64 a = db.addArticle(
        {.idtype = s, .mark = QStringLiteral("Сахар"), .rest1 = c.rest1, .rest2 = c.rest2, .sold = 3});
    const qint64 other = db.addArticle({.idtype = s, .mark = QStringLiteral("Соль"), .sold = 3});
    // Only the listed article is touched, and the other keeps its need of 3. Excluding sets the
    // need to 0, and including with no stock gives 1.
    TOrderPlan::MarkForOrder(db.conn(), {a}, c.include);
    EXPECT_DOUBLE_EQ(need(a), c.expected);
    EXPECT_DOUBLE_EQ(need(other), 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkForOrderTest,
                         ::testing::Values(MarkCase{"include negative shop stock", true, -2, 5, 8},
                                           MarkCase{"include without stock", true, QVariant(), QVariant(), 1},
                                           MarkCase{"include plain stock", true, 2, 3, 6},
                                           MarkCase{"exclude", false, 2, 3, 0}),
                         CaseName());

class ExportTableTest : public OrderPlanTest {
protected:
    // Each row comes back joined with |, with null columns shown as <null>.
    QStringList exported() {
        return db.rows(QStringLiteral(
            "select tname, mark, catnomer, zak, sold, rest, idtype from ZakazExlExport order by id"));
    }
};

TEST_F(ExportTableTest, CatalogueViewWritesHeadersArticlesAndSeparators) {
    const int food = db.addSection(QStringLiteral("Продукты"));
    const int tea = db.addSection(QStringLiteral("Чай"), food);
    const int coffee = db.addSection(QStringLiteral("Кофе"), food);
    const int tools = db.addSection(QStringLiteral("Инструмент"));
    db.addArticle(
        {.idtype = food, .catnomer = QStringLiteral("A1"), .mark = QStringLiteral("Сахар"), .price = 12.5});
    db.addArticle({.idtype = food, .mark = QStringLiteral("Мука"), .price = 40});
    db.addArticle({.idtype = food, .mark = QStringLiteral("Скрытый"), .price = 1, .hidden = true});
    db.addArticle({.idtype = tea, .mark = QStringLiteral("Чай черный"), .price = 90});
    db.addArticle({.idtype = coffee, .mark = QStringLiteral("Кофе молотый"), .price = 300});
    db.addArticle({.idtype = tools, .mark = QStringLiteral("Молоток"), .price = 500});
    // {-1} takes every section, and false chooses the catalogue view.
    TOrderPlan::FillExportTable(db.conn(), {-1}, false);
    const QString n = QStringLiteral("<null>");
    auto row = [&](const QString& a, const QString& b, const QString& c, const QString& d, const QString& e,
                   const QString& f,
                   int g) { return QStringList{a, b, c, d, e, f, QString::number(g)}.join('|'); };
    // Top-level sections come in name order, Инструмент before Продукты. Inside a section, its own
    // articles come by name, then its subsections by name. Hidden articles are skipped. A row with
    // an empty name and idtype 0 closes each top-level section. In this view the zak column
    // carries the article's price, and sold is 0.
    EXPECT_EQ(
        exported(),
        (QStringList{
            row(QStringLiteral("Инструмент"), n, n, n, n, n, tools),
            row(n, QStringLiteral("Молоток"), n, QStringLiteral("500"), QStringLiteral("0"), n, tools),
            row(QString(), n, n, n, n, n, 0), row(QStringLiteral("Продукты"), n, n, n, n, n, food),
            row(n, QStringLiteral("Мука"), n, QStringLiteral("40"), QStringLiteral("0"), n, food),
            row(n, QStringLiteral("Сахар"), QStringLiteral("A1"), QStringLiteral("12.5"), QStringLiteral("0"),
                n, food),
            row(QStringLiteral("Кофе"), n, n, n, n, n, coffee),
            row(n, QStringLiteral("Кофе молотый"), n, QStringLiteral("300"), QStringLiteral("0"), n, coffee),
            row(QStringLiteral("Чай"), n, n, n, n, n, tea),
            row(n, QStringLiteral("Чай черный"), n, QStringLiteral("90"), QStringLiteral("0"), n, tea),
            row(QString(), n, n, n, n, n, 0)}));
    // A subsection chosen alone is headed by its top-level section's name.
    TOrderPlan::FillExportTable(db.conn(), {tea}, false);
    // The header row still carries tea's own id in idtype.
    EXPECT_EQ(exported(), (QStringList{row(QStringLiteral("Продукты"), n, n, n, n, n, tea),
                                       row(n, QStringLiteral("Чай черный"), n, QStringLiteral("90"),
                                           QStringLiteral("0"), n, tea),
                                       row(QString(), n, n, n, n, n, 0)}));
}

TEST_F(ExportTableTest, OrderViewWritesOnlyWhatIsToBeOrdered) {
    const int food = db.addSection(QStringLiteral("Продукты"));
    const int tools = db.addSection(QStringLiteral("Инструмент д'Артаньяна"));
    const int empty = db.addSection(QStringLiteral("Ничего"));
    // Need 3, stock 1 + 2: yellow, not exported; with a warehouse stock of 1: red, exported.
    db.addArticle(
        {.idtype = food, .mark = QStringLiteral("Сахар"), .zak = 40, .rest1 = 1, .rest2 = 2, .sold = 3});
    db.addArticle(
        {.idtype = food, .mark = QStringLiteral("Соль"), .zak = 7, .rest1 = 1, .rest2 = 1, .sold = 3});
    db.addArticle({.idtype = tools, .mark = QStringLiteral("Шпага"), .zak = 900, .sold = 1});
    db.addArticle({.idtype = empty, .mark = QStringLiteral("Пусто"), .zak = 1, .rest1 = 5, .sold = 2});
    // true chooses the order view, over all sections.
    TOrderPlan::FillExportTable(db.conn(), {-1}, true);
    // Шпага has no stock and a need of 1, so it is exported with rest 0. Stock 5 covers Пусто's
    // need of 2, so neither it nor its section Ничего appears. The apostrophe in the section name
    // comes through unchanged. Here zak holds the article's zak, sold holds the need and rest
    // holds the summed stock (1 + 1 = 2 for Соль).
    EXPECT_EQ(exported(),
              (QStringList{
                  QStringLiteral("Инструмент д'Артаньяна|<null>|<null>|<null>|<null>|<null>|%1").arg(tools),
                  QStringLiteral("<null>|Шпага|<null>|900|1|0|%1").arg(tools),
                  QStringLiteral("|<null>|<null>|<null>|<null>|<null>|0"),
                  QStringLiteral("Продукты|<null>|<null>|<null>|<null>|<null>|%1").arg(food),
                  QStringLiteral("<null>|Соль|<null>|7|3|2|%1").arg(food),
                  QStringLiteral("|<null>|<null>|<null>|<null>|<null>|0")}));
}

TEST(OwnFirm, TheHeaderLineOrTheMessage) {
    TestDatabase db;
    // Without a requisites row the line cannot be built, and ENoOwnFirm is thrown.
    EXPECT_THROW(TOrderPlan::OwnFirmLine(db.conn()), pricing::ENoOwnFirm);
    const qint64 id = db.addRequisites(1, QStringLiteral("ИП Ромашка"));
    db.conn().execute(QStringLiteral("update Rekvizit set tel='55-12-12', adr='ул. Ленина, 1' where idr=:id"),
                      {{QStringLiteral("id"), id}});
    // The name, the phone with its тел. prefix and the address are joined by long runs of spaces.
    EXPECT_EQ(TOrderPlan::OwnFirmLine(db.conn()),
              QStringLiteral("ИП Ромашка            тел. 55-12-12            ул. Ленина, 1"));
}

}  // namespace
