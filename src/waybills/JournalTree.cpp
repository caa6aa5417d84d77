/*
 * A date tree widget for the waybill journal, filled from the database. The constructor fixes
 * single selection and gives each of the three levels a picture that changes while selected. Build
 * reads the year, month and day lists, then rebuilds the tree through the base class's AddLists
 * and makes the newest node current. AddMissingNodes reads the stored day numbers and hands each
 * valid date to the base class's AddNode, which counts what it creates. Both block the widget's
 * signals while they change it.
 */
#include "waybills/JournalTree.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QStyle>

#include "platform/sql/Connection.h"
#include "platform/sql/JetDate.h"
#include "waybills/JournalSql.h"

namespace waybills {

namespace {

// A node's picture by level, with a second one while it is selected.
QIcon levelIcon(QStyle::StandardPixmap normal, QStyle::StandardPixmap selected) {
    QIcon icon = qApp->style()->standardIcon(normal);
    // The selected picture is taken at 16 pixels and stored under QIcon::Selected, so the item
    // shows it only while selected.
    icon.addPixmap(qApp->style()->standardIcon(selected).pixmap(16), QIcon::Selected);
    return icon;
}

}  // namespace

TJournalTree::TJournalTree(QWidget* parent) : DayTree(parent) {
    setObjectName(QStringLiteral("JournalTree"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setLevelIcons(levelIcon(QStyle::SP_DirClosedIcon, QStyle::SP_DirOpenIcon),
                  levelIcon(QStyle::SP_FileDialogListView, QStyle::SP_FileDialogDetailedView),
                  levelIcon(QStyle::SP_FileIcon, QStyle::SP_FileDialogContentsView));
}

void TJournalTree::Build(sql::Connection& conn) {
    // All three lists are read before the tree is touched.
    const sql::ResultSet years = conn.select(journal_sql::YearsStatement());
    const sql::ResultSet months = conn.select(journal_sql::MonthsStatement());
    const sql::ResultSet days = conn.select(journal_sql::DaysStatement());

    // The blocker stays in force until Build returns, so clearing, adding and setCurrentItem send
    // no signals.
    const QSignalBlocker block(this);
    clear();
    AddLists(years, months, days);
    // The latest day is the last day of the last month of the last year.
    QTreeWidgetItem* lastYear = topLevelItemCount() > 0 ? topLevelItem(topLevelItemCount() - 1) : nullptr;
    QTreeWidgetItem* lastMonth =
        lastYear && lastYear->childCount() > 0 ? lastYear->child(lastYear->childCount() - 1) : nullptr;
    QTreeWidgetItem* lastDay =
        lastMonth && lastMonth->childCount() > 0 ? lastMonth->child(lastMonth->childCount() - 1) : nullptr;
    if (lastDay) {
        setCurrentItem(lastDay);
    } else if (lastYear) {
        lastYear->setExpanded(true);
        setCurrentItem(lastYear);
    }
    // Scrolls whichever node ended up current into view. With an empty tree nothing is current and
    // nothing scrolls.
    if (QTreeWidgetItem* current = currentItem()) scrollToItem(current);
}

int TJournalTree::AddMissingNodes(sql::Connection& conn) {
    const sql::ResultSet days = conn.select(journal_sql::DayNumbersStatement());
    const QSignalBlocker block(this);
    int added = 0;
    for (const QVariantList& d : days.rows) {
        // The day number is converted to a date; a value that gives no valid date is skipped.
        const QDate date = sql::jetToDate(d.value(0).toDouble());
        if (date.isValid()) AddNode(DateNode::ofDay(date), &added);
    }
    return added;
}

}  // namespace waybills
