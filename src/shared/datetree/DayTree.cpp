/*
 * Fills a three-level tree widget with year, month and day items. Each item keeps its year, month
 * and day numbers in three user roles of column 0, so lookups never depend on its caption. AddNode
 * creates any missing ancestors first through child, which inserts each new item in sorted order.
 * PeriodOf reads the roles back, and NodeOf and SelectPeriod search the items by those numbers.
 */
#include "shared/datetree/DayTree.h"

#include "core/CommonFunctions.h"
#include "platform/sql/Connection.h"

namespace datetree {

namespace {

constexpr int kYearRole = Qt::UserRole;
constexpr int kMonthRole = Qt::UserRole + 1;
constexpr int kDayRole = Qt::UserRole + 2;

// The number a node is sorted by among its siblings.
int numberOf(const DateNode& n) {
    // A year node has month 0 and sorts by its year, a month node has day 0 and sorts by its
    // month, and a day node sorts by its day; for example, {2024, 3, 0} sorts as 3.
    return n.month <= 0 ? n.year : n.day <= 0 ? n.month : n.day;
}

int intOf(const QVariant& v) {
    bool ok = false;
    const int n = v.toInt(&ok);
    // A value that does not convert to a number, such as a null column, reads as 0.
    return ok ? n : 0;
}

}  // namespace

DayTree::DayTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
}

void DayTree::setLevelIcons(const QIcon& year, const QIcon& month, const QIcon& day) {
    yearIcon_ = year;
    monthIcon_ = month;
    dayIcon_ = day;
}

QString DayTree::captionOf(const DateNode& n) const {
    if (n.month <= 0) return QString::number(n.year);
    if (n.day <= 0) return MonthName(n.month);
    return daysPadded_ ? QStringLiteral("%1").arg(n.day, 2, 10, QLatin1Char('0')) : QString::number(n.day);
}

DateNode DayTree::PeriodOf(const QTreeWidgetItem* item) {
    if (!item) return {};
    return {item->data(0, kYearRole).toInt(), item->data(0, kMonthRole).toInt(),
            item->data(0, kDayRole).toInt()};
}

DateNode DayTree::SelectedPeriod() const {
    return PeriodOf(currentItem());
}

// Scans the siblings in order and returns the first one with the same number. Otherwise the new
// item goes before the first larger sibling, or at the end. For example, siblings 1, 4, 9 and
// number 5 give place 2, so the siblings stay ascending.
QTreeWidgetItem* DayTree::child(QTreeWidgetItem* parent, const DateNode& node, int& added) {
    const int count = parent ? parent->childCount() : topLevelItemCount();
    const int number = numberOf(node);
    int place = count;
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* it = parent ? parent->child(i) : topLevelItem(i);
        const int n = numberOf(PeriodOf(it));
        if (n == number) return it;
        if (n > number) {
            place = i;
            break;
        }
    }
    auto* item = new QTreeWidgetItem(QStringList{captionOf(node)});
    item->setData(0, kYearRole, node.year);
    item->setData(0, kMonthRole, node.month);
    item->setData(0, kDayRole, node.day);
    item->setIcon(0, node.month <= 0 ? yearIcon_ : node.day <= 0 ? monthIcon_ : dayIcon_);
    if (parent)
        parent->insertChild(place, item);
    else
        insertTopLevelItem(place, item);
    ++added;
    return item;
}

// Walks down level by level. {node.year} leaves month and day at 0, so the first step finds or
// makes the year item, and each later step looks under the item found before it.
QTreeWidgetItem* DayTree::AddNode(const DateNode& node, int* added) {
    int count = 0;
    QTreeWidgetItem* item = nullptr;
    if (!node.isAll()) {
        item = child(nullptr, {node.year}, count);
        if (node.month > 0) item = child(item, {node.year, node.month}, count);
        if (node.month > 0 && node.day > 0) item = child(item, node, count);
    }
    // The count is added to *added rather than assigned, so a caller can sum it over several
    // calls.
    if (added) *added += count;
    return item;
}

void DayTree::AddLists(const sql::ResultSet& years, const sql::ResultSet& months,
                       const sql::ResultSet& days) {
    // Years are added first, then months, then days; AddNode would still create any missing
    // ancestors whatever the order.
    for (const QVariantList& y : years.rows) AddNode({intOf(y.value(0))});
    for (const QVariantList& m : months.rows) AddNode({intOf(m.value(0)), intOf(m.value(1))});
    for (const QVariantList& d : days.rows)
        AddNode({intOf(d.value(0)), intOf(d.value(1)), intOf(d.value(2))});
}

// Searches depth-first through years, then their months, then their days, and returns the first
// item whose stored numbers equal the node.
QTreeWidgetItem* DayTree::NodeOf(const DateNode& node) const {
    for (int y = 0; y < topLevelItemCount(); ++y) {
        QTreeWidgetItem* year = topLevelItem(y);
        if (PeriodOf(year) == node) return year;
        for (int m = 0; m < year->childCount(); ++m) {
            QTreeWidgetItem* month = year->child(m);
            if (PeriodOf(month) == node) return month;
            for (int d = 0; d < month->childCount(); ++d)
                if (PeriodOf(month->child(d)) == node) return month->child(d);
        }
    }
    return nullptr;
}

bool DayTree::SelectPeriod(const DateNode& node) {
    QTreeWidgetItem* item = NodeOf(node);
    if (!item) return false;
    setCurrentItem(item);
    return true;
}

}  // namespace datetree
