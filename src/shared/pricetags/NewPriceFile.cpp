/*
 * Reads and writes the new-price list as one XML root holding row elements. readAll returns every
 * row of the file, and read keeps the rows of one waybill. Pending writes a whole new list into a
 * save file and replaces the target only on commit. A Pending that is destroyed without committing
 * discards what it wrote. Read and write failures are raised as ENewPriceFile with the path and
 * the reason.
 */
#include "shared/pricetags/NewPriceFile.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cerrno>

#include "platform/OutputFile.h"
#include "platform/UserFolders.h"

namespace pricetags {

namespace {

const QString kRoot = QStringLiteral("NewPrice");
const QString kRow = QStringLiteral("row");

QString cannotWrite(const QString& path, const QString& why) {
    return QStringLiteral("Не удалось записать список новых цен '%1': %2").arg(path, why);
}

QString damaged(const QString& path, const QString& why) {
    return QStringLiteral("Список новых цен '%1' повреждён: %2").arg(path, why);
}

NewPriceRow parseRow(const QXmlStreamAttributes& a, const QString& path) {
    bool ok = true;
    // Every integer read is folded into ok, so one bad or missing idgoods or idnakl marks the
    // whole row as damaged.
    auto integer = [&](const QString& name) {
        bool good = false;
        const qint64 v = a.value(name).toLongLong(&good);
        ok = ok && good;
        return v;
    };
    NewPriceRow r;
    r.idgoods = integer(QStringLiteral("idgoods"));
    r.idnakl = integer(QStringLiteral("idnakl"));
    bool priceOk = false;
    // The price is read with '.' as the decimal point, matching how it is written.
    r.price = a.value(QStringLiteral("price")).toDouble(&priceOk);
    // Without an ided attribute, ided stays a null QVariant. Missing mark or IDmark values read as
    // empty text.
    if (a.hasAttribute(QStringLiteral("ided"))) r.ided = integer(QStringLiteral("ided"));
    r.mark = a.value(QStringLiteral("mark")).toString();
    r.IDmark = a.value(QStringLiteral("IDmark")).toString();
    if (!ok || !priceOk) throw ENewPriceFile(damaged(path, QStringLiteral("неверное число в строке")));
    return r;
}

}  // namespace

QString TNewPriceFile::defaultPath() {
    return GetAppDataFolder() + QStringLiteral("NewPrice.xml");
}

std::vector<NewPriceRow> TNewPriceFile::readAll(const QString& path) {
    std::vector<NewPriceRow> rows;
    QFile f(path);
    // A missing file is an empty list, not an error.
    if (!f.exists()) return rows;
    if (!f.open(QIODevice::ReadOnly))
        throw ENewPriceFile(
            QStringLiteral("Не удалось прочитать список новых цен '%1': %2").arg(path, f.errorString()));
    QXmlStreamReader xml(&f);
    if (!xml.readNextStartElement() || xml.name() != kRoot)
        throw ENewPriceFile(damaged(path, QStringLiteral("это не список новых цен")));
    while (xml.readNextStartElement()) {
        if (xml.name() == kRow) rows.push_back(parseRow(xml.attributes(), path));
        // A row is an empty element, and the skip moves past it. Elements other than rows are
        // skipped whole.
        xml.skipCurrentElement();
    }
    // Errors such as a truncated file stop the loop, so they are checked after it.
    if (xml.hasError()) throw ENewPriceFile(damaged(path, xml.errorString()));
    return rows;
}

std::vector<NewPriceRow> TNewPriceFile::read(const QString& path, qint64 idnakl) {
    std::vector<NewPriceRow> rows = readAll(path);
    // File order is kept, and only rows of the given waybill remain.
    std::erase_if(rows, [&](const NewPriceRow& r) { return r.idnakl != idnakl; });
    return rows;
}

TNewPriceFile::Pending::Pending(const QString& path, const std::vector<NewPriceRow>& rows)
    : file_(std::make_unique<QSaveFile>(path)) {
    // Problems with the target path are raised before anything is opened.
    if (const QString problem = outputFileProblem(path); !problem.isEmpty()) throw ENewPriceFile(problem);
    // errno is cleared so that the error text reflects this open and not an earlier call.
    errno = 0;
    if (!file_->open(QIODevice::WriteOnly)) throw ENewPriceFile(cannotWrite(path, fileErrorText(errno)));
    QXmlStreamWriter xml(file_.get());
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(kRoot);
    for (const NewPriceRow& r : rows) {
        xml.writeEmptyElement(kRow);
        xml.writeAttribute(QStringLiteral("idgoods"), QString::number(r.idgoods));
        xml.writeAttribute(QStringLiteral("mark"), r.mark);
        xml.writeAttribute(QStringLiteral("IDmark"), r.IDmark);
        // A null ided writes no attribute, which reads back as null.
        if (!r.ided.isNull())
            xml.writeAttribute(QStringLiteral("ided"), QString::number(r.ided.toLongLong()));
        // The shortest text that reads back as the same number.
        xml.writeAttribute(QStringLiteral("price"),
                           QString::number(r.price, 'g', QLocale::FloatingPointShortest));
        xml.writeAttribute(QStringLiteral("idnakl"), QString::number(r.idnakl));
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    if (xml.hasError() || file_->error() != QFileDevice::NoError)
        throw ENewPriceFile(cannotWrite(path, fileErrorText(errno)));
}

TNewPriceFile::Pending::~Pending() {
    // Cancelling a save file that was never committed drops the written data and leaves the target
    // file as it was.
    if (file_) file_->cancelWriting();
}

void TNewPriceFile::Pending::commit() {
    const QString path = file_->fileName();
    errno = 0;
    // On failure, file_ is kept, so the destructor still cancels the write.
    if (!file_->commit()) throw ENewPriceFile(cannotWrite(path, fileErrorText(errno)));
    // After a successful commit, the file is released, so the destructor has nothing left to
    // cancel.
    file_.reset();
}

}  // namespace pricetags
