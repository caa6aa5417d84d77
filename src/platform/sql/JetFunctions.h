#pragma once

#include <QString>

struct sqlite3;

namespace sql::jet {

// Registers on an open SQLite handle the functions the translated statements call (jet_str,
// jet_format, jet_datevalue, jet_year, jet_cat, …), a LIKE that ignores letter case in every
// alphabet, and the collation JETTEXT (letter case ignored, Russian alphabetical order with Ё after
// Е) used for ORDER BY on text columns. Returns false when the engine refuses one of them.
bool registerJetFunctions(sqlite3* db);

// The JETTEXT order of two UTF-8 texts (<0, 0, >0); exposed for tests.
int compareJetText(const char* a, int aLen, const char* b, int bLen);

// LIKE of the dialect: % any run, _ one character, letter case ignored.
bool jetLike(const QString& pattern, const QString& text);

}  // namespace sql::jet
