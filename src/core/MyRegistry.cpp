/*
 * Reads and writes typed settings through settings::AppSettings, each value stored under a key
 * with a name. Integers and booleans share one integer form, with a bool written as 1 or 0. A
 * dictionary becomes a subkey whose value names are the dictionary keys, and a font is written as
 * a five-entry dictionary and read back with defaults. Reads of missing values give the caller's
 * default, and failed writes raise ERegKeyNotFound with the full registry path.
 */
#include "core/MyRegistry.h"

#include "core/MyDictionary.h"

IMyRegistryPtr CreateMyRegistry() {
    return std::make_shared<TMyRegistry>();
}

namespace {
QString subPath(const QString& key, const QString& subKey) {
    // Joins the key and subkey with "/" and lets the store normalise the result.
    return settings::AppSettings::normalizeKey(key + u'/' + subKey);
}

// A stored number: integers written by the store come back as text from a settings file.
int toInteger(const QVariant& value, const QString& name) {
    bool ok = false;
    int number = value.toString().trimmed().toInt(&ok);
    // A bool variant whose text is not a number becomes 1 or 0.
    if (!ok && value.typeId() == QMetaType::Bool) return value.toBool() ? 1 : 0;
    if (!ok) {
        const QString text = value.toString().trimmed().toLower();
        // The text is trimmed and lower-cased first, so "TRUE" and " false " are accepted too.
        if (text == u"true") return 1;
        if (text == u"false") return 0;
        // Any other text, such as "abc", raises an error naming the value.
        throw EMyRegistryErr(QStringLiteral("Неверный тип данных для '%1'").arg(name));
    }
    return number;
}
}  // namespace

QString TMyRegistry::fullKeyPath(const QString& key) {
    QString path =
        QStringLiteral("\\Software\\%1\\%2\\")
            .arg(QString::fromLatin1(settings::kOrganization), QString::fromLatin1(settings::kApplication));
    // The normalised key's slashes become backslashes and are appended under the organisation and
    // application keys.
    path += settings::AppSettings::normalizeKey(key).replace(u'/', u'\\');
    return path;
}

void TMyRegistry::keyNotFound(const QString& key) {
    throw ERegKeyNotFound(QStringLiteral("Ключ реестра %1 не найден").arg(fullKeyPath(key)));
}

void TMyRegistry::writeValue(const QString& key, const QString& name, const QVariant& value) {
    if (!store_.setValue(key, name, value)) keyNotFound(key);
}

QString TMyRegistry::ReadString(const QString& key, const QString& name, const QString& defaultValue) {
    if (!store_.valueExists(key, name)) return defaultValue;
    return store_.value(key, name).toString();
}

void TMyRegistry::WriteString(const QString& key, const QString& name, const QString& value) {
    writeValue(key, name, value);
}

int TMyRegistry::ReadInteger(const QString& key, const QString& name, int defaultValue) {
    if (!store_.valueExists(key, name)) return defaultValue;
    return toInteger(store_.value(key, name), name);
}

void TMyRegistry::WriteInteger(const QString& key, const QString& name, int value) {
    writeValue(key, name, value);
}

bool TMyRegistry::ReadBool(const QString& key, const QString& name, bool defaultValue) {
    // The default is passed as 1 or 0, so an absent value returns it unchanged; any non-zero
    // stored integer, such as 2, reads as true.
    return ReadInteger(key, name, defaultValue ? 1 : 0) != 0;
}

void TMyRegistry::WriteBool(const QString& key, const QString& name, bool value) {
    writeValue(key, name, value ? 1 : 0);
}

IMyDictionaryPtr TMyRegistry::ReadDict(const QString& key, const QString& subKey) {
    auto dict = CreateMyDictionary();
    const QString path = subPath(key, subKey);
    // A missing subkey gives an empty dictionary, not an error.
    if (!store_.keyExists(path)) return dict;
    for (const QString& name : store_.valueNames(path)) dict->Add(name, store_.value(path, name).toString());
    return dict;
}

void TMyRegistry::WriteDict(const QString& key, const QString& subKey, const IMyDictionaryPtr& dict) {
    if (!dict) return;
    // The parent key is created first, so that a failure there is reported with the parent's path.
    if (!store_.createKey(key)) keyNotFound(key);
    const QString path = subPath(key, subKey);
    // The subkey is removed and recreated, so names missing from dict do not survive from an
    // earlier write.
    store_.removeKey(path);
    if (!store_.createKey(path)) keyNotFound(path);
    for (int i = 0; i < dict->Count(); ++i) {
        const TDictnryItem item = dict->GetItem(i);
        // Each value is set with the extra false argument and its result is not checked; only the
        // commit after the loop is checked, and its failure is reported with the subkey path.
        store_.setValue(path, item.Key, item.Value, false);
    }
    if (!store_.commit()) keyNotFound(path);
}

void TMyRegistry::ReadFont(const QString& key, const QString& subKey, TMyFont* font) {
    // A null font or a missing key leaves the font as it was.
    if (!font || !store_.keyExists(key)) return;
    // The copy is restored if any read below throws, so the font is either fully updated or left
    // unchanged when the exception is rethrown.
    const TMyFont saved = *font;
    try {
        const IMyDictionaryPtr dict = ReadDict(key, subKey);
        font->Charset = dict->GetInteger(QStringLiteral("Charset"), TMyFont::kDefaultCharset);
        font->setColorNumber(dict->GetInteger(QStringLiteral("Color"), 0));
        font->Font.setFamily(dict->GetValue(QStringLiteral("FontName"), TMyFont::defaultFace()));
        const int size = dict->GetInteger(QStringLiteral("Size"), TMyFont::kDefaultSize);
        // A stored size of 0 or below falls back to kDefaultSize, so the font never gets a
        // non-positive point size.
        font->Font.setPointSize(size > 0 ? size : TMyFont::kDefaultSize);
        font->setStyleBits(dict->GetInteger(QStringLiteral("Style"), 0));
    } catch (...) {
        *font = saved;
        throw;
    }
}

void TMyRegistry::WriteFont(const QString& key, const QString& subKey, const TMyFont* font) {
    if (!font) throw EFontIsNil(QStringLiteral("Значение параметра nil"));
    auto dict = CreateMyDictionary();
    dict->AddInteger(QStringLiteral("Charset"), font->Charset);
    dict->AddInteger(QStringLiteral("Color"), font->colorNumber());
    dict->Add(QStringLiteral("FontName"), font->Font.family());
    // QFont::pointSize returns -1 for a pixel-sized font, so such fonts are written with
    // kDefaultSize.
    dict->AddInteger(QStringLiteral("Size"),
                     font->Font.pointSize() > 0 ? font->Font.pointSize() : TMyFont::kDefaultSize);
    dict->AddInteger(QStringLiteral("Style"), font->styleBits());
    WriteDict(key, subKey, dict);
}

bool TMyRegistry::DeleteKey(const QString& key, const QString& subKey) {
    // Both deletes return false and touch nothing when the parent key is missing.
    if (!store_.keyExists(key)) return false;
    return store_.removeKey(subPath(key, subKey));
}

bool TMyRegistry::DeleteValue(const QString& key, const QString& name) {
    if (!store_.keyExists(key)) return false;
    return store_.removeValue(key, name);
}
