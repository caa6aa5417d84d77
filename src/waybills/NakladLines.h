#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace sql {
class Connection;
}

namespace waybills {

// Where a list of ids poured into a waybill came from.
enum class PourSource {
    Articles,  // articles chosen in the catalogue's goods grid: taken as chosen, hidden ones too
    Sections,  // sections of the catalogue's tree: their articles that are not hidden
};

// The footer figures of a waybill's lines, summed by the database: the number of lines with an
// article, the markup money, the sales value and the purchase value. A sum over no lines is Null.
struct NakladTotals {
    qint64 count = 0;
    QVariant markup;
    QVariant sales;
    QVariant purchase;
};

// The work on a waybill's lines that runs as statements over the whole waybill: pouring articles
// and sections in, clearing and the totals (the price changes of a sale are TLinePrices). The
// waybill number is a bound parameter; only id lists the program read from its own tables are
// written into the statements.
class TNakladLines {
public:
    // The statement that pours the ids into the waybill :idnakl. A stocktaking's lines start with
    // `frest` at the recorded stock of the place; a pour by sections never takes hidden articles,
    // and the section list {-1} (all goods) takes every article that is not hidden.
    static QString PourStatement(PourSource source, int idk, int place, const QList<qint64>& ids);
    // Runs it; returns the number of lines added. Nothing for an empty list.
    static int Pour(sql::Connection& c, qint64 idnakl, int idk, int place, PourSource source,
                    const QList<qint64>& ids);

    // The sections with all their subsections: each section's own id first, then its subsections
    // depth first. The node of all goods (-1) gives {-1} whatever else is selected.
    static QList<qint64> WithSubsections(sql::Connection& c, const QList<int>& sections);

    // The articles of a selection in the catalogue without those whose stock in the place is
    // exactly 0, for a sale or a transfer; other kinds take them all. Order is kept.
    static QList<qint64> WithoutEmptyStock(sql::Connection& c, const QList<qint64>& ids, int idk, int place);

    static void Clear(sql::Connection& c, qint64 idnakl);
    static NakladTotals Totals(sql::Connection& c, qint64 idnakl);

    // The quantity a stocktaking line holds for a counted stock: counted minus the recorded stock of
    // the place, or the counted figure itself when nothing is recorded (Null).
    static double CountedDifference(double counted, const QVariant& recorded);
};

}  // namespace waybills
