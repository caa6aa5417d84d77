#pragma once

#include <QString>
#include <memory>

namespace reportengine {
class PreparedReport;
}

namespace reportmaker {

// The PDF export of a shown report: the document title and the proposed file name come from
// SetName; the save dialog starts in the program's documents folder.
class IFRExport {
public:
    virtual ~IFRExport() = default;
    // Document title := name; file name := name with every "." replaced by "_".
    virtual void SetName(const QString& name) = 0;
    virtual QString Title() const = 0;
    virtual QString FileName() const = 0;
    // The folder the save dialog starts in.
    virtual QString Folder() const = 0;
    // Asks where to save (and whether to replace an existing file) and writes the PDF; false when
    // the user cancelled. Raises reportengine::EReportError when the file cannot be written.
    virtual bool ExportReport(const reportengine::PreparedReport& report) = 0;
};

using IFRExportPtr = std::shared_ptr<IFRExport>;

// A new TExport. Raises EMyAppData when the documents folder cannot be found or created.
IFRExportPtr NewFRExport();

}  // namespace reportmaker
