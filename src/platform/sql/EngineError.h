#pragma once

#include <QString>

#include "platform/sql/DatabaseError.h"

struct sqlite3;

namespace sql {

// The one place where what the engine reports becomes a message for the user: a Russian sentence
// that says what happened and what to do, chosen by the engine's result code (and, for a general
// error, by the kind of mistake its text names), with the engine's own text kept as the detail on
// the last line.
QString engineMessage(int code, const QString& engineText);

// The error for a result code and the engine's text.
EDatabaseError engineError(int code, const QString& engineText, const QString& statement = {});
// The error the engine left on a connection (its extended code and message).
EDatabaseError engineError(sqlite3* db, const QString& statement = {});

}  // namespace sql
