/*
 * Prints non-cash invoices and delivery notes and checks what they say. Most tests have
 * NonCashPrinting prepare one document from the Templ folder, write it as PDF and read the pages
 * back as text, so each check is a plain substring search. The parameterized cases turn single
 * print options off and look for the part each one leaves out. One test checks the exception
 * messages, and the last drives the TfrmBznal window with captured previews and scripted dialogs
 * to print and save a PDF.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QRadioButton>
#include <QTemporaryDir>

#include "NonCashFixture.h"
#include "fixtures/CapturedReports.h"
#include "fixtures/CaseName.h"
#include "fixtures/PdfText.h"
#include "fixtures/ScriptedDialogsScope.h"
#include "fixtures/TempSettings.h"
#include "noncash/BznalForm.h"
#include "noncash/NonCashPrinting.h"
#include "platform/reportengine/ReportDesign.h"
#include "platform/reportengine/ReportPainter.h"
#include "shared/reportmaker/Export.h"

using namespace noncash;

namespace {

// Prepare reads its XML templates from here, so they must be installed beside the test program.
QString templatesDir() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Templ");
}

// The user's home (and so the documents folder) in a temporary folder for one test.
class TempHome {
public:
    // HOME is saved before it is pointed at the temporary folder. The destructor body runs before
    // the members are destroyed, so HOME is put back before dir_ removes the folder.
    TempHome() : home_(qgetenv("HOME")) { qputenv("HOME", dir_.path().toUtf8()); }
    ~TempHome() { qputenv("HOME", home_); }

private:
    QTemporaryDir dir_;
    QByteArray home_;
};

// Invoice "15" of "ООО Ромашка" of 2 March 2024 with two lines (2 × 100 tea, 1.5 kg × 40 sugar:
// 260.00 in all) and a power of attorney; the own firm with all its requisites.
class NonCashPrintingTest : public NonCashFixture {
protected:
    // The base SetUp must run first, since the updates below need the ids of seller and romashka.
    void SetUp() override {
        NonCashFixture::SetUp();
        // Fills each requisite the printed forms show, so each one can be searched for in the PDF
        // text.
        db.conn().execute(
            QStringLiteral("update Rekvizit set name = 'ИП Смирнова Анна Петровна', okpo = '0123456789', "
                           "rs = '40802810900000012345', bank = 'ПАО Сбербанк', mfo = '044525225', "
                           "adr = 'г. Тверь, ул. Советская, 5', tel = '8-4822-123456', "
                           "gosreg = 'серия 69 № 002345678', note = 'Оплата в течение 5 банковских дней' "
                           "where idr = :idr"),
            {{QStringLiteral("idr"), seller}});
        db.conn().execute(
            QStringLiteral("update Rekvizit set name = 'ООО \"Ромашка\" (Тверь)' where idr = :idr"),
            {{QStringLiteral("idr"), romashka}});
        const int pcs = db.addUnit(QStringLiteral("шт"));
        const int kg = db.addUnit(QStringLiteral("кг"));
        // The lines go straight into AccText with idgoods 0, so the printed names come from mark
        // and not from the fixture's articles. 2 × 100 = 200 and 1.5 × 40 = 60 make the 260.00
        // total.
        accnt = ledger().NewInvoice(romashka, QStringLiteral("15"), QDate(2024, 3, 2));
        addLine(accnt, QStringLiteral("Чай цейлонский"), pcs, 2, 100);
        addLine(accnt, QStringLiteral("Сахар"), kg, 1.5, 40);
        // The power of attorney belongs to this invoice; the tests expect only the delivery note
        // to print it.
        db.insert(QStringLiteral("Doveren"),
                  {{QStringLiteral("idaccnt"), accnt},
                   {QStringLiteral("doveren"), QStringLiteral("№ 17 от 01.03.2024")},
                   {QStringLiteral("person"), QStringLiteral("Петров И. И.")}});
    }
    void addLine(int idaccnt, const QString& mark, int unit, double amount, double price) {
        db.insert(QStringLiteral("AccText"), {{QStringLiteral("idaccnt"), idaccnt},
                                              {QStringLiteral("idgoods"), 0},
                                              {QStringLiteral("mark"), mark},
                                              {QStringLiteral("edizm"), unit},
                                              {QStringLiteral("amount"), amount},
                                              {QStringLiteral("price"), price}});
    }
    // The document as PDF, read back as text.
    QString pdfText(BznDocument document, int idaccnt, BznPrintOptions options = {}, int firm = 0) {
        // A new NonCashPrinting is made on each call, and firm 0 leaves the choice of own firm to
        // Prepare. The title is kept in the fixture so tests can check it after the text. Pages
        // are joined with line breaks.
        NonCashPrinting p(db.connPtr(), templatesDir());
        const QString path = out.filePath(QStringLiteral("doc.pdf"));
        reportengine::writePdf(p.Prepare(document, idaccnt, firm, options), path, p.Title());
        title = p.Title();
        return pdfPages(path).join(QStringLiteral("\n"));
    }

    QTemporaryDir out;
    int accnt = 0;
    QString title;
};

}  // namespace

// Amounts print with a decimal comma and two places: 1.5 kg × 40 shows "1,5", "40,00" and "60,00".
// The total is also written out in words.
TEST_F(NonCashPrintingTest, InvoiceShowsSupplierPayerLinesTotalAndAmountInWords) {
    const QString t = pdfText(BznDocument::Invoice, accnt);
    for (const char* expected : {"Счет-фактура № 15",
                                 "от 02.03.2024",
                                 "Поставщик",
                                 "ИП Смирнова Анна Петровна",
                                 "Код ОКПО",
                                 "0123456789",
                                 "40802810900000012345",
                                 "ПАО Сбербанк",
                                 "044525225",
                                 "г. Тверь, ул. Советская, 5",
                                 "8-4822-123456",
                                 "серия 69 № 002345678",
                                 "Плательщик",
                                 "ООО \"Ромашка\" (Тверь)",
                                 "Чай цейлонский",
                                 "Сахар",
                                 "кг",
                                 "1,5",
                                 "40,00",
                                 "60,00",
                                 "200,00",
                                 "Всего:",
                                 "260,00",
                                 "двести шестьдесят рублей 00 копеек",
                                 "Ответственное лицо",
                                 "Оплата в течение 5 банковских дней"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(expected))) << expected << "\n" << t.toStdString();
    // The title has no blank after the number sign, while the heading in the body has one.
    EXPECT_EQ(title, QStringLiteral("Счет №15"));
    // The running numbers of the lines, in the order they were written.
    EXPECT_LT(t.indexOf(QStringLiteral("Чай цейлонский")), t.indexOf(QStringLiteral("Сахар")));
    EXPECT_FALSE(t.contains(QStringLiteral("Петров И.")));  // the power of attorney is the delivery note's
}

TEST_F(NonCashPrintingTest, DeliveryNoteShowsWhoCarriesItAndTheSignatures) {
    const QString t = pdfText(BznDocument::Bill, accnt);
    for (const char* expected :
         {"Накладная № 15", "от 02.03.2024", "ИП Смирнова Анна Петровна", "ОКПО", "р\\с", "ПАО Сбербанк",
          "Свид.о гос.рег.", "Кому", "ООО \"Ромашка\" (Тверь)", "Через кого", "Петров И. И.", "Доверенность",
          "№ 17 от 01.03.2024", "Чай цейлонский", "260,00", "двести шестьдесят рублей 00 копеек", "Сдал",
          "Принял"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(expected))) << expected << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Оплата в течение")));  // the note is the invoice's
    EXPECT_EQ(title, QStringLiteral("Накладная №15"));
}

// One row of the options table. name labels the case, invoice picks the document, title is the
// expected report title and absent is a text that must not appear.
struct OptionsCase {
    const char* name;
    bool invoice;
    BznPrintOptions options;
    const char* title;
    const char* absent;
};

class NonCashPrintOptions : public NonCashPrintingTest, public ::testing::WithParamInterface<OptionsCase> {};

TEST_P(NonCashPrintOptions, LeaveOutWhatTheTabSays) {
    const OptionsCase& k = GetParam();
    const QString t = pdfText(k.invoice ? BznDocument::Invoice : BznDocument::Bill, accnt, k.options);
    EXPECT_EQ(title, QString::fromUtf8(k.title));
    EXPECT_FALSE(t.contains(QString::fromUtf8(k.absent))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("260,00")));
    EXPECT_TRUE(t.contains(QStringLiteral("ИП Смирнова Анна Петровна")));
}

// A number left out also shortens the title, so "invoice without number" expects "Счет №".
// FromRadios(1, 1, 1) stands for the leave-out choice in every group, so the delivery note's title
// loses its number and the date is gone.
INSTANTIATE_TEST_SUITE_P(
    Cases, NonCashPrintOptions,
    ::testing::Values(OptionsCase{"invoice without date", true, {.date = false}, "Счет №15", "02.03.2024"},
                      OptionsCase{"invoice without number", true, {.number = false}, "Счет №", "№ 15"},
                      OptionsCase{"invoice without buyer", true, {.buyer = false}, "Счет №15", "Ромашка"},
                      OptionsCase{"delivery without number", false, {.number = false}, "Накладная №", "№ 15"},
                      OptionsCase{
                          "delivery without buyer", false, {.buyer = false}, "Накладная №15", "Ромашка"},
                      OptionsCase{"radios all left out", false, BznPrintOptions::FromRadios(1, 1, 1),
                                  "Накладная №", "02.03.2024"}),
    CaseName());

// An invoice with no lines still prints the "Всего:" label and "00 копеек" in the words, but no
// "0,00" amount. With no Doveren row, the carrier fields print empty beside their labels.
TEST_F(NonCashPrintingTest, EmptyInvoicePrintsNoAmountAndZeroKopecks) {
    const int empty = ledger().NewInvoice(vasilek, QStringLiteral("3.1.2"), QDate(2024, 4, 1));
    const QString t = pdfText(BznDocument::Bill, empty);
    EXPECT_TRUE(t.contains(QStringLiteral("Всего:")));
    EXPECT_TRUE(t.contains(QStringLiteral("00 копеек"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("0,00")));
    EXPECT_FALSE(t.contains(QStringLiteral("Петров И.")));  // no power of attorney: empty values
    EXPECT_TRUE(t.contains(QStringLiteral("Через кого")));
    // A number with dots keeps them in the title; the proposed file name has "_" instead.
    EXPECT_EQ(title, QStringLiteral("Накладная №3.1.2"));
    EXPECT_EQ(reportmaker::TExport::FileNameFor(title), QStringLiteral("Накладная №3_1_2"));
}

TEST_F(NonCashPrintingTest, ChosenOwnFirmIsTheSupplier) {
    // This short name sorts before the seller's short name, so it is the firm chosen when no firm
    // is passed.
    const int other = int(db.addRequisites(1, QStringLiteral("Альфа"), QStringLiteral("ООО Альфа-Торг")));
    EXPECT_TRUE(pdfText(BznDocument::Invoice, accnt, {}, seller).contains(QStringLiteral("ИП Смирнова")));
    // Without a choice the first own firm by short name prints.
    const QString t = pdfText(BznDocument::Invoice, accnt, {}, 0);
    EXPECT_TRUE(t.contains(QStringLiteral("ООО Альфа-Торг")));
    EXPECT_FALSE(t.contains(QStringLiteral("ИП Смирнова")));
    EXPECT_NE(other, seller);
}

// Prepare throws an Exception whose message names the cause. Each case is checked: an invoice id
// that doesn't exist, a firm that isn't own, a damaged template, a missing template and a database
// with no own firm left.
TEST_F(NonCashPrintingTest, FailuresSayWhyAndPrintNothing) {
    NonCashPrinting p(db.connPtr(), templatesDir());
    // Returns an empty string when f throws nothing, so a case that should fail but doesn't shows
    // up as a mismatch.
    const auto message = [&](auto&& f) -> QString {
        try {
            f();
        } catch (const Exception& e) {
            return e.message();
        }
        return {};
    };
    EXPECT_EQ(message([&] { p.Prepare(BznDocument::Invoice, 999, 0, {}); }),
              QStringLiteral("Счет с кодом 999 не найден"));
    EXPECT_EQ(message([&] { p.Prepare(BznDocument::Invoice, accnt, romashka, {}); }),
              NonCashPrinting::NoOwnFirmMessage());

    QTemporaryDir broken;
    QFile f(QDir(broken.path()).filePath(QStringLiteral("Bill.xml")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The template is cut off inside a band whose height isn't a number, and the error must name
    // the file.
    f.write(
        "<?xml version=\"1.0\"?>\n<report description=\"Накладная\">\n  <band kind=\"title\" height=\"x\">");
    f.close();
    // This printer reads only the broken folder, where Invoice.xml is absent.
    NonCashPrinting b(db.connPtr(), broken.path());
    const QString damaged = message([&] { b.Prepare(BznDocument::Bill, accnt, 0, {}); });
    EXPECT_TRUE(damaged.contains(QStringLiteral("Bill.xml"))) << damaged.toStdString();
    const QString missing = message([&] { b.Prepare(BznDocument::Invoice, accnt, 0, {}); });
    EXPECT_TRUE(missing.contains(QStringLiteral("Invoice.xml"))) << missing.toStdString();

    // Once no row has special 1, the default choice finds no own firm and fails with the same
    // message as a wrong firm.
    db.conn().execute(QStringLiteral("update Rekvizit set special = 2 where special = 1"));
    EXPECT_EQ(message([&] { p.Prepare(BznDocument::Invoice, accnt, 0, {}); }),
              NonCashPrinting::NoOwnFirmMessage());
}

// The window's print buttons: the options of the tab, the preview and its PDF.
TEST_F(NonCashPrintingTest, WindowPrintsTheCurrentInvoiceAndSavesItAsPdf) {
    // These scopes are declared before the window so they outlive it. Settings and home are
    // temporary, dialogs answer from a queue and captured records each preview.
    TempSettings settings;
    TempHome home;
    ScriptedDialogsScope dialogs;
    CapturedReports captured;
    TfrmBznal w(nullptr);
    w.CreateProviders();
    // The first buyer has no invoice: the form prints with empty date, number and lines.
    ASSERT_EQ(w.CurrentBuyer(), vasilek);
    w.btnInvoiceClick();
    // If a dialog came up instead of the preview, its text is printed to explain the failure.
    ASSERT_EQ(captured.shown().size(), 1u) << (dialogs->last() ? dialogs->last()->text.toStdString() : "");
    const QString empty = captured.last().pages.at(0).join(QLatin1Char('\n'));
    EXPECT_TRUE(empty.contains(QStringLiteral("Счет-фактура №"))) << empty.toStdString();
    EXPECT_TRUE(empty.contains(QStringLiteral("ИП Смирнова Анна Петровна")));
    EXPECT_FALSE(empty.contains(QStringLiteral("Чай")));

    // Selecting the buyer also makes the fixture's invoice the current one.
    ASSERT_TRUE(w.SelectBuyer(romashka));
    ASSERT_EQ(w.CurrentInvoice(), accnt);

    const QString pdf = out.filePath(QStringLiteral("счет.pdf"));
    QString proposed;
    // When the preview is shown, the handler queues the target file for the save dialog, runs the
    // export and records the path the dialog proposed, built from the title "Счет №15".
    captured.onShow = [&](const reportengine::PreparedReport& p,
                          const reportengine::PdfExportHandler& exportPdf) {
        dialogs->queueFile(pdf);
        exportPdf(p);
        proposed = dialogs->shown().back().path;
    };
    w.btnInvoiceClick();
    ASSERT_EQ(captured.shown().size(), 2u) << (dialogs->last() ? dialogs->last()->text.toStdString() : "");
    EXPECT_TRUE(captured.last().canExport);
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("/Счет №15.pdf"))) << proposed.toStdString();
    const QString t = pdfPages(pdf).join(QString());
    EXPECT_TRUE(t.contains(QStringLiteral("Счет-фактура № 15"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("двести шестьдесят рублей 00 копеек")));

    // "не указывть" the buyer, from the toolbar's delivery note: the buyer is left out.
    w.rdgrpBuyer->findChildren<QRadioButton*>()[1]->setChecked(true);
    // Without a handler the third preview is only recorded, not exported.
    captured.onShow = nullptr;
    w.tbxtmBillDoc->trigger();
    ASSERT_EQ(captured.shown().size(), 3u);
    const QString bill = captured.last().pages.at(0).join(QLatin1Char('\n'));
    // The delivery note still prints the carrier from the power of attorney even with the buyer
    // left out.
    EXPECT_TRUE(bill.contains(QStringLiteral("Петров И. И."))) << bill.toStdString();
    EXPECT_FALSE(bill.contains(QStringLiteral("Ромашка")));
}
