/*
 * Wires up the catalogue's goods table: an in-memory table fed by a data driver with its own SQL
 * statements, a unit lookup, and a data source for the grid. Dataset handlers set in the
 * constructor enforce the article rules. Inserts need a usable selected section, posts need a
 * name, deletes first pass GoodsRules::hideArticle, and every stored change ends in goodsChanged.
 * The selected section comes from a callback. openGoods swaps the select statement and reopens the
 * table. Scrolling restarts a single-shot timer whose timeout emits the current article's section
 * path.
 */
#include "goods/dmGoods.h"

#include <QTimer>

#include "goods/GoodsErrors.h"
#include "goods/GoodsRules.h"
#include "goods/GoodsSql.h"
#include "platform/data/DataDriver.h"
#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"
#include "platform/data/MemTable.h"
#include "platform/data/Money.h"
#include "platform/ui/Dialogs.h"

namespace goods {

using data::FieldType;

// sections_ is built from *conn_ in the initializer list, so conn_ must stay declared before it.
TdmGoods::TdmGoods(QObject* owner, sql::ConnectionPtr conn)
    : QObject(owner), conn_(std::move(conn)), sections_(*conn_) {
    setObjectName(QStringLiteral("dmGoods"));
    // The unit table is created first because the lookup field in createGoodsFields points at it.
    edizm_ = std::make_unique<data::Dataset>(QStringLiteral("Edizm"));
    edizm_->setConnection(conn_);
    edizm_->setSql(QStringLiteral("select * from Edizm order by ed"));
    edizm_->setReadOnly(true);

    dtdrvGds_ = std::make_shared<data::DataDriver>(conn_);
    dtdrvGds_->setKeyFields(QStringLiteral("idgoods"));
    mtbGds_ = std::make_unique<data::MemTable>(QStringLiteral("mtbGds"));
    mtbGds_->setConnection(conn_);
    mtbGds_->setDataDriver(dtdrvGds_);
    // Fields, handlers and statements are all in place before the data source attaches to the
    // table.
    createGoodsFields();
    wireGoodsEvents();
    SetGoodsCommands();

    dsGoods_ = std::make_unique<data::DataSource>(mtbGds_.get());
    dsGoods_->setAutoEdit(false);

    hintTimer_ = new QTimer(this);
    hintTimer_->setObjectName(QStringLiteral("HintTimer"));
    hintTimer_->setSingleShot(true);
    // Each afterScroll restarts the timer, so the path is emitted only once scrolling pauses for
    // 500 ms.
    hintTimer_->setInterval(500);
    connect(hintTimer_, &QTimer::timeout, this, &TdmGoods::ShowGoodsPath);
}

TdmGoods::~TdmGoods() {
    // Stopping the timer keeps ShowGoodsPath from firing during teardown; the data source, which
    // points at mtbGds_, is released before any member is destroyed.
    hintTimer_->stop();
    dsGoods_.reset();
}

void TdmGoods::createGoodsFields() {
    data::Dataset& t = *mtbGds_;
    t.addField(QStringLiteral("mark"), FieldType::WideString, 255);
    t.addField(QStringLiteral("catnomer"), FieldType::WideString, 100);
    t.addField(QStringLiteral("price"), FieldType::Float).setDisplayFormat(data::moneyFormat());
    t.addField(QStringLiteral("zak"), FieldType::Float).setDisplayFormat(data::moneyFormatExtra());
    t.addField(QStringLiteral("sold"), FieldType::Float).setDisplayFormat(QStringLiteral("0.####"));
    t.addField(QStringLiteral("rest1"), FieldType::Float).setDisplayFormat(QStringLiteral("0.####"));
    t.addField(QStringLiteral("rest2"), FieldType::Float).setDisplayFormat(QStringLiteral("0.####"));
    t.addField(QStringLiteral("idtype"), FieldType::Integer);
    t.addField(QStringLiteral("ided"), FieldType::Integer);
    t.addField(QStringLiteral("idgoods"), FieldType::AutoInc).setUpdateFlags(data::InKey);
    t.addField(QStringLiteral("chk"), FieldType::Boolean).setDefaultExpression(QStringLiteral("0"));
    // Shows the unit name: the row's ided is matched against ided in edizm_, and ed is taken from
    // the match.
    t.addLookupField(
        QStringLiteral("edizm"), FieldType::WideString, 50,
        data::LookupDef{edizm_.get(), QStringLiteral("ided"), QStringLiteral("ided"), QStringLiteral("ed")});
    // These calculated fields are filled in onCalcFields.
    t.addCalcField(QStringLiteral("procent"), FieldType::Float);
    t.addCalcField(QStringLiteral("recnomer"), FieldType::Integer);
    t.addCalcField(QStringLiteral("sumprice1"), FieldType::Float);
    t.addCalcField(QStringLiteral("sumzak1"), FieldType::Float);
    t.addField(QStringLiteral("hidden"), FieldType::Boolean);
    t.addField(QStringLiteral("ID"), FieldType::WideString, 20);
    t.addField(QStringLiteral("IDmark"), FieldType::WideString, 255);
    // A name typed in the grid starts with a capital letter.
    t.field(QStringLiteral("mark")).onSetText = [](data::Field& f, const QString& text) {
        // Empty text stores null, not an empty string.
        f.setValue(text.isEmpty() ? QVariant() : QVariant(GoodsRules::capitalizeFirst(text)));
    };
}

void TdmGoods::SetGoodsCommands() {
    dtdrvGds_->setSelectSql(GoodsSql::selectAll());
    dtdrvGds_->setRefreshSql(GoodsSql::reReadById());
    dtdrvGds_->setInsertSql(GoodsSql::insertStatement());
    dtdrvGds_->setUpdateSql(GoodsSql::updateStatement());
    dtdrvGds_->setDeleteSql(GoodsSql::deleteStatement());
}

void TdmGoods::wireGoodsEvents() {
    data::Dataset& t = *mtbGds_;
    t.beforeInsert = [this](data::Dataset&) {
        // No section, or " Все товары": a new article would have nowhere to go.
        if (!GoodsRules::canInsertInto(SelectedSectionId())) throw EAbort();
    };
    t.onNewRecord = [this](data::Dataset& ds) {
        // The insert statement's idtypevalue parameter takes the section selected when the row is
        // created, not when it is posted.
        dtdrvGds_->params(data::DataDriver::Statement::Insert)[QStringLiteral("idtypevalue")] =
            SelectedSectionId();
        ds.setValue(QStringLiteral("chk"), false);
    };
    t.onCalcFields = [](data::Dataset& ds) {
        const QVariant price = ds.value(QStringLiteral("price"));
        const QVariant zak = ds.value(QStringLiteral("zak"));
        // When GoodsRules gives no procent, the field is left null.
        const auto p = GoodsRules::procent(price, zak);
        ds.setValue(QStringLiteral("procent"), p ? QVariant(*p) : QVariant());
        const double rest1 = ds.value(QStringLiteral("rest1")).toDouble();
        // Totals at the first stock: price 12.5 with rest1 4 gives sumprice1 50; a null price or
        // stock counts as 0.
        ds.setValue(QStringLiteral("sumprice1"), price.toDouble() * rest1);
        ds.setValue(QStringLiteral("sumzak1"), zak.toDouble() * rest1);
        ds.setValue(QStringLiteral("recnomer"), ds.recNo());
    };
    t.beforePost = [](data::Dataset& ds) {
        // A blank name shows a message, drops the row's edits and aborts the post, so nothing is
        // stored.
        if (GoodsRules::isBlankName(ds.value(QStringLiteral("mark")).toString())) {
            ui::Dialogs::instance().messageBox(GoodsRules::kEmptyName, QStringLiteral("Внимание"),
                                               ui::Icon::Information, ui::Ok);
            ds.cancel();
            throw EAbort();
        }
    };
    t.afterPost = [this](data::Dataset& ds) {
        // The driver gives a new row the counter the database chose; only a row that still has a
        // temporary negative code is found again by its name.
        const bool stillTemporary = ds.value(QStringLiteral("idgoods")).toLongLong() < 0;
        // The refresh statement is chosen anew on each post, so a row that already has a real code
        // is re-read by id.
        dtdrvGds_->setRefreshSql(stillTemporary ? GoodsSql::reReadByMark() : GoodsSql::reReadById());
        ds.refreshRecord();
        NotifyGoodsChanged();
    };
    t.beforeDelete = [this](data::Dataset& ds) {
        // Without a connection the hiding step is skipped and the delete goes ahead.
        if (!dtdrvGds_->connection()) return;
        // ERestNotZero is caught first so that it shows its own message, and any other Exception
        // shows kCannotDelete; both cases cancel edits and abort the delete.
        try {
            GoodsRules::hideArticle(*conn_, ds.value(QStringLiteral("idgoods")).toLongLong(),
                                    ds.value(QStringLiteral("rest1")), ds.value(QStringLiteral("rest2")));
        } catch (const ERestNotZero& e) {
            ui::showError(e.message());
            if (ds.isEditing()) ds.cancel();
            throw EAbort();
        } catch (const Exception&) {
            ui::showError(GoodsRules::kCannotDelete);
            if (ds.isEditing()) ds.cancel();
            throw EAbort();
        }
    };
    t.afterDelete = [this](data::Dataset&) { NotifyGoodsChanged(); };
    t.afterScroll = [this](data::Dataset&) { hintTimer_->start(); };
}

void TdmGoods::openGoods(const QString& selectStatement) {
    // The new statement takes effect on the reopen; the unit table is opened only when inactive,
    // so the lookup has its rows.
    dtdrvGds_->setSelectSql(selectStatement);
    mtbGds_->close();
    if (!edizm_->isActive()) edizm_->open();
    mtbGds_->open();
}

void TdmGoods::NotifyGoodsChanged() {
    emit goodsChanged();
}

QString TdmGoods::goodsPath() const {
    if (!mtbGds_->isActive() || mtbGds_->isEmpty()) return QString();
    const QVariant id = mtbGds_->value(QStringLiteral("idgoods"));
    // Unsaved rows, or rows still holding a temporary negative code, get no path.
    if (id.isNull() || id.toLongLong() <= 0) return QString();
    const TSectionTree& tree = sections_.tree();
    QStringList names;
    int guard = 0;
    // Walks up the parents from the article's section, prepending names: section 12 "Drills" under
    // 3 "Tools", with nothing above, gives "Tools\Drills". The guard caps the walk at size()+1
    // steps, so a cycle in the parent links still ends.
    for (int s = mtbGds_->value(QStringLiteral("idtype")).toInt();
         s > 0 && tree.contains(s) && guard <= tree.size(); s = tree.parentOf(s), ++guard)
        names.prepend(tree.node(s)->name);
    return names.join(QLatin1Char('\\'));
}

void TdmGoods::ShowGoodsPath() {
    emit hintChanged(goodsPath());
}

}  // namespace goods
