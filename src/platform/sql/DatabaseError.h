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

}  // namespace sql
