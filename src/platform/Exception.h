#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// The program's general exception: a Russian message for the user. Each module derives its own
// classes from it. EAbort is the silent abort: it cancels an operation and nobody shows a message.
class Exception : public std::exception {
public:
    explicit Exception(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

class EAbort : public Exception {
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
};

// Declares a module's exception class in one line: TOVARIX_EXCEPTION(EMyRegistryErr, Exception).
// Class names cannot stand in parentheses, hence the exemption from the macro check.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define TOVARIX_EXCEPTION(Name, Base) \
    class Name : public Base {        \
    public:                           \
        using Base::Base;             \
    };
// NOLINTEND(bugprone-macro-parentheses)
