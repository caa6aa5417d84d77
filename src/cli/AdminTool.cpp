/*
 * Dispatches the admin tool's command line to one of its registered commands and maps the outcome
 * to an exit code. The constructor registers the report functions and creates each command once.
 * run looks up the first argument by name, parses the rest with that command's own option and flag
 * lists, then either prints the command's help or runs it. Usage text goes to the error stream
 * with code 2 when no command or an unknown one is given, and to the output stream with code 0 for
 * help.
 */
#include "cli/AdminTool.h"

#include "cli/CheckCommand.h"
#include "cli/CreateCommand.h"
#include "cli/DebtsCommand.h"
#include "cli/DemoCommand.h"
#include "cli/JournalCommand.h"
#include "cli/MovementsCommand.h"
#include "cli/OrderCommand.h"
#include "cli/PostCommand.h"
#include "cli/PrepareDefaultCommand.h"
#include "cli/PrintCommand.h"
#include "cli/ProfitCommand.h"
#include "cli/RepriceCommand.h"
#include "cli/SqlCommand.h"
#include "cli/TagsCommand.h"
#include "cli/UpgradeCommand.h"
#include "pricing/TFunctions.h"

namespace cli {

// The push order is the order in which commands appear in the usage text.
AdminTool::AdminTool(QTextStream& out, QTextStream& err) : out_(out), err_(err) {
    pricing::TFunctions::RegisterWithReportEngine();
    commands_.push_back(std::make_unique<CreateCommand>());
    commands_.push_back(std::make_unique<UpgradeCommand>());
    commands_.push_back(std::make_unique<CheckCommand>());
    commands_.push_back(std::make_unique<SqlCommand>());
    commands_.push_back(std::make_unique<PostCommand>());
    commands_.push_back(std::make_unique<JournalCommand>());
    commands_.push_back(std::make_unique<ProfitCommand>());
    commands_.push_back(std::make_unique<MovementsCommand>());
    commands_.push_back(std::make_unique<DebtsCommand>());
    commands_.push_back(std::make_unique<PrintCommand>());
    commands_.push_back(std::make_unique<RepriceCommand>());
    commands_.push_back(std::make_unique<OrderCommand>());
    commands_.push_back(std::make_unique<TagsCommand>());
    commands_.push_back(std::make_unique<PriceListCommand>());
    commands_.push_back(std::make_unique<DemoCommand>());
    commands_.push_back(std::make_unique<PrepareDefaultCommand>());
}

AdminTool::~AdminTool() = default;

// Linear search by exact name; returns null when no command matches.
AdminCommand* AdminTool::find(const QString& name) const {
    for (const auto& c : commands_)
        if (c->name() == name) return c.get();
    return nullptr;
}

QString AdminTool::usage() const {
    QString text = QStringLiteral(
        "tovarix-admin - администрирование баз данных Tovarix\n\n"
        "Использование: tovarix-admin КОМАНДА [АРГУМЕНТЫ]\n\nКоманды:\n");
    for (const auto& c : commands_)
        text += QStringLiteral("  %1\n      %2\n").arg(c->synopsis(), c->summary());
    text += QStringLiteral("\nСправка по команде: tovarix-admin КОМАНДА --help\n");
    return text;
}

QString AdminTool::commandHelp(const AdminCommand& c) const {
    return QStringLiteral("Использование: tovarix-admin %1\n\n%2").arg(c.synopsis(), c.details());
}

int AdminTool::run(const QStringList& args) {
    if (args.isEmpty()) {
        err_ << usage();
        err_.flush();
        return 2;
    }
    const QString name = args.first();
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        out_ << usage();
        return 0;
    }
    AdminCommand* command = find(name);
    if (!command) {
        err_ << QStringLiteral("Неизвестная команда: %1\n\n").arg(name) << usage();
        err_.flush();
        return 2;
    }
    int code = 1;
    try {
        const CommandArgs parsed = CommandArgs::parse(args.mid(1), command->valueOptions(), command->flags());
        if (parsed.help()) {
            out_ << commandHelp(*command);
            return 0;
        }
        code = command->run(parsed, out_);
    } catch (const EUsage& e) {
        err_ << e.message() << "\n\n" << commandHelp(*command);
        code = 2;
    } catch (const Exception& e) {
        err_ << QStringLiteral("Ошибка: %1\n").arg(e.message());
        code = 1;
    } catch (const std::exception& e) {
        err_ << QStringLiteral("Ошибка: %1\n").arg(QString::fromUtf8(e.what()));
        code = 1;
    }
    // Both streams are flushed after the command or its error handler, so everything written is
    // pushed out before the code is returned.
    out_.flush();
    err_.flush();
    return code;
}

}  // namespace cli
