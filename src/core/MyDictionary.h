/*
 * Declares the vector-plus-hash dictionary behind IMyDictionary; Count and HasKey read the two
 * containers directly.
 */
#pragma once

#include <QHash>
#include <vector>

#include "core/IMyDictionary.h"

class TMyDictionary : public IMyDictionary {
public:
    void Add(const QString& key, const QString& value) override;
    void AddInteger(const QString& key, int value) override;
    TDictnryItem GetItem(int index) const override;
    int Count() const override { return static_cast<int>(items_.size()); }
    QString GetValue(const QString& key, const QString& defaultValue = QString()) const override;
    int GetInteger(const QString& key, int defaultValue = 0) const override;
    bool HasKey(const QString& key) const override { return index_.contains(key); }

private:
    std::vector<TDictnryItem> items_;
    // Each value is an index into items_. Add grows both containers together, and nothing in this
    // class removes items, so every stored index stays valid.
    QHash<QString, int> index_;  // key -> position in items_
};
