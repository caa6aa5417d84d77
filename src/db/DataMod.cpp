/*
 * Builds the main data module. It makes itself the module returned by DataMod, binds the shared
 * datasets to its connector and connects during construction. Its own queries go through MakConn
 * and fail with the connector's not-connected text when there is no connection.
 */
#include "db/DataMod.h"

#include "db/DbVersion.h"
#include "db/StoredQueries.h"

namespace db {

namespace {
TDataMod*& current() {
    static TDataMod* module = nullptr;
    return module;
}
}  // namespace

TDataMod* DataMod() {
    return current();
}

TDataMod::TDataMod(IShellView& shell, QObject* parent)
    : QObject(parent), connector_(shell, DbVersion::programFileVersion()) {
    setObjectName(QStringLiteral("DataMod"));
    // Reachable while it connects: the shell asks the module about waybills when enabling actions.
    current() = this;
    createDatasets();
    connector_.connectAtStart();
    RegisterListener(this);
}

TDataMod::~TDataMod() {
    // Only the current module clears the pointer, so a newer module stays reachable.
    if (current() == this) current() = nullptr;
}

void TDataMod::createDatasets() {
    BindTo(connector_);
}

bool TDataMod::HasNaklad() {
    if (!IsConnected()) return false;
    try {
        return ReopenWaybillsHasRows();
    } catch (const Exception&) {
        return false;
    }
}

double TDataMod::GetServerTime() {
    const sql::ConnectionPtr c = MakConn();
    if (!c) throw sql::EDatabaseError(DbConnector::notConnectedText());
    const QVariant v = c->scalar(QStringLiteral("select servertime from SrvrTime"));
    // A null result gives 0.0, not an error.
    return v.isNull() ? 0.0 : v.toDouble();
}

void TDataMod::ExecStoredQuery(const QString& name) {
    const sql::ConnectionPtr c = MakConn();
    if (!c) throw sql::EDatabaseError(DbConnector::notConnectedText());
    StoredQueries::run(*c, name);
}

}  // namespace db
