/*
 * Declares the deque-backed queue; a capacity of 0 or below means unbounded.
 */
#pragma once

#include <deque>

#include "core/IMyQueue.h"

class TMyQueue : public IMyQueue {
public:
    explicit TMyQueue(int capacity = 0) : capacity_(capacity) {}

    qint64 Enqueue(qint64 value) override;
    qint64 Dequeue() override;
    int GetCapacity() const override { return capacity_; }
    /* Lowering the capacity trims nothing. Each later Enqueue adds one value and drops one, so a
       queue above its new capacity keeps its size. */
    void SetCapacity(int capacity) override { capacity_ = capacity; }
    int GetCount() const override { return static_cast<int>(items_.size()); }

private:
    std::deque<qint64> items_;
    int capacity_ = 0;
};
