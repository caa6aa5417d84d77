#include "waybills/JournalTree.h"

#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QSignalBlocker>
#include <QStyle>

#include "platform/sql/Connection.h"
#include "platform/sql/JetDate.h"

namespace waybills {

namespace {

constexpr int kYearRole = Qt::UserRole;
constexpr int kMonthRole = Qt::UserRole + 1;
constexpr int kDayRole = Qt::UserRole + 2;

// A node's picture by level, with a second one while it is selected.
QIcon levelIcon(QStyle::StandardPixmap normal, QStyle::StandardPixmap selected) {
    QIcon icon = qApp->style()->standardIcon(normal);
    icon.addPixmap(qApp->style()->standardIcon(selected).pixmap(16), QIcon::Selected);
    return icon;
}

QString textOf(const JournalPeriod& p) {
    if (p.month <= 0) return QString::number(p.year);
    if (p.day <= 0) return journal_sql::MonthName(p.month);
    return QString::number(p.day);
}

// The number a node is sorted by among its siblings.
int numberOf(const JournalPeriod& p) {
    return p.month <= 0 ? p.year : p.day <= 0 ? p.month : p.day;
}

int intOf(const QVariant& v) {
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n : 0;
}

}  // namespace

TJournalTree::TJournalTree(QWidget* parent)
    : QTreeWidget(parent),
      yearIcon_(levelIcon(QStyle::SP_DirClosedIcon, QStyle::SP_DirOpenIcon)),
      monthIcon_(levelIcon(QStyle::SP_FileDialogListView, QStyle::SP_FileDialogDetailedView)),
      dayIcon_(levelIcon(QStyle::SP_FileIcon, QStyle::SP_FileDialogContentsView)) {
    setObjectName(QStringLiteral("JournalTree"));
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
}

JournalPeriod TJournalTree::PeriodOf(const QTreeWidgetItem* item) {
    if (!item) return {};
    return {item->data(0, kYearRole).toInt(), item->data(0, kMonthRole).toInt(),
            item->data(0, kDayRole).toInt()};
}

JournalPeriod TJournalTree::SelectedPeriod() const {
    return PeriodOf(currentItem());
}

QTreeWidgetItem* TJournalTree::child(QTreeWidgetItem* parent, const JournalPeriod& period, int& added) {
    const int count = parent ? parent->childCount() : topLevelItemCount();
    const int number = numberOf(period);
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
    auto* item = new QTreeWidgetItem(QStringList{textOf(period)});
    item->setData(0, kYearRole, period.year);
    item->setData(0, kMonthRole, period.month);
    item->setData(0, kDayRole, period.day);
    item->setIcon(0, period.month <= 0 ? yearIcon_ : period.day <= 0 ? monthIcon_ : dayIcon_);
    if (parent)
        parent->insertChild(place, item);
    else
        insertTopLevelItem(place, item);
    ++added;
    return item;
}

void TJournalTree::Build(sql::Connection& conn) {
    const sql::ResultSet years = conn.select(journal_sql::YearsStatement());
    const sql::ResultSet months = conn.select(journal_sql::MonthsStatement());
    const sql::ResultSet days = conn.select(journal_sql::DaysStatement());

    const QSignalBlocker block(this);
    clear();
    int added = 0;
    QTreeWidgetItem* lastYear = nullptr;
    QTreeWidgetItem* lastDay = nullptr;
    for (const QVariantList& y : years.rows) {
        const int year = intOf(y.value(0));
        lastYear = child(nullptr, {year}, added);
        for (const QVariantList& m : months.rows) {
            if (intOf(m.value(0)) != year) continue;
            const int month = intOf(m.value(1));
            QTreeWidgetItem* monthNode = child(lastYear, {year, month}, added);
            for (const QVariantList& d : days.rows)
                if (intOf(d.value(0)) == year && intOf(d.value(1)) == month)
                    lastDay = child(monthNode, {year, month, intOf(d.value(2))}, added);
        }
    }
    if (lastDay) {
        setCurrentItem(lastDay);
    } else if (lastYear) {
        lastYear->setExpanded(true);
        setCurrentItem(lastYear);
    }
    if (QTreeWidgetItem* current = currentItem()) scrollToItem(current);
}

int TJournalTree::AddMissingNodes(sql::Connection& conn) {
    const sql::ResultSet days = conn.select(journal_sql::DayNumbersStatement());
    const QSignalBlocker block(this);
    int added = 0;
    for (const QVariantList& d : days.rows) {
        const QDate date = sql::jetToDate(d.value(0).toDouble());
        if (!date.isValid()) continue;
        const JournalPeriod day{date.year(), date.month(), date.day()};
        QTreeWidgetItem* year = child(nullptr, {day.year}, added);
        QTreeWidgetItem* month = child(year, {day.year, day.month}, added);
        child(month, day, added);
    }
    return added;
}

QTreeWidgetItem* TJournalTree::NodeOf(const JournalPeriod& period) const {
    for (int y = 0; y < topLevelItemCount(); ++y) {
        QTreeWidgetItem* year = topLevelItem(y);
        if (PeriodOf(year) == period) return year;
        for (int m = 0; m < year->childCount(); ++m) {
            QTreeWidgetItem* month = year->child(m);
            if (PeriodOf(month) == period) return month;
            for (int d = 0; d < month->childCount(); ++d)
                if (PeriodOf(month->child(d)) == period) return month->child(d);
        }
    }
    return nullptr;
}

bool TJournalTree::SelectPeriod(const JournalPeriod& period) {
    QTreeWidgetItem* node = NodeOf(period);
    if (!node) return false;
    setCurrentItem(node);
    return true;
}

}  // namespace waybills
