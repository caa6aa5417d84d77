/*
 * A queue of 64-bit values that, when its capacity is positive, drops its oldest value on overflow
 * and returns it from Enqueue.
 */
#include "core/MyQueue.h"

IMyQueuePtr CreateMyQueue(int capacity) {
    return std::make_shared<TMyQueue>(capacity);
}

qint64 TMyQueue::Enqueue(qint64 value) {
    items_.push_back(value);
    // With capacity 2 holding [5, 6], Enqueue(7) leaves [6, 7] and returns 5; with capacity 0 or
    // below, nothing is dropped and 0 is returned.
    if (capacity_ > 0 && GetCount() > capacity_) return Dequeue();
    return 0;
}

qint64 TMyQueue::Dequeue() {
    // An empty queue returns 0, the same value a stored 0 would give.
    if (items_.empty()) return 0;
    const qint64 head = items_.front();
    items_.pop_front();
    return head;
}
