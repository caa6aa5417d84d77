/*
 * Drives the waybill window TNakladForm over a test data module. It covers how each kind shapes
 * the header and the line grid, the checks before posting, the date rules, person and notes,
 * deletion, posting and the lock that follows, keyboard movement, Mediator commands, and the print
 * menus. Dialogs are answered from a queue held by ScriptedDialogsScope, so a test queues one
 * answer per question it expects, in order. Most tests call create(), which adds a waybill through
 * CreateNaklad and opens the window over it, and then check the database directly through
 * WaybillTestDb.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

#include <QMenu>
#include <QTemporaryDir>

#include "NakladFormFixture.h"
#include "core/Mediator.h"
#include "core/ModuleSeams.h"
#include "fixtures/CapturedReports.h"
#include "fixtures/XlsxCells.h"
#include "platform/settings/AppSettings.h"
#include "platform/ui/MenuButton.h"
#include "waybills/NakladHeader.h"
#include "waybills/NakladLinesGrid.h"
#include "waybills/SpreadsheetOpener.h"

using namespace waybills;

namespace {

// Returns the id stored as item data for each entry of a combo box, in list order.
QList<int> ids(QComboBox* box) {
    QList<int> out;
    for (int i = 0; i < box->count(); ++i) out << box->itemData(i).toInt();
    return out;
}

// ---------------------------------------------------------------- the eight kinds

struct KindCase {
    const char* name;
    int idk;
    int idow, otkogo, komu;
    const char* fromLabel;
    bool toShown;
    const char* shownColumns;  // the columns that differ by kind
};

class NakladKindTest : public NakladFormFixture, public ::testing::WithParamInterface<KindCase> {};

}  // namespace

// Creates a waybill of the case's kind and checks the places stored in its header, the label of
// the from field, and whether the to box shows. It also checks which of the kind-dependent grid
// columns are visible.
TEST_P(NakladKindTest, NewWaybillTakesItsPlacesAndTheWindowItsShape) {
    const KindCase& c = GetParam();
    create(c.idk);
    EXPECT_EQ(headers().value("idk").toInt(), c.idk);
    EXPECT_EQ(headers().value("idow").toInt(), c.idow);
    EXPECT_EQ(headers().value("otkogo").toInt(), c.otkogo);
    EXPECT_EQ(headers().value("komu").toInt(), c.komu);
    EXPECT_FALSE(headers().value("done").toBool());
    EXPECT_EQ(form->kind(), c.idk);
    EXPECT_EQ(form->idow(), c.idow);
    EXPECT_EQ(form->header()->fromLabel()->text(), QString::fromUtf8(c.fromLabel));
    EXPECT_EQ(!form->header()->toBox()->isHidden(), c.toShown);
    TNakladLinesGrid* g = form->grid();
    QStringList shown;
    // Only these columns vary by kind. They are collected in this fixed order so a case can list
    // them as one string.
    for (const char* f : {"edizm", "edizm1", "frest", "restlookup1", "restlookup2", "onsum", "onsumzak"})
        if (g->isColumnVisible(g->column(QString::fromLatin1(f)))) shown << QString::fromLatin1(f);
    EXPECT_EQ(shown.join(QLatin1Char(' ')), QString::fromLatin1(c.shownColumns));
    // Only sales get the extra sale popup.
    EXPECT_EQ(form->salePopupAttached(), c.idk == kSale);
}

// Transfers start with idow, otkogo and komu of 2, 2 and 1. Every other kind starts on place 1
// with 0 in whichever party is not a place. Stocktaking, correction and write-off hide the to box,
// only stocktaking and correction show frest, and only a receipt shows edizm1 and onsumzak.
INSTANTIATE_TEST_SUITE_P(
    Kinds, NakladKindTest,
    ::testing::Values(
        KindCase{"Receipt", kReceipt, 1, 0, 1, "Поставщик", true, "edizm1 restlookup1 onsumzak"},
        KindCase{"Sale", kSale, 1, 1, 0, "Отдел", true, "edizm restlookup1 onsum"},
        KindCase{"Stocktaking", kStocktaking, 1, 1, 0, "Отдел", false, "edizm frest restlookup1 onsum"},
        KindCase{"Correction", kCorrection, 1, 1, 0, "Отдел", false, "edizm frest restlookup1 onsum"},
        KindCase{"Transfer", kTransfer, 2, 2, 1, "От кого", true, "edizm restlookup2 onsum"},
        KindCase{"CustomerReturn", kCustomerReturn, 1, 0, 1, "От кого", true, "edizm restlookup1 onsum"},
        KindCase{"WriteOff", kWriteOff, 1, 1, 0, "Отдел", false, "edizm restlookup1 onsum"},
        KindCase{"SupplierReturn", kSupplierReturn, 1, 1, 0, "От кого", true, "edizm restlookup1 onsum"}),
    [](const auto& info) { return std::string(info.param.name); });

// A sale's to list holds retail under id 0, selected by default. It lists buyers but not
// suppliers.
TEST_F(NakladFormFixture, SaleOffersRetailAsTheBuyerOfNoName) {
    create(kSale);
    QComboBox* to = form->header()->toBox();
    EXPECT_EQ(to->currentText(), QStringLiteral("Розница"));
    EXPECT_EQ(to->currentData().toInt(), 0);
    EXPECT_TRUE(ids(to).contains(int(buyer)));
    EXPECT_FALSE(ids(to).contains(int(supplier)));
}

// The to list holds only the place other than the from place. Picking the shop as from also makes
// it the waybill's place and switches the stock column to restlookup1.
TEST_F(NakladFormFixture, TransferFromTheShopOffersOnlyTheWarehouse) {
    create(kTransfer);
    EXPECT_EQ(ids(form->header()->toBox()), QList<int>({1}));
    form->header()->PickFrom(kShop);
    EXPECT_EQ(headers().value("idow").toInt(), kShop);
    EXPECT_EQ(form->idow(), kShop);
    EXPECT_EQ(ids(form->header()->toBox()), QList<int>({2}));
    EXPECT_TRUE(form->grid()->isColumnVisible(form->grid()->column("restlookup1")));
}

TEST_F(NakladFormFixture, PartiesSetThePlaceByKind) {
    // A return to a supplier takes the goods from the warehouse chosen as "from".
    create(kSupplierReturn);
    form->header()->PickFrom(kWarehouse);
    EXPECT_EQ(headers().value("idow").toInt(), kWarehouse);
    // A receipt into the warehouse follows "to".
    create(kReceipt);
    form->header()->PickTo(kWarehouse);
    EXPECT_EQ(headers().value("idow").toInt(), kWarehouse);
    // Changing the kind re-applies the window's state.
    form->header()->PickKind(kStocktaking);
    EXPECT_EQ(form->kind(), kStocktaking);
    EXPECT_TRUE(form->grid()->isColumnVisible(form->grid()->column("frest")));
}

// ---------------------------------------------------------------- required fields

namespace {
struct RequiredCase {
    const char* name;
    int idk;
    int otkogo, komu;
    const char* message;
    const char* focus;  // the list that takes the focus
};
class RequiredFieldsTest : public NakladFormFixture, public ::testing::WithParamInterface<RequiredCase> {};
}  // namespace

// Posts a waybill with missing parties. After the first question is answered OK, the window shows
// one warning naming every empty field, focuses the list of the last field named, and leaves the
// waybill unposted.
TEST_P(RequiredFieldsTest, PostingNamesTheEmptyFieldsAndFocusesTheLast) {
    const RequiredCase& c = GetParam();
    create(c.idk);
    setHeader("otkogo", c.otkogo);
    setHeader("komu", c.komu);
    dialogs->queueAnswer(ui::Ok);  // "Проводить накладную?"
    form->DoneBtnClick();
    ASSERT_NE(dialogs->last(), nullptr);
    EXPECT_EQ(dialogs->last()->text, QString::fromUtf8(c.message));
    EXPECT_EQ(dialogs->last()->caption, QStringLiteral("Внимание!"));
    EXPECT_EQ(form->focusWidget() ? form->focusWidget()->objectName() : QString(),
              QString::fromLatin1(c.focus));
    EXPECT_FALSE(form->IsDone());
    // The window's own check says the same.
    EXPECT_FALSE(form->CheckRequiredFields(c.idk));
    EXPECT_EQ(dialogs->last()->text, QString::fromUtf8(c.message));
}

// For a receipt with no parties, both fields are named and the focus goes to cbKomu, the last one.
// With komu set, only the supplier is named. The message texts are compared exactly, runs of
// blanks included.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RequiredFieldsTest,
    ::testing::Values(
        RequiredCase{"ReceiptWithoutParties", kReceipt, 0, 0, "Заполните поле 'Поставщик'   'Кому'",
                     "cbKomu"},
        RequiredCase{"ReceiptWithoutSupplier", kReceipt, 0, 1, "Заполните поле 'Поставщик'", "cbOtkogo"},
        RequiredCase{"CustomerReturnWithoutTo", kCustomerReturn, 0, 0, "Заполните поле    'Кому'", "cbKomu"},
        RequiredCase{"SaleWithoutDepartment", kSale, 0, 0, "Заполните поле 'Отдел'", "cbOtkogo"},
        RequiredCase{"TransferWithoutTo", kTransfer, 2, 0, "Заполните поле    'Кому'", "cbKomu"}),
    [](const auto& info) { return std::string(info.param.name); });

// A sale's komu of 0 means retail, which counts as filled, so no warning is shown.
TEST_F(NakladFormFixture, CompleteHeaderNeedsNoBuyerForRetail) {
    create(kSale);
    EXPECT_TRUE(form->CheckRequiredFields(kSale));
    EXPECT_TRUE(dialogs->shown().empty());
}

// ---------------------------------------------------------------- the date

namespace {
struct DateEntryCase {
    const char* name;
    int daysBack;      // the date typed, counted back from today (negative: later)
    int answer;        // to the question, when one is asked
    int keptDaysBack;  // the date stored
    bool asked;
};
class DateEntryTest : public NakladFormFixture, public ::testing::WithParamInterface<DateEntryCase> {};
}  // namespace

TEST_P(DateEntryTest, EnteredDateFollowsTheRules) {
    const DateEntryCase& c = GetParam();
    create(kSale);
    // A fixed today replaces the clock, so the day counts do not depend on the run date.
    const QDate today(2026, 3, 10);
    form->header()->today = [today] { return today; };
    // The answer is queued even when no question is expected. The asked flag checks whether any
    // dialog appeared.
    dialogs->queueAnswer(c.answer);
    // The header, the stored field and the date edit must all end on the same kept day.
    form->header()->EnterDate(today.addDays(-c.daysBack));
    EXPECT_EQ(headers().field("data").asDateTime().date(), today.addDays(-c.keptDaysBack));
    EXPECT_EQ(!dialogs->shown().empty(), c.asked);
    EXPECT_EQ(form->header()->dateEdit()->date(), today.addDays(-c.keptDaysBack));
}

// Up to two days back is accepted silently. Three days back asks, keeping the date on OK and
// falling back to today on Cancel. A later date becomes today without a question.
INSTANTIATE_TEST_SUITE_P(Dates, DateEntryTest,
                         ::testing::Values(DateEntryCase{"TwoDaysBackAccepted", 2, ui::Ok, 2, false},
                                           DateEntryCase{"ThreeDaysBackKeptOnOk", 3, ui::Ok, 3, true},
                                           DateEntryCase{"ThreeDaysBackCancelledIsToday", 3, ui::Cancel, 0,
                                                         true},
                                           DateEntryCase{"TomorrowIsTodaySilently", -1, ui::Ok, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Entering a date changes only the day, so the hour and minute from creation stay.
TEST_F(NakladFormFixture, EnteredDateKeepsTheTimeOfDay) {
    create(kSale);
    const QTime time = headers().field("data").asDateTime().time();
    form->header()->EnterDate(QDate::currentDate().addDays(-1));
    EXPECT_EQ(headers().field("data").asDateTime().time().hour(), time.hour());
    EXPECT_EQ(headers().field("data").asDateTime().time().minute(), time.minute());
}

// ---------------------------------------------------------------- person and notes

TEST_F(NakladFormFixture, PersonAndNotesAreStoredAsTheyAreLeft) {
    // The person list is reopened so the new row is in it before the window is built.
    db.conn().execute("insert into Person(name) values('Смирнова')");
    data().dstPerson.close();
    data().dstPerson.open();
    create(kSale);
    const int person = data().dstPerson.value("idprsn").toInt();
    // Picking a person is written through to the Naklad row at once, since the query below reads
    // the table and not the dataset.
    form->header()->PickPerson(person);
    EXPECT_EQ(db.conn()
                  .scalar("select idprsn from Naklad where idnakl=:n", {{"n", headers().value("idnakl")}})
                  .toInt(),
              person);
    // After clearing, the person reads as 0 when taken as a number.
    form->header()->ClearPerson();
    EXPECT_EQ(headers().value("idprsn").toInt(), 0);

    // Entering the notes puts the header into edit mode and leaving them posts it. On the way, 300
    // characters are cut to 255.
    form->header()->EnterNotes();
    EXPECT_TRUE(headers().isEditing());
    form->header()->notesEdit()->setPlainText(QString(300, QLatin1Char('x')));
    form->header()->LeaveNotes();
    EXPECT_FALSE(headers().isEditing());
    EXPECT_EQ(headers().value("notes").toString().size(), 255);
}

// ---------------------------------------------------------------- deleting

namespace {
struct DeleteCase {
    const char* name;
    int deleted;  // position of the deleted waybill among three
    int current;  // position of the one current afterwards (among the three before)
};
class DeletePositionTest : public NakladFormFixture, public ::testing::WithParamInterface<DeleteCase> {};
}  // namespace

// Three waybills are made and one is deleted together with its lines. The one before it in the
// list becomes current, and deleting the first wraps round to the last.
TEST_P(DeletePositionTest, TheWaybillBeforeStaysCurrent) {
    const DeleteCase& c = GetParam();
    const qint64 numbers[3] = {create(kSale), create(kReceipt), create(kTransfer)};
    // This line on the doomed waybill shows that its Journal rows are removed along with it.
    db.addLine(numbers[c.deleted], sugar, 2);
    ASSERT_TRUE(headers().locate("idnakl", numbers[c.deleted]));
    dialogs->queueAnswer(ui::Ok);
    form->DeleteNaklad();
    // The question text is compared exactly, trailing blank included.
    EXPECT_EQ(dialogs->shown().front().text, QStringLiteral("Удалить накладную? "));
    EXPECT_EQ(headers().recordCount(), 2);
    EXPECT_EQ(headers().value("idnakl").toLongLong(), numbers[c.current]);
    EXPECT_EQ(
        db.conn().scalar("select count(*) from Journal where idnakl=:n", {{"n", numbers[c.deleted]}}).toInt(),
        0);
    // The window shows the waybill now current.
    EXPECT_EQ(form->kind(), headers().value("idk").toInt());
}

INSTANTIATE_TEST_SUITE_P(Positions, DeletePositionTest,
                         ::testing::Values(DeleteCase{"MiddleLeavesThePrevious", 1, 0},
                                           DeleteCase{"LastLeavesThePrevious", 2, 1},
                                           DeleteCase{"FirstLeavesTheLast", 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Cancel keeps the waybill. After OK the list is empty, the toolbar and post button are disabled,
// and the number field is cleared.
TEST_F(NakladFormFixture, DeletingTheOnlyWaybillEmptiesTheWindow) {
    create(kSale);
    dialogs->queueAnswer(ui::Cancel);
    form->DeleteNaklad();
    EXPECT_EQ(headers().recordCount(), 1);
    dialogs->queueAnswer(ui::Ok);
    form->DeleteNaklad();
    EXPECT_TRUE(headers().isEmpty());
    EXPECT_FALSE(form->toolbar()->isEnabled());
    EXPECT_FALSE(form->doneButton()->isEnabled());
    EXPECT_TRUE(form->header()->numberEdit()->text().isEmpty());
}

// ---------------------------------------------------------------- posting and the lock

TEST_F(NakladFormFixture, PostedWaybillIsLocked) {
    // Posts a sale of 2 sugar and 1 rice, so sugar's shop stock rest1 drops from 15 to 13.
    const qint64 n = create(kSale);
    db.addLine(n, sugar, 2, 50, 40);
    db.addLine(n, rice, 1, 30, 20);
    // The lines were written straight into the database, so the dataset is refreshed before
    // posting reads them.
    data().JournalQuery.refresh();
    // Queues one OK for each of the two questions posting asks.
    dialogs->queueAnswer(ui::Ok);
    dialogs->queueAnswer(ui::Ok);
    form->DoneBtnClick();
    ASSERT_TRUE(form->IsDone());
    EXPECT_DOUBLE_EQ(db.goodsValue(sugar, "rest1").toDouble(), 13);
    // The catalogue is told to reopen its goods; the main goods list shows the new stock.
    QCoreApplication::sendPostedEvents(&catalogue);
    EXPECT_EQ(catalogue.reopened, 1);
    EXPECT_DOUBLE_EQ(data().GoodsTable.lookupValue("idgoods", {sugar}, "rest1").toDouble(), 13);

    EXPECT_FALSE(form->doneButton()->isEnabled());
    EXPECT_FALSE(form->action("DeleteNaklad")->isEnabled());
    EXPECT_FALSE(form->action("actNklClear")->isEnabled());
    EXPECT_FALSE(form->header()->kindBox()->isEnabled());
    EXPECT_TRUE(form->header()->dateEdit()->isReadOnly());
    EXPECT_FALSE(form->header()->dateEdit()->isEnabled()) << "greyed like the rest of the header";
    EXPECT_TRUE(form->grid()->isReadOnly());
    EXPECT_TRUE(form->header()->doneBox()->isChecked());
    EXPECT_TRUE(form->grid()->isColumnVisible(form->grid()->column("frest")));

    // Nothing reaches the lines any more.
    const QStringList before = db.snapshot();
    form->AddGoods({juice});
    form->AddSections({1});
    form->ChangeLinePrices(PriceChange::Percent10);
    form->ClearNaklad();
    form->DeleteNaklad();
    form->DoneBtnClick();
    EXPECT_EQ(db.snapshot(), before);
}

// Cancel at the second question leaves the database, the posted state, the post button and the
// catalogue untouched.
TEST_F(NakladFormFixture, CancelAtTheSecondQuestionChangesNothing) {
    const qint64 n = create(kSale);
    db.addLine(n, sugar, 2, 50, 40);
    const QStringList before = db.snapshot();
    dialogs->queueAnswer(ui::Ok);
    dialogs->queueAnswer(ui::Cancel);
    form->DoneBtnClick();
    EXPECT_EQ(db.snapshot(), before);
    EXPECT_FALSE(form->IsDone());
    EXPECT_TRUE(form->doneButton()->isEnabled());
    EXPECT_EQ(catalogue.reopened, 0);
}

// ---------------------------------------------------------------- moving, commands, seams

TEST_F(NakladFormFixture, PageKeysMoveBetweenWaybillsWithinTheList) {
    // PageUp on the first waybill stays put, and PageDown moves to the next with the window
    // following its kind. These keys work from the grid only, so PageDown on the kind box changes
    // nothing.
    const qint64 first = create(kSale);
    const qint64 second = create(kReceipt);
    ASSERT_TRUE(headers().locate("idnakl", first));
    QKeyEvent up(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
    QApplication::sendEvent(form->grid(), &up);
    EXPECT_EQ(headers().value("idnakl").toLongLong(), first);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(form->grid(), &down);
    EXPECT_EQ(headers().value("idnakl").toLongLong(), second);
    EXPECT_EQ(form->kind(), kReceipt);
    QApplication::sendEvent(form->header()->kindBox(), &down);
    EXPECT_EQ(headers().value("idnakl").toLongLong(), second);
}

TEST_F(NakladFormFixture, CommandsFindAWaybillAndALine) {
    const qint64 first = create(kSale);
    const qint64 line = db.addLine(first, rice, 1);
    db.addLine(first, sugar, 1);
    create(kReceipt);

    // A number past every created waybill is not found, so the command fails with its error text.
    Mediator::TFindNakladFormCommand missing{int(first + 100)};
    Mediator::Send(missing);
    EXPECT_EQ(missing.State(), Mediator::TCustomCommand::csFailed);
    EXPECT_EQ(missing.ErrorText(), QStringLiteral("Накладная не найдена"));

    // Finding a waybill makes it current and reshows the window for it.
    Mediator::TFindNakladFormCommand find{int(first)};
    Mediator::Send(find);
    EXPECT_EQ(find.State(), Mediator::TCustomCommand::csDone);
    EXPECT_EQ(headers().value("idnakl").toLongLong(), first);
    EXPECT_EQ(form->kind(), kSale);

    // Moves the lines dataset to the line with that idoper.
    Mediator::TSelectIdoperCmd select{int(line)};
    Mediator::Send(select);
    EXPECT_EQ(select.State(), Mediator::TCustomCommand::csDone);
    EXPECT_EQ(lines().value("idoper").toLongLong(), line);
}

// After the refresh the goods lookup has the article added after opening, and rice, now hidden, is
// gone.
TEST_F(NakladFormFixture, RefreshedLookupsOfferNewArticlesButNoHiddenOnes) {
    create(kSale);
    const qint64 tea = db.addArticle(QStringLiteral("Чай"));
    db.conn().execute("update Goods set hidden=true where idgoods=:i", {{"i", rice}});
    Mediator::TRefreshLookupsByGoodsTableCommand refresh;
    Mediator::Send(refresh);
    EXPECT_EQ(refresh.State(), Mediator::TCustomCommand::csDone);
    data::Dataset& names = data().GooLKP;
    EXPECT_GE(names.findRow("idgoods", {tea}), 0);
    EXPECT_LT(names.findRow("idgoods", {rice}), 0);
}

// The window registers itself in TModuleSeams and in the data module while it exists. Destroying
// it clears both.
TEST_F(NakladFormFixture, WindowIsTheCataloguesTargetWhileItIsOpen) {
    create(kSale);
    EXPECT_EQ(TModuleSeams::instance().waybill, form);
    EXPECT_EQ(data().WaybillWindow(), form);
    closeForm();
    EXPECT_EQ(TModuleSeams::instance().waybill, nullptr);
    EXPECT_EQ(data().WaybillWindow(), nullptr);
}

// "Документы" opens its menu from a menu button with a clear arrow after the caption.
TEST_F(NakladFormFixture, DocumentsOpenFromAMenuButton) {
    create(kSale);
    ASSERT_NE(form, nullptr);
    auto* b = form->findChild<ui::MenuButton*>(QStringLiteral("btnDocuments"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), QStringLiteral("Документы"));
    ASSERT_NE(b->menu(), nullptr);
    EXPECT_EQ(b->menu()->objectName(), QStringLiteral("sbmDocuments"));
    EXPECT_EQ(b->popupMode(), QToolButton::InstantPopup);
}

// HOME and XDG_CONFIG_HOME point into a temporary folder, and the spreadsheet opener is swapped
// for one that only records paths. All three are restored at the end.
TEST_F(NakladFormFixture, PrintEntriesPrintTheOpenWaybill) {
    // The documents folder of this test only.
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
    QStringList opened;
    const waybills::SpreadsheetOpener previous =
        waybills::SetSpreadsheetOpener([&opened](const QString& path) { opened << path; });
    CapturedReports reports;

    const qint64 sale = create(kSale);
    db.addLine(sale, sugar, 2, 50);
    // AutoRefreshTick is called directly so the line written into the database is read before
    // printing.
    form->AutoRefreshTick();
    // Without an own firm the forms on a firm's behalf say what is missing.
    form->action(QStringLiteral("actNklWithRkvzt"))->trigger();
    ASSERT_NE(dialogs->last(), nullptr);
    EXPECT_TRUE(dialogs->last()->text.contains(QStringLiteral("Заполните реквизиты Предпринимателя")))
        << dialogs->last()->text.toStdString();
    EXPECT_TRUE(reports.shown().empty());

    // This counterparty of type 1 provides the firm the earlier message asked for.
    const qint64 firm = db.addCounterparty(QStringLiteral("ИП Смирнова"), 1);
    form->action(QStringLiteral("RepNaklad"))->trigger();
    ASSERT_EQ(reports.shown().size(), 1u);
    EXPECT_TRUE(reports.last().pages[0].contains(QStringLiteral("Накладная № %1").arg(sale)));
    EXPECT_TRUE(reports.last().canExport);

    // The sale's sub-menus hold one item per own firm, made when they open.
    QMenu* receipt = form->salePopup()->findChild<QMenu*>(QStringLiteral("sbmTovarChek"));
    ASSERT_NE(receipt, nullptr);
    // aboutToShow fires twice to show that items are rebuilt rather than appended, since one firm
    // still gives one item.
    emit receipt->aboutToShow();
    emit receipt->aboutToShow();
    ASSERT_EQ(receipt->actions().size(), 1);
    QAction* item = receipt->actions()[0];
    // The item's object name is A followed by the firm's id.
    EXPECT_EQ(item->objectName(), QStringLiteral("A%1").arg(firm));
    EXPECT_EQ(item->text(), QStringLiteral("ИП Смирнова"));
    item->trigger();
    ASSERT_EQ(opened.size(), 1);
    // The receipt is saved under the retail folder, named by the waybill number, and then opened.
    // Cell B9 holds the sugar line's article name.
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("Розничная торговля/Товарный чек №%1.xlsx").arg(sale)))
        << opened[0].toStdString();
    EXPECT_EQ(XlsxCells::read(opened[0])[QStringLiteral("B9")], QStringLiteral("Сахар"));
    form->PrintSalesReceipt(firm);  // a second one does not overwrite the first
    ASSERT_EQ(opened.size(), 2);
    // The second file takes the suffix _1 instead of replacing the first.
    EXPECT_TRUE(opened[1].endsWith(QStringLiteral("№%1_1.xlsx").arg(sale))) << opened[1].toStdString();

    // The requisites menu is also filled on aboutToShow, and its first item prints a form in which
    // the retail buyer appears.
    QMenu* requisites = form->requisitesMenu();
    emit requisites->aboutToShow();
    requisites->actions()[0]->trigger();
    ASSERT_EQ(reports.shown().size(), 2u);
    EXPECT_TRUE(reports.last().pages[0].contains(QStringLiteral("Розница")));

    // The form with requisites is offered for sales only.
    create(kReceipt);
    EXPECT_FALSE(form->action("actNklWithRkvzt")->isEnabled());
    EXPECT_FALSE(requisites->isEnabled());
    waybills::SetSpreadsheetOpener(previous);
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

// Till boxes are built only when the till program's settings hold any value. The form is closed
// and reopened after writing one so it is built again.
TEST_F(NakladFormFixture, TillBoxesOnlyWhereTheTillProgramIsInstalled) {
    create(kSale);
    // Without those settings the colouring box is not created.
    EXPECT_EQ(form->colouringBox(), nullptr);
    closeForm();
    settings::openSettings(QStringLiteral("Kassenta"))->setValue(QStringLiteral("Any/Value"), 1);
    openForm();
    ASSERT_NE(form->autoRefreshBox(), nullptr);
    form->autoRefreshBox()->setChecked(true);
    EXPECT_TRUE(form->autoRefreshTimer()->isActive());
    db.addLine(headers().value("idnakl").toLongLong(), sugar, 1);
    // The timer's timeout is invoked by hand so the refresh runs without waiting, and the line
    // added meanwhile then shows in the grid.
    QMetaObject::invokeMethod(form->autoRefreshTimer(), "timeout");
    EXPECT_EQ(lineCount(), 1);
    // Every change of state stops it.
    form->header()->PickKind(kWriteOff);
    EXPECT_FALSE(form->autoRefreshTimer()->isActive());
    EXPECT_FALSE(form->autoRefreshBox()->isChecked());
}
