/*
 * Free functions over a fresh settings::AppSettings created for each call, for places without a
 * registry object. Integers are kept as decimal text, and a failed write is reported with
 * TMyRegistry's full key path.
 */
#include "core/RegFunctions.h"

#include "core/MyRegistry.h"
#include "platform/settings/AppSettings.h"

QString ReadRegString(const QString& section, const QString& ident, const QString& defaultValue) {
    settings::AppSettings store;
    if (!store.valueExists(section, ident)) return defaultValue;
    return store.value(section, ident).toString();
}

void WriteRegString(const QString& section, const QString& ident, const QString& value) {
    settings::AppSettings store;
    // The store reports failure through its return value; the message shows the path the same way
    // TMyRegistry does.
    if (!store.setValue(section, ident, value))
        throw ERegKeyNotFound(
            QStringLiteral("Ключ реестра %1 не найден").arg(TMyRegistry::fullKeyPath(section)));
}

int ReadRegInteger(const QString& section, const QString& ident, int defaultValue) {
    // An absent value reads as empty text, which fails toInt and gives the default, as does text
    // like "abc".
    const QString text = ReadRegString(section, ident, QString()).trimmed();
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : defaultValue;
}

void WriteRegInteger(const QString& section, const QString& ident, int value) {
    WriteRegString(section, ident, QString::number(value));
}

bool RegCompanyKeyExists(const QString& application) {
    return settings::companyKeyExists(application);
}
