#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "platform/sql/Connection.h"

namespace db {

class IShellView;

// The connection of the main data module (MakConn) and everything that follows a connect attempt:
// which file is opened, opening the bound datasets with the progress bar, the stored path, the
// caption, the status bar and the enabling of the main window's actions, the retry with a file
// found beside the program, reconnect, the version check and the schema upgrade.
class DbConnector {
public:
    explicit DbConnector(IShellView& shell, QString programVersion);
    ~DbConnector();
    DbConnector(const DbConnector&) = delete;
    DbConnector& operator=(const DbConnector&) = delete;

    // A dataset bound to MakConn: opened in binding order after every successful connect, closed
    // when the connection closes, reopened after an upgrade.
    void bindDataset(const QString& name, std::function<void()> open, std::function<void()> close);
    int datasetCount() const { return int(datasets_.size()); }

    // Start-up: the shared connection, then MakConn, then the version check; a failure on the way
    // runs the reconnect path (the user is asked for a file). Never raises.
    void connectAtStart();
    // Opens MakConn on DbPath (the stored file, else one found beside the program) with all the
    // events of a connect attempt.
    void openMakConn();
    void closeMakConn();
    bool IsConnected() const { return makConn_ != nullptr; }
    // Lets the user choose another file and connects to it.
    void ReConnectDb();
    // What the main window's reconnect does: close the working windows, ReConnectDb, enable the
    // actions by the outcome.
    void ReConnect();
    void CheckDbVersion();
    bool IsDbVersionCurrent();
    // The schema upgrade on MakConn; silent skips the success message. Failures are shown to the
    // user, nothing propagates.
    void EditDBStructure(bool silent);

    QString DbPath() const { return dbPath_; }
    sql::ConnectionPtr MakConn() const { return makConn_; }

    // The caption of the main window (the application title).
    QString title() const;
    void setTitle(const QString& title) { title_ = title; }

    static QString notConnectedText() { return QStringLiteral("Не удалось подключить базу данных"); }
    static QString progressLabel() { return QStringLiteral("Подключение ... "); }

private:
    struct BoundDataset {
        QString name;
        std::function<void()> open;
        std::function<void()> close;
    };
    void connectComplete();
    void openDatasetsWithProgress();
    void closeDatasets();
    void reopenDatasets();
    void showConnected();
    void showNotConnected();

    IShellView& shell_;
    QString version_;
    QString title_;
    QString dbPath_;
    sql::ConnectionPtr makConn_;
    std::vector<BoundDataset> datasets_;
};

}  // namespace db
