#pragma once

#include "shared/reportmaker/IFRExport.h"

namespace reportmaker {

// The PDF export: fonts are embedded (a PDF of Cyrillic text must open on any machine), title as
// set by SetName, no author or subject.
class TExport : public IFRExport {
public:
    // Resolves the documents folder now, so a missing folder fails before anything is shown.
    TExport();

    void SetName(const QString& name) override;
    QString Title() const override { return title_; }
    QString FileName() const override { return fileName_; }
    QString Folder() const override { return folder_; }
    bool ExportReport(const reportengine::PreparedReport& report) override;

    // The file name proposed for a document name: "." becomes "_", and so do the signs a file name
    // cannot hold (a section called "A/B" must not point the dialog into a folder); blanks at the
    // end are dropped.
    static QString FileNameFor(const QString& name);

private:
    QString title_;
    QString fileName_;
    QString folder_;
};

}  // namespace reportmaker
