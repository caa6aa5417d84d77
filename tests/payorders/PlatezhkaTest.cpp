/*
 * Tests payment orders at three levels. TPlatezhkaStore is checked through its static helpers for
 * dates in words, node texts and typed sums, and through reading, writing and the tree of
 * Platezhka rows. TFPlatezhkaDocument is prepared into a one-page report with two copies and
 * written to PDF. The TFPlatezhka window runs over a TestDataModule with scripted dialogs. The
 * fixture adds a payer and a recipient with requisites, and order() inserts rows directly so the
 * window and the store start from known data.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "core/CommonFunctions.h"
#include "fixtures/CaseName.h"
#include "fixtures/PdfText.h"
#include "fixtures/ScriptedDialogsScope.h"
#include "fixtures/TempSettings.h"
#include "fixtures/TestDataModule.h"
#include "fixtures/WaybillTestDb.h"
#include "payorders/FPlatezhka.h"
#include "payorders/FPlatezhkaDocument.h"
#include "payorders/PlatezhkaStore.h"
#include "platform/reportengine/ReportPainter.h"
#include "platform/sql/JetDate.h"

using namespace payorders;

namespace {

// The templates installed beside the test programs, as beside the program.
QString templatesDir() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Templ");
}

// An own firm and a recipient with their requisites.
class PlatezhkaTest : public ::testing::Test {
protected:
    // Each counterparty gets its requisites by an update after it is added, so the window and the
    // document have real values to show.
    void SetUp() override {
        sql::Connection& c = db.conn();
        payer = db.addCounterparty(QStringLiteral("ИП Смирнова"), 1);
        recipient = db.addCounterparty(QStringLiteral("Налоговая"), 4);
        c.execute(
            QStringLiteral(
                "update Rekvizit set name='Индивидуальный предприниматель Смирнова О.В.', okpo='0123456789', "
                "bank='Россельхозбанк', mfo='042809738', rs='40802810900000012345' where idr=:id"),
            {{QStringLiteral("id"), payer}});
        c.execute(QStringLiteral(
                      "update Rekvizit set name='УФК по Тверской области', okpo='6905000016', "
                      "bank='Отделение Тверь', mfo='012809106', rs='03100643000000013600' where idr=:id"),
                  {{QStringLiteral("id"), recipient}});
    }
    // komu and suma are QVariants so a test can store nulls, as for an order with no recipient or
    // no sum. The id returned is the new row's.
    qint64 order(const QDate& d, const QVariant& komu, const QVariant& suma,
                 const QString& text = QString()) {
        db.conn().execute(
            QStringLiteral(
                "insert into Platezhka (data, otkogo, komu, suma, text) values (:d, :o, :k, :s, :t)"),
            {{QStringLiteral("d"), sql::toJetDate(d)},
             {QStringLiteral("o"), payer},
             {QStringLiteral("k"), komu},
             {QStringLiteral("s"), suma},
             {QStringLiteral("t"), text}});
        return db.conn().lastInsertId();
    }
    // Flattens the tree in display order, indenting children by two blanks and grandchildren by
    // four.
    QStringList treeTexts(QTreeWidget* t) {
        QStringList out;
        for (QTreeWidgetItemIterator it(t); *it; ++it)
            out << QString((*it)->parent() ? ((*it)->parent()->parent() ? "    " : "  ") : "") +
                       (*it)->text(0);
        return out;
    }

    TempSettings settings;
    WaybillTestDb db;
    qint64 payer = 0, recipient = 0;
};

}  // namespace

// DatePropis puts two blanks before "г.", and a null recipient gives the placeholder node text.
TEST(PlatezhkaStore, DateInWordsAndSumsTyped) {
    EXPECT_EQ(TPlatezhkaStore::DatePropis(QDate(2024, 3, 5)), QStringLiteral("5 марта 2024  г."));
    EXPECT_EQ(TPlatezhkaStore::DatePropis(QDate(2026, 12, 31)), QStringLiteral("31 декабря 2026  г."));
    EXPECT_EQ(TPlatezhkaStore::NodeText(7, QVariant()), QStringLiteral("№7 - [нет Получателя]"));
    // A comma or a point may separate the kopecks, and outer and inner blanks are dropped, so " 12
    // 000.5 " reads as 12000.5.
    EXPECT_EQ(TPlatezhkaStore::ParseSum(QStringLiteral("1250,50")), 1250.5);
    EXPECT_EQ(TPlatezhkaStore::ParseSum(QStringLiteral(" 12 000.5 ")), 12000.5);
    // Rejected inputs are letters, exponents, negatives, more than two decimals (so "1,234" is not
    // a thousands group), empty text and a sum that is too long.
    for (const char* bad : {"abc", "1e308", "-5", "1,234", "12.345", "", "9999999999999"})
        EXPECT_FALSE(TPlatezhkaStore::ParseSum(QString::fromUtf8(bad))) << bad;
}

// Orders go into the tree by year and month, with a node text made from number and recipient. A
// new order's sum is 0, the last remaining order can't be deleted, and changing a deleted one
// throws.
TEST_F(PlatezhkaTest, StoreKeepsTheLastOrderAndBuildsTheTree) {
    TPlatezhkaStore s(sql::Connection::open(db.path()));
    const qint64 a = s.AddNew(QDate(2024, 3, 5));
    const qint64 b = s.AddNew(QDate(2025, 1, 9));
    s.SetRecipient(b, recipient);
    const std::vector<OrderNode> tree = s.Tree();
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0].year, 2024);
    EXPECT_EQ(tree[0].month, 3);
    EXPECT_EQ(tree[0].text, QStringLiteral("№%1 - [нет Получателя]").arg(a));
    EXPECT_EQ(tree[1].text, QStringLiteral("№%1 - Налоговая").arg(b));
    EXPECT_EQ(s.Read(a)->suma.toDouble(), 0.0);
    EXPECT_TRUE(s.Delete(a));
    EXPECT_FALSE(s.Delete(b));  // the last order stays
    EXPECT_EQ(s.Count(), 1);
    EXPECT_THROW(s.SetSum(a, 5), EPlatezhkaError);
}

// The form holds two copies, so the heading appears twice on the one page.
TEST_F(PlatezhkaTest, DocumentPrintsBothCopiesWithRequisitesAndWords) {
    const qint64 id = order(QDate(2024, 3, 5), recipient, 12870.0, QStringLiteral("Налог УСН за 4 квартал"));
    TFPlatezhkaDocument doc(sql::Connection::open(db.path()), id, templatesDir());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("п.pdf"));
    const reportengine::PreparedReport prepared = doc.Prepare();
    const QStringList texts = prepared.pageTexts(0);
    // The prepared texts keep the double blank in the heading and in the date.
    EXPECT_EQ(texts.count(QStringLiteral("ПЛАТЕЖНОЕ  ПОРУЧЕНИЕ № %1").arg(id)), 2);
    EXPECT_TRUE(texts.contains(QStringLiteral("от 5 марта 2024  г.")));
    reportengine::writePdf(prepared, pdf, doc.Title());
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    const QString text = pages[0];
    // The PDF's text loses the double blanks; what it says is checked there.
    EXPECT_EQ(text.count(QStringLiteral("ПОРУЧЕНИЕ № %1").arg(id)), 2) << text.toStdString();
    for (const QString& s :
         {QStringLiteral("0410001"), QStringLiteral("от 5 марта 2024 г."),
          QStringLiteral("Индивидуальный предприниматель Смирнова О.В."), QStringLiteral("0123456789"),
          QStringLiteral("40802810900000012345"), QStringLiteral("УФК по Тверской области"),
          QStringLiteral("03100643000000013600"), QStringLiteral("012809106"), QStringLiteral("12870,00"),
          QStringLiteral("двенадцать тысяч восемьсот семьдесят рублей 00 копеек"),
          QStringLiteral("Налог УСН за 4 квартал"), QStringLiteral("Дебет сч. №"),
          QStringLiteral("Кредит сч. №"), QStringLiteral("Подпись банка"), QStringLiteral("М.П.")})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    EXPECT_EQ(doc.Title(), QStringLiteral("Платежное поручение №%1").arg(id));
}

// With a null sum no words in roubles print, and an id with no row throws EPlatezhkaError.
TEST_F(PlatezhkaTest, OrderWithoutSumPrintsNoWords) {
    const qint64 id = order(QDate(2024, 3, 5), QVariant(), QVariant());
    TFPlatezhkaDocument doc(sql::Connection::open(db.path()), id, templatesDir());
    const reportengine::PreparedReport r = doc.Prepare();
    const QString text = r.pageTexts(0).join(QLatin1Char('|'));
    EXPECT_FALSE(text.contains(QStringLiteral("рубл"))) << text.toStdString();
    EXPECT_THROW(TFPlatezhkaDocument(sql::Connection::open(db.path()), 999, templatesDir()).Prepare(),
                 EPlatezhkaError);
}

// On an empty table the window makes an order of today with sum 0,00 and files its node under the
// current month.
TEST_F(PlatezhkaTest, WindowOnAnEmptyTableMakesAnOrderOfToday) {
    TestDataModule module(db.path());
    TFPlatezhka w(nullptr, *module);
    ASSERT_GT(w.currentOrder(), 0);
    EXPECT_EQ(w.dateEdit()->date(), QDate::currentDate());
    EXPECT_EQ(w.sumEdit()->text(), QStringLiteral("0,00"));
    QTreeWidgetItem* node = w.nodeOf(w.currentOrder());
    ASSERT_TRUE(node);
    EXPECT_EQ(node->text(0), QStringLiteral("№%1 - [нет Получателя]").arg(w.currentOrder()));
    EXPECT_EQ(node->parent()->text(0), MonthName(QDate::currentDate().month()));
}

// The window opens on the later of the two orders, and MoveBy(-1) steps back to the first.
TEST_F(PlatezhkaTest, WindowShowsRequisitesRenamesNodeAndStoresTypedValues) {
    const qint64 first = order(QDate(2024, 3, 5), QVariant(), 100.0);
    const qint64 second = order(QDate(2024, 4, 1), recipient, 200.0);
    TestDataModule module(db.path());
    ScriptedDialogsScope dialogs;
    TFPlatezhka w(nullptr, *module);
    EXPECT_EQ(w.currentOrder(), second);
    EXPECT_EQ(w.recipientRequisites(),
              (QStringList{QStringLiteral("6905000016"), QStringLiteral("Отделение Тверь"),
                           QStringLiteral("012809106"), QStringLiteral("03100643000000013600")}));
    w.MoveBy(-1);
    EXPECT_EQ(w.currentOrder(), first);
    // Choosing a recipient writes komu at once and renames the node; a second store on the same
    // file reads the value back.
    w.ChoosePayer(payer);
    EXPECT_EQ(w.payerRequisites()[0], QStringLiteral("0123456789"));
    w.ChooseRecipient(recipient);
    EXPECT_EQ(w.nodeOf(first)->text(0), QStringLiteral("№%1 - Налоговая").arg(first));
    TPlatezhkaStore s(sql::Connection::open(db.path()));
    EXPECT_EQ(s.Read(first)->komu.toLongLong(), recipient);

    // A good sum is stored and put into words. "1e308" is refused with one message, the stored
    // 1250.5 stays and the edit shows it again as "1250,50".
    w.sumEdit()->setText(QStringLiteral("1250,5"));
    EXPECT_TRUE(w.CommitSum());
    EXPECT_DOUBLE_EQ(s.Read(first)->suma.toDouble(), 1250.5);
    EXPECT_EQ(w.sumInWordsLabel()->text(), QStringLiteral("одна тысяча двести пятьдесят рублей 50 копеек"));
    w.sumEdit()->setText(QStringLiteral("1e308"));
    EXPECT_FALSE(w.CommitSum());
    EXPECT_DOUBLE_EQ(s.Read(first)->suma.toDouble(), 1250.5);
    EXPECT_EQ(w.sumEdit()->text(), QStringLiteral("1250,50"));
    ASSERT_EQ(dialogs->shown().size(), 1u);

    // Ctrl+Enter starts a new line in the purpose; Enter alone moves on and stores it.
    w.purposeEdit()->setFocus();
    w.purposeEdit()->insertPlainText(QStringLiteral("Налог"));
    QTest::keyClick(w.purposeEdit(), Qt::Key_Return, Qt::ControlModifier);
    w.purposeEdit()->insertPlainText(QStringLiteral("за квартал"));
    QTest::keyClick(w.purposeEdit(), Qt::Key_Return);
    EXPECT_EQ(s.Read(first)->text, QStringLiteral("Налог\r\nза квартал"));
}

// With only one order, deleting asks nothing and changes nothing. With two, Cancel keeps the
// current order, while Ok removes it, moves to the remaining one and drops its node.
TEST_F(PlatezhkaTest, DeletingAsksAndNeverTakesTheLastOrder) {
    const qint64 only = order(QDate(2024, 3, 5), QVariant(), 1.0);
    TestDataModule module(db.path());
    ScriptedDialogsScope dialogs;
    TFPlatezhka w(nullptr, *module);
    w.DeleteOrder();
    EXPECT_TRUE(dialogs->shown().empty());
    EXPECT_EQ(w.currentOrder(), only);

    w.NewOrder();
    const qint64 added = w.currentOrder();
    ASSERT_NE(added, only);
    dialogs->queueAnswer(ui::Cancel);
    w.DeleteOrder();
    EXPECT_EQ(w.currentOrder(), added);
    dialogs->queueAnswer(ui::Ok);
    w.DeleteOrder();
    // Two questions were asked: the cancelled one and the confirmed one.
    ASSERT_EQ(dialogs->shown().size(), 2u);
    EXPECT_EQ(dialogs->shown()[1].text, QStringLiteral("Удалить эту платежку?"));
    EXPECT_EQ(dialogs->shown()[1].caption, QStringLiteral("Подтверждение"));
    EXPECT_EQ(w.currentOrder(), only);
    EXPECT_EQ(w.nodeOf(added), nullptr);
}
