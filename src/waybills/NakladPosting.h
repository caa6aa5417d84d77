#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "platform/sql/Connection.h"
#include "waybills/NakladStore.h"
#include "waybills/PostingDialogs.h"

namespace waybills {

// Posted waybills are announced here after their commit (and after the broker's commands), so
// that the catalogue reopens its goods and the journal refreshes itself.
class TPostingEvents : public QObject {
    Q_OBJECT
public:
    static TPostingEvents& instance();

signals:
    void posted(qint64 idnakl, int idk, int idow);
};

// Posting a waybill: its line quantities move into the stock of its place, every line records the
// stock it left behind and the posting moment, and the waybill is marked posted, all in one
// transaction that the user confirms before it is committed. A receipt also gives the catalogue its
// prices, unit and catalogue number, and first lists the articles whose selling price changes for
// the price tags. The waybill window and the admin tool post through this class.
class TNakladPosting {
public:
    struct Options {
        // A receipt's new-price list goes to newPriceFile, or to NewPrice.xml in the application data
        // folder when it is empty; nothing is written when writeNewPrices is false.
        bool writeNewPrices = true;
        QString newPriceFile;
        // The posting moment; by default the database's time (SrvrTime), read inside the
        // transaction. The demo dates its history with it.
        std::function<double(const WaybillRow&)> postingMoment;
        // The caller wrote the lines itself and knows them sound (the demo's history of a hundred
        // thousand waybills): the checks of their numbers and the count of their lines over the
        // whole lines table are skipped.
        bool trustedLines = false;
    };

    enum class Outcome {
        Posted,
        NotConfirmed,  // Cancel at "Проводить накладную?" or at the question about incomplete lines
        Incomplete,  // a required header field is empty
        NotSaved,    // Cancel at "Сохранить изменения? ": rolled back
        Failed,      // refused or failed: rolled back, the error was shown
    };
    struct Result {
        Outcome outcome = Outcome::Failed;
        QString message;  // the text shown for Incomplete and Failed, or a warning after posting
        WaybillRow header;
        double moment = 0;     // the posting moment written into the lines
        int newPriceRows = 0;  // rows written to the new-price list
    };

    TNakladPosting(sql::Connection& c, IPostingDialogs& dialogs) : TNakladPosting(c, dialogs, Options{}) {}
    TNakladPosting(sql::Connection& c, IPostingDialogs& dialogs, Options options)
        : c_(c), dialogs_(dialogs), options_(std::move(options)) {}

    Result Post(qint64 idnakl);

    // The messages of a failed posting.
    static QString SaleErrorText();
    static QString ErrorText(const QString& message);
    // A posting whose statements reached fewer lines than the waybill holds.
    static QString IncompleteMoveText(qint64 lines, qint64 moved);
    // The number of copies of each price tag: the setting Repeat of the section Cennic (1 unless set).
    static int TagRepeat();

private:
    Result fail(Result r, const QString& text);
    void postInTransaction(Result& r);

    sql::Connection& c_;
    IPostingDialogs& dialogs_;
    Options options_;
};

}  // namespace waybills
