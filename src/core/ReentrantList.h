#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The listener list of a command mechanism. Delivery walks it by index up to its length at the start,
// so a handler may add entries (they get the next command) or remove them (emptied slots are skipped
// and dropped when the outermost delivery ends). Entries are not owned.
template <class T>
class TReentrantList {
public:
    void add(T* item) { items_.push_back(item); }

    void remove(T* item) {
        if (!item) return;
        std::replace(items_.begin(), items_.end(), item, static_cast<T*>(nullptr));
        if (depth_ == 0) compact();
    }

    int count() const {
        return static_cast<int>(
            std::count_if(items_.begin(), items_.end(), [](T* i) { return i != nullptr; }));
    }

    template <class Visit>
    void forEach(Visit visit) {
        struct Depth {
            TReentrantList& list;
            explicit Depth(TReentrantList& l) : list(l) { ++list.depth_; }
            ~Depth() {
                if (--list.depth_ == 0) list.compact();
            }
        } depth(*this);
        const std::size_t n = items_.size();
        for (std::size_t i = 0; i < n && i < items_.size(); ++i)
            if (T* item = items_[i]) visit(item);
    }

private:
    void compact() { std::erase(items_, nullptr); }

    std::vector<T*> items_;  // null: removed during a delivery
    int depth_ = 0;          // nested deliveries in progress
};
