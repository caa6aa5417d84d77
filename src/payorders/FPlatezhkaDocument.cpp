/*
 * Builds the printed payment order. Prepare loads the design and reads the order through
 * TPlatezhkaStore. It copies the order into a one-row "order" dataset that also carries the sum
 * and the date written out in words. It then adds one-row "payer" and "recipient" datasets of
 * requisites and prepares the design. The three tables are members, so they stay alive as long as
 * the object does. Show calls Prepare, then opens the viewer with an export callback named by
 * Title().
 */
#include "payorders/FPlatezhkaDocument.h"

#include <QCoreApplication>
#include <QDir>

#include "payorders/PlatezhkaStore.h"
#include "platform/reportengine/ReportDesign.h"
#include "platform/reportengine/ReportFunctions.h"
#include "platform/reportengine/ReportViewer.h"
#include "shared/reportmaker/IFRExport.h"

namespace payorders {

namespace {

// Always yields exactly one row: when no Rekvizit row matches idr, every field is null, so the
// form prints blanks instead of reading an empty dataset.
std::unique_ptr<data::MemTable> requisites(sql::Connection& c, const QString& name, const QVariant& idr) {
    auto t = std::make_unique<data::MemTable>(name);
    const QStringList fields{QStringLiteral("name"), QStringLiteral("okpo"), QStringLiteral("bank"),
                             QStringLiteral("mfo"), QStringLiteral("rs")};
    for (const QString& f : fields) t->addField(f, data::FieldType::WideString, 255);
    t->open();
    const sql::ResultSet rs =
        c.select(QStringLiteral("select name,okpo,bank,mfo,rs from Rekvizit where idr=:idr"),
                 {{QStringLiteral("idr"), idr}});
    QVariantList row;
    for (const QString& f : fields) row << (rs.isEmpty() ? QVariant() : rs.value(0, f));
    t->appendRow(row);
    t->first();
    return t;
}

}  // namespace

QString TFPlatezhkaDocument::DefaultTemplateFolder() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Templ"));
}

TFPlatezhkaDocument::TFPlatezhkaDocument(sql::ConnectionPtr connection, qint64 idplat, QString templateFolder)
    : c_(std::move(connection)), idplat_(idplat), templates_(std::move(templateFolder)) {}

TFPlatezhkaDocument::~TFPlatezhkaDocument() = default;

QString TFPlatezhkaDocument::Title() const {
    return QStringLiteral("Платежное поручение №") + QString::number(idplat_);
}

reportengine::PreparedReport TFPlatezhkaDocument::Prepare() {
    reportengine::DesignedReport design = reportengine::DesignedReport::load(
        QDir(templates_).filePath(QStringLiteral("PlatezhkaDocument.xml")));
    const std::optional<PlatezhkaOrder> o = TPlatezhkaStore(c_).Read(idplat_);
    // Checked before any table is built, so a missing order raises before order_, payer_ or
    // recipient_ is replaced.
    if (!o) throw EPlatezhkaError(QStringLiteral("Платежное поручение № %1 не найдено").arg(idplat_));

    order_ = std::make_unique<data::MemTable>(QStringLiteral("order"));
    order_->addField(QStringLiteral("idplat"), data::FieldType::LargeInt);
    order_->addField(QStringLiteral("data"), data::FieldType::Date);
    order_->addField(QStringLiteral("suma"), data::FieldType::Float).setDisplayFormat(QStringLiteral("0.00"));
    order_->addField(QStringLiteral("text"), data::FieldType::WideString, 255);
    order_->addField(QStringLiteral("sumapropis"), data::FieldType::WideString, 255);
    order_->addField(QStringLiteral("datapropis"), data::FieldType::WideString, 255);
    order_->open();
    QString words;
    // A null sum gets no words, and when the GETSUMPROPRUS call yields no value, words stays
    // empty, so the column holds an empty string.
    if (!o->suma.isNull()) {
        const std::optional<QVariant> w =
            reportengine::callReportFunction(QStringLiteral("GETSUMPROPRUS"), {o->suma.toDouble()});
        if (w) words = w->toString();
    }
    // An invalid date is stored as null so the Date field stays empty; DatePropis still receives
    // the invalid date as it is.
    order_->appendRow({o->idplat, o->data.isValid() ? QVariant(o->data) : QVariant(), o->suma, o->text, words,
                       TPlatezhkaStore::DatePropis(o->data)});
    order_->first();
    payer_ = requisites(*c_, QStringLiteral("payer"), o->otkogo);
    recipient_ = requisites(*c_, QStringLiteral("recipient"), o->komu);

    design.addDataSet(payer_.get());
    design.addDataSet(recipient_.get());
    design.addDataSet(order_.get());
    // Only variables the form declares are set, matched without regard to case, so a design
    // lacking docnum or totsum is simply left without them.
    const QStringList vars = design.variableNames();
    auto set = [&](const QString& n, const QVariant& v) {
        if (vars.contains(n, Qt::CaseInsensitive)) design.setVariable(n, v);
    };
    set(QStringLiteral("totsum"), o->suma);
    set(QStringLiteral("docdate"), o->data.isValid() ? QVariant(o->data) : QVariant());
    set(QStringLiteral("docnum"), o->idplat);
    return design.prepare();
}

void TFPlatezhkaDocument::Show() {
    const reportengine::PreparedReport report = Prepare();
    const QString title = Title();
    // The callback captures title by value because it runs later, when the viewer exports the
    // report it shows, long after this method has returned.
    reportengine::ReportViewer::instance().show(report, [title](const reportengine::PreparedReport& shown) {
        reportmaker::IFRExportPtr e = reportmaker::NewFRExport();
        e->SetName(title);
        e->ExportReport(shown);
    });
}

}  // namespace payorders
