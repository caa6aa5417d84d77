#pragma once

#include <QString>

#include "platform/sql/Translation.h"

namespace sql {

// Translates statements of the Jet dialect the business rules are written in into SQLite. A
// statement it cannot translate raises EDatabaseError naming the offending token; nothing half
// translated ever reaches the engine. Translations are cached by the Jet text, so repeating a
// statement costs one hash lookup.
class Translator {
public:
    static Translation translate(const QString& jetSql, Dialect dialect = Dialect::Sqlite);
    // Without the cache (for tests and for texts that are known to be one-off).
    static Translation translateUncached(const QString& jetSql, Dialect dialect = Dialect::Sqlite);
    static void clearCache();
};

// The SQLite (or PostgreSQL) text of a Jet statement (Translation::text()).
QString translate(const QString& jetSql, Dialect dialect = Dialect::Sqlite);

}  // namespace sql
