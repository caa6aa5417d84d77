#pragma once

#include "cli/AdminCommand.h"

namespace cli {

// journal FILE [--year Y [--month M [--day D]]]: the journal of waybills of a year, a month or a
// day (all waybills without a period), read through the same statement as the journal window.
class JournalCommand : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("journal"); }
    QString synopsis() const override {
        return QStringLiteral("journal FILE [--year Y [--month M [--day D]]]");
    }
    QString summary() const override { return QStringLiteral("журнал накладных за год, месяц или день"); }
    QString details() const override;
    QStringList valueOptions() const override {
        return {QStringLiteral("year"), QStringLiteral("month"), QStringLiteral("day")};
    }
    int run(const CommandArgs& args, QTextStream& out) override;
};

}  // namespace cli
