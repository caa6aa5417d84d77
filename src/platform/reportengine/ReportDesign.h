#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/reportengine/PreparedReport.h"
#include "platform/reportengine/Report.h"

namespace reportengine {

// A design file that cannot be read: the message names the file, the line and what is wrong.
TOVARIX_EXCEPTION(EReportDesignError, EReportError)

// A report form kept as a file beside the program, so that a shop can adjust it without rebuilding:
// a small XML layout (see resources/Templ/README.txt) of bands holding texts, data fields, lines and
// boxes, with report variables. Texts hold expressions in square brackets: a variable or a field
// ("[docnum]"), a page number ("[PAGE#]", "[TOTALPAGES#]", "[LINE#]" in the data band) or a function
// ("[GETSUMPROPRUS(<totsum>)]", "[FORMATNUMERIC('0.00',SUM(onsum))]").
//
// Data fields name no dataset: at print time every field is bound by its name alone to the datasets
// attached, a later dataset winning over an earlier one for the same name. The data band takes its
// rows from the dataset of its fields; a field outside it prints the current row of its dataset; a
// field no dataset holds prints empty. A name may also say its dataset ("firm.name") where two
// datasets hold the same field.
class DesignedReport {
public:
    // Reads a design file. Raises EReportDesignError when it is missing, damaged or not a design.
    static DesignedReport load(const QString& path);
    // The same from the file's text; name stands for the file in messages.
    static DesignedReport parse(const QByteArray& xml, const QString& name);

    QString description() const { return description_; }
    QStringList variableNames() const;
    // Sets a declared variable (name without regard to case); a Null value prints empty. Raises
    // EReportDesignError for a variable the design does not declare.
    void setVariable(const QString& name, const QVariant& value);
    QVariant variable(const QString& name) const;
    // Attaches a dataset; it must outlive the built report.
    void addDataSet(const data::Dataset* dataset);
    void clearDataSets() { datasets_.clear(); }

    // The report with every field bound and every expression outside the data band worked out.
    // Raises EReportDesignError for a function nobody offers.
    std::shared_ptr<Report> build() const;
    PreparedReport prepare() const;

private:
    struct Variable {
        QString name;
        QVariant value;
    };
    const data::Dataset* datasetOf(const QString& ref, QString* field = nullptr) const;
    QString evaluate(const QString& text, const data::Dataset* band, const QString& format) const;

    QString source_;
    QString description_;
    Report design_;
    std::vector<Variable> variables_;
    std::vector<const data::Dataset*> datasets_;
};

}  // namespace reportengine
