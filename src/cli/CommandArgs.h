#pragma once

#include <QMultiMap>
#include <QString>
#include <QStringList>

#include "platform/Exception.h"

namespace cli {

// Wrong use of the command line: the message and the usage are shown, exit code 2.
TOVARIX_EXCEPTION(EUsage, Exception)

// The arguments of one command: positional values, options with values ("--goods 300" or
// "--goods=300", repeatable), flags ("--old-structure") and --help.
class CommandArgs {
public:
    // Raises EUsage for an option the command does not know or an option without its value.
    static CommandArgs parse(const QStringList& args, const QStringList& valueOptions,
                             const QStringList& flags);

    const QStringList& positional() const { return positional_; }
    bool help() const { return help_; }
    bool has(const QString& option) const { return options_.contains(option); }
    QString value(const QString& option, const QString& defaultValue = QString()) const;
    QStringList values(const QString& option) const;
    // A whole number option within [min, max]; raises EUsage otherwise.
    qint64 number(const QString& option, qint64 defaultValue, qint64 min, qint64 max) const;
    // Exactly count positional values are required; raises EUsage otherwise.
    void requirePositional(int count, const QString& synopsis) const;

private:
    QStringList positional_;
    QMultiMap<QString, QString> options_;
    bool help_ = false;
};

}  // namespace cli
