/*
 * Maps a registry-like tree of keys and named values onto QSettings groups and keys, opened in the
 * user scope with fallbacks turned off. Every public method first normalizes the key path, then
 * works inside QSettings by joining key and value name with '/'. A key may hold a hidden order
 * value that lists its value names: valueNames puts those names first, and setValue appends new
 * names to it when it exists. removeValue and removeKey write an empty order list so that a key,
 * or a parent emptied by a removal, still exists. Writes end in flush(), which syncs and reports
 * the QSettings status; setValue with flushNow false leaves that to commit().
 */
#include "platform/settings/AppSettings.h"

#include <QFileInfo>
#include <QSettings>

namespace settings {

namespace {
// The hidden value that remembers the order of a key's values and lets an empty key exist.
const QString kOrderValue = QStringLiteral("__order");

// An empty key stands for the program key itself, so join("", "X") is "X" and join("a/b", "X") is
// "a/b/X".
QString join(const QString& key, const QString& name) {
    return key.isEmpty() ? name : key + u'/' + name;
}

// Everything before the last slash: "a/b/c" gives "a/b", while a top-level "a" gives an empty
// string, which removeKey treats as having no parent to keep.
QString parentOf(const QString& key) {
    const qsizetype slash = key.lastIndexOf(u'/');
    return slash < 0 ? QString() : key.left(slash);
}
}  // namespace

std::unique_ptr<QSettings> openSettings(const QString& application) {
    auto s = std::make_unique<QSettings>(QSettings::defaultFormat(), QSettings::UserScope,
                                         QString::fromLatin1(kOrganization), application);
    // Values of the company-wide file or of the system scope must not show through as ours.
    s->setFallbacksEnabled(false);
    return s;
}

// On Windows with the native format, this checks the company key's child groups for the
// application name, without regard to case; elsewhere, the existence of the program's settings
// file or any stored key counts.
bool companyKeyExists(const QString& application) {
#ifdef Q_OS_WIN
    if (QSettings::defaultFormat() == QSettings::NativeFormat) {
        QSettings company(
            QStringLiteral("HKEY_CURRENT_USER\\Software\\") + QString::fromLatin1(kOrganization),
            QSettings::NativeFormat);
        return company.childGroups().contains(application, Qt::CaseInsensitive);
    }
#endif
    auto s = openSettings(application);
    return QFileInfo::exists(s->fileName()) || !s->allKeys().isEmpty();
}

AppSettings::AppSettings(const QString& application) : settings_(openSettings(application)) {}

AppSettings::~AppSettings() = default;

// Example: "\a\\b/" becomes "a/b". Backslashes turn into slashes, runs of slashes collapse until
// none remain, and leading and trailing slashes are removed, so "" and "/" both name the program
// key.
QString AppSettings::normalizeKey(const QString& key) {
    QString k = key;
    k.replace(u'\\', u'/');
    while (k.contains(QStringLiteral("//"))) k.replace(QStringLiteral("//"), QStringLiteral("/"));
    while (k.startsWith(u'/')) k.remove(0, 1);
    while (k.endsWith(u'/')) k.chop(1);
    return k;
}

bool AppSettings::keyExists(const QString& key) const {
    const QString k = normalizeKey(key);
    settings_->beginGroup(k);
    // The hidden order value is a child key too, so a key that holds only that value counts as
    // existing.
    const bool exists = !settings_->childKeys().isEmpty() || !settings_->childGroups().isEmpty();
    settings_->endGroup();
    return exists;
}

// The hidden order value is never reported as a value, and value() returns an invalid QVariant for
// its name.
bool AppSettings::valueExists(const QString& key, const QString& name) const {
    return name != kOrderValue && settings_->contains(join(normalizeKey(key), name));
}

QVariant AppSettings::value(const QString& key, const QString& name) const {
    if (name == kOrderValue) return {};
    return settings_->value(join(normalizeKey(key), name));
}

// Takes a key that is already normalized. The empty text that writeOrder stores for an empty list
// can read back as one empty name, which is dropped here, so an empty order yields an empty list.
QStringList AppSettings::storedOrder(const QString& key) const {
    const QVariant v = settings_->value(join(key, kOrderValue));
    if (!v.isValid()) return {};
    QStringList names = v.toStringList();
    names.removeAll(QString());
    return names;
}

// Example: a stored order of [c, a] and present values a, b, c give c, a, then b. Names in the
// order list that no longer exist are skipped, a repeated name is kept once, and names missing
// from the list follow in the order childKeys returns them.
QStringList AppSettings::valueNames(const QString& key) const {
    const QString k = normalizeKey(key);
    settings_->beginGroup(k);
    QStringList present = settings_->childKeys();
    settings_->endGroup();
    present.removeAll(kOrderValue);

    QStringList ordered;
    for (const QString& name : storedOrder(k))
        if (present.contains(name) && !ordered.contains(name)) ordered << name;
    for (const QString& name : present)
        if (!ordered.contains(name)) ordered << name;
    return ordered;
}

QStringList AppSettings::subKeys(const QString& key) const {
    settings_->beginGroup(normalizeKey(key));
    const QStringList groups = settings_->childGroups();
    settings_->endGroup();
    return groups;
}

// Always returns true; whether the write reached the store only shows in a later flush().
bool AppSettings::writeOrder(const QString& key, const QStringList& names) {
    // An empty list is written as one empty text so that the value (and with it the key) exists.
    settings_->setValue(join(key, kOrderValue), names.isEmpty() ? QVariant(QString()) : QVariant(names));
    return true;
}

bool AppSettings::flush() {
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

// An empty key (the program key) or one that already exists is left unchanged. Otherwise an empty
// order list is written, because it is the only content that makes an empty group appear in the
// store.
bool AppSettings::createKey(const QString& key) {
    const QString k = normalizeKey(key);
    if (k.isEmpty() || keyExists(k)) return flush();
    writeOrder(k, {});
    return flush();
}

// The order value's own name is refused with false. Names are added to the order list only when
// the key already has one, as keys made by createKey or emptied by a removal do.
bool AppSettings::setValue(const QString& key, const QString& name, const QVariant& value, bool flushNow) {
    const QString k = normalizeKey(key);
    if (name == kOrderValue) return false;
    if (settings_->contains(join(k, kOrderValue))) {
        QStringList order = storedOrder(k);
        if (!order.contains(name)) {
            order << name;
            writeOrder(k, order);
        }
    }
    settings_->setValue(join(k, name), value);
    return flushNow ? flush() : true;
}

// A missing value gives false and nothing is written. After the removal, the order list, if there
// is one, loses the name; if there is none and the key is now empty, an empty order list keeps the
// key in existence.
bool AppSettings::removeValue(const QString& key, const QString& name) {
    const QString k = normalizeKey(key);
    if (!valueExists(k, name)) return false;
    settings_->remove(join(k, name));
    if (settings_->contains(join(k, kOrderValue))) {
        QStringList order = storedOrder(k);
        order.removeAll(name);
        writeOrder(k, order);
    } else if (!keyExists(k)) {
        writeOrder(k, {});  // the key itself stays, as a registry key does
    }
    return flush();
}

// The program key itself cannot be removed. QSettings::remove drops the group with all its values
// and sub-keys; if that leaves the parent empty, an empty order list keeps the parent in
// existence.
bool AppSettings::removeKey(const QString& key) {
    const QString k = normalizeKey(key);
    if (k.isEmpty() || !keyExists(k)) return false;
    const QString parent = parentOf(k);
    settings_->remove(k);
    if (!parent.isEmpty() && !keyExists(parent)) writeOrder(parent, {});
    return flush();
}

}  // namespace settings
