/*
 * Exports a prepared report to PDF through a save dialog. SetName stores the title and derives the
 * proposed file name. ExportReport proposes that name in the documents folder, asks for a path,
 * and writes the PDF with a progress indicator.
 */
#include "shared/reportmaker/Export.h"

#include <QDir>

#include "platform/FileNames.h"
#include "platform/UserFolders.h"
#include "platform/reportengine/PreparedReport.h"
#include "platform/reportengine/ReportPainter.h"
#include "platform/reportengine/ReportProgress.h"
#include "platform/ui/Dialogs.h"

namespace reportmaker {

TExport::TExport() : folder_(GetDocumentsFolder()) {}

void TExport::SetName(const QString& name) {
    title_ = name;
    fileName_ = FileNameFor(name);
}

QString TExport::FileNameFor(const QString& name) {
    QString s = withoutFileNameSigns(name);
    // The dot is replaced here, after the signs a file name cannot hold have been removed by the
    // earlier call.
    s.replace(QLatin1Char('.'), QLatin1Char('_'));
    while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
    return s;
}

bool TExport::ExportReport(const reportengine::PreparedReport& report) {
    // A blank file name falls back to "Отчет", so the dialog always proposes something.
    const QString name = fileName_.trimmed().isEmpty() ? QStringLiteral("Отчет") : fileName_;
    const QString start = QDir(folder_).filePath(name + QStringLiteral(".pdf"));
    const QString path = ui::askSaveFileName(QStringLiteral("Экспорт в PDF"), start,
                                             QStringLiteral("Документ PDF (*.pdf)"), QStringLiteral("pdf"));
    // An empty path means the dialog was cancelled, and nothing is written.
    if (path.isEmpty()) return false;
    reportengine::ReportProgress progress(QStringLiteral("Экспорт в PDF"), ui::Dialogs::parentWidget());
    reportengine::writePdf(report, path, title_, progress.callback());
    return true;
}

IFRExportPtr NewFRExport() {
    return std::make_shared<TExport>();
}

}  // namespace reportmaker
