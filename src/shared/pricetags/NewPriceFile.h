#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/Exception.h"

class QSaveFile;

namespace pricetags {

// The file cannot be written or read back.
TOVARIX_EXCEPTION(ENewPriceFile, Exception)

// One price tag to print: an article of a receipt whose selling price changed.
struct NewPriceRow {
    qint64 idgoods = 0;
    QString mark;      // article name
    QString IDmark;    // the article number, two blanks and the name
    QVariant ided;     // unit of the receipt's line; null when the line has none
    double price = 0;  // the new selling price
    qint64 idnakl = 0;

    bool operator==(const NewPriceRow&) const = default;
};

// "NewPrice.xml" in the application data folder: the articles of the last posted receipt that got a
// new selling price, one row per tag to print (an article repeated as many times as tags are wanted),
// read back by the price tags filtered by the waybill number. The file is ours alone:
//
//     <NewPrice>
//       <row idgoods="12" mark="Сахар" IDmark="12  Сахар" ided="1" price="61.5" idnakl="340"/>
//     </NewPrice>
class TNewPriceFile {
public:
    // "<application data folder>/NewPrice.xml"; raises EMyAppData when the folder cannot be made.
    static QString defaultPath();

    // Rows of one waybill, in file order; nothing when the file is missing. A damaged file raises
    // ENewPriceFile.
    static std::vector<NewPriceRow> read(const QString& path, qint64 idnakl);
    static std::vector<NewPriceRow> readAll(const QString& path);

    // A new content written aside: the file at path is replaced only by commit(), so a posting
    // that is rolled back leaves the previous list in place. Raises ENewPriceFile.
    class Pending {
    public:
        Pending(const QString& path, const std::vector<NewPriceRow>& rows);
        ~Pending();
        Pending(const Pending&) = delete;
        Pending& operator=(const Pending&) = delete;
        void commit();

    private:
        std::unique_ptr<QSaveFile> file_;
    };
};

}  // namespace pricetags
