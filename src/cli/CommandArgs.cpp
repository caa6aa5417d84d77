/*
 * Parses one command's arguments in a single left-to-right pass. Each argument is sorted into
 * help, positional values or options according to the value-option and flag lists the command
 * supplies. Typed accessors then read the result.
 */
#include "cli/CommandArgs.h"

namespace cli {

CommandArgs CommandArgs::parse(const QStringList& args, const QStringList& valueOptions,
                               const QStringList& flags) {
    CommandArgs r;
    for (int i = 0; i < args.size(); ++i) {
        // "-o OUT" is the short form of "--out OUT" for the commands that write a file.
        const QString a = args[i] == QLatin1String("-o") && valueOptions.contains(QStringLiteral("out"))
                              ? QStringLiteral("--out")
                              : args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            r.help_ = true;
            continue;
        }
        // A one-letter option with its value ("-o OUT.pdf").
        if (a.size() == 2 && a[0] == QLatin1Char('-') && a[1] != QLatin1Char('-') &&
            valueOptions.contains(a.mid(1))) {
            if (i + 1 >= args.size()) throw EUsage(QStringLiteral("Не задано значение параметра %1").arg(a));
            r.options_.insert(a.mid(1), args[++i]);
            continue;
        }
        // A bare "--" is kept as a positional value, not treated as an end-of-options marker.
        if (!a.startsWith(QLatin1String("--")) || a == QLatin1String("--")) {
            r.positional_ << a;
            continue;
        }
        // "--goods=300" splits at the first '=' into name "goods" and value "300"; an empty text
        // after '=' still counts as a given value.
        QString name = a.mid(2), value;
        const int eq = name.indexOf(QLatin1Char('='));
        const bool inlineValue = eq >= 0;
        if (inlineValue) {
            value = name.mid(eq + 1);
            name = name.left(eq);
        }
        if (flags.contains(name)) {
            if (inlineValue) throw EUsage(QStringLiteral("Параметр --%1 не принимает значения").arg(name));
            // Flags are stored with an empty value, so only has() tells whether they were given.
            r.options_.insert(name, QString());
        } else if (valueOptions.contains(name)) {
            if (!inlineValue) {
                if (i + 1 >= args.size())
                    throw EUsage(QStringLiteral("Не задано значение параметра --%1").arg(name));
                value = args[++i];
            }
            r.options_.insert(name, value);
        } else {
            throw EUsage(QStringLiteral("Неизвестный параметр --%1").arg(name));
        }
    }
    return r;
}

QString CommandArgs::value(const QString& option, const QString& defaultValue) const {
    return options_.contains(option) ? options_.value(option) : defaultValue;
}

QStringList CommandArgs::values(const QString& option) const {
    QStringList list = options_.values(option);
    // QMultiMap returns the newest insertion first; reversing restores command-line order, so
    // "--tag a --tag b" gives [a, b].
    std::reverse(list.begin(), list.end());  // in the order they were given
    return list;
}

qint64 CommandArgs::number(const QString& option, qint64 defaultValue, qint64 min, qint64 max) const {
    if (!has(option)) return defaultValue;
    bool ok = false;
    const qint64 n = value(option).toLongLong(&ok);
    // A missing option yields the default without range checking. A given one must parse as a
    // whole number within [min, max], so "--goods 0" with min 1 fails.
    if (!ok || n < min || n > max)
        throw EUsage(QStringLiteral("Значение параметра --%1 должно быть целым числом от %2 до %3")
                         .arg(option)
                         .arg(min)
                         .arg(max));
    return n;
}

void CommandArgs::requirePositional(int count, const QString& synopsis) const {
    if (positional_.size() != count)
        throw EUsage(QStringLiteral("Неверные аргументы. Использование: tovarix-admin %1").arg(synopsis));
}

}  // namespace cli
