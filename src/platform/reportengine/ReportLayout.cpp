/*
 * Lays a report's bands onto pages by walking its data sections in order while keeping a running
 * vertical position on the page being filled. Paginator holds that position, the current page, the
 * column headers to reprint on new pages and the master-detail row groups. place alone decides
 * page breaks; put only appends a band and moves down. Each detail section prints after every row
 * of its master, taking the rows whose link field values match that row.
 */
#include "platform/reportengine/ReportLayout.h"

#include <QHash>
#include <map>

#include "platform/data/Dataset.h"

namespace reportengine {

namespace {

class Paginator {
public:
    Paginator(const Report& report, PreparedReport& out) : report_(report), out_(out) {}

    void run() {
        startPage(true);
        for (const DataSection& s : report_.sections) printSection(s, nullptr, -1);
        if (report_.summary) place(*report_.summary, nullptr, -1);
        finishPage();
    }

private:
    // A reprinted header with the dataset and row it was first placed with, so later pages show
    // that same row's values.
    struct Repeat {
        const Band* band;
        const data::Dataset* dataset;
        int row;
    };

    // The lowest y a body band may reach: for example, paper 1123 high, a bottom margin of 38 and
    // a footer of 50 leave 1035.
    double bottom() const {
        double b = report_.paperSize.height() - report_.margins.bottom();
        if (report_.pageFooter) b -= report_.pageFooter->height;
        return b;
    }

    void put(const Band& band, const data::Dataset* ds, int row, double height) {
        page_->push_back(
            PlacedBand{&band, ds, row, QRectF(report_.margins.left(), y_, report_.pageWidth(), height)});
        y_ += height;
    }

    // Clearing bodyOnPage_ lets the first body band of a page be placed even when it is too tall,
    // so place never opens page after empty page.
    void startPage(bool first) {
        page_ = &out_.addPage();
        y_ = report_.margins.top();
        bodyOnPage_ = false;
        if (first && report_.titleBand) put(*report_.titleBand, nullptr, -1, report_.titleBand->height);
        if (report_.pageHeader && (!first || report_.pageHeader->printOnFirstPage))
            put(*report_.pageHeader, nullptr, -1, report_.pageHeader->height);
        for (const Repeat& r : repeats_)
            put(*r.band, r.dataset, r.row, bandHeight(*r.band, r.dataset, r.row));
    }

    // The footer goes at bottom() however full the page is, and y_ is put back afterwards.
    void finishPage() {
        if (!report_.pageFooter) return;
        const double keep = y_;
        y_ = bottom();
        put(*report_.pageFooter, nullptr, -1, report_.pageFooter->height);
        y_ = keep;
    }

    // Places a band, first starting a new page when it (with `keepWithNext` more) does not fit.
    // A band taller than a whole page is placed anyway, on a page of its own.
    void place(const Band& band, const data::Dataset* ds, int row, double keepWithNext = 0) {
        const double h = bandHeight(band, ds, row);
        // The 0.01 absorbs rounding. For example, y_ 1000, height 20 and keepWithNext 25 give
        // 1045, which is above 1035.01, so the band moves on.
        const bool fits = y_ + h + keepWithNext <= bottom() + 0.01;
        // Blank space (a band with nothing on it) never starts a page of its own.
        if (!fits && band.memos.empty() && band.lines.empty()) return;
        if (!fits && bodyOnPage_) {
            finishPage();
            startPage(false);
        }
        put(band, ds, row, h);
        bodyOnPage_ = true;
    }

    static QStringList names(const QString& list) {
        QStringList out;
        for (const QString& n : list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) out << n.trimmed();
        return out;
    }

    // Joins the fields' texts, each followed by 0x1F so neighbouring values cannot run together; a
    // null value gets a marker of its own instead of its text.
    static QString keyOf(const data::Dataset& ds, int row, const std::vector<int>& fields) {
        QString key;
        for (int f : fields) {
            const QVariant v = ds.valueAt(row, f);
            key += v.isNull() ? QStringLiteral("\x01") : v.toString();
            key += QChar(0x1F);
        }
        return key;
    }

    std::vector<int> fieldIndexes(const data::Dataset& ds, const QStringList& list) const {
        std::vector<int> out;
        for (const QString& n : list) {
            const data::Field* f = ds.findField(n);
            if (!f) throw EReportError(QStringLiteral("Поле '%1' не найдено в наборе данных отчета").arg(n));
            out.push_back(f->index());
        }
        return out;
    }

    std::vector<int> rowsOf(const DataSection& s, const data::Dataset* masterDs, int masterRow) {
        std::vector<int> rows;
        if (!s.dataset) {
            for (int i = 0; i < s.rowCount; ++i) rows.push_back(i);
            return rows;
        }
        const QStringList detail = names(s.detailFields);
        if (detail.isEmpty() || !masterDs) {
            for (int i = 0; i < s.dataset->recordCount(); ++i) rows.push_back(i);
            return rows;
        }
        // Detail rows grouped once by their link values.
        auto it = groups_.find(&s);
        if (it == groups_.end()) {
            QHash<QString, std::vector<int>> g;
            const std::vector<int> idx = fieldIndexes(*s.dataset, detail);
            for (int i = 0; i < s.dataset->recordCount(); ++i) g[keyOf(*s.dataset, i, idx)].push_back(i);
            it = groups_.emplace(&s, std::move(g)).first;
        }
        // Master field i is matched with detail field i by position; without masterFields the
        // detail names are looked up in the master dataset too. A master row with no match yields
        // no rows.
        const QStringList master = s.masterFields.isEmpty() ? detail : names(s.masterFields);
        const QString key = keyOf(*masterDs, masterRow, fieldIndexes(*masterDs, master));
        return it->second.value(key);
    }

    void printSection(const DataSection& s, const data::Dataset* masterDs, int masterRow) {
        const std::vector<int> rows = rowsOf(s, masterDs, masterRow);
        if (rows.empty() && !s.printIfEmpty) return;
        const data::Dataset* ds = s.dataset;
        const int first = rows.empty() ? -1 : rows.front();
        bool repeating = false;
        if (s.header) {
            // The header keeps the first data row's height with it, so it never ends a page alone,
            // and it takes its values from that first row.
            const double firstRow = rows.empty() ? 0 : bandHeight(s.data, ds, first);
            place(*s.header, ds, first, firstRow);
            // Stacked while the rows and nested details print, so each new page repeats every open
            // header, outer first; it is popped before the footer.
            if (s.header->reprintOnNewPage) {
                repeats_.push_back(Repeat{&*s.header, ds, first});
                repeating = true;
            }
        }
        for (int row : rows) {
            place(s.data, ds, row);
            for (const DataSection& d : s.details) printSection(d, ds, row);
        }
        if (repeating) repeats_.pop_back();
        // The footer shows the last row's values, or no row (-1) when the section is empty.
        if (s.footer) place(*s.footer, ds, rows.empty() ? -1 : rows.back());
    }

    const Report& report_;
    PreparedReport& out_;
    std::vector<PlacedBand>* page_ = nullptr;
    double y_ = 0;
    bool bodyOnPage_ = false;
    std::vector<Repeat> repeats_;
    std::map<const DataSection*, QHash<QString, std::vector<int>>> groups_;
};

}  // namespace

PreparedReport prepareReport(std::shared_ptr<const Report> report) {
    if (!report) throw EReportError(QStringLiteral("Отчет не задан"));
    PreparedReport out(report);
    Paginator(*report, out).run();
    return out;
}

}  // namespace reportengine
