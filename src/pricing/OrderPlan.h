#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

#include "platform/Exception.h"

namespace sql {
class Connection;
}

namespace pricing {

// The weekly order could not be computed.
TOVARIX_EXCEPTION(EOrderPlan, Exception)
// The own firm's requisites are missing.
TOVARIX_EXCEPTION(ENoOwnFirm, Exception)

// One catalogue section as the export walks it: children sorted by name as the tree shows them.
struct ExportSection {
    int idtype = 0;
    int prnt = 0;
    QString name;
    std::vector<int> children;
};

// The section tree of Types for the export (the same order as the catalogue's tree: each level by
// name without regard to case; a row whose parent is missing stands at the top level).
class TExportSections {
public:
    static constexpr int kAllGoods = -1;
    explicit TExportSections(sql::Connection& conn);
    const std::vector<int>& roots() const { return roots_; }
    const ExportSection* node(int idtype) const;
    // "5,7,8," for a section 5 with the children 7 and 8.
    QString subtreeIds(int idtype) const;

private:
    void appendSubtree(int idtype, QString& out) const;
    std::vector<ExportSection> nodes_;
    std::vector<int> roots_;
    QHash<int, int> index_;
};

// Order planning over the goods: the need for a number of weeks, articles forced into or out of the
// order, and the section-by-section export table that the order list, the spreadsheet and the price
// list print.
class TOrderPlan {
public:
    // Null-safe forms of the need and the stocks.
    static QString S() { return QStringLiteral("IIF(IsNull(sold),0,sold)"); }
    static QString R1() { return QStringLiteral("IIF(IsNull(rest1),0,rest1)"); }
    static QString R2() { return QStringLiteral("IIF(IsNull(rest2),0,rest2)"); }

    // The weekly figures are computed again and every article's need becomes its weekly figure times
    // the weeks (1 to 4), in one transaction. Raises EOrderPlan with the Russian message.
    static void ComputeOrder(sql::Connection& conn, int weeks);
    static QString computeErrorMessage() {
        return QStringLiteral("Возникла ошибка обновления минимальных остатков");
    }
    // Include: the need becomes one more than the whole stock; exclude: 0.
    static void MarkForOrder(sql::Connection& conn, const QList<qint64>& ids, bool include);

    // Refills ZakazExlExport for the sections (in selection order; kAllGoods: every top-level
    // section). The order view writes only the articles still to order, with their purchase price;
    // the catalogue view every listed article with its retail price.
    static void FillExportTable(sql::Connection& conn, const QList<int>& sections, bool orderView);

    // "nik            тел. tel            adr" of the own firm; ENoOwnFirm without one.
    static QString OwnFirmLine(sql::Connection& conn);
    static QString noOwnFirmMessage() {
        return QStringLiteral("Заполните реквизиты Предпринимателя в справочнике \"Реквизиты\"");
    }
    // The statement of the order's spreadsheet.
    static QString spreadsheetSelect() {
        return QStringLiteral(
            "select tname as тип, mark as название,catnomer as [номер по каталогу], "
            "Format(zak,\"0.00\") as закупка,sold as заказ from ZakazExlExport order by id");
    }
    static QString spreadsheetTitle(const QDate& today);
};

}  // namespace pricing
