/*
 * Tests the post command through AdminTool against a WaybillTestDb. The fixture points
 * XDG_DATA_HOME at a temporary folder for its lifetime, so files the tool leaves in the user's
 * data folder land there, and it restores the old value afterwards. post passes the waybill number
 * as a QVariant, so text can be passed in place of a number.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "cli/AdminTool.h"
#include "fixtures/TempSettings.h"
#include "fixtures/WaybillTestDb.h"
#include "shared/pricetags/NewPriceFile.h"
#include "waybills/NakladKinds.h"

using namespace waybills;

namespace {

class PostCommandTest : public ::testing::Test {
protected:
    // The old value is saved before it is overwritten, and the destructor puts it back.
    PostCommandTest() : previousData_(qgetenv("XDG_DATA_HOME")) {
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
    }
    ~PostCommandTest() override { qputenv("XDG_DATA_HOME", previousData_); }

    struct Result {
        int code;
        QString out;
        QString err;
    };
    Result post(const QVariant& number) {
        QString out, err;
        QTextStream o(&out), e(&err);
        const int code = cli::AdminTool(o, e).run({QStringLiteral("post"), db.path(), number.toString()});
        return {code, out, err};
    }

    TempSettings settings;
    QTemporaryDir data;
    WaybillTestDb db;

private:
    QByteArray previousData_;
};

TEST_F(PostCommandTest, PrintsTheStockOfEveryArticleMoved) {
    const qint64 nails = db.addArticle(QStringLiteral("Гвозди"), 10, 0, 5, 4);
    const qint64 hammer = db.addArticle(QStringLiteral("Молоток"), 2, 5, 300, 200);
    const qint64 sale = db.addNaklad(kSale, kShop, kShop, 0);
    // Two lines of nails in one sale leave 10 − 3 − 4.5 = 2.5, printed once for the article.
    db.addLine(sale, nails, 3);
    db.addLine(sale, hammer, 1);
    db.addLine(sale, nails, 4.5);
    Result r = post(sale);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out,
              QStringLiteral("idgoods\trest1\tfrest\n%1\t2.5\t2.5\n%2\t1\t1\n").arg(nails).arg(hammer));
    EXPECT_TRUE(db.isDone(sale));

    const qint64 transfer = db.addNaklad(kTransfer, kWarehouse, kWarehouse, kShop);
    db.addLine(transfer, hammer, 2);
    r = post(transfer);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The transfer prints the source place before the destination: rest2 5 − 2 = 3 and rest1 1 + 2
    // = 3.
    EXPECT_EQ(r.out, QStringLiteral("idgoods\trest2\tfrest\trest1\n%1\t3\t3\t3\n").arg(hammer));

    // A receipt leaves its new prices for the price tags in the user's data folder.
    const qint64 receipt = db.addNaklad(kReceipt, kShop, 77, kShop);
    db.addLine(receipt, nails, 10, 6, 4);
    ASSERT_EQ(post(receipt).code, 0);
    // The receipt's new price must be readable back under its waybill number from the default
    // file.
    EXPECT_EQ(pricetags::TNewPriceFile::read(pricetags::TNewPriceFile::defaultPath(), receipt).size(), 1u);
    EXPECT_TRUE(pricetags::TNewPriceFile::defaultPath().startsWith(data.path()));
}

TEST_F(PostCommandTest, RefusesWhatItCannotPostAndChangesNothing) {
    const qint64 nails = db.addArticle(QStringLiteral("Гвозди"), 10);
    const qint64 posted = db.addNaklad(kSale, kShop, kShop, 0);
    db.addLine(posted, nails, 3);
    ASSERT_EQ(post(posted).code, 0);
    const qint64 incomplete = db.addNaklad(kReceipt, kShop, 0, kShop);
    db.addLine(incomplete, nails, 3);
    const QStringList before = db.snapshot();

    // Each number must give its code and a message, and no refusal may print to the output stream;
    // "пять" is not a number and gives usage code 2.
    const struct {
        QVariant number;
        int code;
        QString err;
    } cases[] = {
        {posted, 1, QStringLiteral("Ошибка: Накладная № %1 уже проведена\n").arg(posted)},
        {999, 1, QStringLiteral("Ошибка: Накладная № 999 не найдена\n")},
        {incomplete, 1, QStringLiteral("Ошибка: Заполните поле 'Поставщик'\n")},
        {QStringLiteral("пять"), 2,
         QStringLiteral("Номер накладной должен быть целым положительным числом: пять")},
    };
    for (const auto& c : cases) {
        const Result r = post(c.number);
        EXPECT_EQ(r.code, c.code) << c.number.toString().toStdString();
        // Compared by prefix, so further text after the message is allowed.
        EXPECT_TRUE(r.err.startsWith(c.err)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    // None of the refusals may change anything the snapshot covers.
    EXPECT_EQ(db.snapshot(), before);
}

}  // namespace
