#pragma once

#include <QString>
#include <memory>

#include "platform/Exception.h"

// One pair of a string dictionary.
struct TDictnryItem {
    QString Key;
    QString Value;
};

TOVARIX_EXCEPTION(EMyDictionaryException, Exception)
TOVARIX_EXCEPTION(EDictDuplicateKey, EMyDictionaryException)  // "Ключ %s уже есть в словаре"
TOVARIX_EXCEPTION(EEmptyDictionary, EMyDictionaryException)  // "Словарь не содержит ни одного элемента"
TOVARIX_EXCEPTION(EDictOutOfRange, EMyDictionaryException)  // "Значение Index = %d выходит за границы..."

// An ordered string dictionary: insertion order, unique keys compared exactly (case-sensitive).
// It is also the value bag of the settings store.
class IMyDictionary {
public:
    virtual ~IMyDictionary() = default;

    // Appends; a key already present raises EDictDuplicateKey.
    virtual void Add(const QString& key, const QString& value) = 0;
    virtual void AddInteger(const QString& key, int value) = 0;
    // The item at a 0-based index; EEmptyDictionary when empty, EDictOutOfRange outside the items.
    virtual TDictnryItem GetItem(int index) const = 0;
    virtual int Count() const = 0;
    virtual QString GetValue(const QString& key, const QString& defaultValue = QString()) const = 0;
    // The value as an integer; the default when the key is absent or its value is not an integer.
    virtual int GetInteger(const QString& key, int defaultValue = 0) const = 0;
    virtual bool HasKey(const QString& key) const = 0;
};

using IMyDictionaryPtr = std::shared_ptr<IMyDictionary>;

// A new, empty dictionary.
IMyDictionaryPtr CreateMyDictionary();
