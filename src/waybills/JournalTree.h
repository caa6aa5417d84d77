#pragma once

#include <QIcon>
#include <QTreeWidget>

#include "waybills/JournalSql.h"

namespace sql {
class Connection;
}

namespace waybills {

// The date tree of the journal of waybills: the years that have waybills, under each year its
// months (by name), under each month its days, all in ascending order. Each node carries its
// period; the selected node's period is what the journal lists.
class TJournalTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit TJournalTree(QWidget* parent = nullptr);

    // Empties the tree and builds it from the three lists of the database (years, months, days),
    // then selects the latest day, or, without any day, expands and selects the last year. Emits no
    // selection signal: the caller runs what a selection runs.
    void Build(sql::Connection& conn);
    // Adds the days (with their months and years) that have waybills and no node yet, each in its
    // sorted place; what is there stays as it is, the selected node too. Returns how many nodes
    // were added.
    int AddMissingNodes(sql::Connection& conn);

    // The period of the selected node; no period when nothing is selected.
    JournalPeriod SelectedPeriod() const;
    static JournalPeriod PeriodOf(const QTreeWidgetItem* item);
    // The node of a period, or null.
    QTreeWidgetItem* NodeOf(const JournalPeriod& period) const;
    // Makes the node of the period current; false when there is none.
    bool SelectPeriod(const JournalPeriod& period);

private:
    // The child of parent (top level for null) whose number is `number`, made in its sorted place
    // when missing; `added` counts the new ones.
    QTreeWidgetItem* child(QTreeWidgetItem* parent, const JournalPeriod& period, int& added);

    // A picture per level, with a second one while selected; made once, shared by the nodes.
    QIcon yearIcon_, monthIcon_, dayIcon_;
};

}  // namespace waybills
