#pragma once

#include <QStringList>

namespace sql {

// The statements that create the dialect's functions on a PostgreSQL database (the counterpart of the
// functions registered on every SQLite connection). They replace older forms, so running them again
// after an upgrade of the program brings a database's functions up to date.
QStringList postgresJetFunctionsSql();

}  // namespace sql
