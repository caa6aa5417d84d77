/*
 * Tests the containers built by CreateMyDictionary and CreateMyQueue. The dictionary is an
 * insertion-ordered string map with case-sensitive keys, integer helpers, and exceptions that
 * share one base class. The queue is a FIFO of qint64 whose Enqueue returns a value dropped from
 * the head when capacity is exceeded. Each test makes fresh instances.
 */
#include <gtest/gtest.h>

#include "core/MyDictionary.h"
#include "core/MyQueue.h"

namespace {

TEST(MyDictionary, KeepsInsertionOrderAndExactKeys) {
    auto d = CreateMyDictionary();
    d->Add("b", "2");
    d->Add("a", "1");
    d->Add("B", "3");  // keys are case-sensitive
    // AddInteger stores the number as text, so item 3's Value reads "-15".
    d->AddInteger("n", -15);
    ASSERT_EQ(d->Count(), 4);
    EXPECT_EQ(d->GetItem(0).Key, "b");
    EXPECT_EQ(d->GetItem(2).Key, "B");
    EXPECT_EQ(d->GetItem(3).Value, "-15");
    EXPECT_TRUE(d->HasKey("B"));
    EXPECT_FALSE(d->HasKey("A"));
    EXPECT_EQ(d->GetValue("B"), "3");
    EXPECT_EQ(d->GetValue("x", "def"), "def");
}

TEST(MyDictionary, Errors) {
    auto d = CreateMyDictionary();
    try {
        d->GetItem(0);
        FAIL();
    } catch (const EEmptyDictionary& e) {
        EXPECT_EQ(e.message(), "Словарь не содержит ни одного элемента");
    }
    d->Add("k", "v");
    try {
        d->Add("k", "w");
        FAIL();
    } catch (const EDictDuplicateKey& e) {
        EXPECT_EQ(e.message(), "Ключ k уже есть в словаре");
    }
    EXPECT_EQ(d->GetValue("k"), "v");  // the first value stays
    // With one item stored, -1, 1 and 100 are all out of range, and the message embeds the index.
    for (int index : {-1, 1, 100}) {
        try {
            d->GetItem(index);
            FAIL() << index;
        } catch (const EDictOutOfRange& e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("Значение Index = %1 выходит за границы диапазона").arg(index));
        }
    }
    // All three share the dictionary's base class.
    EXPECT_THROW(d->GetItem(5), EMyDictionaryException);
}

TEST(MyDictionary, GetInteger) {
    struct Case {
        const char* stored;  // nullptr: key absent
        int expected;
    };
    // With default 9, an absent key, "12a", "" and "1.5" all fall back to 9, while " 7 " gives 7.
    // So surrounding spaces are accepted, but trailing text or a fraction is not.
    const Case cases[] = {{nullptr, 9}, {"12", 12}, {"-4", -4}, {"12a", 9}, {"", 9}, {"1.5", 9}, {" 7 ", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        auto d = CreateMyDictionary();
        if (c.stored) d->Add("v", c.stored);
        EXPECT_EQ(d->GetInteger("v", 9), c.expected);
    }
}

TEST(MyQueue, FirstInFirstOut) {
    auto q = CreateMyQueue();
    EXPECT_EQ(q->Dequeue(), 0);  // empty
    EXPECT_EQ(q->GetCount(), 0);
    for (qint64 v : {5, 6, 7}) EXPECT_EQ(q->Enqueue(v), 0);  // unlimited
    EXPECT_EQ(q->GetCount(), 3);
    EXPECT_EQ(q->Dequeue(), 5);
    EXPECT_EQ(q->Dequeue(), 6);
    EXPECT_EQ(q->Dequeue(), 7);
    EXPECT_EQ(q->Dequeue(), 0);
    EXPECT_EQ(q->GetCount(), 0);
}

TEST(MyQueue, CapacityDropsTheHead) {
    auto q = CreateMyQueue(1);
    EXPECT_EQ(q->Enqueue(10), 0);
    EXPECT_EQ(q->Enqueue(20), 10);  // the held value comes back, the new one stays
    EXPECT_EQ(q->GetCount(), 1);
    EXPECT_EQ(q->Dequeue(), 20);

    auto r = CreateMyQueue(3);
    // Capacity 3 with 1..5 enqueued drops 1 and then 2 from the head, leaving 3, 4, 5.
    for (qint64 v = 1; v <= 5; ++v) r->Enqueue(v);
    EXPECT_EQ(r->GetCount(), 3);
    EXPECT_EQ(r->Dequeue(), 3);
}

TEST(MyQueue, NewCapacityActsAtTheNextEnqueue) {
    auto q = CreateMyQueue();
    for (qint64 v = 1; v <= 4; ++v) q->Enqueue(v);
    q->SetCapacity(2);
    EXPECT_EQ(q->GetCapacity(), 2);
    EXPECT_EQ(q->GetCount(), 4);
    // Shrinking the capacity to 2 removes nothing at once. The next Enqueue drops one head value
    // (1) and adds 5, so the count stays 4.
    EXPECT_EQ(q->Enqueue(5), 1);
    EXPECT_EQ(q->GetCount(), 4);
}

}  // namespace
