/*
 * Generates and posts a year of demo waybills against an existing demo shop. History loads the
 * visible articles, sections, suppliers, buyers and staff once, then builds each waybill by kind
 * from a mirror of the stock in the shop and the warehouse. apply() must follow each posting so
 * that the next waybill sees what that posting left. fill() draws all kinds and sorted moments up
 * front, inserts each header and its lines, and posts all but the last few through TNakladPosting.
 * It writes the two stock values into RestSuma itself while the database's stock-value trigger is
 * dropped, committing in batches of a hundred waybills.
 */
#include "cli/DemoWaybills.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "db/StockValueRecord.h"
#include "platform/sql/JetDate.h"
#include "waybills/NakladKinds.h"
#include "waybills/NakladPosting.h"

namespace cli {

using namespace waybills;

namespace {

// One visible article as the mirror holds it. price and zak follow the latest receipt that changed
// them, and rest is indexed by slot(): 0 for the shop, 1 for the warehouse.
struct Article {
    qint64 id = 0;
    qint64 section = 0;
    QVariant ided;
    QVariant catnomer;
    double price = 0, zak = 0;
    double rest[2] = {0, 0};  // shop, warehouse
    bool byWeight = false;
};

// One waybill line. article is an index into History's goods_, not the article's id, and price and
// zak are copied when the line is made.
struct Line {
    size_t article;
    double amount;
    double price, zak;
    QVariant frest;  // the counted quantity of a stocktaking or correction
};

// A waybill before it is written. idow is the place whose stock it moves; otkogo and komu hold a
// place, a counterparty id or 0, depending on the kind.
struct Waybill {
    int idk = 0;
    int idow = kShop;
    QVariant otkogo = 0, komu = 0;
    std::vector<Line> lines;
    QString notes;
};

// Rounds to thousandths, the precision used for quantities sold by weight: 1.23456 gives 1.235.
double round3(double v) {
    return std::round(v * 1000) / 1000;
}
// Rounds to hundredths for money; raised purchase prices and both RestSuma values go through it.
double round2(double v) {
    return std::round(v * 100) / 100;
}
// Treats anything at or below a billionth as zero, so floating-point residue from repeated
// subtraction does not count as stock.
bool positive(double v) {
    return v > 1e-9;
}
// Maps a place to its index in Article::rest: the warehouse to 1, any other place to the shop's 0.
int slot(int place) {
    return place == kWarehouse ? 1 : 0;
}

// Shares of the kinds per thousand waybills: a small shop mostly sells; it receives goods a few
// times a week, moves them from the warehouse to the floor, counts a shelf now and then.
const std::pair<int, int> kKindShares[] = {
    {kSale, 680},    {kReceipt, 120},   {kTransfer, 80},       {kCustomerReturn, 30},
    {kWriteOff, 30}, {kCorrection, 25}, {kSupplierReturn, 20}, {kStocktaking, 15},
};

// Keeps an in-memory mirror of the stock and picks plausible waybills from it. The constructor
// loads everything; after that, make() and apply() are called in turn, one pair per posted
// waybill.
class History {
public:
    History(sql::Connection& c, QRandomGenerator& random) : c_(c), random_(random) { load(); }

    Waybill make(int idk);
    // What posting does to the stock, mirrored so that later waybills take what is there.
    void apply(const Waybill& w);
    std::vector<int> kinds(int count);
    qint64 goodsId(size_t a) const { return goods_[a].id; }
    const QVariant& unit(size_t a) const { return goods_[a].ided; }
    const QVariant& catnomer(size_t a) const { return goods_[a].catnomer; }
    // Leaves the responsible person at 0 in about 30 percent of waybills, and always when there is
    // no staff.
    QVariant person() { return persons_.empty() || chance(30) ? QVariant(0) : QVariant(pick(persons_)); }
    // The retail value of the stock of the waybill's articles, as the mirror holds it now.
    double stockValueOf(const Waybill& w) const;
    // The value a till adds to its running stock value for a posted waybill: every line's quantity
    // at the line's price, with the sign of its move (a transfer stays in the shop).
    static double movedValue(const Waybill& w);

private:
    void load();
    // bounded(100) yields 0..99, so chance(30) is true for 30 of the 100 values.
    bool chance(int percent) { return int(random_.bounded(100)) < percent; }
    // A uniform integer in the closed range: between(5, 30) can give both 5 and 30.
    int between(int low, int high) { return low + int(random_.bounded(high - low + 1)); }
    template <class T>
    const T& pick(const std::vector<T>& v) {
        // Every caller makes sure v is not empty: buyers and persons are checked, load()
        // guarantees suppliers and sections, and recentSales_ is checked.
        return v[random_.bounded(quint32(v.size()))];
    }
    // Popular articles come up far more often than the rest.
    size_t popular() {
        // Squaring a uniform u skews the rank toward the front of the shuffled order. The first
        // tenth of order_ comes up whenever u*u < 0.1, that is for u below about 0.316, so in
        // roughly 32 percent of draws.
        const double u = random_.generateDouble();
        return order_[std::min(order_.size() - 1, size_t(double(order_.size()) * u * u))];
    }
    // Shop stock below half of this, 3 pieces or 1.5 by weight, queues the article for a refill
    // from the warehouse.
    double low(const Article& a) const { return a.byWeight ? 3.0 : 6.0; }
    // Total stock below this, 15 pieces or 8 by weight, queues the article for the next receipt.
    double reorderPoint(const Article& a) const { return a.byWeight ? 8.0 : 15.0; }

    Waybill sale();
    Waybill receipt();
    Waybill transfer();
    Waybill customerReturn();
    Waybill writeOff();
    Waybill supplierReturn();
    Waybill count(int idk);

    // Adds a line taking at most what the place holds (less what the waybill already takes);
    // false when nothing is left.
    bool take(Waybill& w, size_t a, double wanted, std::unordered_map<size_t, double>& taken);
    // Appends a line at the article's current mirrored prices, with no counted quantity.
    void add(Waybill& w, size_t a, double amount) {
        w.lines.push_back({a, amount, goods_[a].price, goods_[a].zak, QVariant()});
    }
    // A random number with exactly `digits` digits for notes: number(3) lies in 100..999.
    QString number(int digits) {
        return QString::number(between(int(std::pow(10, digits - 1)), int(std::pow(10, digits)) - 1));
    }

    sql::Connection& c_;
    QRandomGenerator& random_;
    std::vector<Article> goods_;  // articles that are not hidden
    std::vector<size_t> order_;   // by popularity
    // Each entry lists the goods_ indices of one section in idgoods order; stocktakings count runs
    // from it.
    std::vector<std::vector<size_t>> sections_;
    // Ids of counterparties marked as suppliers (special=2) and buyers (special=3), and of staff.
    std::vector<qint64> suppliers_, buyers_, persons_;
    // Articles whose stock runs low, and those the shop runs out of while the warehouse has some;
    // each at most once in its list.
    std::vector<size_t> reorder_, refill_;
    // Per goods_ index, whether the article already sits in reorder_ or refill_.
    std::vector<char> inReorder_, inRefill_;
    // A second push before the matching pop leaves the list unchanged.
    static void push(std::vector<size_t>& list, std::vector<char>& in, size_t a) {
        if (!in[a]) list.push_back(a);
        in[a] = 1;
    }
    // Takes the most recently queued article and clears its flag so it can be queued again. The
    // list must not be empty.
    static size_t pop(std::vector<size_t>& list, std::vector<char>& in) {
        const size_t a = list.back();
        list.pop_back();
        in[a] = 0;
        return a;
    }
    std::vector<Line> recentSales_;  // for customer returns
    // Next slot to overwrite once recentSales_ holds 300 lines, which turns it into a ring of the
    // latest sale lines.
    size_t recentNext_ = 0;
};

// The order by clauses and the shared generator keep the loaded state, including the popularity
// shuffle, the same for one seed.
void History::load() {
    // Units named кг and м count as sold by weight, so their quantities are fractional.
    QSet<qint64> weightUnits;
    c_.forEachRow(QStringLiteral("select ided from Edizm where ed in ('кг', 'м')"), {},
                  [&](const QVariantList& r) {
                      weightUnits.insert(r[0].toLongLong());
                      return true;
                  });
    QHash<qint64, size_t> sectionIndex;
    c_.forEachRow(
        QStringLiteral("select idgoods, idtype, ided, catnomer, price, zak, rest1, rest2 from Goods "
                       "where not hidden order by idgoods"),
        {}, [&](const QVariantList& r) {
            Article a;
            a.id = r[0].toLongLong();
            a.section = r[1].toLongLong();
            a.ided = r[2];
            a.catnomer = r[3];
            a.price = r[4].toDouble();
            a.zak = r[5].toDouble();
            a.rest[0] = r[6].toDouble();
            a.rest[1] = r[7].toDouble();
            a.byWeight = weightUnits.contains(r[2].toLongLong());
            // The first article of a section opens a new sections_ entry; sectionIndex maps the
            // section id to that entry.
            auto s = sectionIndex.find(a.section);
            if (s == sectionIndex.end()) {
                s = sectionIndex.insert(a.section, sections_.size());
                sections_.emplace_back();
            }
            sections_[*s].push_back(goods_.size());
            goods_.push_back(std::move(a));
            return true;
        });
    // popular(), pick() and the per-article flag vectors all need at least one article.
    if (goods_.empty())
        throw Exception(QStringLiteral("В демонстрационном магазине нет товаров для накладных"));
    inReorder_.assign(goods_.size(), 0);
    inRefill_.assign(goods_.size(), 0);
    order_.resize(goods_.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    // Fisher-Yates shuffle: going down from the end, the element at k-1 swaps with a random one at
    // or before it, so every order is equally likely.
    for (size_t k = order_.size(); k > 1; --k) std::swap(order_[k - 1], order_[random_.bounded(quint32(k))]);
    auto ids = [&](const QString& sql, std::vector<qint64>& into) {
        c_.forEachRow(sql, {}, [&](const QVariantList& r) {
            into.push_back(r[0].toLongLong());
            return true;
        });
    };
    ids(QStringLiteral("select idr from Rekvizit where special=2 order by idr"), suppliers_);
    ids(QStringLiteral("select idr from Rekvizit where special=3 order by idr"), buyers_);
    ids(QStringLiteral("select idprsn from Person order by idprsn"), persons_);
    // Receipts and supplier returns always pick a supplier; buyers and staff may be absent.
    if (suppliers_.empty()) throw Exception(QStringLiteral("В демонстрационном магазине нет поставщиков"));
}

// Maps each draw r in 0..999 onto the cumulative shares: 0..679 gives a sale, 680..799 a receipt,
// 800..879 a transfer, and so on. The shares add up to 1000, so every draw lands on a kind.
std::vector<int> History::kinds(int count) {
    std::vector<int> kinds;
    kinds.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        int r = int(random_.bounded(1000));
        for (const auto& [kind, share] : kKindShares) {
            if (r < share) {
                kinds.push_back(kind);
                break;
            }
            r -= share;
        }
    }
    // Every kind appears at least once, spread over the year.
    if (count >= 8)
        for (int k = 1; k <= 8; ++k)
            if (std::find(kinds.begin(), kinds.end(), k) == kinds.end()) {
                // Overwrites a random entry within the k-th eighth of the list: with count 2000,
                // kind k lands at (k-1)*250 plus 0..249.
                const int at = (k - 1) * count / 8 + int(random_.bounded(quint32(count / 8)));
                kinds[size_t(at)] = k;
            }
    return kinds;
}

// Available stock is what the place holds less what earlier lines of this waybill took of the same
// article. Pieces are floored, with 1e-9 keeping 3 from becoming 2; weights are rounded to
// thousandths, and amounts under 0.05 are refused. Example: wanted 5, rest 7, already taken 4
// gives available 3 and a line of 3.
bool History::take(Waybill& w, size_t a, double wanted, std::unordered_map<size_t, double>& taken) {
    const Article& g = goods_[a];
    const double available = g.rest[slot(w.idow)] - taken[a];
    double amount =
        g.byWeight ? round3(std::min(wanted, available)) : std::floor(std::min(wanted, available) + 1e-9);
    if (!positive(amount) || (g.byWeight && amount < 0.05)) return false;
    taken[a] += amount;
    add(w, a, amount);
    return true;
}

// A sale to a named buyer (12 percent when buyers exist) is larger and leaves the warehouse in 40
// rather than 4 percent of cases. Each line is drawn by popularity, with up to four tries when the
// drawn article has no stock left.
Waybill History::sale() {
    Waybill w;
    w.idk = kSale;
    const bool buyer = !buyers_.empty() && chance(12);
    w.idow = chance(buyer ? 40 : 4) ? kWarehouse : kShop;
    w.otkogo = w.idow;
    w.komu = buyer ? pick(buyers_) : 0;
    // A shopping basket: mostly a handful of articles, now and then a full trolley.
    const int lines =
        buyer ? between(5, 30) : std::min(40, 1 + int(-std::log(1 - random_.generateDouble()) * 9));
    const double scale = buyer ? between(2, 10) : 1;
    std::unordered_map<size_t, double> taken;
    for (int i = 0; i < lines; ++i) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            const size_t a = popular();
            const int r = int(random_.bounded(100));
            // Pieces: 1 with 70 percent, 2 with 20 percent, otherwise 3 to 5; the buyer's scale of
            // 2 to 10 multiplies this.
            const double pieces = r < 70 ? 1 : r < 90 ? 2 : between(3, 5);
            const double wanted = goods_[a].byWeight ? 0.2 + 1.8 * random_.generateDouble() : pieces;
            if (take(w, a, wanted * scale, taken)) break;
        }
        // Now and then the same article is rung up twice.
        if (!w.lines.empty() && chance(3))
            take(w, w.lines.back().article, goods_[w.lines.back().article].byWeight ? 0.5 : 1, taken);
    }
    // Keeps the last 300 sale lines for customer returns; once the buffer is full, the oldest
    // entry is overwritten in turn.
    for (const Line& l : w.lines) {
        if (recentSales_.size() < 300) {
            recentSales_.push_back(l);
        } else {
            recentSales_[recentNext_] = l;
            recentNext_ = (recentNext_ + 1) % recentSales_.size();
        }
    }
    if (buyer && chance(40)) w.notes = QStringLiteral("Оплата по счёту № ") + number(3);
    return w;
}

// Fills the delivery first from queued low-stock articles, then from popular ones that run low,
// and brings at least three articles in any case. Popped articles are checked again because a
// later waybill may already have refilled them.
Waybill History::receipt() {
    Waybill w;
    w.idk = kReceipt;
    w.idow = chance(75) ? kWarehouse : kShop;
    w.otkogo = pick(suppliers_);
    w.komu = w.idow;
    // What runs low is ordered up to a level that lasts a while; what is well stocked is not.
    const int lines = between(10, 45);
    std::unordered_set<size_t> chosen;
    auto runsLow = [&](size_t a) { return goods_[a].rest[0] + goods_[a].rest[1] < reorderPoint(goods_[a]); };
    while (int(chosen.size()) < lines && !reorder_.empty()) {
        const size_t a = pop(reorder_, inReorder_);
        if (runsLow(a)) chosen.insert(a);
    }
    // At most three draws per wanted line.
    for (int attempt = 0; int(chosen.size()) < lines && attempt < lines * 3; ++attempt) {
        const size_t a = popular();
        if (runsLow(a)) chosen.insert(a);
    }
    while (chosen.size() < 3) chosen.insert(popular());  // a delivery brings something
    // Sorting makes the line order independent of the unordered_set's iteration order, so one seed
    // gives the same waybill.
    std::vector<size_t> sorted(chosen.begin(), chosen.end());
    std::sort(sorted.begin(), sorted.end());
    const bool newPrices = chance(15);
    for (size_t a : sorted) {
        const Article& g = goods_[a];
        const double stock = std::max(0.0, g.rest[0] + g.rest[1]);
        const double target = g.byWeight ? between(15, 40) : between(30, 120);
        // Orders up to a random target, but never fewer than 5: with 20 in stock and a target of
        // 60 the line brings 40; with 70 in stock, 5.
        const double amount = std::max(5.0, std::round(target - stock));
        Line l{a, amount, g.price, g.zak, QVariant()};
        // In about 15 percent of receipts, each line has a 30 percent chance of a 2 to 8 percent
        // rise. Raised retail prices from 100 up round up to whole units and cheaper ones to
        // tenths: 103.4 becomes 104, 47.32 becomes 47.3.
        if (newPrices && chance(30)) {
            const double f = 1.02 + 0.06 * random_.generateDouble();
            l.zak = round2(g.zak * f);
            l.price = g.price * f >= 100 ? std::ceil(g.price * f) : std::round(g.price * f * 10) / 10;
        }
        w.lines.push_back(l);
    }
    if (chance(60)) w.notes = QStringLiteral("Накладная поставщика № ") + number(4);
    return w;
}

// In 80 percent of cases it refills the shop from the warehouse, drawing first on the refill
// queue; otherwise it sends 40 percent of a well-stocked shop article back to the warehouse. idow
// is the source, so take() checks the source's stock.
Waybill History::transfer() {
    Waybill w;
    w.idk = kTransfer;
    const bool toShop = chance(80);
    w.idow = toShop ? kWarehouse : kShop;
    w.otkogo = w.idow;
    w.komu = OtherPlace(w.idow);
    const int lines = between(5, 24);
    std::unordered_map<size_t, double> taken;
    std::unordered_set<size_t> chosen;
    auto consider = [&](size_t a) {
        if (chosen.count(a)) return;
        const Article& g = goods_[a];
        if (toShop) {
            // An article goes to the shop only when the shop holds less than half a random target,
            // and then up to that target: shop 3, target 20 asks for 17, capped by the warehouse.
            const double target = g.byWeight ? between(5, 15) : between(10, 30);
            if (g.rest[0] < target / 2 && take(w, a, target - std::max(0.0, g.rest[0]), taken))
                chosen.insert(a);
        } else if (g.rest[0] > (g.byWeight ? 10 : 20)) {
            if (take(w, a, g.byWeight ? round3(g.rest[0] * 0.4) : std::floor(g.rest[0] * 0.4), taken))
                chosen.insert(a);
        }
    };
    while (toShop && int(chosen.size()) < lines && !refill_.empty()) {
        consider(pop(refill_, inRefill_));
    }
    for (int attempt = 0; int(chosen.size()) < lines && attempt < lines * 6; ++attempt) consider(popular());
    // A transfer moves at least something.
    for (int attempt = 0; w.lines.empty() && attempt < 200; ++attempt) take(w, popular(), 1, taken);
    return w;
}

// Returns one piece, or half of a weighed line (at least 0.1), of a recent sale at that sale's
// prices. Before any sale it returns one piece of a popular article. Returns always go back into
// the shop.
Waybill History::customerReturn() {
    Waybill w;
    w.idk = kCustomerReturn;
    w.idow = kShop;
    w.komu = kShop;
    w.otkogo = !buyers_.empty() && chance(25) ? QVariant(pick(buyers_)) : QVariant(0);
    const int lines = chance(80) ? 1 : 2;
    for (int i = 0; i < lines; ++i) {
        if (recentSales_.empty()) {
            add(w, popular(), 1);
            continue;
        }
        Line l = pick(recentSales_);
        l.amount = goods_[l.article].byWeight ? round3(std::max(0.1, l.amount / 2)) : 1;
        w.lines.push_back(l);
    }
    w.notes = QStringLiteral("Возврат покупателя, чек № ") + number(4);
    return w;
}

// Writes off one or two pieces, or 0.1 to 1.0 by weight, of up to four popular articles, with up
// to eight draws per wanted line. take() skips articles the place lacks, so fewer lines can
// result.
Waybill History::writeOff() {
    static const char* const reasons[] = {"Истёк срок годности", "Бой при разгрузке", "Порча упаковки",
                                          "Брак производителя"};
    Waybill w;
    w.idk = kWriteOff;
    w.idow = chance(70) ? kShop : kWarehouse;
    w.otkogo = w.idow;
    std::unordered_map<size_t, double> taken;
    const int lines = between(1, 4);
    for (int attempt = 0; int(w.lines.size()) < lines && attempt < lines * 8; ++attempt) {
        const size_t a = popular();
        take(w, a, goods_[a].byWeight ? 0.1 + 0.9 * random_.generateDouble() : between(1, 2), taken);
    }
    // The reasons are UTF-8 literals, hence fromUtf8; bounded(4) picks one of the four.
    w.notes = QString::fromUtf8(reasons[random_.bounded(4)]);
    return w;
}

// Sends up to six popular articles back to a supplier, with up to eight draws per wanted line,
// each capped by the place's stock.
Waybill History::supplierReturn() {
    Waybill w;
    w.idk = kSupplierReturn;
    w.idow = chance(70) ? kWarehouse : kShop;
    w.otkogo = w.idow;
    w.komu = pick(suppliers_);
    std::unordered_map<size_t, double> taken;
    const int lines = between(1, 6);
    for (int attempt = 0; int(w.lines.size()) < lines && attempt < lines * 8; ++attempt) {
        const size_t a = popular();
        take(w, a, goods_[a].byWeight ? between(1, 5) : between(1, 10), taken);
    }
    w.notes = QStringLiteral("Возврат по акту № ") + number(3);
    return w;
}

// Each line's amount is counted minus recorded, and the counted quantity goes in frest, so apply()
// adds the difference to the place's stock.
Waybill History::count(int idk) {
    Waybill w;
    w.idk = idk;
    w.idow = chance(idk == kCorrection ? 80 : 50) ? kShop : kWarehouse;
    w.otkogo = w.idow;
    std::vector<size_t> articles;
    if (idk == kStocktaking) {
        // One shelf: a run of articles of one section.
        const std::vector<size_t>& section = pick(sections_);
        // Counts a contiguous run of 20 to 70 articles of one section, or the whole section if it
        // is smaller. first keeps the run inside the section: with 50 articles and a run of 30,
        // first is 0..20.
        const size_t size = std::min(section.size(), size_t(between(20, 70)));
        const size_t first = random_.bounded(quint32(section.size() - size + 1));
        articles.assign(section.begin() + long(first), section.begin() + long(first + size));
        w.notes = QStringLiteral("Плановый переучёт");
    } else {
        articles.push_back(popular());
        w.notes = QStringLiteral("Пересорт");
    }
    for (size_t a : articles) {
        const Article& g = goods_[a];
        const double recorded = g.rest[slot(w.idow)];
        // The count starts from the recorded stock rounded to the unit's precision and never goes
        // below zero.
        double counted = std::max(0.0, g.byWeight ? round3(recorded) : std::round(recorded));
        // Corrections always differ from the record, stocktakings in 15 percent of lines: by up to
        // ±0.3 by weight, or by 1 to 3 pieces, downward in 60 percent of cases.
        if (idk == kCorrection || chance(15)) {
            const double change = g.byWeight ? round3((random_.generateDouble() - 0.5) * 0.6)
                                             : double(between(1, 3) * (chance(60) ? -1 : 1));
            counted = std::max(0.0, counted + change);
        }
        w.lines.push_back({a, counted - recorded, g.price, g.zak, counted});
    }
    return w;
}

// Any kind without its own case, sale included, produces a sale.
Waybill History::make(int idk) {
    switch (idk) {
        case kReceipt:
            return receipt();
        case kTransfer:
            return transfer();
        case kCustomerReturn:
            return customerReturn();
        case kWriteOff:
            return writeOff();
        case kSupplierReturn:
            return supplierReturn();
        case kStocktaking:
        case kCorrection:
            return count(idk);
        default:
            return sale();
    }
}

// Receipts also carry their line prices into the article. Stocktakings, corrections and customer
// returns add the line amount, which is negative for a counted shortfall. After each line the
// article is queued for a receipt when its total drops under the reorder point, and for a refill
// when the shop drops under half its low level while the warehouse has some.
void History::apply(const Waybill& w) {
    const int p = slot(w.idow);
    for (const Line& l : w.lines) {
        Article& g = goods_[l.article];
        switch (w.idk) {
            case kReceipt:
                g.rest[p] += l.amount;
                g.price = l.price;
                g.zak = l.zak;
                break;
            case kSale:
            case kWriteOff:
            case kSupplierReturn:
                g.rest[p] -= l.amount;
                break;
            case kTransfer:
                g.rest[p] -= l.amount;
                g.rest[1 - p] += l.amount;
                break;
            default:
                g.rest[p] += l.amount;
        }
        if (g.rest[0] + g.rest[1] < reorderPoint(g)) push(reorder_, inReorder_, l.article);
        if (g.rest[0] < low(g) / 2 && positive(g.rest[1])) push(refill_, inRefill_, l.article);
    }
}

// Counts each article once even when it has several lines. Only these articles change, so the
// difference before and after apply() is the change in the whole stock's value.
double History::stockValueOf(const Waybill& w) const {
    std::unordered_set<size_t> seen;
    double value = 0;
    for (const Line& l : w.lines) {
        if (!seen.insert(l.article).second) continue;
        const Article& g = goods_[l.article];
        value += (g.rest[0] + g.rest[1]) * g.price;
    }
    return value;
}

// Sales, write-offs and supplier returns subtract amount times line price, and receipts, customer
// returns and count lines add it: selling 3 at 12.50 gives -37.5.
double History::movedValue(const Waybill& w) {
    double value = 0;
    for (const Line& l : w.lines) {
        switch (w.idk) {
            case kTransfer:
                break;
            case kSale:
            case kWriteOff:
            case kSupplierReturn:
                value -= l.amount * l.price;
                break;
            default:
                value += l.amount * l.price;
        }
    }
    return value;
}

// Moments of the waybills: days over the twelve months before now, in the shop's opening hours,
// none later than now, in order.
std::vector<double> moments(int count, QRandomGenerator& random, const QDateTime& now) {
    // Draws from the 366 days starting a year ago, at times between 9:00 and 20:30 as fractions of
    // a day. Moments later than ten minutes before now are moved back by whole days, keeping their
    // time of day.
    const QDate first = now.date().addDays(-365);
    const double latest = sql::toJetDateTime(now.addSecs(-600));
    std::vector<double> result;
    result.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        double m = sql::toJetDate(first.addDays(qint64(random.bounded(366)))) +
                   (9.0 + 11.5 * random.generateDouble()) / 24.0;
        while (m > latest) m -= 1.0;
        result.push_back(m);
    }
    // Sorting puts the waybills in date order as they are written.
    std::sort(result.begin(), result.end());
    return result;
}

}  // namespace

// 2000 waybills leave 5 open, 100 leave 2 (clamped up from 0), and 5000 leave 6 (clamped down from
// 12).
int DemoWaybills::openCount(int count) {
    if (count <= 1) return 0;
    if (count < 20) return 1;
    return std::clamp(count / 400, 2, 6);
}

DemoWaybills::Summary DemoWaybills::fill(sql::Connection& c, int count, QRandomGenerator& random,
                                         const QDateTime& now) {
    Summary summary;
    if (count <= 0) return summary;
    // Loads the shop and throws when it has no articles or no suppliers.
    History history(c, random);
    const std::vector<int> kinds = history.kinds(count);
    const std::vector<double> when = moments(count, random, now);
    const int open = openCount(count);

    sql::Statement header =
        c.prepare(QStringLiteral("insert into Naklad (data, idow, otkogo, komu, idk, done, idprsn, notes) "
                                 "values (:data, :idow, :otkogo, :komu, :idk, 0, :idprsn, :notes)"));
    sql::Statement line = c.prepare(
        QStringLiteral("insert into Journal (idgoods, amount, price, zak, frest, idnakl, ided, catnomer) "
                       "values (:idgoods, :amount, :price, :zak, :frest, :idnakl, :ided, :catnomer)"));
    sql::Statement restSuma =
        c.prepare(QStringLiteral("insert into RestSuma (idnakl, instrestsuma, restsuma, operdate, opertime) "
                                 "values (:idnakl, :instrestsuma, :restsuma, :operdate, :opertime)"));

    // The point-of-sale program beside the shop records the stock's retail value after every posting:
    // its running value (the last total plus what the waybill moved at its lines' prices) and the
    // total counted again. They part where a receipt changed the price of goods already in stock or
    // a line was sold off its catalogue price.
    double stockValue = c.scalar(QStringLiteral("select sum((rest1 + rest2) * price) from Goods")).toDouble();

    // The history is posted a few minutes after each waybill was written, as a shop would.
    double moment = 0;
    // Posting reads its moment from the captured variable, which the loop sets before each Post
    // call.
    TNakladPosting::Options options;
    options.writeNewPrices = false;  // the price tags of the demo's past receipts were printed long ago
    options.postingMoment = [&moment](const WaybillRow&) { return moment; };
    options.trustedLines = true;  // written just now, each line sound
    TUnattendedPosting answers;
    TNakladPosting posting(c, answers, options);

    // A new file that nobody uses yet: a crash half-way only loses a file that is removed anyway.
    c.executeNative(QStringLiteral("PRAGMA synchronous=OFF"));
    // The database records the stock value at every posting by counting the whole catalogue; the
    // history writes the same two values itself, kept as it goes, and the database's own recording
    // starts with the shop's first posting of its own.
    c.executeNative(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(db::stockValueTriggerName()));
    // Begins at i = 0, 100, … and commits at i = 99, 199, … and after the last waybill, so 250
    // waybills make three transactions.
    constexpr int kBatch = 100;
    try {
        for (int i = 0; i < count; ++i) {
            if (i % kBatch == 0) c.begin();
            const Waybill w = history.make(kinds[size_t(i)]);
            header.bind(QStringLiteral("data"), when[size_t(i)]);
            header.bind(QStringLiteral("idow"), w.idow);
            header.bind(QStringLiteral("otkogo"), w.otkogo);
            header.bind(QStringLiteral("komu"), w.komu);
            header.bind(QStringLiteral("idk"), w.idk);
            header.bind(QStringLiteral("idprsn"), history.person());
            // Empty notes are stored as NULL.
            header.bind(QStringLiteral("notes"), w.notes.isEmpty() ? QVariant() : QVariant(w.notes));
            header.execute();
            // The new header's id links its lines and its RestSuma record.
            const qint64 idnakl = c.lastInsertId();
            for (const Line& l : w.lines) {
                line.bind(QStringLiteral("idgoods"), history.goodsId(l.article));
                line.bind(QStringLiteral("amount"), l.amount);
                line.bind(QStringLiteral("price"), l.price);
                line.bind(QStringLiteral("zak"), l.zak);
                line.bind(QStringLiteral("frest"), l.frest);
                line.bind(QStringLiteral("idnakl"), idnakl);
                line.bind(QStringLiteral("ided"), history.unit(l.article));
                line.bind(QStringLiteral("catnomer"), history.catnomer(l.article));
                line.execute();
            }
            summary.lines += int(w.lines.size());
            ++summary.waybills;
            // The last `open` waybills are written but not posted.
            if (i < count - open) {
                // Posting comes 2 to 29 minutes after the waybill's moment, but never later than
                // now.
                moment =
                    std::min(when[size_t(i)] + (2.0 + random.bounded(28)) / 1440.0, sql::toJetDateTime(now));
                // The value of the waybill's articles is taken before posting and again after
                // apply().
                const double before = history.stockValueOf(w);
                const TNakladPosting::Result r = posting.Post(idnakl);
                // Any outcome other than Posted aborts the fill.
                if (r.outcome != TNakladPosting::Outcome::Posted) throw Exception(r.message);
                history.apply(w);
                // running adds the moved value at line prices to the last total, while stockValue
                // adds the actual change at current prices. Receiving 10 at a raised price of 11
                // for an article with 5 in stock at 10 adds 110 to running but 165 - 50 = 115 to
                // stockValue.
                const double running = stockValue + History::movedValue(w);
                stockValue += history.stockValueOf(w) - before;
                restSuma.bind(QStringLiteral("idnakl"), idnakl);
                restSuma.bind(QStringLiteral("instrestsuma"), round2(running));
                restSuma.bind(QStringLiteral("restsuma"), round2(stockValue));
                restSuma.bind(QStringLiteral("operdate"), when[size_t(i)]);
                restSuma.bind(QStringLiteral("opertime"), moment);
                restSuma.execute();
            } else {
                ++summary.open;
            }
            if (i % kBatch == kBatch - 1 || i == count - 1) c.commit();
        }
    } catch (...) {
        // Only the current batch is rolled back; earlier batches stay committed, and the error is
        // rethrown.
        if (c.inTransaction()) c.rollback();
        throw;
    }
    // The stock-value trigger is recreated after the history is in, so later postings record the
    // value through the database again.
    c.executeNative(db::stockValueTriggerSql());
    c.executeNative(QStringLiteral("PRAGMA synchronous=FULL"));
    return summary;
}

}  // namespace cli
