/*
 * Writes an item model into an xlsx workbook with libxlsxwriter and hands the file to an opener.
 * ExportToExcel picks the folder and a free file name, then write builds the sheet in a temporary
 * file beside the target and renames it onto the path. Sheet wraps one workbook, its three cell
 * formats and the widest text seen per column. The folder override and the opener are
 * function-local statics shared by every call and changed through setFolder and setOpener.
 */
#include "core/ExcelExport.h"

#include <xlsxwriter.h>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/FileNames.h"
#include "platform/OutputFile.h"
#include "platform/VariantNumbers.h"
#include "platform/ui/Dialogs.h"

namespace {

// An empty text here means no override is set.
QString& folderOverride() {
    static QString folder;
    return folder;
}

TExcelExport::Opener& currentOpener() {
    static TExcelExport::Opener opener = [](const QString& path) {
        // Without a spreadsheet program on the desktop the user is told where the file is.
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            ui::Dialogs::instance().messageBox(
                QStringLiteral("Список записан в файл\n%1\nПрограмма для его просмотра не найдена.")
                    .arg(QDir::toNativeSeparators(path)),
                QStringLiteral("Информация"), ui::Icon::Information, ui::Ok);
    };
    return opener;
}

QString safeName(const QString& name) {
    QString result = withoutFileNameSigns(name.trimmed());
    while (result.startsWith(QLatin1Char('.'))) result.remove(0, 1);  // no ".." and no hidden file
    return result.isEmpty() ? QStringLiteral("Отчет") : result;
}

// One sheet being written; the workbook is freed even when a write fails.
class Sheet {
public:
    explicit Sheet(const QString& path) : path_(QFile::encodeName(path)) {
        workbook_ = workbook_new(path_.constData());
        // A throw from the constructor runs no destructor, which is fine because no workbook
        // exists yet to close.
        if (!workbook_) throw EExcelExport(QStringLiteral("Не удалось создать файл %1").arg(path));
        // The formats are registered on the workbook once and reused for every cell that needs
        // them.
        sheet_ = workbook_add_worksheet(workbook_, "Лист1");
        bold_ = workbook_add_format(workbook_);
        format_set_bold(bold_);
        date_ = workbook_add_format(workbook_);
        format_set_num_format(date_, "dd.mm.yyyy");
        dateTime_ = workbook_add_format(workbook_);
        format_set_num_format(dateTime_, "dd.mm.yyyy hh:mm");
    }
    ~Sheet() {
        // This is the cleanup path when a write throws; close nulls the pointer, so a finished
        // workbook is not closed a second time.
        if (workbook_) workbook_close(workbook_);
    }

    void text(lxw_row_t row, lxw_col_t col, const QString& value, bool bold = false, bool fitColumn = true) {
        check(worksheet_write_string(sheet_, row, col, value.toUtf8().constData(), bold ? bold_ : nullptr));
        // Header lines pass false here, so long titles in column 0 do not widen the first data
        // column.
        if (fitColumn) widen(col, value.size());
    }

    void value(lxw_row_t row, lxw_col_t col, const QVariant& v) {
        // Invalid and null values leave the cell empty and do not count toward the column width.
        if (!v.isValid() || v.isNull()) return;
        if (v.typeId() == QMetaType::Bool) {
            text(row, col, v.toBool() ? QStringLiteral("Да") : QStringLiteral("Нет"));
        } else if (isNumberValue(v)) {
            check(worksheet_write_number(sheet_, row, col, v.toDouble(), nullptr));
            widen(col, v.toString().size());
        } else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
            const QDateTime dt = v.toDateTime();
            const QTime t = dt.time();
            // Milliseconds fold into the seconds field: 10:05:30.250 is written with seconds
            // 30.25.
            lxw_datetime x{dt.date().year(), dt.date().month(), dt.date().day(),
                           t.hour(),         t.minute(),        t.second() + t.msec() / 1000.0};
            // A date-time at exactly midnight uses the date-only format; 10 and 16 are the lengths
            // of "dd.mm.yyyy" and "dd.mm.yyyy hh:mm".
            const bool withTime = v.typeId() == QMetaType::QDateTime && t != QTime(0, 0);
            check(worksheet_write_datetime(sheet_, row, col, &x, withTime ? dateTime_ : date_));
            widen(col, withTime ? 16 : 10);
        } else {
            text(row, col, v.toString());
        }
    }

    void close() {
        for (const auto& [col, width] : widths_)
            worksheet_set_column(sheet_, col, col, std::min(60.0, width + 2.0), nullptr);
        const lxw_error error = workbook_close(workbook_);
        // The pointer is cleared before the error test, so a failed close is not repeated by the
        // destructor.
        workbook_ = nullptr;
        if (error != LXW_NO_ERROR) throw EExcelExport(QString::fromUtf8(lxw_strerror(error)));
    }

private:
    static void check(lxw_error error) {
        if (error != LXW_NO_ERROR) throw EExcelExport(QString::fromUtf8(lxw_strerror(error)));
    }
    void widen(lxw_col_t col, qsizetype chars) {
        // operator[] inserts 0 for a new column, so the first value sets its width.
        double& w = widths_[col];
        w = std::max(w, static_cast<double>(chars));
    }

    QByteArray path_;
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* bold_ = nullptr;
    lxw_format* date_ = nullptr;
    lxw_format* dateTime_ = nullptr;
    std::map<lxw_col_t, double> widths_;
};

}  // namespace

QString TExcelExport::folder() {
    if (!folderOverride().isEmpty()) return folderOverride();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/ExcelFiles");
}

void TExcelExport::setFolder(const QString& folder) {
    folderOverride() = folder;
}

TExcelExport::Opener TExcelExport::setOpener(Opener opener) {
    // The old opener is moved out before the new one is stored, so a caller can later restore it
    // with another setOpener.
    Opener previous = std::move(currentOpener());
    currentOpener() = std::move(opener);
    return previous;
}

QString TExcelExport::freeFileName(const QString& folder, const QString& name) {
    const QString base = QDir(folder).filePath(safeName(name));
    QString candidate = base + QStringLiteral(".xlsx");
    // Numbering starts at 1 and stops at the first missing file: with "Отчет.xlsx" and
    // "Отчет_1.xlsx" present, the result ends in "_2.xlsx".
    for (int n = 1; QFile::exists(candidate); ++n) candidate = base + QStringLiteral("_%1.xlsx").arg(n);
    return candidate;
}

void TExcelExport::write(const QAbstractItemModel& model, const QString& path, const QString& header,
                         const QString& subHeader, const QList<int>& columns) {
    QList<int> cols = columns;
    // An empty column list means every model column, in model order.
    if (cols.isEmpty())
        for (int c = 0; c < model.columnCount(); ++c) cols << c;

    // fetchMore changes which rows the model has loaded, hence the cast; fetching everything first
    // makes rowCount below cover all rows.
    auto& m = const_cast<QAbstractItemModel&>(model);
    while (m.canFetchMore(QModelIndex())) m.fetchMore(QModelIndex());

    // Checked before anything is written; the sheet is written beside the target and moved over it
    // only when complete, so the target is written whole or not at all.
    if (const QString problem = outputFileProblem(path); !problem.isEmpty()) throw EExcelExport(problem);
    QString building;
    {
        // The reserved name lies in the target's folder, and auto-remove is off so the file
        // outlives this scope; only its name is kept, and the workbook then writes over it.
        QTemporaryFile reserve(path + QStringLiteral(".part-XXXXXX"));
        reserve.setAutoRemove(false);
        if (!reserve.open())
            throw EExcelExport(
                QStringLiteral("Не удалось создать файл «%1»: %2").arg(path, fileErrorText(errno)));
        building = reserve.fileName();
    }
    auto writeSheet = [&] {
        Sheet sheet(building);
        lxw_row_t row = 0;
        // Each block becomes one bold row per line and then one empty row: a two-line header and a
        // one-line sub-header put the column titles on row 5, and an empty sub-header still takes
        // a row.
        for (const QString& block : {header, subHeader}) {
            for (const QString& line : block.split(QLatin1Char('\n')))
                sheet.text(row++, 0, line, true, false);
            ++row;  // one empty line after each block
        }
        for (int i = 0; i < cols.size(); ++i)
            sheet.text(row, static_cast<lxw_col_t>(i), model.headerData(cols[i], Qt::Horizontal).toString(),
                       true);
        ++row;
        // Cells are read in the edit role, and value then picks a number, date, yes/no or text
        // cell from that variant's type.
        for (int r = 0; r < model.rowCount(); ++r, ++row)
            for (int i = 0; i < cols.size(); ++i)
                sheet.value(row, static_cast<lxw_col_t>(i),
                            model.data(model.index(r, cols[i]), Qt::EditRole));
        // Closing inside the lambda lets a close failure reach the catch below before any rename.
        sheet.close();
    };
    try {
        writeSheet();
        // errno is read straight after the failing rename, before another call can change it.
        if (::rename(QFile::encodeName(building).constData(), QFile::encodeName(path).constData()) != 0)
            throw EExcelExport(
                QStringLiteral("Не удалось записать файл «%1»: %2").arg(path, fileErrorText(errno)));
    } catch (...) {
        QFile::remove(building);  // no half-written file is left behind
        throw;
    }
}

QString ExportToExcel(const QAbstractItemModel* model, const QString& fileName, const QString& header,
                      const QString& subHeader, const QList<int>& columns) {
    try {
        // A null model and every other failure pass through the one catch, giving the same message
        // and an empty result.
        if (!model) throw EExcelExport(QStringLiteral("Нет данных для отчета"));
        const QString dir = TExcelExport::folder();
        // mkpath also succeeds when the folder already exists.
        if (!QDir().mkpath(dir)) throw EExcelExport(QStringLiteral("Не удалось создать папку %1").arg(dir));
        const QString path = TExcelExport::freeFileName(dir, fileName);
        TExcelExport::write(*model, path, header, subHeader, columns);
        // An opener that throws a std::exception also lands in the catch below, so an empty text
        // is returned even though the file was written.
        if (currentOpener()) currentOpener()(path);
        return path;
    } catch (const std::exception&) {
        ui::showError(QStringLiteral("Не удалось создать отчет в Excel"));
        return {};
    }
}
