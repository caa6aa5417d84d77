#pragma once

#include <QString>
#include <QStringList>

#include "platform/sql/Connection.h"

namespace db {

// Why a database file cannot be opened at all: missing, a folder on the way that may not be
// entered, no right to read it, a folder in its place. Empty when it can be read.
QString fileAccessProblem(const QString& path);

// The engine's full integrity check, which reads every page and compares every index with its table
// (DbFile::open looks only at the first pages of each): the findings, empty when the
// file is sound. It reads the whole file and writes nothing. The second form opens a reader of its
// own and may run in any thread; a file it cannot read gives that as its finding.
QStringList integrityFindings(sql::Connection& c);
QStringList integrityFindings(const QString& path);
// The full check on an open file; a damaged file raises sql::EDatabaseError with
// DbFile::damagedMessage.
void requireSound(sql::Connection& c);
// A damaged file found while the program works with it: writing is refused, and the user is told
// how to check the file.
QString damagedWhileOpenMessage(const QString& path, const QStringList& findings);

}  // namespace db
