#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace sql {

// The engine a statement is translated for. The business rules are written once in the Jet dialect;
// each engine gets its own text of it.
enum class Dialect { Sqlite, Postgres };

// How a multi-table update `update A a inner join B b on … set … where …` runs on SQLite: the joined
// pairs of row ids are selected first, then each step updates one table for one pair, so every
// joined row applies the assignments in order and sees the effect of the ones before it.
struct MultiTableUpdatePlan {
    QStringList tables;  // table of each joined position, in join order
    QString pairSelect;  // one rowid column per table
    // Steps in order; each binds :jet_rowid0 … :jet_rowidN-1 with the row ids of one pair.
    QStringList steps;
    // The joined position each step updates (PostgreSQL moves a row when it updates it, so the engine
    // follows the new place of the row for the steps after).
    std::vector<int> stepTables;
};

// The result of translating one Jet statement.
struct Translation {
    enum class Kind {
        Statement,         // `sql` is SQLite text to run as it is
        MultiTableUpdate,  // run `update` pair by pair
        StoredQuery,       // `sql` is the name of a stored query to run
    };
    Kind kind = Kind::Statement;
    QString sql;
    bool returnsRows = false;  // a select (or a stored query that may be one)
    bool native = false;       // a structure statement written for the engine, passed unchanged
    MultiTableUpdatePlan update;
    Dialect dialect = Dialect::Sqlite;

    // The SQLite text as an administrator reads it (the steps of a multi-table update on separate
    // lines after the select of the pairs).
    QString text() const;
};

}  // namespace sql
