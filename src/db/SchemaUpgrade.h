#pragma once

#include <QString>
#include <QVariant>
#include <vector>

#include "db/SchemaModel.h"
#include "platform/sql/Connection.h"

namespace db {

// Brings a database file of an older structure to the current one in place: adds the missing
// columns and tables, lifts the validation of the stock columns, adds the indexes and stored
// queries, inserts the fixed rows and finally records the program version. Every step first checks
// what exists, so a second run adds nothing, and a run that stopped at a failing step is continued
// by the next one. There is no overall transaction: the steps done before a failure stay done.
class SchemaUpgrade {
public:
    struct Step {
        enum Op { AddField, AddTable, RemoveValidationRule };
        Op op;
        QString table;
        QString field;
        ColType type;
        int size;
    };

    SchemaUpgrade(sql::Connection& c, QString version) : c_(c), version_(std::move(version)) {}

    // The whole upgrade: true when every step succeeded. A damaged file raises before anything is
    // written (requireSound of db/FileChecks.h, the full integrity check); a step that the engine refuses
    // while a column is added raises with the engine's message.
    bool run();
    bool AddTablesAndFields();
    bool AddFixedRows();

    // The structure steps, in the order they run.
    static const std::vector<Step>& steps();
    // True when every money column of the file is held to four decimals (files of the current
    // version made before that rule lack it; the upgrade adds it). Any error gives false.
    static bool hasMoneyRounding(sql::Connection& c);
    // True when the file records the stock value at every posting (the trigger of
    // stockValueTriggerSql of db/StockValueRecord.h); files made before lack it and are upgraded.
    static bool hasStockValueTrigger(sql::Connection& c);

    static QString successMessage() { return QStringLiteral("Успешно внесены изменения в базу данных "); }
    static QString successCaption() { return QStringLiteral("Успешное выполнение"); }
    static QString failureMessage() {
        return QStringLiteral("Возникла ошибка при попытке внести изменения в базу данных");
    }

private:
    sql::Connection& c_;
    QString version_;
};

}  // namespace db
