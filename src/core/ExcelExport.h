#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "platform/Exception.h"

class QAbstractItemModel;

TOVARIX_EXCEPTION(EExcelExport, Exception)

// Writes a list (any item model: a dataset's table model, a grid's model) into a spreadsheet file in
// the folder "ExcelFiles" beside the program and opens it in the spreadsheet application.
//
// Layout of the sheet: the header text (one row per line), an empty row, the sub-header text, an
// empty row, the column titles, then one row per record. Numbers and dates are written as such.
class TExcelExport {
public:
    using Opener = std::function<void(const QString& path)>;

    // The folder the exports go to: "ExcelFiles" beside the program, or the folder set by setFolder.
    static QString folder();
    // Another folder (tests); an empty text returns to the one beside the program.
    static void setFolder(const QString& folder);
    // What opens a written file: the desktop's application for it unless replaced (tests). Returns
    // the previous opener; an empty opener skips opening.
    static Opener setOpener(Opener opener);

    // The file to write for a name: "<folder>/<name>.xlsx", or with "_1", "_2", … added to the name
    // while such a file exists. Characters that cannot be part of a file name become "_", so the
    // name never leads outside the folder.
    static QString freeFileName(const QString& folder, const QString& name);

    // Writes the model's rows (all columns, or the given ones in that order) to path; raises
    // EExcelExport on failure.
    static void write(const QAbstractItemModel& model, const QString& path, const QString& header,
                      const QString& subHeader, const QList<int>& columns = {});
};

// Exports the list under the file name into the ExcelFiles folder (see TExcelExport) and opens it.
// Any failure shows "Не удалось создать отчет в Excel" and returns an empty text; success returns
// the path of the file written.
QString ExportToExcel(const QAbstractItemModel* model, const QString& fileName, const QString& header,
                      const QString& subHeader, const QList<int>& columns = {});
