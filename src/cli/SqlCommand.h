#pragma once

#include <QVariant>

#include "cli/AdminCommand.h"

namespace cli {

// sql FILE "STATEMENT" [--param name=value]...: one statement of the program's dialect.
class SqlCommand : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("sql"); }
    QString synopsis() const override {
        return QStringLiteral("sql FILE \"STATEMENT\" [--param name=value]...");
    }
    QString summary() const override { return QStringLiteral("выполнить SQL-запрос"); }
    QString details() const override;
    QStringList valueOptions() const override { return {QStringLiteral("param")}; }
    int run(const CommandArgs& args, QTextStream& out) override;

    // A parameter value: whole and decimal numbers (with a point) as numbers, anything else as text.
    static QVariant parameterValue(const QString& text);
    // A value as one cell of the output: empty for null, numbers with a point, tabs, line breaks
    // and backslashes escaped.
    static QString cell(const QVariant& value);
};

}  // namespace cli
