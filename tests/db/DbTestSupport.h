#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "db/ShellView.h"
#include "platform/sql/Connection.h"

// Records what the database layer tells the main window.
class RecordingShellView : public db::IShellView {
public:
    void setActionsEnabled(bool value) override {
        actionsEnabled = value;
        log << QStringLiteral("actions:%1").arg(value ? QStringLiteral("on") : QStringLiteral("off"));
    }
    void setCaption(const QString& text) override { caption = text; }
    void setDatabaseStatus(const QString& text) override { databaseStatus = text; }
    void setHint(const QString& text) override { hint = text; }
    void beginProgress(const QString& label, int maximum) override {
        progressLabel = label;
        progressMaximum = maximum;
        progressSteps = 0;
        progressRunning = true;
    }
    void stepProgress() override { ++progressSteps; }
    void endProgress() override { progressRunning = false; }
    void closeChildForms() override { ++childFormsClosed; }

    bool actionsEnabled = false;
    QString caption;
    QString databaseStatus;
    QString hint;
    QString progressLabel;
    int progressMaximum = -1;
    int progressSteps = 0;
    bool progressRunning = false;
    int childFormsClosed = 0;
    QStringList log;
};

// What a database file holds: structure (tables with columns, indexes, views) and content.
struct DbSnapshot {
    QMap<QString, QStringList> columns;  // table -> "name type notnull default pk", sorted
    QStringList indexes;                 // "table(column)" of the program's indexes
    QStringList views;
    QStringList triggers;             // "table: name"
    QMap<QString, QStringList> rows;  // table -> every row as text, in rowid order

    static DbSnapshot of(const QString& path);
    QStringList rowsOf(const QString& table) const { return rows.value(table); }
};

// Runs a native statement on a file (test setup).
void execOn(const QString& path, const QStringList& statements);
QVariant scalarOn(const QString& path, const QString& statement);
