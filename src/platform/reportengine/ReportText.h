#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include "platform/reportengine/ReportItems.h"

namespace reportengine {

// Fonts and text measurement of reports. Layout measures at 96 pixels per inch, whatever the screen,
// so a report breaks its lines and pages the same on every machine and on every paint target.
class ReportText {
public:
    // The font of a style at its point size (Liberation Sans, the metric twin of Arial, with
    // DejaVu Sans behind it for letters it lacks).
    static QFont font(const TextStyle& style);
    // Height of one line in report units.
    static double lineHeight(const TextStyle& style);
    static double ascent(const TextStyle& style);
    static double textWidth(const TextStyle& style, const QString& text);
    // The text broken into the lines a memo of this width prints (paragraphs at '\n', then at
    // word boundaries, inside words only when a word alone is too long).
    static QStringList wrap(const QString& text, const TextStyle& style, double memoWidth);
};

// Numbers in the report's display formats, written like the old format function: "%8.2f" gives
// 5 as "    5,00", "%.6g" gives 2.5 as "2,5", "%d" an integer, "%n" groups thousands. The decimal
// separator is the comma of the program's Russian locale. Text around the format is kept.
QString formatNumber(const QString& format, double value);

}  // namespace reportengine
