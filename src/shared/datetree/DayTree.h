#pragma once

#include <QIcon>
#include <QTreeWidget>

#include "core/DatePeriod.h"

namespace sql {
struct ResultSet;
}

namespace datetree {

// The year / month / day tree of the windows that list what was recorded on which day (the journal
// of waybills, the expenses): the years, under each its months by name, under each month its days,
// each level in calendar order. Every node carries its DateNode; what a window lists for a node is
// the node's period.
class DayTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit DayTree(QWidget* parent = nullptr);

    // The day captions: "5" or, with `padded`, "05".
    void setDaysPadded(bool padded) { daysPadded_ = padded; }
    // A picture per level (year, month, day); each may carry a Selected pixmap.
    void setLevelIcons(const QIcon& year, const QIcon& month, const QIcon& day);

    // The node of `node` (with its year and month above it), each made in its sorted place when
    // missing; `added` counts the new ones. Null for no node.
    QTreeWidgetItem* AddNode(const DateNode& node, int* added = nullptr);
    // Adds the nodes of three lists (the years; the years and months; the years, months and days),
    // each row's leading numbers naming a node.
    void AddLists(const sql::ResultSet& years, const sql::ResultSet& months, const sql::ResultSet& days);

    // The node an item stands for; no node for null.
    static DateNode PeriodOf(const QTreeWidgetItem* item);
    // The node of the current item; no node when nothing is current.
    DateNode SelectedPeriod() const;
    // The item of a node, or null.
    QTreeWidgetItem* NodeOf(const DateNode& node) const;
    // Makes the item of the node current; false when there is none.
    bool SelectPeriod(const DateNode& node);

private:
    QTreeWidgetItem* child(QTreeWidgetItem* parent, const DateNode& node, int& added);
    QString captionOf(const DateNode& node) const;

    bool daysPadded_ = false;
    QIcon yearIcon_, monthIcon_, dayIcon_;
};

}  // namespace datetree
