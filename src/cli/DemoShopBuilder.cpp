/*
 * Fills a new database with units, sections, goods and partners in one transaction. build writes
 * units and sections first, because writeGoods looks their ids up in unitIds_ and sectionIds_. It
 * then calls DemoPartners::write with the same connection and generator, and records every count
 * in summary_. Goods are spread round-robin over the sections that have lines, cycling through
 * each section's shuffled variants and marking repeats as later batches.
 */
#include "cli/DemoShopBuilder.h"

#include <cmath>

#include "cli/DemoCatalogue.h"
#include "cli/DemoPartners.h"

namespace cli {

namespace {

// One article to write: a line of a section in one brand and size.
struct Variant {
    const DemoLine* line;
    const char* brand;
    QString size;
    // Position of size in its line's list, 0 for the first size or for a line without sizes; it
    // scales the purchase price.
    int sizeIndex;
};

std::vector<Variant> variantsOf(const DemoSection& s) {
    std::vector<Variant> v;
    for (const DemoLine& line : s.lines) {
        // A line with no sizes still yields one unnamed size, so it gets at least one variant.
        QStringList sizes = QString::fromUtf8(line.sizes).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (sizes.isEmpty()) sizes << QString();
        for (int i = 0; i < sizes.size(); ++i) {
            // Without brands, each size gets one variant with a null brand; with brands, there is
            // one variant per brand and size.
            if (s.brands.empty()) v.push_back({&line, nullptr, sizes[i], i});
            for (const char* brand : s.brands) v.push_back({&line, brand, sizes[i], i});
        }
    }
    return v;
}

double roundTo(double value, double step) {
    return std::round(value / step) * step;
}

}  // namespace

QString DemoShopBuilder::ean13(QRandomGenerator& random) {
    QString s = QStringLiteral("460");
    for (int i = 0; i < 9; ++i) s += QChar(u'0' + random.bounded(10));
    int sum = 0;
    // Positions 0, 2, … count once and positions 1, 3, … count three times. For example, a sum of
    // 87 gives check digit 3.
    for (int i = 0; i < 12; ++i) sum += s[i].digitValue() * (i % 2 ? 3 : 1);
    return s + QString::number((10 - sum % 10) % 10);
}

DemoShopBuilder::Summary DemoShopBuilder::build() {
    // A new file that nobody else uses yet: a large cache keeps the index pages in memory, and a
    // crash half-way only loses a file that is removed anyway.
    c_.executeNative(QStringLiteral("PRAGMA cache_size=-65536"));
    c_.executeNative(QStringLiteral("PRAGMA synchronous=OFF"));
    sql::Transaction t(c_);
    writeUnits();
    writeSections();
    writeGoods();
    const DemoPartners::Counts partners = DemoPartners::write(c_, random_);
    summary_.counterparties = partners.counterparties;
    summary_.persons = partners.persons;
    t.commit();
    // Full syncing is restored only after the commit, so work done on this file from here on is
    // written out with full syncing again.
    c_.executeNative(QStringLiteral("PRAGMA synchronous=FULL"));
    return summary_;
}

void DemoShopBuilder::writeUnits() {
    for (const char* unit : DemoCatalogue::units()) {
        const QString name = QString::fromUtf8(unit);
        c_.execute(QStringLiteral("insert into Edizm (ed) values (:ed)"), {{QStringLiteral("ed"), name}});
        unitIds_.insert(name, c_.lastInsertId());
        ++summary_.units;
    }
}

void DemoShopBuilder::writeSections() {
    QHash<QString, qint64> topIds;
    for (const DemoSection& s : DemoCatalogue::sections()) {
        const QString name = QString::fromUtf8(s.name);
        // Parents are found by name among the top sections already written, so a child must follow
        // its parent in sections(). An unknown parent gives 0, the same as a top section.
        const qint64 parent = s.parent ? topIds.value(QString::fromUtf8(s.parent)) : 0;
        c_.execute(QStringLiteral("insert into Types (prnt, name) values (:prnt, :name)"),
                   {{QStringLiteral("prnt"), parent}, {QStringLiteral("name"), name}});
        const qint64 id = c_.lastInsertId();
        if (!s.parent) topIds.insert(name, id);
        // sectionIds_ keeps the order of sections(), so writeGoods can index it by section
        // position.
        sectionIds_.push_back(id);
        ++summary_.sections;
    }
}

void DemoShopBuilder::writeGoods() {
    // Sections that sell articles, each with its variants in a shuffled order.
    struct Source {
        size_t section;
        std::vector<Variant> variants;
    };
    std::vector<Source> sources;
    const auto& sections = DemoCatalogue::sections();
    for (size_t i = 0; i < sections.size(); ++i) {
        if (sections[i].lines.empty()) continue;
        Source src{i, variantsOf(sections[i])};
        // A Fisher–Yates shuffle with the builder's generator, so the same seed gives the same
        // order.
        for (size_t k = src.variants.size(); k > 1; --k)
            std::swap(src.variants[k - 1], src.variants[random_.bounded(int(k))]);
        sources.push_back(std::move(src));
    }

    // One statement prepared once: a hundred thousand articles go in quickly.
    sql::Statement q = c_.prepare(
        QStringLiteral("insert into Goods (idtype, catnomer, mark, ided, price, zak, rest1, rest2, hidden, "
                       "chk, sold) values (:idtype, :catnomer, :mark, :ided, :price, :zak, :rest1, :rest2, "
                       ":hidden, 0, 0)"));

    for (int n = 0; n < options_.goods; ++n) {
        // Round-robin over sources. With 3 sources, n = 7 picks source 1 in round 2; with 2
        // variants, that is variant 0 in cycle 1, marked (партия 2).
        const Source& src = sources[size_t(n) % sources.size()];
        const size_t round = size_t(n) / sources.size();
        const Variant& v = src.variants[round % src.variants.size()];
        const size_t cycle = round / src.variants.size();

        QString mark = QString::fromUtf8(v.line->name);
        if (v.brand) mark += QLatin1Char(' ') + QString::fromUtf8(v.brand);
        if (!v.size.isEmpty()) mark += QLatin1Char(' ') + v.size;
        if (cycle > 0) mark += QStringLiteral(" (партия %1)").arg(cycle + 1);

        const bool byWeight = QString::fromUtf8(v.line->unit) == QLatin1String("кг");
        const double base = v.line->zakMin + (v.line->zakMax - v.line->zakMin) * random_.generateDouble();
        // Each size step adds 85% of base, so size index 2 gives 2.7 times base.
        const double zak = roundTo(base * (1.0 + 0.85 * v.sizeIndex), 0.01);
        const double markup = 1.18 + 0.27 * random_.generateDouble();
        // Markups run from 1.18 to 1.45. Prices of 100 or more are rounded up to whole units,
        // smaller ones to 0.1: 80 × 1.3 gives 104, and 50 × 1.2 gives 60.0.
        const double price = zak * markup >= 100 ? std::ceil(zak * markup) : roundTo(zak * markup, 0.1);
        const bool hidden = random_.bounded(100) == 0;  // a few articles were deleted long ago
        // Hidden articles keep no stock. Weighed goods get up to 25 to three decimals; others get
        // 0 to 40 pieces.
        const double rest1 = hidden     ? 0.0
                             : byWeight ? roundTo(random_.generateDouble() * 25, 0.001)
                                        : double(random_.bounded(41));
        // rest2 is also zero for about three in ten visible articles. Otherwise it is up to 120
        // for weighed goods, or 0 to 200 pieces.
        const double rest2 = hidden || random_.bounded(10) < 3 ? 0.0
                             : byWeight ? roundTo(random_.generateDouble() * 120, 0.001)
                                        : double(random_.bounded(201));

        q.bind(QStringLiteral("idtype"), sectionIds_[src.section]);
        q.bind(QStringLiteral("catnomer"), ean13(random_));
        q.bind(QStringLiteral("mark"), mark);
        q.bind(QStringLiteral("ided"), unitIds_.value(QString::fromUtf8(v.line->unit)));
        q.bind(QStringLiteral("price"), price);
        q.bind(QStringLiteral("zak"), zak);
        q.bind(QStringLiteral("rest1"), rest1);
        q.bind(QStringLiteral("rest2"), rest2);
        // hidden is stored as -1 for true and 0 for false.
        q.bind(QStringLiteral("hidden"), hidden ? -1 : 0);
        q.execute();
        ++summary_.goods;
    }
}

}  // namespace cli
