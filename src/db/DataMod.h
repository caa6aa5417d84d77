#pragma once

#include <QObject>
#include <QString>

#include "db/DataModDatasets.h"
#include "db/DbConnector.h"
#include "platform/sql/Connection.h"

namespace db {

class IShellView;

// The main data module: owns the module's connection MakConn and the shared datasets bound to it.
// Creating it connects to the database (shared connection, MakConn, version check, upgrade) and
// reports the outcome through the shell; it is created in every case, connected or not.
class TDataMod : public QObject, public TDataModDatasets {
    Q_OBJECT
public:
    explicit TDataMod(IShellView& shell, QObject* parent = nullptr);
    ~TDataMod() override;

    bool IsConnected() const { return connector_.IsConnected(); }
    QString DbPath() const { return connector_.DbPath(); }
    // The module's connection; null while not connected.
    sql::ConnectionPtr MakConn() const { return connector_.MakConn(); }

    void ReConnectDb() { connector_.ReConnectDb(); }
    // The reconnect of the main window: close the working windows, reconnect, enable the actions.
    void ReConnect() { connector_.ReConnect(); }
    void CheckDbVersion() { connector_.CheckDbVersion(); }
    bool IsDbVersionCurrent() { return connector_.IsDbVersionCurrent(); }
    // The schema upgrade; the action runs it with silent = false (success message).
    void EditDBStructure(bool silent) { connector_.EditDBStructure(silent); }

    // Whether the file holds at least one waybill; false when not connected.
    bool HasNaklad();
    // The current date-time of the database as a day number ("select servertime from SrvrTime"),
    // 0 when it yields null. Errors propagate.
    double GetServerTime();
    // Runs a stored action query of the file by name (QWSold).
    void ExecStoredQuery(const QString& name);

    DbConnector& connector() { return connector_; }

private:
    // The shared datasets bind their open and close to the connector here, in binding order.
    void createDatasets();

    DbConnector connector_;
};

// The program's data module, or null before the main window created it.
TDataMod* DataMod();

}  // namespace db
