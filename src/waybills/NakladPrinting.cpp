/*
 * Prints a waybill in four forms: a sales receipt and a customer waybill filled from spreadsheet
 * templates, a waybill with requisites prepared from a report design, and an internal waybill
 * built by TFNaklRep. Each method reads the waybill's date or header from Naklad and its lines
 * from Journal joined with Goods; all but the internal waybill also read the own firm from
 * Rekvizit. Each sets title_ to the document's title. The line sets are kept in the members list_,
 * header_, firm_ and lines_, each replaced by the next print that builds it. A missing template,
 * waybill, own firm or amount-in-words function throws.
 */
#include "waybills/NakladPrinting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/data/Field.h"
#include "platform/reportengine/ReportDesign.h"
#include "platform/reportengine/ReportFunctions.h"
#include "platform/reportengine/ReportLayout.h"
#include "platform/sql/JetDate.h"
#include "platform/xlsxtemplate/XlsxTemplate.h"
#include "waybills/FNaklRep.h"
#include "waybills/NakladKinds.h"

namespace waybills {

namespace {

// The first row's column as text, with Null read as an empty string.
QString text(const sql::ResultSet& rs, const QString& column) {
    const QVariant v = rs.value(0, column);
    return v.isNull() ? QString() : v.toString();
}

// The name a list of the header gives an id ("Розница" for a retail sale, Null for none).
QString listName(sql::Connection& c, const QString& listSql, const QVariant& id) {
    // Empty when there is no list statement or no id. Otherwise the whole list is read and scanned
    // for a row whose id matches, compared as integers; no match also gives an empty name.
    if (listSql.isEmpty() || id.isNull()) return QString();
    const sql::ResultSet rs = c.select(listSql);
    for (int i = 0; i < rs.size(); ++i)
        if (rs.value(i, QStringLiteral("id")).toLongLong() == id.toLongLong()) {
            const QVariant n = rs.value(i, QStringLiteral("name"));
            return n.isNull() ? QString() : n.toString();
        }
    return QString();
}

}  // namespace

// By default the templates are looked up in the Templ folder beside the executable.
QString TNakladPrinting::DefaultTemplateFolder() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Templ"));
}

QString TNakladPrinting::NoOwnFirmMessage() {
    return QStringLiteral("Заполните реквизиты Предпринимателя в справочнике \"Реквизиты\"");
}

TNakladPrinting::TNakladPrinting(sql::ConnectionPtr connection, QString templateFolder)
    : c_(std::move(connection)), templates_(std::move(templateFolder)) {}

TNakladPrinting::~TNakladPrinting() = default;

// A lines condition that takes every Journal line of the waybill; for waybill 42 it is
// "idnakl=42". The printing methods append such a condition after "where".
QString TNakladPrinting::WholeWaybill(qint64 idnakl) {
    return QStringLiteral("idnakl=") + QString::number(idnakl);
}

QString TNakladPrinting::AmountInWords(double total) {
    // The report engine's function spells the total out; when it is not registered, the print
    // stops with an error instead of leaving the amount blank.
    const std::optional<QVariant> words =
        reportengine::callReportFunction(QStringLiteral("GETSUMPROPRUS"), {QVariant(total)});
    if (!words)
        throw ENakladPrintError(
            QStringLiteral("Сумма прописью недоступна: функция GetSumPropRus не подключена"));
    return words->toString();
}

QString TNakladPrinting::FreeFileName(const QString& folder, const QString& name, const QString& extension) {
    const QDir dir(folder);
    // Tries name+extension, then name_1, name_2 and so on, returning the first path that does not
    // exist yet. If Chek.xlsx and Chek_1.xlsx exist, the result is Chek_2.xlsx.
    QString path = dir.filePath(name + extension);
    for (int i = 1; QFileInfo::exists(path); ++i)
        path = dir.filePath(name + QLatin1Char('_') + QString::number(i) + extension);
    return path;
}

TNakladPrinting::Firm TNakladPrinting::readFirm(qint64 idr, bool requisites) {
    // Only a firm marked special=1 with this idr counts as the own firm; any other idr throws
    // ENoOwnFirm. The requisites flag changes nothing.
    const sql::ResultSet rs = c_->select(
        QStringLiteral("select name,nik,tel,adr,okpo from Rekvizit  where (special=1) and (idr=:idr)"),
        {{QStringLiteral("idr"), idr}});
    if (rs.isEmpty()) throw ENoOwnFirm(NoOwnFirmMessage());
    Q_UNUSED(requisites);
    return {text(rs, QStringLiteral("name")), text(rs, QStringLiteral("nik")),
            text(rs, QStringLiteral("tel")), text(rs, QStringLiteral("adr")),
            text(rs, QStringLiteral("okpo"))};
}

QDate TNakladPrinting::waybillDate(qint64 idnakl) {
    const sql::ResultSet rs = c_->select(QStringLiteral("select idnakl, data from Naklad where idnakl=:n"),
                                         {{QStringLiteral("n"), idnakl}});
    if (rs.isEmpty()) throw ENakladPrintError(QStringLiteral("Накладная № %1 не найдена").arg(idnakl));
    // The date is stored as a Jet date number and converted by jetToDate.
    return sql::jetToDate(rs.value(0, QStringLiteral("data")).toDouble());
}

double TNakladPrinting::linesTotal(const QString& condition) {
    // Each line's sum is formatted to two decimals before summing, so the total matches the
    // rounded line sums. For 2×1.234 and 1×0.333 the lines give 2.47 and 0.33, total 2.80 rather
    // than 2.801. No lines gives 0.
    const QVariant total = c_->scalar(
        QStringLiteral("select Sum(Format((price*amount),\"0.00\")) from Journal where ") + condition);
    return total.isNull() ? 0 : total.toDouble();
}

QString TNakladPrinting::templatePath(const QString& name) const {
    const QString path = QDir(templates_).filePath(name);
    // The error shows the full path in the platform's separators.
    if (!QFileInfo::exists(path))
        throw ENakladPrintError(QStringLiteral("Не найден шаблон «%1»").arg(QDir::toNativeSeparators(path)));
    return path;
}

void TNakladPrinting::SalesReceipt(qint64 idr, qint64 idnakl, const QString& linesCondition,
                                   const QString& outPath) {
    // The firm, the date and the template are checked before the lines are read, so any of them
    // missing throws before anything is filled.
    const Firm firm = readFirm(idr, false);
    const QDate date = waybillDate(idnakl);
    const QString tpl = templatePath(QStringLiteral("Chek.xl"));
    // The template's line rows come from this dataset, ordered by article name; the condition is
    // the caller's, e.g. WholeWaybill.
    list_ = std::make_unique<data::Dataset>(QStringLiteral("JOURNAL"));
    list_->setConnection(c_);
    list_->setSql(
        QStringLiteral("select g.mark,j.amount,j.price,j.amount*j.price as onsum from Goods g inner join "
                       "Journal j on g.idgoods=j.idgoods where ") +
        linesCondition + QStringLiteral(" order by g.mark"));
    list_->open();
    const double total = linesTotal(linesCondition);

    xlsxtemplate::TemplateData d;
    d.list = list_.get();
    // The tags fill the template's named placeholders; the firm's name and its ОКПО code share one
    // tag, separated by spaces.
    d.tags.insert(QStringLiteral("name"), firm.name + QStringLiteral("          код ОКПО ") + firm.okpo);
    d.tags.insert(QStringLiteral("shop"), firm.nik);
    d.tags.insert(QStringLiteral("tel"), QStringLiteral(" тел. ") + firm.tel);
    d.tags.insert(QStringLiteral("adr"), QStringLiteral(" адрес: ") + firm.adr);
    d.tags.insert(QStringLiteral("nomer"), QString::number(idnakl));
    d.tags.insert(QStringLiteral("data"), date.toString(QStringLiteral("dd.MM.yyyy")));
    d.tags.insert(QStringLiteral("sumpropis"), QStringLiteral("Всего на сумму:  ") + AmountInWords(total));
    title_ = QStringLiteral("Товарный чек №") + QString::number(idnakl);
    xlsxtemplate::fillTemplate(tpl, outPath, d);
}

void TNakladPrinting::CustomerWaybill(qint64 idr, qint64 idnakl, const QString& linesCondition,
                                      const QString& outPath) {
    const Firm firm = readFirm(idr, false);
    const QDate date = waybillDate(idnakl);
    const QString tpl = templatePath(QStringLiteral("Nakladna.xl"));
    {
        // The scratch table holds the lines in the order of their names, numbered 1, 2, 3.
        sql::Transaction t(*c_);
        // The scratch table is emptied and refilled in one transaction, so it holds only this
        // waybill's lines. Its columns are reused: tname gets the quantity, zak the price, sold
        // the sum and rest the row number, first 0.
        c_->execute(QStringLiteral("delete * from ZakazExlExport"));
        c_->execute(QStringLiteral(
                        "insert into ZakazExlExport(mark,tname,zak,sold,rest) select g.mark as mark,j.amount "
                        "as amount,j.price as price,j.amount*j.price as onsum, 0 as recnomer from Goods g "
                        "inner join Journal j on g.idgoods=j.idgoods where ") +
                    linesCondition + QStringLiteral(" order by g.mark"));
        // The rows are then numbered 1, 2, 3 in the order of their ids, one update per row.
        const sql::ResultSet ids = c_->select(QStringLiteral("select id from ZakazExlExport order by id"));
        for (int i = 0; i < ids.size(); ++i)
            c_->execute(
                QStringLiteral("update ZakazExlExport set rest=:n where id=:id"),
                {{QStringLiteral("n"), i + 1}, {QStringLiteral("id"), ids.value(i, QStringLiteral("id"))}});
        t.commit();
    }
    list_ = std::make_unique<data::Dataset>(QStringLiteral("JOURNAL"));
    list_->setConnection(c_);
    // The quantity is kept as text in the scratch table; Val makes it a number cell again.
    list_->setSql(
        QStringLiteral("select id, mark,Val(tname) as amount,zak as price,sold as onsum,rest as recnomer "
                       "from ZakazExlExport order by id"));
    list_->open();
    // The total is summed from Journal with the same condition, not from the scratch table.
    const double total = linesTotal(linesCondition);

    xlsxtemplate::TemplateData d;
    d.list = list_.get();
    d.tags.insert(QStringLiteral("otkogo"), firm.name);
    d.tags.insert(QStringLiteral("nomer"), QString::number(idnakl));
    d.tags.insert(QStringLiteral("data"), date.toString(QStringLiteral("dd.MM.yyyy")));
    d.tags.insert(QStringLiteral("sumpropis"), QStringLiteral("Всего на сумму:  ") + AmountInWords(total));
    title_ = QStringLiteral("Накладная №") + QString::number(idnakl);
    xlsxtemplate::fillTemplate(tpl, outPath, d);
}

reportengine::PreparedReport TNakladPrinting::RequisitesWaybill(qint64 idr, qint64 idnakl) {
    reportengine::DesignedReport design =
        reportengine::DesignedReport::load(templatePath(QStringLiteral("NaklWithRkvzt.xml")));

    // Only a sale (idk 2) gives a header row: to a customer (a Rekvizit row with special=3), named
    // by its name or, when that is Null, its nik; or a retail sale (komu 0), named "Розница". Any
    // other kind gives no row.
    const sql::ResultSet head = c_->select(
        QStringLiteral(
            "select n.idnakl as idnakl, n.data as datan, IIF(IsNull(r.name), r.nik, r.name) as name from "
            "Naklad n inner join Rekvizit r on n.komu = r.idr  where (n.idnakl=:n) and (r.special = 3) and "
            "(n.idk = 2) union select idnakl as idnakl, data as datan,'Розница' as name from Naklad where "
            "(idnakl=:n) and (komu = 0) and (idk = 2)"),
        {{QStringLiteral("n"), idnakl}});
    if (head.isEmpty()) {
        // Called only to throw its "not found" error; when the waybill exists, the error below
        // says it is not a sale.
        waybillDate(idnakl);  // says so when there is no such waybill
        throw ENakladPrintError(
            QStringLiteral("Накладная № %1 не продажа: с реквизитами печатаются только продажи").arg(idnakl));
    }
    const sql::ResultSet firm = c_->select(
        QStringLiteral("select name,okpo,adr,rs,bank,mfo,tel from Rekvizit where (special=1) and (idr=:idr)"),
        {{QStringLiteral("idr"), idr}});
    if (firm.isEmpty()) throw ENoOwnFirm(NoOwnFirmMessage());

    // A one-row table for the design's header data set, with the date already formatted as
    // dd.MM.yyyy text.
    header_ = std::make_unique<data::MemTable>(QStringLiteral("nakl"));
    header_->addField(QStringLiteral("idnakl"), data::FieldType::LargeInt);
    header_->addField(QStringLiteral("datan"), data::FieldType::String, 10);
    header_->addField(QStringLiteral("name"), data::FieldType::WideString, 255);
    header_->open();
    const QDate date = sql::jetToDate(head.value(0, QStringLiteral("datan")).toDouble());
    header_->appendRow({head.value(0, QStringLiteral("idnakl")), date.toString(QStringLiteral("dd.MM.yyyy")),
                        head.value(0, QStringLiteral("name"))});
    header_->first();

    firm_ = std::make_unique<data::MemTable>(QStringLiteral("firm"));
    QVariantList firmRow;
    // Every requisite becomes a text field, and the row's values are taken in the same order as
    // the fields.
    for (const char* f : {"name", "okpo", "adr", "rs", "bank", "mfo", "tel"}) {
        firm_->addField(QString::fromLatin1(f), data::FieldType::WideString, 255);
        firmRow << firm.value(0, QString::fromLatin1(f));
    }
    firm_->open();
    firm_->appendRow(firmRow);
    firm_->first();

    lines_ = std::make_unique<data::MemTable>(QStringLiteral("lines"));
    lines_->addField(QStringLiteral("rownomer"), data::FieldType::Integer);
    lines_->addField(QStringLiteral("mark"), data::FieldType::WideString, 255);
    lines_->addField(QStringLiteral("ed"), data::FieldType::WideString, 10);
    // Quantity, price and sum are all shown with two decimals.
    for (const char* f : {"amount", "price", "onsum"})
        lines_->addField(QString::fromLatin1(f), data::FieldType::Float)
            .setDisplayFormat(QStringLiteral("0.00"));
    lines_->open();
    double total = 0;
    bool anyLine = false;
    const sql::ResultSet rs = c_->select(
        QStringLiteral(
            "select g.mark,e.ed,j.amount,j.price,j.price*j.amount as onsum from (Goods g inner join Edizm e "
            "on g.ided=e.ided) inner join Journal j on g.idgoods=j.idgoods where j.idnakl=:n order by "
            "j.idoper"),
        {{QStringLiteral("n"), idnakl}});
    for (int row = 0; row < rs.size(); ++row) {
        // rownomer is recordCount+1 before each append, so the lines are numbered 1, 2, 3. The
        // total adds the unrounded line sums, unlike linesTotal.
        lines_->appendRow({lines_->recordCount() + 1, rs.value(row, QStringLiteral("mark")),
                           rs.value(row, QStringLiteral("ed")), rs.value(row, QStringLiteral("amount")),
                           rs.value(row, QStringLiteral("price")), rs.value(row, QStringLiteral("onsum"))});
        total += rs.value(row, QStringLiteral("onsum")).toDouble();
        anyLine = true;
    }
    lines_->first();

    design.addDataSet(header_.get());
    design.addDataSet(firm_.get());
    design.addDataSet(lines_.get());
    // Only variables the design declares are set, matched case-insensitively. With no lines,
    // totsum is Null and totaltext empty, so AmountInWords is not called.
    const QStringList vars = design.variableNames();
    auto set = [&](const QString& n, const QVariant& v) {
        if (vars.contains(n, Qt::CaseInsensitive)) design.setVariable(n, v);
    };
    set(QStringLiteral("totsum"), anyLine ? QVariant(total) : QVariant());
    set(QStringLiteral("docdate"), date);
    set(QStringLiteral("docnum"), idnakl);
    set(QStringLiteral("totaltext"),
        anyLine ? QStringLiteral("Всего на сумму   ") + AmountInWords(total) : QString());
    title_ = QStringLiteral("Накладная №") + QString::number(idnakl);
    return design.prepare();
}

reportengine::PreparedReport TNakladPrinting::InternalWaybill(qint64 idnakl) {
    const sql::ResultSet w = c_->select(
        QStringLiteral(
            "select n.idnakl, n.data, n.idk, n.otkogo, n.komu, k.kind from Naklad n left join Kind k on "
            "n.idk=k.idk where n.idnakl=:n"),
        {{QStringLiteral("n"), idnakl}});
    // The kind's name comes through a left join, so a waybill with an unknown kind still prints,
    // with an empty kind name.
    if (w.isEmpty()) throw ENakladPrintError(QStringLiteral("Накладная № %1 не найдена").arg(idnakl));
    const int idk = w.value(0, QStringLiteral("idk")).toInt();
    NaklRepHeader h;
    h.number = QString::number(idnakl);
    h.kind = w.value(0, QStringLiteral("kind")).toString();
    h.date =
        sql::jetToDate(w.value(0, QStringLiteral("data")).toDouble()).toString(QStringLiteral("dd.MM.yyyy"));
    // With no kind description the counterparty line stays empty. Otherwise it names the sender
    // through the kind's list. The receiver is added only when the kind shows it, after eleven
    // spaces, through the list KomuSql gives for the kind and sender.
    if (const NakladKindInfo* k = KindInfo(idk)) {
        const QVariant otkogo = w.value(0, QStringLiteral("otkogo"));
        h.counterparty = k->fromLabel + QStringLiteral(":  ") + listName(*c_, k->fromSql, otkogo);
        if (k->toVisible)
            h.counterparty += QString(11, QLatin1Char(' ')) + k->toLabel + QStringLiteral(":  ") +
                              listName(*c_, KomuSql(idk, otkogo.toInt()), w.value(0, QStringLiteral("komu")));
    }

    lines_ = std::make_unique<data::MemTable>(QStringLiteral("lines"));
    lines_->addField(QStringLiteral("recnomer"), data::FieldType::Integer);
    lines_->addField(QStringLiteral("idlookup"), data::FieldType::LargeInt);
    lines_->addField(QStringLiteral("idgoodslookup"), data::FieldType::WideString, 255);
    lines_->addField(QStringLiteral("edizm"), data::FieldType::WideString, 10);
    // The quantity shows up to four decimals, price and sum exactly two.
    lines_->addField(QStringLiteral("amount"), data::FieldType::Float)
        .setDisplayFormat(QStringLiteral("0.####"));
    lines_->addField(QStringLiteral("price"), data::FieldType::Float)
        .setDisplayFormat(QStringLiteral("0.00"));
    lines_->addField(QStringLiteral("onsum"), data::FieldType::Float)
        .setDisplayFormat(QStringLiteral("0.00"));
    lines_->open();
    const sql::ResultSet rs = c_->select(
        QStringLiteral(
            "select j.idgoods, g.mark, e.ed, j.amount, j.price, j.amount*j.price as onsum from (Journal j "
            "inner join Goods g on j.idgoods=g.idgoods) left join Edizm e on g.ided=e.ided where "
            "j.idnakl=:n order by j.idoper"),
        {{QStringLiteral("n"), idnakl}});
    for (int row = 0; row < rs.size(); ++row) {
        lines_->appendRow({lines_->recordCount() + 1, rs.value(row, QStringLiteral("idgoods")),
                           rs.value(row, QStringLiteral("mark")), rs.value(row, QStringLiteral("ed")),
                           rs.value(row, QStringLiteral("amount")), rs.value(row, QStringLiteral("price")),
                           rs.value(row, QStringLiteral("onsum"))});
    }
    lines_->first();
    title_ = QStringLiteral("Накладная №") + QString::number(idnakl);
    // TFNaklRep lays out the report from the lines and the header; the report engine prepares it.
    return reportengine::prepareReport(TFNaklRep::Build(*lines_, h));
}

}  // namespace waybills
