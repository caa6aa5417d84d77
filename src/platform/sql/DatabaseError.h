#pragma once

#include <QString>

#include "platform/Exception.h"

namespace sql {

// Raised for every failure of the database layer: the message carries the engine's text (or names
// the token the dialect translator could not handle); statement() is the text that failed, if any.
class EDatabaseError : public Exception {
public:
    explicit EDatabaseError(QString message, QString statement = {})
        : Exception(std::move(message)), statement_(std::move(statement)) {}
    const QString& statement() const noexcept { return statement_; }

private:
    QString statement_;
};

// Another program holds the database's write lock and did not release it within the connection's
// busy timeout: nothing was written, and the same action can be tried again later.
class EDatabaseBusy : public EDatabaseError {
public:
    explicit EDatabaseBusy(QString statement = {}) : EDatabaseError(busyMessage(), std::move(statement)) {}
    static QString busyMessage() {
        return QStringLiteral(
            "База данных занята: другая программа записывает в неё данные. Изменения не сохранены, "
            "повторите действие немного позже.");
    }
};

}  // namespace sql
