/*
 * An insertion-ordered string dictionary. items_ keeps the pairs in the order they were added, and
 * index_ maps each key to its position in items_. Lookups by key go through the hash, while
 * GetItem reads by position. Keys are unique. Integers are stored as decimal text and parsed back
 * when read.
 */
#include "core/MyDictionary.h"

IMyDictionaryPtr CreateMyDictionary() {
    return std::make_shared<TMyDictionary>();
}

void TMyDictionary::Add(const QString& key, const QString& value) {
    // The duplicate check runs before either container changes, so a rejected key leaves both
    // containers untouched.
    if (index_.contains(key)) throw EDictDuplicateKey(QStringLiteral("Ключ %1 уже есть в словаре").arg(key));
    // The position is taken before push_back, so the first item gets 0 and the second gets 1.
    index_.insert(key, static_cast<int>(items_.size()));
    items_.push_back({key, value});
}

void TMyDictionary::AddInteger(const QString& key, int value) {
    Add(key, QString::number(value));
}

TDictnryItem TMyDictionary::GetItem(int index) const {
    if (items_.empty()) throw EEmptyDictionary(QStringLiteral("Словарь не содержит ни одного элемента"));
    if (index < 0 || index >= Count())
        throw EDictOutOfRange(QStringLiteral("Значение Index = %1 выходит за границы диапазона").arg(index));
    return items_[static_cast<size_t>(index)];
}

QString TMyDictionary::GetValue(const QString& key, const QString& defaultValue) const {
    const auto it = index_.constFind(key);
    return it == index_.cend() ? defaultValue : items_[static_cast<size_t>(*it)].Value;
}

int TMyDictionary::GetInteger(const QString& key, int defaultValue) const {
    const auto it = index_.constFind(key);
    if (it == index_.cend()) return defaultValue;
    bool ok = false;
    // The text is trimmed and then parsed: " 12 " gives 12, while "12a" or an empty value gives
    // defaultValue.
    const int value = items_[static_cast<size_t>(*it)].Value.trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}
