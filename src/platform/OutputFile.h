#pragma once

#include <QString>

#include "platform/Exception.h"

// An output file (a report, a list, an export) that may not be written: the message says why.
TOVARIX_EXCEPTION(EOutputFile, Exception)

// Database files this process has open. Every open connection registers its file (counted, so two
// connections to one file need two unregistrations); outputs are never written over any of them.
void registerDatabaseFile(const QString& path);
void unregisterDatabaseFile(const QString& path);

// Why `target` may not be written as an output of the program; empty when it may. Refused are an
// open database file and its companions (-wal, -shm, -journal) however the path spells them
// (relative, "..", a symbolic link, a hard link: the folder and name are compared after resolving
// links, and the device and inode of existing files), a folder, and a target whose folder is missing
// or cannot be written. Every output path of the program asks this before it writes.
QString outputFileProblem(const QString& target);
// Raises EOutputFile with outputFileProblem when there is one.
void requireOutputFile(const QString& target);

// The user's words for a system error number (errno) met while reading or writing a file:
// "нет прав доступа", "нет такого файла или папки", "на диске нет места", ...
QString fileErrorText(int errorNumber);
