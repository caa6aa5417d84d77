#pragma once

#include <QtGlobal>
#include <memory>

// A first-in first-out queue of integer values with a capacity (0 = unlimited); the recent-action
// memory keeps the last used actions in it.
class IMyQueue {
public:
    virtual ~IMyQueue() = default;
    // Appends at the tail. When the capacity is positive and the count now exceeds it, the head is
    // removed and its value returned; otherwise 0.
    virtual qint64 Enqueue(qint64 value) = 0;
    // Removes and returns the head; 0 when empty.
    virtual qint64 Dequeue() = 0;
    virtual int GetCapacity() const = 0;
    // Takes effect at the next Enqueue.
    virtual void SetCapacity(int capacity) = 0;
    virtual int GetCount() const = 0;
};

using IMyQueuePtr = std::shared_ptr<IMyQueue>;

IMyQueuePtr CreateMyQueue(int capacity = 0);
