#pragma once

#include "core/IMyRegistry.h"
#include "platform/settings/AppSettings.h"

// The settings store over the program's settings key. Nothing is cached: every read sees the
// latest write.
class TMyRegistry : public IMyRegistry {
public:
    TMyRegistry() = default;

    QString ReadString(const QString& key, const QString& name, const QString& defaultValue) override;
    void WriteString(const QString& key, const QString& name, const QString& value) override;
    int ReadInteger(const QString& key, const QString& name, int defaultValue) override;
    void WriteInteger(const QString& key, const QString& name, int value) override;
    bool ReadBool(const QString& key, const QString& name, bool defaultValue) override;
    void WriteBool(const QString& key, const QString& name, bool value) override;
    IMyDictionaryPtr ReadDict(const QString& key, const QString& subKey) override;
    void WriteDict(const QString& key, const QString& subKey, const IMyDictionaryPtr& dict) override;
    void ReadFont(const QString& key, const QString& subKey, TMyFont* font) override;
    void WriteFont(const QString& key, const QString& subKey, const TMyFont* font) override;
    bool DeleteKey(const QString& key, const QString& subKey) override;
    bool DeleteValue(const QString& key, const QString& name) override;

    // The full registry path of a key, as the messages show it.
    static QString fullKeyPath(const QString& key);

private:
    void writeValue(const QString& key, const QString& name, const QVariant& value);
    [[noreturn]] static void keyNotFound(const QString& key);

    settings::AppSettings store_;
};
