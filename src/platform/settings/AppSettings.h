#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QSettings;

namespace settings {

// The company key that holds the program's key and its sibling programs' keys.
inline constexpr const char* kOrganization = "Veltrano";
// The program's own key below the company key.
inline constexpr const char* kApplication = "Tovarix";

// One open settings key of a program of the company ("\Software\Veltrano\<application>" in the
// Windows registry, "<config folder>/Veltrano/<application>.conf" elsewhere). Key paths are relative
// to the program key; both "\" and "/" separate levels. Reads never create anything.
//
// A key exists when it holds a value, a sub-key, or the hidden order list that the store writes
// into a key to remember the order of its values (an INI file keeps its values sorted and cannot
// hold an empty group, while the registry can).
class AppSettings {
public:
    explicit AppSettings(const QString& application = QString::fromLatin1(kApplication));
    ~AppSettings();
    AppSettings(const AppSettings&) = delete;
    AppSettings& operator=(const AppSettings&) = delete;

    static QString normalizeKey(const QString& key);

    bool keyExists(const QString& key) const;
    bool valueExists(const QString& key, const QString& name) const;
    QVariant value(const QString& key, const QString& name) const;
    // Names of the values of a key in the order they were written.
    QStringList valueNames(const QString& key) const;
    QStringList subKeys(const QString& key) const;

    // Writes create the key. Each returns false when the store could not be written.
    bool createKey(const QString& key);
    // With flushNow false the value is only written by the next commit() (many values at once).
    bool setValue(const QString& key, const QString& name, const QVariant& value, bool flushNow = true);
    bool commit() { return flush(); }
    bool removeValue(const QString& key, const QString& name);
    bool removeKey(const QString& key);

    // The settings object underneath, for code that keeps its own layout (window geometry).
    QSettings& qsettings() { return *settings_; }

private:
    QStringList storedOrder(const QString& key) const;
    bool writeOrder(const QString& key, const QStringList& names);
    bool flush();

    std::unique_ptr<QSettings> settings_;
};

// A new QSettings object on the key of a program of the company; every part of the program that
// keeps its own settings (window and grid layouts) opens them through here, so that tests that
// redirect the settings to a temporary folder catch all of them.
std::unique_ptr<QSettings> openSettings(const QString& application = QString::fromLatin1(kApplication));

// Whether the key of another program of the company exists for the current user
// ("\Software\Veltrano\Kassenta"). Nothing is read or written there.
bool companyKeyExists(const QString& application);

}  // namespace settings
