/*
 * Tests RequisitesStore and TPersonStore on a test database. It covers how counterparties fall
 * into groups by the special column, caption fallbacks and ordering, and whether add, rename, save
 * and remove persist after the file is closed and reopened. Names containing quotes, apostrophes
 * and SQL fragments check that values are stored as data and not run as SQL. completeNames fills
 * whichever of the full and short names is missing from the other one.
 */
#include <gtest/gtest.h>

#include "counterparties/PersonStore.h"
#include "counterparties/RequisitesStore.h"
#include "fixtures/TestDatabase.h"

using namespace counterparties;

namespace {

// Collects the displayed captions of a group's children, in tree order.
QStringList captions(const CounterpartyGroup& g) {
    QStringList list;
    for (const auto& c : g.children) list << c.caption;
    return list;
}

}  // namespace

// loadGroups returns four groups in tree order even when a group has no rows. The tree order
// (special 1, 4, 2, 3) differs from the numeric order of special. A child's caption is its short
// name, falling back to the full name, and to "имя не назначено" when both are blank or null.
TEST(RequisitesStore, GroupsInTreeOrderWithCaptionsSortedIgnoringCase) {
    TestDatabase db;
    db.addRequisites(3, QStringLiteral("яблоко"), QStringLiteral("ООО Яблоко"));
    db.addRequisites(3, QVariant(), QStringLiteral("Бета полное"));
    db.addRequisites(3, QStringLiteral("  "), QVariant());
    db.addRequisites(3, QStringLiteral("Альфа"), QStringLiteral("ООО Альфа"));
    db.addRequisites(4, QStringLiteral("Налоговая"), QString());
    db.addRequisites(1, QStringLiteral("ИП Петров"), QString());
    RequisitesStore store(db.connPtr());

    const auto groups = store.loadGroups();
    ASSERT_EQ(groups.size(), 4u);
    QStringList groupCaptions;
    for (const auto& g : groups) groupCaptions << g.caption;
    EXPECT_EQ(groupCaptions, (QStringList{QStringLiteral("Продавец"), QStringLiteral("Обязательные платежи"),
                                          QStringLiteral("Поставщики"), QStringLiteral("Покупатели")}));
    EXPECT_EQ(groups[1].treeIndex, Payees);
    EXPECT_EQ(captions(groups[1]), QStringList{QStringLiteral("Налоговая")});
    EXPECT_TRUE(groups[2].children.empty());
    EXPECT_EQ(captions(groups[3]),
              (QStringList{QStringLiteral("Альфа"), QStringLiteral("Бета полное"),
                           QStringLiteral("имя не назначено"), QStringLiteral("яблоко")}));
}

// add copies the short name into the full name. save fills an empty short name from the first 50
// characters of the full one and writes that value back into the caller's list, so
// differsFromStored then reports no change.
TEST(RequisitesStore, AddRenameSaveAndDeleteSurviveReopeningTheFile) {
    TestDatabase db;
    const QString quoted = QStringLiteral("ТОВ \"Сонце\" О'Брайен; drop table Rekvizit; --");
    qint64 payee = 0, buyer = 0;
    {
        RequisitesStore store(db.connPtr());
        EXPECT_FALSE(store.hasAny());
        // add returns the new idr and stores the group in the special column; payees get 4.
        payee = store.add(Payees, QStringLiteral("Пенсионный фонд"));
        buyer = store.add(Buyers, QStringLiteral("д'Артаньян"));
        EXPECT_TRUE(store.hasAny());
        EXPECT_EQ(db.conn()
                      .scalar(QStringLiteral("select special from Rekvizit where idr=:i"),
                              {{QStringLiteral("i"), payee}})
                      .toInt(),
                  4);
        EXPECT_EQ(store.requisites(buyer)->mid(0, 2),
                  (QStringList{QStringLiteral("д'Артаньян"), QStringLiteral("д'Артаньян")}));

        EXPECT_EQ(store.rename(buyer, QStringLiteral("Д'Арт")), QStringLiteral("Д'Арт"));

        QStringList values = *store.requisites(buyer);
        values[RequisitesStore::RowName] = quoted;
        values[RequisitesStore::RowNik] = QString();
        values[2] = QStringLiteral("12345678");
        values[10] = QStringLiteral("НДС 'A'");
        EXPECT_TRUE(store.differsFromStored(buyer, values));
        store.save(buyer, values);
        EXPECT_EQ(values[RequisitesStore::RowNik], quoted.left(50));  // the short name takes the full one
        EXPECT_FALSE(store.differsFromStored(buyer, values));

        // After remove, requisites returns no value for that id.
        store.remove(payee);
        EXPECT_FALSE(store.requisites(payee).has_value());
    }
    db.close();

    RequisitesStore reopened(db.open());
    const auto stored = reopened.requisites(buyer);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->at(RequisitesStore::RowName), quoted);
    EXPECT_EQ(stored->at(2), QStringLiteral("12345678"));
    EXPECT_EQ(stored->at(10), QStringLiteral("НДС 'A'"));
    EXPECT_FALSE(reopened.requisites(payee).has_value());
    const auto groups = reopened.loadGroups();
    EXPECT_TRUE(groups[1].children.empty());
    ASSERT_EQ(groups[3].children.size(), 1u);
    EXPECT_EQ(groups[3].children[0].caption, quoted.left(50));
}

// completeNames copies the full name into an empty short name and the short name into an empty
// full name, leaving both untouched when both are set.
TEST(RequisitesStore, CompletesTheMissingName) {
    QStringList onlyShort(11), onlyFull(11), both(11);
    onlyShort[1] = QStringLiteral("Краткое");
    onlyFull[0] = QStringLiteral("Полное");
    both[0] = QStringLiteral("A");
    both[1] = QStringLiteral("B");
    RequisitesStore::completeNames(onlyShort);
    RequisitesStore::completeNames(onlyFull);
    RequisitesStore::completeNames(both);
    EXPECT_EQ(onlyShort[0], QStringLiteral("Краткое"));
    EXPECT_EQ(onlyFull[1], QStringLiteral("Полное"));
    EXPECT_EQ(both.mid(0, 2), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

// TPersonStore lists staff sorted by name after the file is reopened, with the rename applied and
// apostrophes kept.
TEST(TPersonStore, KeepsStaffSortedWithNamesIntact) {
    TestDatabase db;
    qint64 ivanov = 0;
    {
        TPersonStore store(db.connPtr());
        ivanov = store.add(QStringLiteral("Иванов"));
        const qint64 obrien = store.add(QStringLiteral("О'Брайен"));
        store.add(QStringLiteral("Алексеев"));
        store.rename(obrien, QStringLiteral("Б'Обрайен"));
    }
    db.close();
    TPersonStore store(db.open());
    auto names = [&] {
        QStringList l;
        for (const auto& p : store.list()) l << p.name;
        return l;
    };
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Алексеев"), QStringLiteral("Б'Обрайен"),
                                    QStringLiteral("Иванов")}));
    store.remove(ivanov);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Алексеев"), QStringLiteral("Б'Обрайен")}));
}
