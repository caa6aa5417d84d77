/*
 * Tests of waybill posting through TNakladPosting, run against a temporary waybill database with
 * scripted answers to its questions. The PostingTest fixture owns the settings, the database and
 * an Answers object, and its post() helper runs one posting with the new price list written into
 * the database's directory. Tests build articles, waybills and lines, post, and then compare
 * stock, catalogue values, the price list file, broker commands, the posted signal and the dialogs
 * shown. Where posting must not happen, db.snapshot() taken before is compared with the one after,
 * and the connection must not be left inside a transaction.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <functional>
#include <tuple>

#include "core/Broker.h"
#include "core/IMyRegistry.h"
#include "fixtures/CaseName.h"
#include "fixtures/ScriptedDialogsScope.h"
#include "fixtures/TempSettings.h"
#include "fixtures/WaybillTestDb.h"
#include "platform/sql/EngineError.h"
#include "shared/pricetags/NewPriceFile.h"
#include "waybills/NakladKinds.h"
#include "waybills/NakladPosting.h"

using namespace waybills;

namespace {

// A null QVariant, used wherever a stock, party or line value must be NULL in the database.
const QVariant kNull;

// Records the broker's commands while it exists.
class BrokerLog : public Broker::TCustomListener {
public:
    // Registration happens in the constructor, so only commands sent after the log is created are
    // recorded.
    BrokerLog() { Broker::GetMediator().Register(this); }
    QList<int> ids;

protected:
    // Appends each command id in the order the broker delivers them; tests compare the whole list,
    // so duplicates count.
    void HandleCommand(const Broker::ICommandPtr& c) override { ids << c->GetCommandId(); }
};

// Scripted answers of the two questions, recording what was shown.
class Answers : public IPostingDialogs {
public:
    // Answer to the first question; false makes Post return NotConfirmed before anything else is
    // asked.
    bool post = true;
    bool save = true;
    std::function<void()> whileWaiting;  // runs at the second question, with the lock held
    // Every question and message text in the order shown, so tests can check both which questions
    // came and their sequence.
    QStringList shown;

    // Records a fixed marker instead of the real question text, so expected lists stay short.
    bool ConfirmPosting() override {
        shown << QStringLiteral("Проводить?");
        return post;
    }
    void ShowIncomplete(const RequiredFieldsCheck& check) override { shown << check.message; }
    // Gets the list of incomplete receipt lines; its answer is postIncomplete, declared below.
    bool ConfirmIncompleteLines(const QString& text) override {
        shown << text;
        return postIncomplete;
    }
    // Defaults to true, so a receipt with incomplete lines is posted unless a test says otherwise.
    bool postIncomplete = true;
    // whileWaiting runs before the answer is returned, i.e. while the posting still holds its
    // lock.
    bool ConfirmSave() override {
        shown << QStringLiteral("Сохранить?");
        if (whileWaiting) whileWaiting();
        return save;
    }
    void ShowError(const QString& text) override { shown << text; }
};

// Header parties that make a waybill of the kind complete for posting (77 is a counterparty).
std::pair<QVariant, QVariant> partiesFor(int idk, int idow) {
    // Each kind needs its own pair (otkogo, komu) to pass CheckRequiredFields; kinds not listed
    // get the place as sender and 0 as receiver.
    switch (idk) {
        case kReceipt:
            return {77, idow};
        case kTransfer:
            return {idow, OtherPlace(idow)};
        case kCustomerReturn:
            // A customer return from 0 has no named buyer, which still passes the header check.
            return {0, idow};
        case kSupplierReturn:
            return {idow, 77};
        default:
            return {idow, 0};
    }
}

class PostingTest : public ::testing::Test {
protected:
    // Builds a fresh TNakladPosting per call with the shared connection and Answers, so settings
    // on answers apply to every later post in the test.
    TNakladPosting::Result post(qint64 idnakl) {
        TNakladPosting::Options options;
        options.newPriceFile = newPrices();
        return TNakladPosting(db.conn(), answers, options).Post(idnakl);
    }
    // The price list lives in the temporary database directory, so each test starts without one.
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
    // Stock of the article before posting in rest1 and rest2; the cases show kShop moves rest1 and
    // kWarehouse moves rest2, and a null stock counts as 0.
    QVariant rest1, rest2;
    // One line per entry, all of the same article, so several lines add up against one stock
    // value.
    std::vector<QVariant> amounts;
    QVariant wantRest1, wantRest2;
    // The stock at the waybill's own place after the whole waybill, expected in the frest of every
    // line, not a running value per line.
    double wantFrest;
};

class PostingStock : public PostingTest, public ::testing::WithParamInterface<StockCase> {};

TEST_P(PostingStock, MovesTheLinesIntoStock) {
    const StockCase& c = GetParam();
    // The article gets its two stock values from the case; the bystander article is checked later
    // to show no other goods move.
    const qint64 article = db.addArticle(QStringLiteral("Гвозди"), c.rest1, c.rest2);
    const qint64 bystander = db.addArticle(QStringLiteral("Молоток"), 7, 9);
    // An unposted waybill of the same kind, holding a line of 100 of the same article, must change
    // neither stock nor its own done flag.
    const qint64 other = db.addNaklad(c.idk, c.idow, 1, 1);
    db.addLine(other, article, 100);  // another waybill's line moves nothing
    // Parties from partiesFor make the header complete, so a failure here would come from the
    // stock logic, not the header check.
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
        // Every line gets saletime equal to the result's moment, one time for the whole waybill.
        EXPECT_DOUBLE_EQ(db.lineValue(line, QStringLiteral("saletime")).toDouble(), r.moment);
    }
    EXPECT_GT(r.moment, 40000);  // the database's time of day, not 0
    EXPECT_TRUE(db.isDone(idnakl));
    EXPECT_FALSE(db.isDone(other));
    EXPECT_EQ(db.goodsValue(bystander, QStringLiteral("rest1")).toDouble(), 7);
    EXPECT_EQ(db.goodsValue(bystander, QStringLiteral("rest2")).toDouble(), 9);
    // Exactly two questions are asked: the posting question and the save question.
    EXPECT_EQ(answers.shown, QStringList({QStringLiteral("Проводить?"), QStringLiteral("Сохранить?")}));
}

// Each case traces one kind; for example TransferTwoFromTheWarehouse takes rest2 10 − 2 = 8, adds
// rest1 1 + 2 = 3, and frest is 8, the warehouse's stock.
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

// A posted receipt copies price, zak, ided and catnomer from its line into the catalogue; the sale
// afterwards carries other values and only its stock change (5 − 1 = 4) is expected.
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
    // Repeat in the Cennic section sets how many tags each changed price needs, so every changed
    // article appears three times in the list.
    CreateMyRegistry()->WriteInteger(QStringLiteral("Cennic"), QStringLiteral("Repeat"), 3);
    const qint64 same = db.addArticle(QStringLiteral("Борщ"), 0, 0, 10, 8);
    const qint64 dearer = db.addArticle(QStringLiteral("Вафли"), 0, 0, 10, 8);
    const qint64 cheaper = db.addArticle(QStringLiteral("Арбуз"), 0, 0, 30, 20);
    const qint64 receipt = db.addNaklad(kReceipt, kWarehouse, 77, kWarehouse);
    // Same price as the catalogue's 10, so this article gives no rows.
    db.addLine(receipt, same, 1, 10, 9);
    db.addLine(receipt, dearer, 1, 12.5, 9, 2);
    db.addLine(receipt, cheaper, 1, 25, 18, kNull);

    const TNakladPosting::Result r = post(receipt);
    ASSERT_EQ(r.outcome, TNakladPosting::Outcome::Posted);
    // Two changed prices (10 → 12.5 and 30 → 25) times Repeat 3 give 6 rows.
    EXPECT_EQ(r.newPriceRows, 6);
    const auto rows = pricetags::TNewPriceFile::read(newPrices(), receipt);
    ASSERT_EQ(rows.size(), 6u);
    // The expected order puts the three Арбуз rows before the three Вафли rows; a null ided on the
    // line stays null in the row.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[size_t(i)],
                  (pricetags::NewPriceRow{cheaper, QStringLiteral("Арбуз"),
                                          QStringLiteral("%1  Арбуз").arg(cheaper), kNull, 25, receipt}));
        EXPECT_EQ(rows[size_t(i + 3)], (pricetags::NewPriceRow{dearer, QStringLiteral("Вафли"),
                                                               QStringLiteral("%1  Вафли").arg(dearer),
                                                               qlonglong(2), 12.5, receipt}));
    }
    // Rows are read per waybill number, so a different number finds nothing.
    EXPECT_TRUE(pricetags::TNewPriceFile::read(newPrices(), receipt + 1).empty());
    EXPECT_EQ(db.goodsValue(dearer, QStringLiteral("price")).toDouble(), 12.5);
}

// The second receipt brings price 120, which the first already put into the catalogue, so no price
// changes and newPriceRows is 0.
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
    // A receipt without changed prices must not clear or rewrite the list the first receipt wrote.
    EXPECT_EQ(pricetags::TNewPriceFile::read(newPrices(), first).size(), 1u);
}

TEST_F(PostingTest, CancelAtTheSecondQuestionLeavesEverythingAsBefore) {
    const qint64 tea = db.addArticle(QStringLiteral("Чай"), 4, 0, 100, 70);
    const qint64 buyer = db.addCounterparty(QStringLiteral("Кафе"), 3);
    const qint64 earlier = db.addNaklad(kReceipt, kShop, 77, kShop);
    db.addLine(earlier, tea, 1, 110, 75);
    ASSERT_EQ(post(earlier).outcome, TNakladPosting::Outcome::Posted);
    // The file's bytes before the cancelled postings, compared later to show the list was not
    // written.
    QFile list(newPrices());
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const QByteArray listBefore = list.readAll();
    list.close();

    const qint64 receipt = db.addNaklad(kReceipt, kShop, 77, kShop);
    db.addLine(receipt, tea, 5, 130, 90);
    const qint64 sale = db.addNaklad(kSale, kShop, kShop, buyer);
    db.addLine(sale, tea, 2, 110, 75);
    const QStringList before = db.snapshot();
    // The broker log and the signal counter are created only now, so the earlier receipt's posting
    // is not counted.
    BrokerLog broker;
    int announced = 0;
    QObject::connect(&TPostingEvents::instance(), &TPostingEvents::posted, &TPostingEvents::instance(),
                     [&] { ++announced; });
    // Both postings get through the first question and are cancelled at the save question.
    answers.save = false;
    EXPECT_EQ(post(receipt).outcome, TNakladPosting::Outcome::NotSaved);
    EXPECT_EQ(post(sale).outcome, TNakladPosting::Outcome::NotSaved);

    // Stock, catalogue, done flags and all other snapshotted data match the state before, and no
    // broker command or posted signal went out.
    EXPECT_EQ(db.snapshot(), before);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll(), listBefore);
    list.close();
    EXPECT_TRUE(broker.ids.isEmpty());
    EXPECT_EQ(announced, 0);
    EXPECT_FALSE(db.conn().inTransaction());

    answers.save = true;  // the lock is free again: the same waybill posts
    EXPECT_EQ(post(sale).outcome, TNakladPosting::Outcome::Posted);
    // The sale names a buyer (Кафе), so posting it sends cmdSalePosted, and it does so only once.
    EXPECT_EQ(broker.ids, QList<int>{Broker::cmdSalePosted});
    EXPECT_EQ(announced, 1);
    // Disconnects the lambda, which captures a local by reference, before the test's locals go out
    // of scope.
    QObject::disconnect(&TPostingEvents::instance(), nullptr, &TPostingEvents::instance(), nullptr);
}

TEST_F(PostingTest, CancelAtTheFirstQuestionAsksNothingMore) {
    const qint64 tea = db.addArticle(QStringLiteral("Чай"), 4);
    // The header is incomplete, yet declining the first question returns before the header check.
    const qint64 sale = db.addNaklad(kSale, kShop, 0, 0);  // incomplete, yet nothing is checked
    db.addLine(sale, tea, 2);
    const QStringList before = db.snapshot();
    answers.post = false;
    EXPECT_EQ(post(sale).outcome, TNakladPosting::Outcome::NotConfirmed);
    EXPECT_EQ(answers.shown, QStringList{QStringLiteral("Проводить?")});
    EXPECT_EQ(db.snapshot(), before);
}

TEST_F(PostingTest, MessageBoxesAskAndWarnWithTheProgramsCaptions) {
    // The scope scripts the real message boxes, so TPostingMessageBoxes' captions, icons, buttons
    // and texts can be checked.
    ScriptedDialogsScope dialogs;
    TPostingMessageBoxes boxes;
    const qint64 tea = db.addArticle(QStringLiteral("Чай"), 4);
    const qint64 sale = db.addNaklad(kSale, kShop, kShop, 0);
    db.addLine(sale, tea, 2);
    // No Options here, so no price list file is set; the sale has no buyer and posts with both
    // questions answered.
    ASSERT_EQ(TNakladPosting(db.conn(), boxes).Post(sale).outcome, TNakladPosting::Outcome::Posted);
    ASSERT_EQ(dialogs->shown().size(), 2u);
    for (const auto& shown : dialogs->shown()) {
        EXPECT_EQ(shown.caption, QStringLiteral("Подтверждение"));
        EXPECT_EQ(shown.icon, ui::Icon::Question);
        EXPECT_EQ(shown.buttons, ui::Ok | ui::Cancel);
    }
    EXPECT_EQ(dialogs->shown()[0].text, QStringLiteral("Проводить накладную?"));
    // The trailing space is part of the expected text.
    EXPECT_EQ(dialogs->shown()[1].text, QStringLiteral("Сохранить изменения? "));

    dialogs->clear();
    // otkogo 0 and komu null both count as empty, so both labels are named.
    const qint64 receipt = db.addNaklad(kReceipt, kShop, 0, kNull);
    const QStringList before = db.snapshot();
    EXPECT_EQ(TNakladPosting(db.conn(), boxes).Post(receipt).outcome, TNakladPosting::Outcome::Incomplete);
    ASSERT_NE(dialogs->last(), nullptr);
    EXPECT_EQ(dialogs->last()->text, QStringLiteral("Заполните поле 'Поставщик'   'Кому'"));
    EXPECT_EQ(dialogs->last()->caption, QStringLiteral("Внимание!"));
    EXPECT_EQ(dialogs->last()->icon, ui::Icon::Information);
    // An incomplete header changes nothing in the database.
    EXPECT_EQ(db.snapshot(), before);

    dialogs->clear();
    // Ok answers the posting question; posting the same sale again then fails because it is
    // already posted.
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
    // 0 and null both count as an empty party in these cases.
    QVariant otkogo, komu;
    const char* message;
    // Which field the form should focus: To whenever komu is missing, even with both empty, else
    // From.
    RequiredFieldsCheck::Focus focus;
};

class RequiredFields : public ::testing::TestWithParam<RequiredCase> {};

TEST_P(RequiredFields, NameTheEmptyLabels) {
    const RequiredCase& c = GetParam();
    const RequiredFieldsCheck check = CheckRequiredFields(c.idk, c.otkogo, c.komu);
    EXPECT_EQ(check.message, QString::fromUtf8(c.message));
    // complete and an empty message always go together.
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
    // A buyer of 0 is anonymous; only a named counterparty triggers a command.
    const QVariant party = c.namedBuyer ? QVariant(buyer) : QVariant(0);
    // A sale goes from the shop to the party and a customer return from the party to the shop;
    // other kinds come from counterparty 77.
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
    // The posted signal fires once for every kind, with or without a named buyer, unlike the
    // broker commands.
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
    // Any update of rest1 or rest2 is refused, so the posting fails after it started changing
    // data.
    bool databaseRefuses;  // a trigger refuses every stock change
    bool alreadyPosted;
    QString message;  // %1 is the waybill number
};

class PostingFailures : public PostingTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PostingFailures, RollBackAndShowTheError) {
    const FailureCase& c = GetParam();
    const qint64 tea = db.addArticle(QStringLiteral("Чай"), 4, 4);
    // A place of 0 still gets the shop's parties, so the header is complete and the failure comes
    // from the place itself.
    const auto [otkogo, komu] = partiesFor(c.idk, c.idow == 0 ? kShop : c.idow);
    const qint64 idnakl = db.addNaklad(c.idk, c.idow, otkogo, komu);
    db.addLine(idnakl, tea, 1);
    // The test's only waybill is marked done before posting.
    if (c.alreadyPosted) db.conn().execute(QStringLiteral("update Naklad set done = true"));
    if (c.databaseRefuses)
        db.conn().executeNative(
            QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF rest1, rest2 ON Goods "
                           "BEGIN SELECT RAISE(ABORT, 'склад закрыт'); END"));
    const QStringList before = db.snapshot();
    const TNakladPosting::Result r = post(idnakl);
    EXPECT_EQ(r.outcome, TNakladPosting::Outcome::Failed);
    // %1 in the expected message is replaced by the actual waybill number.
    EXPECT_EQ(r.message, QString(c.message).replace(QStringLiteral("%1"), QString::number(idnakl)));
    EXPECT_EQ(answers.shown.last(), r.message);
    // A failure happens before the save question is asked.
    EXPECT_FALSE(answers.shown.contains(QStringLiteral("Сохранить?")));
    EXPECT_EQ(db.snapshot(), before);
    EXPECT_FALSE(db.conn().inTransaction());
}

// Prefix of the general error message; only a refused sale gets its own wording without it.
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
    // No waybill 404 was created.
    const TNakladPosting::Result r = post(404);
    EXPECT_EQ(r.outcome, TNakladPosting::Outcome::Failed);
    EXPECT_EQ(r.message, kError + QStringLiteral("Накладная № 404 не найдена"));
}

// A receipt line that does not carry a value leaves the catalogue's value as it was.
TEST_F(PostingTest, ReceiptLineWithoutValuesKeepsTheCatalogues) {
    // The catalogue holds price 100, zak 70 and the stock 3 before the receipt.
    const qint64 flour = db.addArticle(QStringLiteral("Мука"), 3, 0, 100, 70);
    const qint64 receipt = db.addNaklad(kReceipt, kShop, 77, kShop);
    // The line is inserted directly with only an amount, leaving price, zak, ided and catnomer
    // unset.
    db.conn().execute(QStringLiteral("insert into Journal(idnakl, idgoods, amount) values(:n, :g, 5)"),
                      {{QStringLiteral("n"), receipt}, {QStringLiteral("g"), flour}});
    db.conn().execute(QStringLiteral("update Goods set catnomer = '4600000000017' where idgoods = :g"),
                      {{QStringLiteral("g"), flour}});
    ASSERT_EQ(post(receipt).outcome, TNakladPosting::Outcome::Posted);
    EXPECT_EQ(db.goodsValue(flour, QStringLiteral("price")).toDouble(), 100);
    EXPECT_EQ(db.goodsValue(flour, QStringLiteral("zak")).toDouble(), 70);
    EXPECT_EQ(db.goodsValue(flour, QStringLiteral("ided")).toInt(), 1);
    EXPECT_EQ(db.goodsValue(flour, QStringLiteral("catnomer")).toString(), QStringLiteral("4600000000017"));
    // Only the stock moves: 3 + 5 = 8.
    EXPECT_EQ(db.goodsValue(flour, QStringLiteral("rest1")).toDouble(), 8);
    // The question named the line before anything moved.
    ASSERT_EQ(answers.shown.size(), 3);
    EXPECT_TRUE(answers.shown[1].contains(QStringLiteral("Строка 1 (Мука): нет цены")))
        << answers.shown[1].toStdString();
}

TEST_F(PostingTest, IncompleteReceiptLinesAreListedAndNoLeavesEverything) {
    ScriptedDialogsScope dialogs;
    TPostingMessageBoxes boxes;
    // Salt's line is complete; soda's line below has a price but no amount.
    const qint64 salt = db.addArticle(QStringLiteral("Соль"), 2, 0, 20, 12);
    const qint64 soda = db.addArticle(QStringLiteral("Сода"), 2, 0, 30, 18);
    const qint64 receipt = db.addNaklad(kReceipt, kShop, 77, kShop);
    db.addLine(receipt, salt, 4, 22, 13);
    db.conn().execute(QStringLiteral("insert into Journal(idnakl, idgoods, price) values(:n, :g, 31)"),
                      {{QStringLiteral("n"), receipt}, {QStringLiteral("g"), soda}});
    const QStringList before = db.snapshot();
    // Ok to posting, then No to the incomplete lines question.
    dialogs->queueAnswer(ui::Ok);
    dialogs->queueAnswer(ui::No);
    EXPECT_EQ(TNakladPosting(db.conn(), boxes).Post(receipt).outcome, TNakladPosting::Outcome::NotConfirmed);
    EXPECT_EQ(db.snapshot(), before);
    ASSERT_EQ(dialogs->shown().size(), 2u);
    const auto& question = dialogs->shown()[1];
    EXPECT_EQ(question.buttons, ui::Yes | ui::No);
    EXPECT_EQ(question.caption, QStringLiteral("Подтверждение"));
    EXPECT_TRUE(question.text.contains(QStringLiteral("Строка 2 (Сода): нет количества")))
        << question.text.toStdString();
    // Only incomplete lines are listed, not complete ones.
    EXPECT_FALSE(question.text.contains(QStringLiteral("Соль")));

    // The admin tool and the demo refuse such a receipt unless told to post it.
    TUnattendedPosting unattended;
    EXPECT_EQ(TNakladPosting(db.conn(), unattended).Post(receipt).outcome,
              TNakladPosting::Outcome::NotConfirmed);
    EXPECT_TRUE(unattended.message.contains(QStringLiteral("Строка 2 (Сода)")));
    EXPECT_EQ(db.snapshot(), before);
    // With postIncompleteLines set, the same receipt posts; soda's price comes from its line (31)
    // and its zak, absent on the line, stays 18.
    unattended.postIncompleteLines = true;
    TNakladPosting::Options options;
    options.newPriceFile = newPrices();
    EXPECT_EQ(TNakladPosting(db.conn(), unattended, options).Post(receipt).outcome,
              TNakladPosting::Outcome::Posted);
    EXPECT_EQ(db.goodsValue(soda, QStringLiteral("price")).toDouble(), 31);
    EXPECT_EQ(db.goodsValue(soda, QStringLiteral("zak")).toDouble(), 18);
}

// Values of a waybill that are not numbers of the right kind: the posting is refused naming them,
// and nothing changes.
struct BadNumberCase {
    const char* name;
    // The statement runs natively with :n bound to the waybill and :l to its line.
    const char* change;  // run on the waybill :n and its line :l
    const char* named;   // what the message names
};

class BadNumbers : public PostingTest, public ::testing::WithParamInterface<BadNumberCase> {};

TEST_P(BadNumbers, AreRefusedAndNothingChanges) {
    const BadNumberCase& c = GetParam();
    const qint64 tea = db.addArticle(QStringLiteral("Чай"), 10, 10, 100, 70);
    const qint64 sale = db.addNaklad(kSale, kShop, kShop, 0);
    const qint64 line = db.addLine(sale, tea, 2, 100, 70);
    // Native execution writes the value as given, so a column can hold text or a non-integer.
    db.conn().executeNative(QString::fromUtf8(c.change),
                            {{QStringLiteral("n"), sale}, {QStringLiteral("l"), line}});
    const QStringList before = db.snapshot();
    // Posting twice shows a refused attempt leaves no state, such as a lock or partial change,
    // that alters the next one.
    for (int attempt = 0; attempt < 2; ++attempt) {  // a second try changes nothing either
        const TNakladPosting::Result r = post(sale);
        EXPECT_EQ(r.outcome, TNakladPosting::Outcome::Failed);
        EXPECT_TRUE(r.message.contains(QStringLiteral("не являются числами нужного вида")))
            << r.message.toStdString();
        // The message names the value and where it sits.
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.named))) << r.message.toStdString();
        EXPECT_EQ(db.snapshot(), before);
    }
}

// Covers the waybill's kind and place and a line's amount, price, zak and article number, each as
// text or a number of the wrong kind or size.
INSTANTIATE_TEST_SUITE_P(
    Values, BadNumbers,
    ::testing::Values(BadNumberCase{"KindTwoAndAHalf", "update Naklad set idk = 2.5 where idnakl = :n",
                                    "Тип накладной «2.5»"},
                      BadNumberCase{"KindAsText", "update Naklad set idk = 'продажа' where idnakl = :n",
                                    "Тип накладной «продажа»"},
                      BadNumberCase{"PlaceOneAndAHalf", "update Naklad set idow = 1.5 where idnakl = :n",
                                    "Место хранения «1.5»"},
                      BadNumberCase{"QuantityThatOverflows",
                                    "update Journal set amount = 1e308 where idoper = :l",
                                    "Строка 1 (Чай): количество «1e+308» — слишком большое число"},
                      BadNumberCase{"QuantityAsText", "update Journal set amount = 'abc' where idoper = :l",
                                    "Строка 1 (Чай): количество «abc» — не число"},
                      BadNumberCase{"InfinitePrice", "update Journal set price = 1e999 where idoper = :l",
                                    "Строка 1 (Чай): цена «inf» — не конечное число"},
                      BadNumberCase{"PurchasePriceAsText", "update Journal set zak = 'x' where idoper = :l",
                                    "Строка 1 (Чай): закупочная цена «x» — не число"},
                      BadNumberCase{"ArticleNumberAsText",
                                    "update Journal set idgoods = 'чай' where idoper = :l",
                                    "Строка 1: код товара «чай» — не целое число"}),
    CaseName());

// Every posting records the stock's retail value in its own transaction: the running value (the
// last value plus what the waybill moved at its lines' prices) and the value counted again.
TEST_F(PostingTest, EveryPostingRecordsTheStockValue) {
    // Tea 10 in the shop at 100, jam 4 in the warehouse at 50; both places count in the stock's
    // value.
    const qint64 tea = db.addArticle(QStringLiteral("Чай"), 10, 0, 100, 70);
    const qint64 jam = db.addArticle(QStringLiteral("Варенье"), 0, 4, 50, 30);
    const qint64 receipt = db.addNaklad(kReceipt, kShop, 77, kShop);
    db.addLine(receipt, tea, 5, 120, 80);  // reprices the ten in stock
    const qint64 sale = db.addNaklad(kSale, kShop, kShop, 0);
    db.addLine(sale, tea, 2, 110, 80);  // sold off the catalogue price
    const qint64 transfer = db.addNaklad(kTransfer, kWarehouse, kWarehouse, kShop);
    db.addLine(transfer, jam, 1, 50, 30);
    // Posted in order, so each RestSuma row follows the previous one.
    for (qint64 n : {receipt, sale, transfer}) ASSERT_EQ(post(n).outcome, TNakladPosting::Outcome::Posted);

    // For each row, also checks that operdate equals the waybill's date and opertime equals the
    // latest saletime of its lines.
    const sql::ResultSet rows = db.conn().select(QStringLiteral(
        "select r.idnakl, r.instrestsuma, r.restsuma, r.operdate = n.data, r.opertime = "
        "(select max(saletime) from Journal j where j.idnakl = r.idnakl) from RestSuma r inner join Naklad n "
        "on n.idnakl = r.idnakl order by r.idrs"));
    // One RestSuma row per posting, transfer included.
    ASSERT_EQ(rows.size(), 3);
    // After the receipt: 15 × 120 + 4 × 50 = 2000; its first row has no earlier value to run on.
    EXPECT_EQ(rows.rows[0][0].toLongLong(), receipt);
    EXPECT_DOUBLE_EQ(rows.rows[0][1].toDouble(), 2000);
    EXPECT_DOUBLE_EQ(rows.rows[0][2].toDouble(), 2000);
    // The sale: 2000 - 2 × 110 running, 13 × 120 + 200 = 1760 counted.
    EXPECT_DOUBLE_EQ(rows.rows[1][1].toDouble(), 1780);
    EXPECT_DOUBLE_EQ(rows.rows[1][2].toDouble(), 1760);
    // A transfer moves no value.
    EXPECT_DOUBLE_EQ(rows.rows[2][1].toDouble(), 1760);
    EXPECT_DOUBLE_EQ(rows.rows[2][2].toDouble(), 1760);
    for (const QVariantList& row : rows.rows) {
        // Both date and time comparisons must hold for every row.
        EXPECT_NE(row[3].toInt(), 0);
        EXPECT_NE(row[4].toInt(), 0);
    }
}

}  // namespace
