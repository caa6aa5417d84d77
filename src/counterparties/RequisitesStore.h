#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/sql/Connection.h"

namespace counterparties {

// The four groups of counterparties. The tree index is the group's place in the code (and
// Rekvizit.special - 1); the tree shows them in another order (see RequisitesStore::displayOrder()).
enum GroupIndex : int { Seller = 0, Suppliers = 1, Buyers = 2, Payees = 3 };

// One requisite of a counterparty: its caption in the grid and its column in Rekvizit.
struct RequisiteRow {
    QString caption;
    QString field;
    int maxLength;
};

struct CounterpartyNode {
    qint64 idr = 0;
    QString caption;
};

struct CounterpartyGroup {
    int treeIndex = 0;
    QString caption;
    std::vector<CounterpartyNode> children;  // sorted by caption, ignoring case
};

// Reads and changes the requisites of the own firm and of the counterparties (table Rekvizit).
// Texts typed by the user reach the database as bound parameters only, so any character,
// an apostrophe included, is stored as typed.
class RequisitesStore {
public:
    explicit RequisitesStore(sql::ConnectionPtr connection);

    // The eleven grid rows in order: full name, short name, ОКПО, registration, ИНН, address,
    // telephone, account, МФО, bank, VAT certificate.
    static const std::vector<RequisiteRow>& rows();
    enum Row : int { RowName = 0, RowNik = 1 };
    static QString groupCaption(int treeIndex);
    static int specialOf(int treeIndex) { return treeIndex + 1; }
    // Tree order of the groups: "Продавец", "Обязательные платежи", "Поставщики", "Покупатели".
    static const std::vector<int>& displayOrder();
    // The caption of a counterparty in the tree: short name, else full name, else "имя не назначено".
    static QString nodeCaption(const QString& nik, const QString& name);

    // The four groups in tree order with their counterparties.
    std::vector<CounterpartyGroup> loadGroups();
    // The eleven requisites in row order (Null as empty text); nothing when there is no such record.
    std::optional<QStringList> requisites(qint64 idr);
    // Whether any counterparty exists at all.
    bool hasAny();

    // A new counterparty of the group with both names set to `nik`; returns its number.
    qint64 add(int treeIndex, const QString& nik);
    // Sets the short name; returns the stored short name.
    QString rename(qint64 idr, const QString& nik);
    // Completes a blank full or short name from the other one, in place.
    static void completeNames(QStringList& values);
    // Stores the eleven values (after completeNames) of a counterparty.
    void save(qint64 idr, QStringList& values);
    void remove(qint64 idr);
    // Whether any of the eleven values differs, as exact text, from the stored record.
    bool differsFromStored(qint64 idr, const QStringList& values);

    const sql::ConnectionPtr& connection() const { return connection_; }

private:
    sql::ConnectionPtr connection_;
};

}  // namespace counterparties
