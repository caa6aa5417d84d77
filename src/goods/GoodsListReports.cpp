/*
 * Builds the goods and stocktaking lists as plain data: a title, the captions, the field names and
 * the display texts of each row. makeList reads every row, or the given rows in their given order,
 * numbering them itself. print() only tells the user the title and the row count.
 */
#include "goods/GoodsListReports.h"

#include <QLocale>

#include "platform/data/Dataset.h"
#include "platform/ui/Dialogs.h"

namespace goods {

namespace {
QString numberText(const QVariant& v, const QString& format) {
    // A null value gives an empty text.
    if (v.isNull()) return QString();
    const double d = v.toDouble();
    // "0.00" keeps two decimals; "0.##" drops the zeros at the end.
    QString s = QLocale().toString(d, 'f', 2);
    if (format == QLatin1String("0.##")) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLocale().decimalPoint())) s.chop(QLocale().decimalPoint().size());
    }
    return s;
}

QString cell(data::Dataset& ds, int row, const QString& field) {
    data::Field* f = ds.findField(field);
    if (!f) return QString();
    const QVariant v = ds.valueAt(row, f->index());
    // Price and stock get fixed number formats, while every other field uses the dataset's display
    // text.
    if (field == QLatin1String("price")) return numberText(v, QStringLiteral("0.00"));
    if (field == QLatin1String("rest1") || field == QLatin1String("rest2"))
        return numberText(v, QStringLiteral("0.##"));
    return ds.displayTextAt(row, f->index()).trimmed();
}

TGoodsListReport makeList(data::Dataset& goods, const std::vector<int>* rows, const QString& title,
                          const QString& codeField) {
    TGoodsListReport r;
    r.title = title;
    r.captions = {QStringLiteral("№ п\\п"), QStringLiteral("код"),  QStringLiteral("название"),
                  QStringLiteral("ед.изм"), QStringLiteral("цена"), QStringLiteral("Магазин"),
                  QStringLiteral("Склад")};
    r.fields = {QStringLiteral("recnomer"), codeField,
                QStringLiteral("mark"),     QStringLiteral("edizm"),
                QStringLiteral("price"),    QStringLiteral("rest1"),
                QStringLiteral("rest2")};
    // An inactive table still yields the title and captions, but no rows.
    if (!goods.isActive()) return r;
    std::vector<int> all;
    // Without a row list, every row is taken in table order.
    if (!rows) {
        all.resize(size_t(goods.recordCount()));
        for (int i = 0; i < goods.recordCount(); ++i) all[size_t(i)] = i;
        rows = &all;
    }
    int n = 0;
    for (int row : *rows) {
        if (row < 0 || row >= goods.recordCount()) continue;
        QStringList line;
        // The first column is a running count, not the recnomer field, so fields[0] is never read
        // and skipped rows leave no gaps.
        line << QString::number(++n);
        for (int c = 1; c < r.fields.size(); ++c) line << cell(goods, row, r.fields[c]);
        r.rows.push_back(line);
    }
    return r;
}
}  // namespace

TGoodsListReport TGoodsListReport::stocktaking(data::Dataset& goods, const std::vector<int>* selectedRows,
                                               const QString& sectionsText) {
    return makeList(goods, selectedRows, QStringLiteral("Переучет в разделе ") + sectionsText,
                    QStringLiteral("ID"));
}

TGoodsListReport TGoodsListReport::goodsList(data::Dataset& goods, const QString& sectionsText) {
    return makeList(goods, nullptr, QStringLiteral("Список товаров  ") + sectionsText,
                    QStringLiteral("idgoods"));
}

// Nothing is printed; the user sees a message with the trimmed title and the number of rows.
void TGoodsListReport::print() const {
    ui::showInfo(
        QStringLiteral("Печать списка «%1» пока недоступна: модуль печатных отчетов еще не установлен.\n"
                       "В списке %2 строк.")
            .arg(title.trimmed())
            .arg(rows.size()));
}

}  // namespace goods
