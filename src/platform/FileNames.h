#pragma once

#include <QString>

// The name with every character a file name cannot hold (path separators, wildcards, quotes,
// control characters) replaced by "_", so that a typed name never leads outside its folder.
inline QString withoutFileNameSigns(QString name) {
    for (QChar& c : name)
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c)) c = QLatin1Char('_');
    return name;
}
