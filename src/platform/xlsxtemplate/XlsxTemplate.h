#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/Exception.h"

namespace data {
class Dataset;
}

namespace xlsxtemplate {

// A template that cannot be read or a result that cannot be written; the message says which.
TOVARIX_EXCEPTION(ETemplateError, Exception)

// What a spreadsheet template is filled with. A cell of the template holds tags between the marks
// "<#" and ">": "<#nomer>" takes the tag value of that name, "<#JOURNAL.mark>" the field mark of the
// data list. The row holding fields of the list is printed once per row of the list, the rows below
// it moving down; a tag without a value prints empty. A cell that holds a single tag of a number
// becomes a number cell, so the template's number format and the spreadsheet's sums apply to it.
struct TemplateData {
    QHash<QString, QVariant> tags;  // names compared without regard to case
    QString listName = QStringLiteral("JOURNAL");
    const data::Dataset* list = nullptr;
};

// At most this many sheets of a workbook are filled; the others are copied as they are.
inline constexpr int kMaxSheets = 8;

// Fills the .xlsx workbook at templatePath and writes the result to outPath, whole or not at all:
// it is built beside the target and renamed into place. Raises ETemplateError ("Не найден шаблон",
// a damaged or foreign file, a folder that cannot be written).
void fillTemplate(const QString& templatePath, const QString& outPath, const TemplateData& data);

// The cells of the first sheet of a workbook as text ("B9" → its text; shared and inline strings
// resolved, numbers as stored), which of them are numbers, and the merged ranges: a written
// document read back. Empty when the file cannot be read.
struct SheetCells {
    QMap<QString, QString> cells;
    QMap<QString, bool> numeric;
    QStringList merges;
};
SheetCells readFirstSheet(const QString& path);

}  // namespace xlsxtemplate
