/*
 * Maps the Rekvizit table to the window's model. rows() fixes the eleven requisites, and its order
 * is both the grid's row order and the index into every values list used by requisites, save and
 * differsFromStored. loadGroups queries the groups in displayOrder and turns each record into a
 * node captioned by nikname or, failing that, name. Connection errors are not caught here and
 * reach the callers.
 */
#include "counterparties/RequisitesStore.h"

#include <algorithm>

namespace counterparties {

namespace {

// The group lists, by tree index.
QString groupQuery(int treeIndex) {
    // Any index other than the three named cases gets the last query.
    switch (treeIndex) {
        case Seller:
            return QStringLiteral("select * from Rekvizit where (special=1)  order by name;");
        case Suppliers:
            return QStringLiteral("select * from Rekvizit where (special=2)  order by name");
        case Buyers:
            return QStringLiteral("select * from Rekvizit where (special=3)  order by nik");
        default:
            return QStringLiteral("select * from Rekvizit where (special=4)  order by name;");
    }
}

}  // namespace

RequisitesStore::RequisitesStore(sql::ConnectionPtr connection) : connection_(std::move(connection)) {}

const std::vector<RequisiteRow>& RequisitesStore::rows() {
    // Built once. The entry order fixes the RowNik and RowName indices, and maxLength limits both
    // the cell editors and the truncation in add, rename and completeNames.
    static const std::vector<RequisiteRow> list = {
        {QStringLiteral("Полное название "), QStringLiteral("name"), 255},
        {QStringLiteral("Краткое название "), QStringLiteral("nik"), 50},
        {QStringLiteral("ОКПО "), QStringLiteral("okpo"), 50},
        {QStringLiteral("Свидет. о гос.регистрации"), QStringLiteral("gosreg"), 255},
        {QStringLiteral("ИНН "), QStringLiteral("inn"), 50},
        {QStringLiteral("Адрес "), QStringLiteral("adr"), 255},
        {QStringLiteral("Телефон "), QStringLiteral("tel"), 255},
        {QStringLiteral("Расчетный счет "), QStringLiteral("rs"), 50},
        {QStringLiteral("МФО "), QStringLiteral("mfo"), 50},
        {QStringLiteral("Банк "), QStringLiteral("bank"), 255},
        {QStringLiteral("Свидет. плательщика НДС "), QStringLiteral("svid"), 50},
    };
    return list;
}

QString RequisitesStore::groupCaption(int treeIndex) {
    switch (treeIndex) {
        case Seller:
            return QStringLiteral("Продавец");
        case Suppliers:
            return QStringLiteral("Поставщики");
        case Buyers:
            return QStringLiteral("Покупатели");
        default:
            return QStringLiteral("Обязательные платежи");
    }
}

const std::vector<int>& RequisitesStore::displayOrder() {
    // The tree shows the groups in this order, and buildTree starts in the first one.
    static const std::vector<int> order = {Seller, Payees, Suppliers, Buyers};
    return order;
}

QString RequisitesStore::nodeCaption(const QString& nik, const QString& name) {
    // Whitespace counts as empty: nik "  " with name "" gives the placeholder caption.
    if (!nik.trimmed().isEmpty()) return nik;
    if (!name.trimmed().isEmpty()) return name;
    return QStringLiteral("имя не назначено");
}

std::vector<CounterpartyGroup> RequisitesStore::loadGroups() {
    std::vector<CounterpartyGroup> groups;
    for (int index : displayOrder()) {
        CounterpartyGroup group{index, groupCaption(index), {}};
        const sql::ResultSet rs = connection_->select(groupQuery(index));
        // The columns are looked up by name because the queries select *.
        const int idr = rs.columnIndex(QStringLiteral("idr"));
        const int nik = rs.columnIndex(QStringLiteral("nik"));
        const int name = rs.columnIndex(QStringLiteral("name"));
        for (const QVariantList& row : rs.rows)
            group.children.push_back(
                {row[idr].toLongLong(), nodeCaption(row[nik].toString(), row[name].toString())});
        // The nodes are re-sorted by caption, ignoring case; the stable sort keeps the database
        // order only among equal captions.
        std::stable_sort(group.children.begin(), group.children.end(),
                         [](const CounterpartyNode& a, const CounterpartyNode& b) {
                             return a.caption.compare(b.caption, Qt::CaseInsensitive) < 0;
                         });
        groups.push_back(std::move(group));
    }
    return groups;
}

std::optional<QStringList> RequisitesStore::requisites(qint64 idr) {
    const sql::ResultSet rs = connection_->select(QStringLiteral("select * from Rekvizit where idr=:idr"),
                                                  {{QStringLiteral("idr"), idr}});
    // A missing record gives nullopt rather than an empty list.
    if (rs.isEmpty()) return std::nullopt;
    QStringList values;
    // Each value is read from the column named by its row's field, in rows() order.
    for (const RequisiteRow& row : rows()) values << rs.value(0, row.field).toString();
    return values;
}

bool RequisitesStore::hasAny() {
    return !connection_->select(QStringLiteral("select idr from Rekvizit")).isEmpty();
}

qint64 RequisitesStore::add(int treeIndex, const QString& nik) {
    // The typed text becomes both nik and name, cut to 50 and 255 characters.
    connection_->execute(
        QStringLiteral("insert into Rekvizit (nik, name, special) values (:nik, :name, :special)"),
        {{QStringLiteral("nik"), nik.left(rows()[RowNik].maxLength)},
         {QStringLiteral("name"), nik.left(rows()[RowName].maxLength)},
         {QStringLiteral("special"), specialOf(treeIndex)}});
    return connection_->lastInsertId();
}

QString RequisitesStore::rename(qint64 idr, const QString& nik) {
    const QString stored = nik.left(rows()[RowNik].maxLength);
    connection_->execute(QStringLiteral("update Rekvizit set nik=:nik where idr=:idr"),
                         {{QStringLiteral("nik"), stored}, {QStringLiteral("idr"), idr}});
    // The nik is read back after the update, so the caller gets what the database holds.
    return connection_
        ->scalar(QStringLiteral("select nik from Rekvizit where idr=:idr"), {{QStringLiteral("idr"), idr}})
        .toString();
}

void RequisitesStore::completeNames(QStringList& values) {
    QString& name = values[RowName];
    QString& nik = values[RowNik];
    // Fills an empty name or nik from the other one: name takes nik whole, and nik takes name cut
    // to 50. Values with both set or both empty are left as they are.
    if (name.trimmed().isEmpty() && !nik.trimmed().isEmpty())
        name = nik;
    else if (!name.trimmed().isEmpty() && nik.trimmed().isEmpty())
        nik = name.left(rows()[RowNik].maxLength);
}

void RequisitesStore::save(qint64 idr, QStringList& values) {
    // values is changed in place, so the caller sees the completed names.
    completeNames(values);
    sql::Params params;
    QStringList assignments;
    for (int i = 0; i < int(rows().size()); ++i) {
        const RequisiteRow& row = rows()[size_t(i)];
        // Only field names from rows() enter the SQL text, while the values are bound; the
        // statement reads "update Rekvizit set name=:name,nik=:nik,… where idr=:idr".
        assignments << row.field + QStringLiteral("=:") + row.field;
        // A missing entry binds an empty string.
        params.insert(row.field, values.value(i));
    }
    params.insert(QStringLiteral("idr"), idr);
    connection_->execute(QStringLiteral("update Rekvizit set ") + assignments.join(QLatin1Char(',')) +
                             QStringLiteral(" where idr=:idr"),
                         params);
}

void RequisitesStore::remove(qint64 idr) {
    connection_->execute(QStringLiteral("delete from Rekvizit where idr=:idr"),
                         {{QStringLiteral("idr"), idr}});
}

bool RequisitesStore::differsFromStored(qint64 idr, const QStringList& values) {
    const auto stored = requisites(idr);
    // A record that no longer exists counts as unchanged.
    if (!stored) return false;
    for (int i = 0; i < stored->size(); ++i)
        if (values.value(i) != stored->at(i)) return true;
    return false;
}

}  // namespace counterparties
