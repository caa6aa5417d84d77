/*
 * Builds one-band list reports with a fixed set of seven columns. A report is built either over
 * the goods dataset itself or over an in-memory copy of the selected rows that selectionTable
 * fills. When a copy is used, TGoodsListReport owns it alongside the report, so the dataset the
 * report reads lives exactly as long as the report does. rows() builds the report design and
 * renders its data band for each record, while print() opens the preview.
 */
#include "goods/GoodsListReport.h"

#include "platform/data/MemTable.h"
#include "platform/reportengine/PreparedReport.h"
#include "shared/reportmaker/OneBandReport.h"

namespace goods {

namespace {

using reportengine::HAlign;

// The temporary table of the selected rows: the goods table's stored fields plus the row number
// and the unit as plain fields.
std::unique_ptr<data::MemTable> selectionTable(const data::Dataset& goods, const std::vector<int>& rows) {
    auto t = std::make_unique<data::MemTable>(QStringLiteral("mtbPereuchet"));
    std::vector<int> sourceIndex;
    for (const auto& f : goods.fields()) {
        // Non-data fields and recnomer and edizm are skipped here and added back at the end as
        // plain fields.
        if (!f->isData() || f->name() == QLatin1String("recnomer") || f->name() == QLatin1String("edizm"))
            continue;
        const data::FieldType type =
            f->type() == data::FieldType::AutoInc ? data::FieldType::LargeInt : f->type();
        t->addField(f->name(), type, f->size()).setDisplayFormat(f->displayFormat());
        // sourceIndex lists the goods field for each copied column in the same order, so the
        // values appended below line up with the fields of the copy.
        sourceIndex.push_back(f->index());
    }
    t->addField(QStringLiteral("recnomer"), data::FieldType::Integer);
    t->addField(QStringLiteral("edizm"), data::FieldType::WideString, 50);
    // These display formats replace the ones copied from the goods fields.
    if (data::Field* f = t->findField(QStringLiteral("price"))) f->setDisplayFormat(QStringLiteral("0.00"));
    if (data::Field* f = t->findField(QStringLiteral("rest1"))) f->setDisplayFormat(QStringLiteral("0.##"));
    if (data::Field* f = t->findField(QStringLiteral("rest2"))) f->setDisplayFormat(QStringLiteral("0.##"));
    t->open();
    const data::Field* edizm = goods.findField(QStringLiteral("edizm"));
    for (int row : rows) {
        if (row < 0 || row >= goods.recordCount()) continue;
        QVariantList values;
        for (int i : sourceIndex) values << goods.valueAt(row, i);
        // The number is the count of rows already appended plus one, so skipped rows leave no
        // gaps: the rows 5, -1 and 9 are numbered 1 and 2.
        values << t->recordCount() + 1;
        // When the goods table has no edizm field, the unit is stored as null.
        values << (edizm ? goods.valueAt(row, edizm->index()) : QVariant());
        t->appendRow(values);
    }
    t->first();
    return t;
}

std::unique_ptr<reportmaker::TOneBandReport> makeReport(const data::Dataset* data, const QString& title,
                                                        const QString& codeField, double codeWidth) {
    auto r = std::make_unique<reportmaker::TOneBandReport>();
    r->SetTitle(title);
    r->PageHeaderText = title;
    r->PageHeaderOnFirstPage = false;
    r->SetDataSet(data);
    r->AddColumn(QStringLiteral("№ п\\п"), QStringLiteral("recnomer"), HAlign::Right, {}, 40);
    // The code column differs between lists: stocktaking uses ID at width 45, and the goods list
    // uses idgoods at width 40.
    r->AddColumn(QStringLiteral("код"), codeField, HAlign::Right, {}, codeWidth);
    r->AddColumn(QStringLiteral("название"), QStringLiteral("mark"), HAlign::Left, {}, 400);
    r->AddColumn(QStringLiteral("ед.изм"), QStringLiteral("edizm"), HAlign::Right, {}, 40);
    r->AddColumn(QStringLiteral("цена"), QStringLiteral("price"), HAlign::Right, {}, 60);
    r->AddColumn(QStringLiteral("Магазин"), QStringLiteral("rest1"), HAlign::Right, {}, 60);
    r->AddColumn(QStringLiteral("Склад"), QStringLiteral("rest2"), HAlign::Right, {}, 60);
    return r;
}

}  // namespace

// The special members are defined here, where MemTable and TOneBandReport are complete, as the
// unique_ptr members require.
TGoodsListReport::TGoodsListReport() = default;
TGoodsListReport::~TGoodsListReport() = default;
TGoodsListReport::TGoodsListReport(TGoodsListReport&&) noexcept = default;
TGoodsListReport& TGoodsListReport::operator=(TGoodsListReport&&) noexcept = default;

TGoodsListReport TGoodsListReport::stocktaking(data::Dataset& goods, const std::vector<int>* selectedRows,
                                               const QString& sectionsText) {
    TGoodsListReport list;
    const data::Dataset* data = &goods;
    // With a selection, the report reads the MemTable held in selection_, which is moved together
    // with the report.
    if (selectedRows) {
        list.selection_ = selectionTable(goods, *selectedRows);
        data = list.selection_.get();
    }
    list.report_ =
        makeReport(data, QStringLiteral("Переучет в разделе ") + sectionsText, QStringLiteral("ID"), 45);
    // Moving the unique_ptr members keeps the MemTable at the same address, so the report's
    // dataset pointer remains valid.
    return list;
}

TGoodsListReport TGoodsListReport::goodsList(data::Dataset& goods, const QString& sectionsText) {
    TGoodsListReport list;
    list.report_ =
        makeReport(&goods, QStringLiteral("Список товаров  ") + sectionsText, QStringLiteral("idgoods"), 40);
    return list;
}

QString TGoodsListReport::title() const {
    return report_ ? report_->Title() : QString();
}

const data::Dataset* TGoodsListReport::data() const {
    return report_ ? report_->DataSet() : nullptr;
}

std::vector<QStringList> TGoodsListReport::rows() const {
    std::vector<QStringList> out;
    const data::Dataset* ds = data();
    // No dataset, or an inactive one, gives no rows.
    if (!ds || !ds->isActive()) return out;
    const reportengine::Report& design = report_->BuildReport();
    // The texts come from the data band of the last section of the built design, one list per
    // record, with each text trimmed.
    const reportengine::Band& band = design.sections.back().data;
    for (int row = 0; row < ds->recordCount(); ++row) {
        QStringList texts = reportengine::bandTexts(band, ds, row);
        for (QString& t : texts) t = t.trimmed();
        out.push_back(texts);
    }
    return out;
}

void TGoodsListReport::print() {
    // A list that was constructed empty has no report, and print does nothing.
    if (report_) report_->ShowReport();
}

}  // namespace goods
