/*
 * Covers price tags: how many tags of a given size fit a sheet, the Cennic settings kept in the
 * registry, tag rows built from a marked goods list or a waybill, and the PDF sheet that
 * TCennicRep writes. A tag row carries an "id  name" label, the unit and the price. Each source
 * repeats an article's row a requested number of times. TCennicRep takes the rows, the settings
 * and a footer, and lays the tags out into pages.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/IMyDictionary.h"
#include "core/IMyRegistry.h"
#include "fixtures/CaseName.h"
#include "fixtures/PdfText.h"
#include "fixtures/TempSettings.h"
#include "fixtures/TestDatabase.h"
#include "platform/data/MemTable.h"
#include "platform/reportengine/Report.h"
#include "pricing/CennicRep.h"
#include "pricing/CennicSettings.h"
#include "pricing/TagSources.h"

using pricing::TagRow;
using pricing::TCennicRep;
using pricing::TCennicSettings;

namespace {

// One tag size in centimetres, and the columns and rows of that size that fit a sheet.
struct FitCase {
    const char* name;
    double widthCm;
    double heightCm;
    int columns;
    int rows;
};

class TagsPerPageTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(TagsPerPageTest, FitsTheSheet) {
    const FitCase& c = GetParam();
    // The cases agree with whole tags over a 20 × 27.7 cm area. For example, 20 / 5 = 4 columns,
    // and 27.7 / 4 = 6.9 gives 6 rows.
    EXPECT_EQ(TCennicSettings::fitColumns(c.widthCm), c.columns);
    EXPECT_EQ(TCennicSettings::fitRows(c.heightCm), c.rows);
    // The sheet lays out as many tags of that size, whatever number of columns is asked for.
    TCennicSettings s;
    s.pixelsPerInch = 96;
    s.panel = QSize(TCennicSettings::toPixels(c.widthCm, 96), TCennicSettings::toPixels(c.heightCm, 96));
    s.columns = 21;
    // One tag more than a page holds, so the last one spills onto a second page and the first page
    // is full.
    std::vector<TagRow> rows(size_t(c.columns * c.rows + 1),
                             TagRow{QStringLiteral("1  Сахар"), QStringLiteral("кг"), 61.5});
    TCennicRep rep(rows, s, QString());
    EXPECT_EQ(rep.columns(), c.columns);
    EXPECT_EQ(rep.rowsPerPage(), c.rows);
    EXPECT_EQ(rep.prepared().pageCount(), 2);
    EXPECT_EQ(int(rep.prepared().bands(0).size()), c.columns * c.rows);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TagsPerPageTest,
                         ::testing::Values(FitCase{"five by four", 5, 4, 4, 6},
                                           FitCase{"design size", 4.7, 3.1, 4, 8},
                                           FitCase{"whole sheet", 20, 27.7, 1, 1},
                                           FitCase{"small labels", 2.5, 1.5, 8, 18}),
                         CaseName());

TEST(CennicSettings, AutomaticSizeFollowsColumnsAndRows) {
    // Five columns over 20 cm give tags 4 cm wide. The height is 27.7 / 7 cm, converted at 96
    // pixels per inch and truncated to whole pixels.
    const QSize s = TCennicSettings::autoTagSize(5, 7, 96);
    EXPECT_EQ(s.width(), TCennicSettings::toPixels(4, 96));
    EXPECT_EQ(s.height(), int(27.7 / 7 * 96 / 2.54));
    EXPECT_EQ(TCennicSettings::toPixels(30, 96) > TCennicSettings::toPixels(20, 96), true);
}

TEST(CennicSettings, KeptInTheSectionCennic) {
    TempSettings settings;
    TCennicSettings defaults = TCennicSettings::load();
    // With nothing saved there is no panel size, 4 columns and a repeat of 1.
    EXPECT_FALSE(defaults.panel.has_value());
    EXPECT_EQ(defaults.columns, 4);
    EXPECT_EQ(defaults.repeat, 1);
    TCennicSettings s;
    s.panel = QSize(190, 150);
    s.columns = 3;
    s.rows = 5;
    s.repeat = 2;
    s.autoSize = true;
    s.priceFont.Font = QFont(QStringLiteral("DejaVu Sans"), 24);
    s.save();
    const TCennicSettings r = TCennicSettings::load();
    EXPECT_EQ(r.panel, QSize(190, 150));
    EXPECT_EQ(r.columns, 3);
    EXPECT_EQ(r.rows, 5);
    EXPECT_EQ(r.repeat, 2);
    EXPECT_TRUE(r.autoSize);
    EXPECT_EQ(r.priceFont.Font.pointSize(), 24);
    // The value is kept under section Cennic, key Repeat, in the registry that CreateMyRegistry
    // opens.
    EXPECT_EQ(CreateMyRegistry()->ReadInteger(QStringLiteral("Cennic"), QStringLiteral("Repeat"), 0), 2);
    // Values out of range keep their defaults.
    CreateMyRegistry()->WriteInteger(QStringLiteral("Cennic"), QStringLiteral("Repeat"), -4);
    EXPECT_EQ(TCennicSettings::load().repeat, 1);
}

class GoodsListTags : public ::testing::Test {
protected:
    GoodsListTags() {
        list.addField(QStringLiteral("idgoods"), data::FieldType::Integer);
        list.addField(QStringLiteral("mark"), data::FieldType::WideString, 50);
        list.addField(QStringLiteral("edizm"), data::FieldType::WideString, 50);
        list.addField(QStringLiteral("price"), data::FieldType::Float);
        list.addField(QStringLiteral("chk"), data::FieldType::Boolean);
        list.open();
    }
    // chk is stored as -1 for a marked row and 0 for an unmarked one.
    void add(int id, bool marked) {
        list.appendRow(
            {id, QStringLiteral("Товар %1").arg(id), QStringLiteral("шт"), 10.0 + id, marked ? -1 : 0});
    }
    data::MemTable list;
};

TEST_F(GoodsListTags, MarkedArticlesEachRepeated) {
    for (int id = 1; id <= 10; ++id) add(id, id == 2 || id == 5 || id == 9);
    // Only the three marked articles are taken, each twice in a row and in list order. The label
    // is the id, two spaces and the name.
    const std::vector<TagRow> tags = pricing::TTagSources::fromGoodsList(list, 2);
    QStringList names;
    for (const TagRow& t : tags) names << t.IDmark;
    EXPECT_EQ(names, (QStringList{QStringLiteral("2  Товар 2"), QStringLiteral("2  Товар 2"),
                                  QStringLiteral("5  Товар 5"), QStringLiteral("5  Товар 5"),
                                  QStringLiteral("9  Товар 9"), QStringLiteral("9  Товар 9")}));
    // The price comes from the list's price field: 10 + 2 = 12 for article 2.
    EXPECT_DOUBLE_EQ(tags[0].price, 12);
    EXPECT_EQ(tags[0].edizm, QStringLiteral("шт"));
}

TEST_F(GoodsListTags, WithoutMarksEveryArticleOfTheList) {
    for (int id = 1; id <= 4; ++id) add(id, false);
    // With nothing marked, every row is taken: 4 rows times 1, then 4 rows times 3 = 12.
    EXPECT_EQ(pricing::TTagSources::fromGoodsList(list, 1).size(), 4u);
    EXPECT_EQ(pricing::TTagSources::fromGoodsList(list, 3).size(), 12u);
}

TEST(WaybillTags, OneSetPerLineWithTheCataloguePrice) {
    TestDatabase db;
    const int kg = db.addUnit(QStringLiteral("кг"));
    const int s = db.addSection(QStringLiteral("Бакалея"));
    const qint64 sugar =
        db.addArticle({.idtype = s, .mark = QStringLiteral("Сахар"), .ided = kg, .price = 61.5});
    const qint64 salt = db.addArticle({.idtype = s, .mark = QStringLiteral("Соль"), .ided = kg, .price = 20});
    const qint64 n = db.addWaybill({.idk = 1});
    db.addLine({.idgoods = sugar, .amount = 1, .price = 50, .idnakl = n});
    db.addLine({.idgoods = salt, .amount = 1, .price = 15, .idnakl = n});
    db.addLine({.idgoods = sugar, .amount = 2, .price = 50, .idnakl = n});
    // Three lines with a repeat of 2 give six tags. Both sugar lines come first, so tags 0 to 3
    // are sugar and tags 4 and 5 are salt.
    const std::vector<TagRow> tags = pricing::TTagSources::waybill(db.conn(), n, 2);
    ASSERT_EQ(tags.size(), 6u);
    EXPECT_EQ(tags[0].IDmark, QStringLiteral("%1  Сахар").arg(sugar));
    EXPECT_EQ(tags[3].IDmark, QStringLiteral("%1  Сахар").arg(sugar));
    EXPECT_EQ(tags[4].IDmark, QStringLiteral("%1  Соль").arg(salt));
    EXPECT_EQ(tags[0].edizm, QStringLiteral("кг"));
    // The tag uses the catalogue price 61.5, not the line price 50.
    EXPECT_DOUBLE_EQ(tags[0].price, 61.5);
    // A waybill id with no lines gives no tags.
    EXPECT_TRUE(pricing::TTagSources::waybill(db.conn(), n + 1, 1).empty());
}

TEST(TagSheet, LooksLikeShelfTags) {
    TempSettings settings;
    QTemporaryDir dir;
    std::vector<TagRow> rows{{QStringLiteral("12  Сахар-песок"), QStringLiteral("кг"), 61.5},
                             {QStringLiteral("40  Соль"), QStringLiteral("пачка"), 20}};
    TCennicRep rep(rows, TCennicSettings::load(),
                   pricing::TagFooter(QStringLiteral("ИП Ромашка"), QDate(2026, 12, 13)));
    const QString pdf = dir.filePath(QStringLiteral("tags.pdf"));
    rep.writePdf(pdf);
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    // Text is compared after simplified(), so the double space in "12  Сахар-песок" reads as one.
    // Prices print with a decimal comma and two places.
    for (const char* text : {"12 Сахар-песок", "Цена за", "кг", "61,50", "20,00", "13.12.2026", "ИП Ромашка"})
        EXPECT_TRUE(pages[0].simplified().contains(QString::fromUtf8(text)))
            << text << pages[0].toStdString();
}

}  // namespace
