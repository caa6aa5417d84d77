#pragma once

#include <QtGlobal>
#include <algorithm>

#include "platform/sql/Connection.h"

namespace cli {

// The admin tool runs one command and exits, so the page cache of its connection is sized to that
// command's work instead of the program's cache for a working day (which keeps what the windows
// read again and again). A command that reads runs each statement once and reads each page about
// once: the engine's own default of 2 MB holds the upper levels of every tree a statement walks, and
// more only holds pages never read again. A posting keeps every page it changes until it commits (a
// smaller cache writes them to the log early and reads them back): about four pages a line (the
// article's row, the line's row and their index entries), within 2 to 64 MB.
inline void fitPageCacheForReading(sql::Connection& c) {
    c.executeNative(QStringLiteral("PRAGMA cache_size=-2048"));
}

inline void fitPageCacheForPosting(sql::Connection& c, qint64 lines) {
    const qint64 kibibytes = std::clamp<qint64>(lines * 16, 2048, 65536);
    c.executeNative(QStringLiteral("PRAGMA cache_size=-%1").arg(kibibytes));
}

}  // namespace cli
