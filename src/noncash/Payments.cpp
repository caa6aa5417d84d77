/*
 * Defines the data objects behind the non-cash window's grids for payments, outgoing and incoming
 * debt transfers, and powers of attorney. Each object supplies its select, its field layout and
 * row hooks, and a listener that turns broker commands into dataset actions. Outgoing transfers
 * are checked against the ledger before posting and, once posted, ask the read-only incoming grid
 * to reload through the broker. TransfersTotal and PaymentsTotal sum the loaded rows for balances.
 * The Create functions wrap each object in a provider and turn construction failures into module
 * errors.
 */
#include "noncash/Payments.h"

#include <QDate>

#include "core/Broker.h"
#include "noncash/NonCashErrors.h"
#include "noncash/NonCashLedger.h"
#include "noncash/NonCashMoney.h"
#include "noncash/SharedConnection.h"
#include "platform/data/Dataset.h"
#include "platform/sql/JetDate.h"
#include "platform/ui/Dialogs.h"

namespace noncash {

namespace {

// Deletes the current row, or only cancels the one being typed.
void deleteOrCancel(data::Dataset* ds, bool callAfterPost) {
    if (!ds) return;
    // A row being typed is discarded instead of posted and deleted, and then no hook is called.
    if (ds->isEditing()) {
        ds->cancel();
        return;
    }
    // On an empty dataset nothing is deleted, but the afterPost hook below still runs when asked.
    if (!ds->isEmpty()) ds->deleteRecord();
    // For transfers this makes a deletion send the same reload of incoming transfers as a post
    // does.
    if (callAfterPost && ds->afterPost) ds->afterPost(*ds);
}

// Outgoing and incoming grids share this layout. kinds is the read-only table that turns an
// idtrans code into its text through the trans lookup.
void addTransferFields(data::Dataset& ds, data::Dataset* kinds) {
    ds.addField(QStringLiteral("idaccnt"), data::FieldType::Integer)
        .setDisplayLabel(QStringLiteral("код счета"));
    ds.addField(QStringLiteral("idacctrans"), data::FieldType::Integer)
        .setDisplayLabel(QStringLiteral("код счета"));
    ds.addField(QStringLiteral("idtrans"), data::FieldType::Integer);
    ds.addLookupField(QStringLiteral("trans"), data::FieldType::String, 255,
                      {kinds, QStringLiteral("idtrans"), QStringLiteral("idtrans"), QStringLiteral("trans")})
        .setDisplayLabel(QStringLiteral("долг/остаток"));
    ds.addField(QStringLiteral("suma"), data::FieldType::Float)
        .setDisplayFormat(QStringLiteral("0.00"))
        .setDisplayLabel(QStringLiteral("сумма"));
    // calcsuma is filled by CalcFields with the signed sum from transferMoney.
    ds.addCalcField(QStringLiteral("calcsuma"), data::FieldType::Currency)
        .setDisplayFormat(QStringLiteral("0.00"));
    // Until an invoice is chosen, the parameter is 0 and the select asks for idaccnt = 0.
    ds.setParam(QStringLiteral("idaccnt"), 0);
}

// The sum is multiplied by the kind code itself. For example, suma 100 gives 100 for idtrans 1,
// -100 for -1 and 0 for 0 or null.
Currency transferMoney(const QVariant& idtrans, const QVariant& suma) {
    return Currency::fromVariant(suma) * qint64(idtrans.toLongLong());
}

}  // namespace

Currency TransfersTotal(const data::Dataset& ds) {
    Currency total;
    if (!ds.isActive()) return total;
    // The column positions are looked up once, and every loaded row is then read by index. An
    // inactive dataset gives 0.
    const int kind = ds.fieldNames().indexOf(QStringLiteral("idtrans"));
    const int suma = ds.fieldNames().indexOf(QStringLiteral("suma"));
    for (int row = 0; row < ds.recordCount(); ++row)
        total += transferMoney(ds.valueAt(row, kind), ds.valueAt(row, suma));
    return total;
}

Currency PaymentsTotal(const data::Dataset& ds) {
    Currency total;
    if (!ds.isActive()) return total;
    const int suma = ds.fieldNames().indexOf(QStringLiteral("suma"));
    for (int row = 0; row < ds.recordCount(); ++row) total += Currency::fromVariant(ds.valueAt(row, suma));
    return total;
}

// --- Payments

QString TPayment::GetSQL() const {
    // Payments are listed by date, then by document number.
    return QStringLiteral(
        "select idpmnt, idaccnt, data, numpp, suma from Payment where idaccnt = :idaccnt order by data, "
        "numpp");
}

void TPayment::CreateFields(data::Dataset& ds) {
    ds.addField(QStringLiteral("idpmnt"), data::FieldType::AutoInc);
    ds.addField(QStringLiteral("idaccnt"), data::FieldType::Integer);
    ds.addField(QStringLiteral("data"), data::FieldType::Date)
        .setDisplayLabel(QStringLiteral("дата"))
        .setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    ds.addField(QStringLiteral("numpp"), data::FieldType::String, 10)
        .setDisplayLabel(QStringLiteral("№ документа"));
    ds.addField(QStringLiteral("suma"), data::FieldType::Float)
        .setDisplayFormat(QStringLiteral("0.00"))
        .setDisplayLabel(QStringLiteral("сумма"));
    ds.setParam(QStringLiteral("idaccnt"), 0);
    // A new payment belongs to the invoice in the parameter and is dated today, stored as a Jet
    // serial date.
    ds.onNewRecord = [](data::Dataset& d) {
        d.setValue(QStringLiteral("idaccnt"), d.param(QStringLiteral("idaccnt")));
        d.setValue(QStringLiteral("data"), sql::toJetDate(QDate::currentDate()));
    };
    // A payment without an invoice is refused. The sum is normalised through CheckedMoney, which
    // raises on text or an oversized amount and so blocks the post; a null sum becomes 0.
    ds.beforePost = [](data::Dataset& d) {
        if (d.value(QStringLiteral("idaccnt")).toInt() <= 0)
            throw ENonCashError(QStringLiteral("Не выбран счет"));
        d.setValue(QStringLiteral("suma"), noncash::CheckedMoney(d.value(QStringLiteral("suma"))).toDouble());
    };
    // Both posting and deleting send cmdPaymentsChanged, so views of the balance can follow.
    ds.afterPost = [](data::Dataset&) { Broker::SendCommand(Broker::cmdPaymentsChanged); };
    ds.afterDelete = ds.afterPost;
}

IDataListenerPtr TPayment::CreateListener() {
    return std::make_shared<TPaymntListnr>();
}

void TPaymntListnr::HandleCommand(const Broker::ICommandPtr& command) {
    data::Dataset* ds = DataSet();
    if (!ds) return;
    // Only new and delete commands are handled; every other command is ignored.
    switch (command->GetCommandId()) {
        case Broker::cmdPaymentNew:
            RunCommand(command, [ds] {
                ds->checkBrowseMode();
                ds->append();
            });
            break;
        case Broker::cmdPaymentDelete:
            // Payments pass false because their afterDelete already sends the change.
            RunCommand(command, [ds] { deleteOrCancel(ds, false); });
            break;
        default:
            break;
    }
}

// --- Transfers

QString TDolgOut::GetSQL() const {
    // Selects the transfers the current invoice sends out, in the order they were made.
    return QStringLiteral(
        "select id, idaccnt, idacctrans, idtrans, suma from DolgTrans where idaccnt = :idaccnt order by id");
}

void TDolgOut::CreateFields(data::Dataset& ds) {
    // The kinds table is opened before the fields are added, so the trans lookup has its source.
    kinds_ = TMyADOData::Create<TDolgText>();
    kinds_->GetDataSet()->setReadOnly(true);
    kinds_->GetDataSet()->open();
    ds.addField(QStringLiteral("id"), data::FieldType::AutoInc);
    addTransferFields(ds, kinds_->GetDataSet());
    ds.onNewRecord = [](data::Dataset& d) {
        d.setValue(QStringLiteral("idaccnt"), d.param(QStringLiteral("idaccnt")));
    };
    ds.beforePost = [](data::Dataset& d) {
        const int from = d.value(QStringLiteral("idaccnt")).toInt();
        if (from <= 0) throw ENonCashError(QStringLiteral("Не выбран счет"));
        const QVariant kind = d.value(QStringLiteral("idtrans"));
        const QVariant target = d.value(QStringLiteral("idacctrans"));
        const QVariant suma = d.value(QStringLiteral("suma"));
        const bool complete =
            !kind.isNull() && kind.toInt() != 0 && !target.isNull() && target.toInt() != 0 && !suma.isNull();
        // An incomplete row is not refused. After the message, kind, target and sum are set to 0
        // and the row posts, so it adds nothing to any total. For example, a kind and a target
        // with no sum post as 0, 0, 0.
        if (!complete) {
            ui::Dialogs::instance().messageBox(
                QStringLiteral("Для успешного переноса все поля должны быть заполнены"),
                QStringLiteral("Внимание!"), ui::Icon::Information, ui::Ok);
            d.setValue(QStringLiteral("idtrans"), 0);
            d.setValue(QStringLiteral("idacctrans"), 0);
            d.setValue(QStringLiteral("suma"), 0);
            return;
        }
        // Money never leaves one invoice for nowhere, for a closed invoice or for another buyer.
        noncash::TNonCashLedger(SharedConnection()).CheckTransfer(from, target.toInt());
        d.setValue(QStringLiteral("suma"), noncash::CheckedMoney(suma).toDouble());
    };
    // A posted outgoing transfer asks the incoming grid to reload, since the row belongs to the
    // target invoice's incoming list.
    ds.afterPost = [](data::Dataset&) { Broker::SendCommand(Broker::cmdReloadIncomingTransfers); };
}

void TDolgOut::CalcFields(data::Dataset& ds) {
    ds.setValue(
        QStringLiteral("calcsuma"),
        transferMoney(ds.value(QStringLiteral("idtrans")), ds.value(QStringLiteral("suma"))).toDouble());
}

IDataListenerPtr TDolgOut::CreateListener() {
    return std::make_shared<TDolgOutListnr>();
}

// Selects the transfers aimed at the current invoice. No id is selected, because these rows are
// only shown, never edited.
QString TDolgIn::GetSQL() const {
    return QStringLiteral(
        "select idaccnt, idacctrans, idtrans, suma from DolgTrans where idacctrans = :idaccnt order by id");
}

void TDolgIn::CreateFields(data::Dataset& ds) {
    try {
        kinds_ = TMyADOData::Create<TDolgText>();
        kinds_->GetDataSet()->setReadOnly(true);
        kinds_->GetDataSet()->open();
        addTransferFields(ds, kinds_->GetDataSet());
        ds.setReadOnly(true);
    } catch (const Exception& e) {
        // Any failure while building the fields is raised again as EDolgInCreateFieldsErr, keeping
        // the message.
        throw EDolgInCreateFieldsErr(e.message());
    }
}

void TDolgIn::CalcFields(data::Dataset& ds) {
    ds.setValue(
        QStringLiteral("calcsuma"),
        transferMoney(ds.value(QStringLiteral("idtrans")), ds.value(QStringLiteral("suma"))).toDouble());
}

IDataListenerPtr TDolgIn::CreateListener() {
    return std::make_shared<TDolgInListnr>();
}

void TDolgOutListnr::HandleCommand(const Broker::ICommandPtr& command) {
    data::Dataset* ds = DataSet();
    if (!ds) return;
    switch (command->GetCommandId()) {
        case Broker::cmdTransferNew:
            RunCommand(command, [ds] {
                ds->checkBrowseMode();
                ds->append();
            });
            break;
        case Broker::cmdTransferDelete:
            RunCommand(command, [ds] { deleteOrCancel(ds, true); });
            break;
        default:
            break;
    }
}

void TDolgInListnr::HandleCommand(const Broker::ICommandPtr& command) {
    // Only the reload command is handled; RefreshDataSet runs the select again for the current
    // invoice.
    if (command->GetCommandId() == Broker::cmdReloadIncomingTransfers)
        RunCommand(command, [this] { RefreshDataSet(); });
}

// --- Power of attorney

QString TDoveren::GetSQL() const {
    return QStringLiteral(
        "select id, idaccnt, doveren, person from Doveren where idaccnt = :idaccnt order by id");
}

void TDoveren::CreateFields(data::Dataset& ds) {
    ds.addField(QStringLiteral("id"), data::FieldType::AutoInc);
    ds.addField(QStringLiteral("idaccnt"), data::FieldType::Integer);
    ds.addField(QStringLiteral("doveren"), data::FieldType::String, 100)
        .setDisplayLabel(QStringLiteral("Доверенность"));
    ds.addField(QStringLiteral("person"), data::FieldType::String, 50)
        .setDisplayLabel(QStringLiteral("Через кого"));
    ds.setParam(QStringLiteral("idaccnt"), 0);
    // A new power of attorney is bound to the invoice in the parameter. No check runs before its
    // post.
    ds.onNewRecord = [](data::Dataset& d) {
        d.setValue(QStringLiteral("idaccnt"), d.param(QStringLiteral("idaccnt")));
    };
}

IDataListenerPtr TDoveren::CreateListener() {
    return std::make_shared<TDovListnr>();
}

// --- Creation

std::shared_ptr<TPaymntProv> CreatePaymntProv() {
    try {
        auto prov = std::make_shared<TPaymntProv>();
        prov->SetData(TMyADOData::Create<TPayment>());
        return prov;
    } catch (const Exception&) {
        // Any creation failure becomes EPaymentErr with a fixed message, and the original message
        // is dropped.
        throw EPaymentErr(QStringLiteral("Ошибка создания интерфейса"));
    }
}

IDataProvPtr CreateDolgOutProv() {
    try {
        auto prov = std::make_shared<TDataProv>();
        prov->SetData(TMyADOData::Create<TDolgOut>());
        return prov;
    } catch (const Exception&) {
        throw EDolgOutErr(QStringLiteral("Ошибка создания экземпляра %1").arg(QStringLiteral("TDolgOut")));
    }
}

IDataProvPtr CreateDolgInProv() {
    try {
        auto prov = std::make_shared<TDataProv>();
        prov->SetData(TMyADOData::Create<TDolgIn>());
        return prov;
    } catch (const EDolgInErr&) {
        throw;
    } catch (const Exception&) {
        throw Exception(QStringLiteral("Ошибка создания экземпляра %1").arg(QStringLiteral("TDataProv")));
    }
}

IDataProvPtr CreateDoverenProv() {
    try {
        auto prov = std::make_shared<TDataProv>();
        prov->SetData(TMyADOData::Create<TDoveren>());
        return prov;
    } catch (const Exception&) {
        // Any creation failure becomes EDoverenErr naming TDoveren.
        throw EDoverenErr(QStringLiteral("Ошибка создания экземпляра %1").arg(QStringLiteral("TDoveren")));
    }
}

}  // namespace noncash
