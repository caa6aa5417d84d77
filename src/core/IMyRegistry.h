#pragma once

#include <QString>
#include <memory>

#include "core/IMyDictionary.h"
#include "core/MyFont.h"
#include "platform/Exception.h"

TOVARIX_EXCEPTION(EMyRegistryErr, Exception)
// A write could neither open nor create its key: "Ключ реестра %s не найден".
TOVARIX_EXCEPTION(ERegKeyNotFound, EMyRegistryErr)
// WriteFont without a font: "Значение параметра nil".
TOVARIX_EXCEPTION(EFontIsNil, EMyRegistryErr)

// The settings store: typed values under keys below the program key ("\Software\Veltrano\Tovarix\").
// key is a path relative to the program key ("Connect", a window name, "Cennic\Panel"); name is a
// value name. Reads never create keys and return the default for a missing key or value; writes
// create their key and raise ERegKeyNotFound when they cannot.
class IMyRegistry {
public:
    virtual ~IMyRegistry() = default;

    virtual QString ReadString(const QString& key, const QString& name, const QString& defaultValue) = 0;
    virtual void WriteString(const QString& key, const QString& name, const QString& value) = 0;
    // A stored value that is not a number raises EMyRegistryErr.
    virtual int ReadInteger(const QString& key, const QString& name, int defaultValue) = 0;
    virtual void WriteInteger(const QString& key, const QString& name, int value) = 0;
    // Stored as the numbers 0 and 1; any non-zero number reads as true.
    virtual bool ReadBool(const QString& key, const QString& name, bool defaultValue) = 0;
    virtual void WriteBool(const QString& key, const QString& name, bool value) = 0;
    // Always a new dictionary: the values of key\subKey as text, in their stored order.
    virtual IMyDictionaryPtr ReadDict(const QString& key, const QString& subKey) = 0;
    // Replaces key\subKey by exactly the pairs of the dictionary; nothing for a null dictionary.
    virtual void WriteDict(const QString& key, const QString& subKey, const IMyDictionaryPtr& dict) = 0;
    // Only when key exists and a font is given: reads key\subKey with the defaults of a font
    // (Tahoma, 12, charset 204, colour 0, no style). Any failure leaves the font as it was.
    virtual void ReadFont(const QString& key, const QString& subKey, TMyFont* font) = 0;
    // No font raises EFontIsNil.
    virtual void WriteFont(const QString& key, const QString& subKey, const TMyFont* font) = 0;
    // False when key does not exist; otherwise whether the sub-key was deleted.
    virtual bool DeleteKey(const QString& key, const QString& subKey) = 0;
    // False when key does not exist; otherwise whether the value was deleted.
    virtual bool DeleteValue(const QString& key, const QString& name) = 0;
};

using IMyRegistryPtr = std::shared_ptr<IMyRegistry>;

// A store object for one use; it closes its key when the last reference goes.
IMyRegistryPtr CreateMyRegistry();
