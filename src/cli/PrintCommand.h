#pragma once

#include "cli/AdminCommand.h"

namespace cli {

// print FILE KIND N --firm IDR -o OUT: a printed document written to a file by the code the windows
// print with: the sales receipt and the customer waybill as .xlsx from the templates, the waybill
// with requisites, the internal waybill, the payment order and the non-cash invoice and delivery
// note as PDF.
class PrintCommand : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("print"); }
    QString synopsis() const override {
        return QStringLiteral("print FILE KIND N [--firm IDR] [--no-date] [--no-number] [--no-buyer] -o OUT");
    }
    QString summary() const override { return QStringLiteral("напечатать документ в файл PDF или .xlsx"); }
    QString details() const override;
    QStringList valueOptions() const override {
        return {QStringLiteral("firm"), QStringLiteral("out"), QStringLiteral("templates")};
    }
    QStringList flags() const override {
        return {QStringLiteral("no-date"), QStringLiteral("no-number"), QStringLiteral("no-buyer")};
    }
    int run(const CommandArgs& args, QTextStream& out) override;
};

}  // namespace cli
