/*
 * Gives the file version fixed when the build defines TOVARIX_FILE_VERSION, and tests a
 * connection's Version table for it.
 */
#include "db/DbVersion.h"

namespace db {

QString DbVersion::programFileVersion() {
#ifdef TOVARIX_FILE_VERSION
    return QStringLiteral(TOVARIX_FILE_VERSION);
#else
    return QString();
#endif
}

bool DbVersion::isCurrent(sql::Connection& c, const QString& version) {
    try {
        const sql::ResultSet r = c.select(QStringLiteral("select progversion from Version"));
        for (const QVariantList& row : r.rows)
            if (!row.value(0).isNull() && row.value(0).toString().compare(version, Qt::CaseInsensitive) == 0)
                return true;
    } catch (const sql::EDatabaseError&) {
    }
    // A file without a Version table raises in select and ends here as well.
    return false;
}

}  // namespace db
