#pragma once

#include "shared/datetree/DayTree.h"

namespace sql {
class Connection;
}

namespace waybills {

// The date tree of the journal of waybills: the years that have waybills, under each year its
// months (by name), under each month its days. The selected node's period is what the journal lists.
class TJournalTree : public datetree::DayTree {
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
};

}  // namespace waybills
