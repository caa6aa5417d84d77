#pragma once

#include <QString>

// Direct access to the program's settings key where no store object is at hand. section is a key
// below the program key, ident a value name; they reach exactly the keys of IMyRegistry.

QString ReadRegString(const QString& section, const QString& ident, const QString& defaultValue);
// Writes the text, creating the keys; raises ERegKeyNotFound when they cannot be created.
void WriteRegString(const QString& section, const QString& ident, const QString& value);
// Reads an integer kept as decimal text; the default when absent, empty or not a number.
int ReadRegInteger(const QString& section, const QString& ident, int defaultValue);
// Writes the integer as decimal text.
void WriteRegInteger(const QString& section, const QString& ident, int value);

// Whether the key of another program of the company exists for the current user, for example
// RegCompanyKeyExists("Kassenta") for "\Software\Veltrano\Kassenta". Nothing is read or written there.
bool RegCompanyKeyExists(const QString& application);
