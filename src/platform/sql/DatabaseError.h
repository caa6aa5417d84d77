#pragma once

#include <QString>

#include "platform/Exception.h"

namespace sql {

// Raised for every failure of the database layer: the message is for the user (when the engine
// refused, a Russian explanation followed by the engine's own text, see EngineError.h; when the
// dialect translator could not handle a statement, the token it stopped at); statement() is the
// text that failed, if any.
class EDatabaseError : public Exception {
public:
    explicit EDatabaseError(QString message, QString statement = {})
        : Exception(std::move(message)), statement_(std::move(statement)) {}
    EDatabaseError(QString message, QString statement, int engineCode, QString engineText)
        : Exception(std::move(message)),
          statement_(std::move(statement)),
          engineCode_(engineCode),
          engineText_(std::move(engineText)) {}
    const QString& statement() const noexcept { return statement_; }
    // The engine's extended result code (0 when the engine was not involved) and its own text.
    int engineCode() const noexcept { return engineCode_; }
    const QString& engineText() const noexcept { return engineText_; }

private:
    QString statement_;
    int engineCode_ = 0;
    QString engineText_;
};

// Another program holds the database's write lock and did not release it within the connection's
// busy timeout: nothing was written, and the same action can be tried again later.
class EDatabaseBusy : public EDatabaseError {
public:
    explicit EDatabaseBusy(QString statement = {}) : EDatabaseError(busyMessage(), std::move(statement)) {}
    // The engine's refusal as the database layer words it (the lead below and the engine's text).
    explicit EDatabaseBusy(const EDatabaseError& engine) : EDatabaseError(engine) {}
    static QString busyMessage() {
        return QStringLiteral(
            "База данных занята: её сейчас изменяет другая программа или другой пользователь. Изменения "
            "не сохранены, повторите действие немного позже.");
    }
};

}  // namespace sql
