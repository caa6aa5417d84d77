#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <functional>
#include <tuple>

#include "core/Broker.h"
#include "core/IMyRegistry.h"
#include "fixtures/ScriptedDialogsScope.h"
#include "fixtures/TempSettings.h"
#include "fixtures/WaybillTestDb.h"
#include "platform/sql/EngineError.h"
#include "shared/pricetags/NewPriceFile.h"
#include "waybills/NakladKinds.h"
#include "waybills/NakladPosting.h"

using namespace waybills;

namespace {

const QVariant kNull;

// Records the broker's commands while it exists.
class BrokerLog : public Broker::TCustomListener {
public:
    BrokerLog() { Broker::GetMediator().Register(this); }
    QList<int> ids;

protected:
    void HandleCommand(const Broker::ICommandPtr& c) override { ids << c->GetCommandId(); }
};

// Scripted answers of the two questions, recording what was shown.
class Answers : public IPostingDialogs {
public:
    bool post = true;
    bool save = true;
    std::function<void()> whileWaiting;  // runs at the second question, with the lock held
    QStringList shown;

    bool ConfirmPosting() override {
        shown << QStringLiteral("Проводить?");
        return post;
    }
    void ShowIncomplete(const RequiredFieldsCheck& check) override { shown << check.message; }
    bool ConfirmSave() override {
        shown << QStringLiteral("Сохранить?");
        if (whileWaiting) whileWaiting();
        return save;
    }
    void ShowError(const QString& text) override { shown << text; }
};

// Header parties that make a waybill of the kind complete for posting (77 is a counterparty).
std::pair<QVariant, QVariant> partiesFor(int idk, int idow) {
    switch (idk) {
        case kReceipt:
            return {77, idow};
        case kTransfer:
            return {idow, OtherPlace(idow)};
        case kCustomerReturn:
            return {0, idow};
        case kSupplierReturn:
            return {idow, 77};
        default:
            return {idow, 0};
    }
}

class PostingTest : public ::testing::Test {
protected:
    TNakladPosting::Result post(qint64 idnakl) {
        TNakladPosting::Options options;
        options.newPriceFile = newPrices();
        return TNakladPosting(db.conn(), answers, options).Post(idnakl);
    }
    QString newPrices() const { return db.dir() + QStringLiteral("/NewPrice.xml"); }

    TempSettings settings;
    WaybillTestDb db;
    Answers answers;
};

// The stock effect of each kind: one article, its stock before in both places, the waybill's place
// and lines, and what the stock and the lines' frest must be after posting.
struct StockCase {
    const char* name;
    int idk;
    int idow;
    QVariant rest1, rest2;
    std::vector<QVariant> amounts;
    QVariant wantRest1, wantRest2;
    double wantFrest;
};

class PostingStock : public PostingTest, public ::testing::WithParamInterface<StockCase> {};

TEST_P(PostingStock, MovesTheLinesIntoStock) {
    const StockCase& c = GetParam();
    const qint64 article = db.addArticle(QStringLiteral("Гвозди"), c.rest1, c.rest2);
    const qint64 bystander = db.addArticle(QStringLiteral("Молоток"), 7, 9);
    const qint64 other = db.addNaklad(c.idk, c.idow, 1, 1);
    db.addLine(other, article, 100);  // another waybill's line moves nothing
    const auto [otkogo, komu] = partiesFor(c.idk, c.idow);
    const qint64 idnakl = db.addNaklad(c.idk, c.idow, otkogo, komu);
    std::vector<qint64> lines;
    for (const QVariant& amount : c.amounts) lines.push_back(db.addLine(idnakl, article, amount));

    const TNakladPosting::Result r = post(idnakl);

    ASSERT_EQ(r.outcome, TNakladPosting::Outcome::Posted) << r.message.toStdString();
    EXPECT_EQ(db.goodsValue(article, QStringLiteral("rest1")), c.wantRest1);
    EXPECT_EQ(db.goodsValue(article, QStringLiteral("rest2")), c.wantRest2);
    for (qint64 line : lines) {
        EXPECT_DOUBLE_EQ(db.lineValue(line, QStringLiteral("frest")).toDouble(), c.wantFrest);
        EXPECT_DOUBLE_EQ(db.lineValue(line, QStringLiteral("saletime")).toDouble(), r.moment);
    }
    EXPECT_GT(r.moment, 40000);  // the database's time of day, not 0
    EXPECT_TRUE(db.isDone(idnakl));
    EXPECT_FALSE(db.isDone(other));
    EXPECT_EQ(db.goodsValue(bystander, QStringLiteral("rest1")).toDouble(), 7);
    EXPECT_EQ(db.goodsValue(bystander, QStringLiteral("rest2")).toDouble(), 9);
    EXPECT_EQ(answers.shown, QStringList({QStringLiteral("Проводить?"), QStringLiteral("Сохранить?")}));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PostingStock,
    ::testing::Values(
        StockCase{"ReceiptIntoNullStock", kReceipt, kShop, kNull, 4, {5}, 5.0, 4.0, 5},
        StockCase{"ReceiptIntoWarehouse", kReceipt, kWarehouse, 1, 4, {2.5}, 1.0, 6.5, 6.5},
        StockCase{"SaleOfTwoLinesOfOneArticle", kSale, kShop, 10, 0, {3, 4}, 3.0, 0.0, 3},
        StockCase{"SaleBelowZeroIsStored", kSale, kShop, 1, 0, {3}, -2.0, 0.0, -2},
        StockCase{"SaleOfNullQuantityMovesNothing", kSale, kShop, 6, 0, {kNull}, 6.0, 0.0, 6},
        StockCase{"StocktakingFifteenCountedTwelve", kStocktaking, kShop, 15, 3, {-3}, 12.0, 3.0, 12},
        StockCase{"StocktakingOfNullStock", kStocktaking, kWarehouse, 2, kNull, {12}, 2.0, 12.0, 12},
        StockCase{"CorrectionAddsTheDifference", kCorrection, kWarehouse, 2, 4, {2}, 2.0, 6.0, 6},
        StockCase{"TransferTwoFromTheWarehouse", kTransfer, kWarehouse, 1, 10, {2}, 3.0, 8.0, 8},
        StockCase{"TransferFromTheShopIntoNullStock", kTransfer, kShop, 5, kNull, {2}, 3.0, 2.0, 3},
        StockCase{"CustomerReturnAddsToTheShop", kCustomerReturn, kShop, 2, 1, {1}, 3.0, 1.0, 3},
        StockCase{"WriteOffTakesFromTheWarehouse", kWriteOff, kWarehouse, 2, 7, {2}, 2.0, 5.0, 5},
        StockCase{"SupplierReturnEmptiesTheWarehouse", kSupplierReturn, kWarehouse, 2, 7, {7}, 2.0, 0.0, 0}),
    [](const ::testing::TestParamInfo<StockCase>& info) { return std::string(info.param.name); });

TEST_F(PostingTest, ReceiptGivesTheCatalogueItsPricesUnitAndNumberAndOtherKindsDoNot) {
    const qint64 sugar = db.addArticle(QStringLiteral("Сахар"), kNull, 0, 50, 40);
    const qint64 receipt = db.addNaklad(kReceipt, kShop, 77, kShop);
    db.addLine(receipt, sugar, 5, 61.5, 45, 2, QStringLiteral("4601234567890"));
    ASSERT_EQ(post(receipt).outcome, TNakladPosting::Outcome::Posted);
    EXPECT_EQ(db.goodsValue(sugar, QStringLiteral("price")).toDouble(), 61.5);
    EXPECT_EQ(db.goodsValue(sugar, QStringLiteral("zak")).toDouble(), 45);
    EXPECT_EQ(db.goodsValue(sugar, QStringLiteral("ided")).toInt(), 2);
    EXPECT_EQ(db.goodsValue(sugar, QStringLiteral("catnomer")).toString(), QStringLiteral("4601234567890"));

    const qint64 sale = db.addNaklad(kSale, kShop, kShop, 0);
    db.addLine(sale, sugar, 1, 55, 44, 1, QStringLiteral("другой"));
    ASSERT_EQ(post(sale).outcome, TNakladPosting::Outcome::Posted);
    EXPECT_EQ(db.goodsValue(sugar, QStringLiteral("rest1")).toDouble(), 4);
    EXPECT_EQ(db.goodsValue(sugar, QStringLiteral("price")).toDouble(), 61.5);
    EXPECT_EQ(db.goodsValue(sugar, QStringLiteral("ided")).toInt(), 2);
    EXPECT_EQ(db.goodsValue(sugar, QStringLiteral("catnomer")).toString(), QStringLiteral("4601234567890"));
}

TEST_F(PostingTest, NewPriceListHoldsEachChangedPriceAsManyTimesAsTagsAreWanted) {
    CreateMyRegistry()->WriteInteger(QStringLiteral("Cennic"), QStringLiteral("Repeat"), 3);
    const qint64 same = db.addArticle(QStringLiteral("Борщ"), 0, 0, 10, 8);
    const qint64 dearer = db.addArticle(QStringLiteral("Вафли"), 0, 0, 10, 8);
    const qint64 cheaper = db.addArticle(QStringLiteral("Арбуз"), 0, 0, 30, 20);
    const qint64 receipt = db.addNaklad(kReceipt, kWarehouse, 77, kWarehouse);
    db.addLine(receipt, same, 1, 10, 9);
    db.addLine(receipt, dearer, 1, 12.5, 9, 2);
    db.addLine(receipt, cheaper, 1, 25, 18, kNull);

    const TNakladPosting::Result r = post(receipt);
    ASSERT_EQ(r.outcome, TNakladPosting::Outcome::Posted);
    EXPECT_EQ(r.newPriceRows, 6);
    const auto rows = pricetags::TNewPriceFile::read(newPrices(), receipt);
    ASSERT_EQ(rows.size(), 6u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[size_t(i)],
                  (pricetags::NewPriceRow{cheaper, QStringLiteral("Арбуз"),
                                          QStringLiteral("%1  Арбуз").arg(cheaper), kNull, 25, receipt}));
        EXPECT_EQ(rows[size_t(i + 3)], (pricetags::NewPriceRow{dearer, QStringLiteral("Вафли"),
                                                               QStringLiteral("%1  Вафли").arg(dearer),
                                                               qlonglong(2), 12.5, receipt}));
    }
    EXPECT_TRUE(pricetags::TNewPriceFile::read(newPrices(), receipt + 1).empty());
    EXPECT_EQ(db.goodsValue(dearer, QStringLiteral("price")).toDouble(), 12.5);
}

TEST_F(PostingTest, ReceiptWithoutNewPricesKeepsThePreviousList) {
    const qint64 tea = db.addArticle(QStringLiteral("Чай"), 0, 0, 100, 70);
    const qint64 first = db.addNaklad(kReceipt, kShop, 77, kShop);
    db.addLine(first, tea, 10, 120, 80);
    ASSERT_EQ(post(first).outcome, TNakladPosting::Outcome::Posted);
    ASSERT_EQ(pricetags::TNewPriceFile::read(newPrices(), first).size(), 1u);  // Repeat is 1 unless set

    const qint64 second = db.addNaklad(kReceipt, kShop, 77, kShop);
    db.addLine(second, tea, 10, 120, 80);
    const TNakladPosting::Result r = post(second);
    ASSERT_EQ(r.outcome, TNakladPosting::Outcome::Posted);
    EXPECT_EQ(r.newPriceRows, 0);
    EXPECT_EQ(pricetags::TNewPriceFile::read(newPrices(), first).size(), 1u);
}

TEST_F(PostingTest, CancelAtTheSecondQuestionLeavesEverythingAsBefore) {
    const qint64 tea = db.addArticle(QStringLiteral("Чай"), 4, 0, 100, 70);
    const qint64 buyer = db.addCounterparty(QStringLiteral("Кафе"), 3);
    const qint64 earlier = db.addNaklad(kReceipt, kShop, 77, kShop);
    db.addLine(earlier, tea, 1, 110, 75);
    ASSERT_EQ(post(earlier).outcome, TNakladPosting::Outcome::Posted);
    QFile list(newPrices());
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const QByteArray listBefore = list.readAll();
    list.close();

    const qint64 receipt = db.addNaklad(kReceipt, kShop, 77, kShop);
    db.addLine(receipt, tea, 5, 130, 90);
    const qint64 sale = db.addNaklad(kSale, kShop, kShop, buyer);
    db.addLine(sale, tea, 2, 110, 75);
    const QStringList before = db.snapshot();
    BrokerLog broker;
    int announced = 0;
    QObject::connect(&TPostingEvents::instance(), &TPostingEvents::posted, &TPostingEvents::instance(),
                     [&] { ++announced; });
    answers.save = false;
    EXPECT_EQ(post(receipt).outcome, TNakladPosting::Outcome::NotSaved);
    EXPECT_EQ(post(sale).outcome, TNakladPosting::Outcome::NotSaved);

    EXPECT_EQ(db.snapshot(), before);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll(), listBefore);
    list.close();
    EXPECT_TRUE(broker.ids.isEmpty());
    EXPECT_EQ(announced, 0);
    EXPECT_FALSE(db.conn().inTransaction());

    answers.save = true;  // the lock is free again: the same waybill posts
    EXPECT_EQ(post(sale).outcome, TNakladPosting::Outcome::Posted);
    EXPECT_EQ(broker.ids, QList<int>{Broker::cmdSalePosted});
    EXPECT_EQ(announced, 1);
    QObject::disconnect(&TPostingEvents::instance(), nullptr, &TPostingEvents::instance(), nullptr);
}

TEST_F(PostingTest, CancelAtTheFirstQuestionAsksNothingMore) {
    const qint64 tea = db.addArticle(QStringLiteral("Чай"), 4);
    const qint64 sale = db.addNaklad(kSale, kShop, 0, 0);  // incomplete, yet nothing is checked
    db.addLine(sale, tea, 2);
    const QStringList before = db.snapshot();
    answers.post = false;
    EXPECT_EQ(post(sale).outcome, TNakladPosting::Outcome::NotConfirmed);
    EXPECT_EQ(answers.shown, QStringList{QStringLiteral("Проводить?")});
    EXPECT_EQ(db.snapshot(), before);
}

TEST_F(PostingTest, MessageBoxesAskAndWarnWithTheProgramsCaptions) {
    ScriptedDialogsScope dialogs;
    TPostingMessageBoxes boxes;
    const qint64 tea = db.addArticle(QStringLiteral("Чай"), 4);
    const qint64 sale = db.addNaklad(kSale, kShop, kShop, 0);
    db.addLine(sale, tea, 2);
    ASSERT_EQ(TNakladPosting(db.conn(), boxes).Post(sale).outcome, TNakladPosting::Outcome::Posted);
    ASSERT_EQ(dialogs->shown().size(), 2u);
    for (const auto& shown : dialogs->shown()) {
        EXPECT_EQ(shown.caption, QStringLiteral("Подтверждение"));
        EXPECT_EQ(shown.icon, ui::Icon::Question);
        EXPECT_EQ(shown.buttons, ui::Ok | ui::Cancel);
    }
    EXPECT_EQ(dialogs->shown()[0].text, QStringLiteral("Проводить накладную?"));
    EXPECT_EQ(dialogs->shown()[1].text, QStringLiteral("Сохранить изменения? "));

    dialogs->clear();
    const qint64 receipt = db.addNaklad(kReceipt, kShop, 0, kNull);
    const QStringList before = db.snapshot();
    EXPECT_EQ(TNakladPosting(db.conn(), boxes).Post(receipt).outcome, TNakladPosting::Outcome::Incomplete);
    ASSERT_NE(dialogs->last(), nullptr);
    EXPECT_EQ(dialogs->last()->text, QStringLiteral("Заполните поле 'Поставщик'   'Кому'"));
    EXPECT_EQ(dialogs->last()->caption, QStringLiteral("Внимание!"));
    EXPECT_EQ(dialogs->last()->icon, ui::Icon::Information);
    EXPECT_EQ(db.snapshot(), before);

    dialogs->clear();
    dialogs->queueAnswer(ui::Ok);
    EXPECT_EQ(TNakladPosting(db.conn(), boxes).Post(sale).outcome, TNakladPosting::Outcome::Failed);
    EXPECT_EQ(dialogs->last()->caption, QStringLiteral("Ошибка"));
    EXPECT_EQ(dialogs->last()->icon, ui::Icon::Error);
    EXPECT_EQ(dialogs->last()->text,
              QStringLiteral("Возникла ошибка при проводке накладной. \nОшибка: Накладная № %1 уже проведена")
                  .arg(sale));
}

// The header check of each kind: the fields it needs, the labels named and the field focused.
struct RequiredCase {
    const char* name;
    int idk;
    QVariant otkogo, komu;
    const char* message;
    RequiredFieldsCheck::Focus focus;
};

class RequiredFields : public ::testing::TestWithParam<RequiredCase> {};

TEST_P(RequiredFields, NameTheEmptyLabels) {
    const RequiredCase& c = GetParam();
    const RequiredFieldsCheck check = CheckRequiredFields(c.idk, c.otkogo, c.komu);
    EXPECT_EQ(check.message, QString::fromUtf8(c.message));
    EXPECT_EQ(check.complete, check.message.isEmpty());
    EXPECT_EQ(check.focus, c.focus);
}

using Focus = RequiredFieldsCheck::Focus;
INSTANTIATE_TEST_SUITE_P(
    Kinds, RequiredFields,
    ::testing::Values(
        RequiredCase{"ReceiptWithNeither", kReceipt, 0, kNull, "Заполните поле 'Поставщик'   'Кому'",
                     Focus::To},
        RequiredCase{"ReceiptWithoutSupplier", kReceipt, kNull, 1, "Заполните поле 'Поставщик'", Focus::From},
        RequiredCase{"ReceiptComplete", kReceipt, 5, 2, "", Focus::None},
        RequiredCase{"RetailSaleNeedsNoBuyer", kSale, 1, 0, "", Focus::None},
        RequiredCase{"SaleWithoutDepartment", kSale, 0, 4, "Заполните поле 'Отдел'", Focus::From},
        RequiredCase{"StocktakingWithoutDepartment", kStocktaking, kNull, kNull, "Заполните поле 'Отдел'",
                     Focus::From},
        RequiredCase{"CorrectionComplete", kCorrection, 2, kNull, "", Focus::None},
        RequiredCase{"TransferWithoutTo", kTransfer, 2, 0, "Заполните поле    'Кому'", Focus::To},
        RequiredCase{"TransferWithNeither", kTransfer, 0, 0, "Заполните поле 'От кого'   'Кому'", Focus::To},
        RequiredCase{"CustomerReturnWithoutTo", kCustomerReturn, 0, 0, "Заполните поле    'Кому'", Focus::To},
        RequiredCase{"WriteOffWithoutDepartment", kWriteOff, 0, 0, "Заполните поле 'Отдел'", Focus::From},
        RequiredCase{"SupplierReturnWithoutSupplier", kSupplierReturn, 1, kNull, "Заполните поле    'Кому'",
                     Focus::To},
        RequiredCase{"SupplierReturnNeedsNoFrom", kSupplierReturn, 0, 3, "", Focus::None},
        RequiredCase{"UnknownKindNeedsNothing", 0, 0, 0, "", Focus::None}),
    [](const ::testing::TestParamInfo<RequiredCase>& info) { return std::string(info.param.name); });

// Commands 33 and 34 go to the non-cash module only for a named buyer.
struct CommandCase {
    const char* name;
    int idk;
    bool namedBuyer;
    QList<int> commands;
};

class PostingCommands : public PostingTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(PostingCommands, AreSentOnlyForANamedBuyer) {
    const CommandCase& c = GetParam();
    const qint64 tea = db.addArticle(QStringLiteral("Чай"), 4);
    const qint64 buyer = db.addCounterparty(QStringLiteral("Кафе"), 3);
    const QVariant party = c.namedBuyer ? QVariant(buyer) : QVariant(0);
    const qint64 idnakl = c.idk == kSale             ? db.addNaklad(kSale, kShop, kShop, party)
                          : c.idk == kCustomerReturn ? db.addNaklad(kCustomerReturn, kShop, party, kShop)
                                                     : db.addNaklad(c.idk, kShop, 77, kShop);
    db.addLine(idnakl, tea, 1);
    BrokerLog broker;
    std::vector<std::tuple<qint64, int, int>> announced;
    QObject::connect(&TPostingEvents::instance(), &TPostingEvents::posted, &TPostingEvents::instance(),
                     [&](qint64 n, int k, int w) { announced.emplace_back(n, k, w); });
    ASSERT_EQ(post(idnakl).outcome, TNakladPosting::Outcome::Posted);
    QObject::disconnect(&TPostingEvents::instance(), nullptr, &TPostingEvents::instance(), nullptr);
    EXPECT_EQ(broker.ids, c.commands);
    EXPECT_EQ(announced, (std::vector<std::tuple<qint64, int, int>>{{idnakl, c.idk, kShop}}));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PostingCommands,
    ::testing::Values(CommandCase{"RetailSale", kSale, false, {}},
                      CommandCase{"SaleToABuyer", kSale, true, {Broker::cmdSalePosted}},
                      CommandCase{"ReturnFromABuyer", kCustomerReturn, true, {Broker::cmdReturnPosted}},
                      CommandCase{"AnonymousReturn", kCustomerReturn, false, {}},
                      CommandCase{"Receipt", kReceipt, true, {}}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// A waybill that cannot be posted is rolled back with the error of the Part's wording.
struct FailureCase {
    const char* name;
    int idk;
    int idow;
    bool databaseRefuses;  // a trigger refuses every stock change
    bool alreadyPosted;
    QString message;  // %1 is the waybill number
};

class PostingFailures : public PostingTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PostingFailures, RollBackAndShowTheError) {
    const FailureCase& c = GetParam();
    const qint64 tea = db.addArticle(QStringLiteral("Чай"), 4, 4);
    const auto [otkogo, komu] = partiesFor(c.idk, c.idow == 0 ? kShop : c.idow);
    const qint64 idnakl = db.addNaklad(c.idk, c.idow, otkogo, komu);
    db.addLine(idnakl, tea, 1);
    if (c.alreadyPosted) db.conn().execute(QStringLiteral("update Naklad set done = true"));
    if (c.databaseRefuses)
        db.conn().executeNative(
            QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF rest1, rest2 ON Goods "
                           "BEGIN SELECT RAISE(ABORT, 'склад закрыт'); END"));
    const QStringList before = db.snapshot();
    const TNakladPosting::Result r = post(idnakl);
    EXPECT_EQ(r.outcome, TNakladPosting::Outcome::Failed);
    EXPECT_EQ(r.message, QString(c.message).replace(QStringLiteral("%1"), QString::number(idnakl)));
    EXPECT_EQ(answers.shown.last(), r.message);
    EXPECT_FALSE(answers.shown.contains(QStringLiteral("Сохранить?")));
    EXPECT_EQ(db.snapshot(), before);
    EXPECT_FALSE(db.conn().inTransaction());
}

const QString kError = QStringLiteral("Возникла ошибка при проводке накладной. \nОшибка: ");
INSTANTIATE_TEST_SUITE_P(
    Kinds, PostingFailures,
    ::testing::Values(
        FailureCase{"SaleRefusedByTheDatabase", kSale, kShop, true, false,
                    QStringLiteral(
                        "Возможно, вы пытаетесь списать больше товара, чем числится. Проверьте накладную.")},
        FailureCase{
            "WriteOffRefusedByTheDatabase", kWriteOff, kShop, true, false,
            kError + sql::engineError(SQLITE_CONSTRAINT_TRIGGER, QStringLiteral("склад закрыт")).message()},
        FailureCase{"AlreadyPosted", kSale, kShop, false, true,
                    kError + QStringLiteral("Накладная № %1 уже проведена")},
        FailureCase{"UnknownKind", 9, kShop, false, false,
                    kError + QStringLiteral("Неизвестный тип накладной: 9")},
        FailureCase{
            "NoStockPlace", kCustomerReturn, 0, false, false,
            kError + QStringLiteral("Не указан отдел накладной: место хранения 0 не магазин и не склад")}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(PostingTest, MissingWaybillIsRefused) {
    const TNakladPosting::Result r = post(404);
    EXPECT_EQ(r.outcome, TNakladPosting::Outcome::Failed);
    EXPECT_EQ(r.message, kError + QStringLiteral("Накладная № 404 не найдена"));
}

}  // namespace
