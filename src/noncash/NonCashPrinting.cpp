/*
 * Prints an invoice or a delivery note by loading a design file and feeding it in-memory tables
 * filled from the database. Prepare loads the design and fills five member tables: the invoice,
 * its lines, its power of attorney, the own firm and the buyer. It then attaches them, sets only
 * the variables the design declares and records the title. Show creates the exporter, prepares the
 * report and hands it to the viewer with a callback that exports what is shown. Each Prepare
 * replaces the member tables, so only the report from the latest call reads live tables.
 */
#include "noncash/NonCashPrinting.h"

#include <QCoreApplication>
#include <QDir>

#include "noncash/NonCashErrors.h"
#include "noncash/NonCashMoney.h"
#include "platform/reportengine/ReportDesign.h"
#include "platform/reportengine/ReportViewer.h"
#include "platform/sql/JetDate.h"
#include "shared/reportmaker/IFRExport.h"

namespace noncash {

namespace {

// A one-row table of the named columns of a select (no row when the select found nothing).
std::unique_ptr<data::MemTable> oneRow(const QString& name, const QStringList& fields,
                                       const sql::ResultSet& rs) {
    // Every column is a 255-character wide string, whatever type the source column has.
    auto t = std::make_unique<data::MemTable>(name);
    for (const QString& f : fields) t->addField(f, data::FieldType::WideString, 255);
    t->open();
    // An empty result leaves an open, empty table, so the design's fields print blank instead of
    // the print failing.
    if (!rs.isEmpty()) {
        QVariantList row;
        for (const QString& f : fields) row << rs.value(0, f);
        t->appendRow(row);
        t->first();
    }
    return t;
}

// These names must match the aliases of the seller select in Prepare, because oneRow reads each
// value by name; a renamed alias must be renamed here too.
const QStringList& sellerFields() {
    static const QStringList f{QStringLiteral("slname"), QStringLiteral("slnik"),    QStringLiteral("slokpo"),
                               QStringLiteral("slrs"),   QStringLiteral("slsvid"),   QStringLiteral("slinn"),
                               QStringLiteral("sladr"),  QStringLiteral("sltel"),    QStringLiteral("slmfo"),
                               QStringLiteral("slbank"), QStringLiteral("slgosreg"), QStringLiteral("note")};
    return f;
}

// These names must match the aliases of the buyer select in Prepare.
const QStringList& buyerFields() {
    static const QStringList f{QStringLiteral("brname"), QStringLiteral("brnik"),  QStringLiteral("brokpo"),
                               QStringLiteral("brrs"),   QStringLiteral("brsvid"), QStringLiteral("brinn"),
                               QStringLiteral("bradr"),  QStringLiteral("brtel"),  QStringLiteral("brmfo"),
                               QStringLiteral("brbank")};
    return f;
}

}  // namespace

QString NonCashPrinting::DefaultTemplateFolder() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Templ"));
}

// Any document other than Invoice takes the delivery note design.
QString NonCashPrinting::TemplateFile(BznDocument document) {
    return document == BznDocument::Invoice ? QStringLiteral("Invoice.xml") : QStringLiteral("Bill.xml");
}

QString NonCashPrinting::NoOwnFirmMessage() {
    return QStringLiteral("Заполните реквизиты Предпринимателя в справочнике \"Реквизиты\"");
}

NonCashPrinting::NonCashPrinting(sql::ConnectionPtr connection, QString templateFolder)
    : c_(std::move(connection)), templates_(std::move(templateFolder)) {}

NonCashPrinting::~NonCashPrinting() = default;

reportengine::PreparedReport NonCashPrinting::Prepare(BznDocument document, int idaccnt, int seller,
                                                      BznPrintOptions options, int buyer) {
    // The design is loaded before any query, so a missing or broken design raises before the
    // database is read.
    reportengine::DesignedReport design =
        reportengine::DesignedReport::load(QDir(templates_).filePath(TemplateFile(document)));

    // The invoice.
    invoice_ = std::make_unique<data::MemTable>(QStringLiteral("accnt"));
    invoice_->addField(QStringLiteral("idaccnt"), data::FieldType::Integer);
    invoice_->addField(QStringLiteral("numaccnt"), data::FieldType::WideString, 10);
    invoice_->addField(QStringLiteral("data"), data::FieldType::Date);
    invoice_->open();
    QVariant number, date;
    // With idaccnt 0 or below, the invoice table stays empty and number and date stay null, so
    // they print empty.
    if (idaccnt > 0) {
        const sql::ResultSet rs = c_->select(
            QStringLiteral("select idaccnt, idbuyer, numaccnt, data from Accounts where idaccnt = :id"),
            {{QStringLiteral("id"), idaccnt}});
        if (rs.isEmpty()) throw ENonCashError(QStringLiteral("Счет с кодом %1 не найден").arg(idaccnt));
        const QVariant d = rs.value(0, QStringLiteral("data"));
        // The date is stored as a Jet serial number. It is kept only when it converts to a valid
        // date; otherwise it prints empty.
        if (!d.isNull() && sql::jetToDate(d.toDouble()).isValid()) date = sql::jetToDate(d.toDouble());
        number = rs.value(0, QStringLiteral("numaccnt"));
        // The invoice's own buyer wins over the buyer argument. The argument is used only when the
        // invoice has no buyer, that is, when idbuyer is null or 0 or below.
        if (rs.value(0, QStringLiteral("idbuyer")).toInt() > 0)
            buyer = rs.value(0, QStringLiteral("idbuyer")).toInt();
        invoice_->appendRow({idaccnt, number, date});
        invoice_->first();
    }

    // Its lines, in the order they were written, each with its unit and its sum to the kopeck.
    lines_ = std::make_unique<data::MemTable>(QStringLiteral("lines"));
    lines_->addField(QStringLiteral("mark"), data::FieldType::WideString, 255);
    lines_->addField(QStringLiteral("edizmlookup"), data::FieldType::WideString, 10);
    lines_->addField(QStringLiteral("amount"), data::FieldType::Float)
        .setDisplayFormat(QStringLiteral("0.###"));
    lines_->addField(QStringLiteral("price"), data::FieldType::Float)
        .setDisplayFormat(QStringLiteral("0.00"));
    lines_->addField(QStringLiteral("onsum"), data::FieldType::Currency)
        .setDisplayFormat(QStringLiteral("0.00"));
    lines_->open();
    QVariant total;
    if (idaccnt > 0) {
        const sql::ResultSet rs = c_->select(
            QStringLiteral(
                "select t.mark, e.ed, t.amount, t.price from AccText t left join Edizm e on e.ided = "
                "t.edizm where t.idaccnt = :id order by t.id"),
            {{QStringLiteral("id"), idaccnt}});
        Currency sum;
        for (int row = 0; row < rs.size(); ++row) {
            const QVariant amount = rs.value(row, QStringLiteral("amount"));
            const QVariant price = rs.value(row, QStringLiteral("price"));
            // Each sum is rounded by LineSum exactly as the database rounds it, so the printed
            // total equals a Sum made by a statement.
            const Currency onsum = LineSum(price, amount);
            sum += onsum;
            // The rounded line sum is written as a double into the Currency column onsum.
            lines_->appendRow({rs.value(row, QStringLiteral("mark")), rs.value(row, QStringLiteral("ed")),
                               amount, price, onsum.toDouble()});
        }
        // Without lines, total stays null and totsum prints empty rather than 0.00.
        if (rs.size() > 0) total = sum.toDouble();
        lines_->first();
    }

    // The power of attorney of the invoice.
    doveren_ =
        oneRow(QStringLiteral("doveren"), {QStringLiteral("doveren"), QStringLiteral("person")},
               c_->select(QStringLiteral("select top 1 doveren, person from Doveren where idaccnt = :id "
                                         "order by id"),
                          {{QStringLiteral("id"), idaccnt}}));

    // The own firm printed as supplier: the chosen one, else the first by short name.
    const QString sellerSql = QStringLiteral(
        "select top 1 name as slname, nik as slnik, okpo as slokpo, rs as slrs, svid as slsvid, inn as "
        "slinn, "
        "adr as sladr, tel as sltel, mfo as slmfo, bank as slbank, gosreg as slgosreg, note from Rekvizit "
        "where special = 1%1 order by nik, idr");
    // A chosen seller must still be marked special = 1. A chosen firm without that mark finds no
    // row and gets the same message as having no own firm. The %1 slot takes " and idr = :idr" or
    // nothing, placed before the order by.
    const sql::ResultSet firm = seller > 0 ? c_->select(sellerSql.arg(QStringLiteral(" and idr = :idr")),
                                                        {{QStringLiteral("idr"), seller}})
                                           : c_->select(sellerSql.arg(QString()));
    if (firm.isEmpty()) throw ENonCashError(NoOwnFirmMessage());
    seller_ = oneRow(QStringLiteral("seller"), sellerFields(), firm);

    // The buyer, unless left out.
    sql::ResultSet payer;
    // The buyer is looked up only when it is printed and known. Otherwise payer stays empty and
    // the buyer table below has no row.
    if (options.buyer && buyer > 0)
        payer = c_->select(
            QStringLiteral(
                "select name as brname, nik as brnik, okpo as brokpo, rs as brrs, svid as brsvid, inn "
                "as brinn, adr as bradr, tel as brtel, mfo as brmfo, bank as brbank from Rekvizit "
                "where idr = :idr"),
            {{QStringLiteral("idr"), buyer}});
    buyer_ = oneRow(QStringLiteral("buyer"), buyerFields(), payer);

    design.addDataSet(invoice_.get());
    design.addDataSet(lines_.get());
    design.addDataSet(doveren_.get());
    design.addDataSet(seller_.get());
    // The buyer table is always built but attached only when printed, so a design's buyer fields
    // have no dataset when the buyer is left out.
    if (options.buyer) design.addDataSet(buyer_.get());

    // The number prints only when asked for and an invoice is given; otherwise docnum is null and
    // both the variable and the title's number are empty.
    const QVariant docnum = options.number && idaccnt > 0 ? number : QVariant();
    const QStringList vars = design.variableNames();
    // Only variables the design declares are set, ignoring case, so a design that lacks docdate or
    // totsum prepares without error.
    const auto set = [&](const QString& name, const QVariant& value) {
        if (vars.contains(name, Qt::CaseInsensitive)) design.setVariable(name, value);
    };
    set(QStringLiteral("totsum"), total);
    set(QStringLiteral("docdate"), options.date ? date : QVariant());
    set(QStringLiteral("docnum"), docnum);
    // The title is built from the first line of the description. For example, description
    // "Счет\nотчет" with number "15 " gives "Счет №15".
    title_ = design.description().section(QLatin1Char('\n'), 0, 0).trimmed() + QStringLiteral(" №") +
             docnum.toString().trimmed();
    return design.prepare();
}

void NonCashPrinting::Show(BznDocument document, int idaccnt, int seller, BznPrintOptions options,
                           int buyer) {
    // The export is made first: a documents folder that cannot be made stops the print before the
    // preview opens.
    reportmaker::IFRExportPtr e = reportmaker::NewFRExport();
    // If Prepare raises, the exporter already exists but nothing is shown.
    const reportengine::PreparedReport report = Prepare(document, idaccnt, seller, options, buyer);
    e->SetName(Title());
    // The callback holds its own copy of the export pointer, so the exporter lives as long as the
    // viewer keeps the callback; it exports the report in the form it was shown.
    reportengine::ReportViewer::instance().show(
        report, [e](const reportengine::PreparedReport& shown) { e->ExportReport(shown); });
}

}  // namespace noncash
