#include "waybills/NakladPosting.h"

#include <algorithm>
#include <memory>

#include "core/Broker.h"
#include "core/IMyRegistry.h"
#include "platform/sql/WriteRefusal.h"
#include "shared/pricetags/NewPriceFile.h"
#include "waybills/NakladChecks.h"
#include "waybills/PostingSql.h"

namespace waybills {

namespace {

// The user chose Cancel at the second question: the transaction is rolled back.
struct NotSaved {};

}  // namespace

TPostingEvents& TPostingEvents::instance() {
    static TPostingEvents events;
    return events;
}

QString TNakladPosting::SaleErrorText() {
    return QStringLiteral("Возможно, вы пытаетесь списать больше товара, чем числится. Проверьте накладную.");
}

QString TNakladPosting::ErrorText(const QString& message) {
    return QStringLiteral("Возникла ошибка при проводке накладной. \nОшибка: ") + message;
}

QString TNakladPosting::IncompleteMoveText(qint64 lines, qint64 moved) {
    return QStringLiteral(
               "Проводка отменена: в накладной %1 строк с товаром, а изменить удалось только %2. Остатки не "
               "изменены. Вероятно, файл базы данных повреждён: проверьте его командой «tovarix-admin check "
               "ФАЙЛ» и восстановите базу из резервной копии.")
        .arg(lines)
        .arg(moved);
}

int TNakladPosting::TagRepeat() {
    return CreateMyRegistry()->ReadInteger(QStringLiteral("Cennic"), QStringLiteral("Repeat"), 1);
}

TNakladPosting::Result TNakladPosting::fail(Result r, const QString& text) {
    r.outcome = Outcome::Failed;
    r.message = text;
    dialogs_.ShowError(text);
    return r;
}

TNakladPosting::Result TNakladPosting::Post(qint64 idnakl) {
    Result r;
    r.header.idnakl = idnakl;
    if (!dialogs_.ConfirmPosting()) {
        r.outcome = Outcome::NotConfirmed;
        return r;
    }
    try {
        dialogs_.FinishPendingEdits();
        r.header = TNakladStore::Require(c_, idnakl);
    } catch (const EAbort&) {
        r.outcome = Outcome::Failed;  // an edit refused with its own message
        return r;
    } catch (const std::exception& e) {
        return fail(r, ErrorText(QString::fromUtf8(e.what())));
    }
    if (r.header.done) return fail(r, ErrorText(TNakladStore::PostedMessage(idnakl)));
    // Numbers that are not numbers of the right kind are refused before anything else is looked at
    // (a kind of 2.5 would read as another kind).
    try {
        if (const QString bad = options_.trustedLines ? QString() : TNakladChecks::BadNumbers(c_, idnakl);
            !bad.isEmpty())
            return fail(r, bad);
    } catch (const std::exception& e) {
        return fail(r, ErrorText(QString::fromUtf8(e.what())));
    }
    const RequiredFieldsCheck check = CheckRequiredFields(r.header.idk, r.header.otkogo, r.header.komu);
    if (!check.complete) {
        r.outcome = Outcome::Incomplete;
        r.message = check.message;
        dialogs_.ShowIncomplete(check);
        return r;
    }
    try {
        // A receipt with lines lacking a quantity or a price is posted only when the user says so.
        if (const QString incomplete =
                options_.trustedLines ? QString() : TNakladChecks::IncompleteReceiptLines(c_, idnakl);
            !incomplete.isEmpty() && !dialogs_.ConfirmIncompleteLines(incomplete)) {
            r.outcome = Outcome::NotConfirmed;
            r.message = incomplete;
            return r;
        }
    } catch (const std::exception& e) {
        return fail(r, ErrorText(QString::fromUtf8(e.what())));
    }

    try {
        postInTransaction(r);
    } catch (const NotSaved&) {
        r.outcome = Outcome::NotSaved;
        return r;
    } catch (const sql::EDatabaseBusy& e) {
        return fail(r, ErrorText(e.message()));
    } catch (const sql::EDatabaseWriteRefused& e) {
        return fail(r, ErrorText(e.message()));
    } catch (const sql::EDatabaseError& e) {
        return fail(r, r.header.idk == kSale ? SaleErrorText() : ErrorText(e.message()));
    } catch (const std::exception& e) {
        return fail(r, ErrorText(QString::fromUtf8(e.what())));
    }
    r.outcome = Outcome::Posted;

    const WaybillRow& h = r.header;
    if (h.idk == kSale && h.komu.toLongLong() > 0) Broker::SendCommand(Broker::cmdSalePosted);
    if (h.idk == kCustomerReturn && h.otkogo.toLongLong() > 0) Broker::SendCommand(Broker::cmdReturnPosted);
    emit TPostingEvents::instance().posted(h.idnakl, h.idk, h.idow);
    return r;
}

void TNakladPosting::postInTransaction(Result& r) {
    sql::Transaction t(c_);
    // The header again, now under the write lock: another copy of the program may have posted or
    // changed the waybill since it was checked.
    WaybillRow& h = r.header;
    h = TNakladStore::Require(c_, h.idnakl);
    if (h.done) throw ENakladRefused(TNakladStore::PostedMessage(h.idnakl));
    const RequiredFieldsCheck check = CheckRequiredFields(h.idk, h.otkogo, h.komu);
    if (!check.complete) throw ENakladRefused(check.message);
    const QString stock = posting_sql::StockStatement(h.idk, h.idow);
    if (stock.isEmpty()) throw ENakladRefused(QStringLiteral("Неизвестный тип накладной: %1").arg(h.idk));
    if (h.idow != kShop && h.idow != kWarehouse)
        throw ENakladRefused(
            QStringLiteral("Не указан отдел накладной: место хранения %1 не магазин и не склад").arg(h.idow));

    const sql::Params number{{QStringLiteral("idnakl"), h.idnakl}};
    if (options_.postingMoment) {
        r.moment = options_.postingMoment(h);
    } else {
        const QVariant now = c_.scalar(QStringLiteral("select servertime from SrvrTime"));
        r.moment = now.isNull() ? 0.0 : now.toDouble();
    }

    // The new prices are read while the catalogue still holds the old ones; the file replaces the
    // previous list only once the posting is committed.
    std::unique_ptr<pricetags::TNewPriceFile::Pending> newPrices;
    if (h.idk == kReceipt && options_.writeNewPrices) {
        std::vector<pricetags::NewPriceRow> rows;
        c_.forEachRow(posting_sql::NewPriceSelect(std::max(0, TagRepeat())), number,
                      [&](const QVariantList& v) {
                          rows.push_back({v[0].toLongLong(), v[1].toString(), v[2].toString(), v[3],
                                          v[4].toDouble(), v[5].toLongLong()});
                          return true;
                      });
        if (!rows.empty()) {
            const QString path = options_.newPriceFile.isEmpty() ? pricetags::TNewPriceFile::defaultPath()
                                                                 : options_.newPriceFile;
            newPrices = std::make_unique<pricetags::TNewPriceFile::Pending>(path, rows);
            r.newPriceRows = int(rows.size());
        }
    }

    // Under the write lock again: the lines may have changed since they were checked.
    if (const QString bad = options_.trustedLines ? QString() : TNakladChecks::BadNumbers(c_, h.idnakl);
        !bad.isEmpty())
        throw ENakladRefused(bad);
    // Every line of the waybill must move: a statement that reaches fewer lines (an index of a
    // damaged file that lost some) rolls the posting back instead of reporting it done.
    const qint64 lines = options_.trustedLines ? -1 : TNakladChecks::LineCount(c_, h.idnakl);
    const auto require = [&](qint64 reached) {
        if (lines >= 0 && reached != lines) throw ENakladRefused(IncompleteMoveText(lines, reached));
    };
    require(c_.execute(stock, number));
    require(c_.execute(posting_sql::LineStockStatement(h.idow),
                       {{QStringLiteral("idnakl"), h.idnakl}, {QStringLiteral("saletime"), r.moment}}));
    if (c_.execute(posting_sql::MarkPostedStatement(), number) != 1)
        throw ENakladRefused(TNakladStore::NotFoundMessage(h.idnakl));

    if (!dialogs_.ConfirmSave()) {
        t.rollback();
        throw NotSaved{};
    }
    t.commit();
    h.done = true;

    if (newPrices) {
        // The stock has moved for good; a list that cannot be written is worth a warning only.
        try {
            newPrices->commit();
        } catch (const Exception& e) {
            r.newPriceRows = 0;
            r.message = e.message();
            dialogs_.ShowError(e.message());
        }
    }
}

}  // namespace waybills
