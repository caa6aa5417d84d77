/*
 * Collects the chosen article numbers in ids_. master_ lists those articles, and detail_ holds
 * their completed journal lines within the date period. A change to the list reloads both
 * datasets, while a change to either date reloads only the detail. An observer on master_
 * refilters detail_ to the master's current article whenever the master resets or moves.
 * MakeReport passes both datasets to a master-detail report maker.
 */
#include "movements/GoodsMovements.h"

#include <QRegularExpression>

#include "core/DatePeriod.h"
#include "platform/data/ControlsDisabled.h"
#include "platform/data/DatasetObserver.h"
#include "platform/data/Field.h"
#include "platform/data/Money.h"
#include "shared/reportmaker/MasterDetailReportMaker.h"

namespace movements {

namespace {

// The same day-month-year text goes into the SQL date literals and into the report title.
QString shortDate(const QDate& d) {
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

}  // namespace

// Keeps the detail on the master's current article.
class TGoodsMovements::MasterFollower : public data::DatasetObserver {
public:
    explicit MasterFollower(TGoodsMovements& owner) : owner_(owner) {}
    void datasetReset(data::Dataset&) override { owner_.FollowMaster(); }
    void currentChanged(data::Dataset&, int) override { owner_.FollowMaster(); }

private:
    TGoodsMovements& owner_;
};

TGoodsMovements::TGoodsMovements(sql::ConnectionPtr conn, TToday today)
    : conn_(std::move(conn)), follower_(std::make_unique<MasterFollower>(*this)) {
    // The default period covers the 60 days up to today, with today taken from the callback when
    // one is given.
    const QDate now = today ? today() : QDate::currentDate();
    dateFrom_ = now.addDays(-60);
    dateTo_ = now;
    master_.setName(QStringLiteral("GoodsMvmntsMaster"));
    detail_.setName(QStringLiteral("GoodsMvmntsDetail"));
    master_.setReadOnly(true);
    detail_.setReadOnly(true);
    master_.setConnection(conn_);
    detail_.setConnection(conn_);
    masterSource_.setDataset(&master_);
    detailSource_.setDataset(&detail_);
    master_.addObserver(follower_.get());
}

TGoodsMovements::~TGoodsMovements() {
    // The observer is removed before follower_ is destroyed, so master_ keeps no pointer to it.
    master_.removeObserver(follower_.get());
}

void TGoodsMovements::SetConnection(sql::ConnectionPtr conn) {
    conn_ = std::move(conn);
    // Both datasets are closed and stay closed; the next reload opens them on the new connection.
    master_.close();
    detail_.close();
    master_.setConnection(conn_);
    detail_.setConnection(conn_);
}

void TGoodsMovements::AddArticles(const QString& ids) {
    // The catalogue writes every number as text followed by a comma (with the blank its text
    // conversion puts before a number); quotes and empty places are dropped. What is left must be
    // article numbers, since the list is written into the statements.
    QString text = ids;
    // For example, " 12, \"34\", ," yields 12 and 34. A part such as -3, 1e3 or a number beyond
    // qlonglong throws, and ids_ is then unchanged because found is appended only after the whole
    // text passes.
    text.remove(QLatin1Char('"'));
    static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    QStringList found;
    for (const QString& part : text.split(QLatin1Char(','))) {
        const QString p = part.trimmed();
        if (p.isEmpty()) continue;
        bool ok = false;
        const qlonglong id = p.toLongLong(&ok);
        if (!number.match(p).hasMatch() || !ok)
            throw EGoodsMovementsError(QStringLiteral("Недопустимый список товаров: %1").arg(ids));
        // Written back from the parsed value, so 007 is stored as 7.
        found << QString::number(id);
    }
    ids_ << found;
    ReloadMaster();
    ReloadDetail();
    if (OnArticlesAdded) OnArticlesAdded();
}

void TGoodsMovements::ClearGoods() {
    ids_.clear();
    ReloadMaster();
    ReloadDetail();
    if (OnGoodsCleared) OnGoodsCleared();
}

void TGoodsMovements::SetDateFrom(const QDate& date) {
    dateFrom_ = date;
    ReloadDetail();
}

void TGoodsMovements::SetDateTo(const QDate& date) {
    dateTo_ = date;
    ReloadDetail();
}

QString TGoodsMovements::IdList() const {
    // With no ids the list is "0", so the statements stay well formed; otherwise every id is
    // followed by a comma, as in "12,34,".
    if (ids_.isEmpty()) return QStringLiteral("0");
    QString list;
    for (const QString& id : ids_) list += id + QLatin1Char(',');
    return list;
}

QString TGoodsMovements::MasterSql(const QString& idList) {
    // The mark column shows the article number, three spaces and the name; rows are ordered by
    // name.
    return QStringLiteral(
               "select idgoods, [idgoods] & \"   \" & [mark] as mark from Goods where idgoods in(") +
           idList + QStringLiteral(") order by Goods.mark");
}

// Example: from 01.03 to 31.03 reads n.data from 01.03 up to, but not including, 01.04. Only
// completed documents (n.done) count, and lines that are equal in every grouped column are summed
// into one amount.
QString TGoodsMovements::DetailSql(const QString& idList, const QDate& from, const QDate& to) {
    // Only the chosen articles' lines are read (the index on Journal.idgoods finds them); the end is
    // the start of the next day, exclusive.
    return QStringLiteral(
               "select str(n.data) & \"     \" & str(j.saletime) as data, n.idnakl, k.kind, "
               "sum(j.amount) as amount, j.price,j.frest, j.idgoods, j.idoper "
               "from (Naklad n inner join Journal j on n.idnakl = j.idnakl) inner join Kind k on n.idk = "
               "k.idk "
               "where (n.data >= datevalue('") +
           shortDate(from) + QStringLiteral("')) and (n.data < datevalue('") +
           shortDate(DatePeriod{from, to}.nextDayStart().date()) +
           QStringLiteral("')) and (n.done) and (j.idgoods in(") + idList +
           QStringLiteral(
               ")) group by n.data, j.saletime, n.idnakl, k.kind, j.price, j.frest, j.idgoods, j.idoper "
               "order by n.data, j.saletime, n.idnakl");
}

QString TGoodsMovements::ReportTitle() const {
    return QStringLiteral("Движение товаров с ") + shortDate(dateFrom_) + QStringLiteral(" по ") +
           shortDate(dateTo_);
}

void TGoodsMovements::Reload(data::Dataset& ds, const QString& sql) {
    // Controls bound to the dataset stay held off through the close, the statement swap and the
    // open.
    data::ControlsDisabled held(ds);
    ds.close();
    ds.setSql(sql);
    ds.open();
}

void TGoodsMovements::ReloadMaster() {
    Reload(master_, MasterSql(IdList()));
}

void TGoodsMovements::ReloadDetail() {
    // With either date invalid, the detail is left as it is.
    if (!dateFrom_.isValid() || !dateTo_.isValid()) return;
    data::ControlsDisabled held(detail_);
    // The old filter is dropped before reopening; FollowMaster sets it again at the end.
    detail_.setFiltered(false);
    Reload(detail_, DetailSql(IdList(), dateFrom_, dateTo_));
    detail_.setSort(QStringLiteral("idgoods"));
    // Formats are applied after the open, and only to fields the statement produced.
    for (const char* name : {"amount", "frest"})
        if (data::Field* f = detail_.findField(QLatin1String(name)))
            f->setDisplayFormat(QStringLiteral("0.##"));
    if (data::Field* f = detail_.findField(QStringLiteral("price"))) f->setDisplayFormat(data::moneyFormat());
    FollowMaster();
}

void TGoodsMovements::FollowMaster() {
    if (!detail_.isActive()) return;
    // Without a master row the filter becomes idgoods = 0; in either case the detail then moves to
    // its first matching line.
    const QVariant id =
        master_.isActive() && !master_.isEmpty() ? master_.value(QStringLiteral("idgoods")) : QVariant();
    detail_.setFilter(QStringLiteral("idgoods = ") + QString::number(id.isNull() ? 0 : id.toLongLong()));
    detail_.setFiltered(true);
    detail_.first();
}

void TGoodsMovements::MakeReport(reportmaker::TMasterDetailReportMaker& report, const QString& title) {
    report.SetTitle(title);
    report.SetMasterDataSet(&master_);
    // The report links its copy of the detail to the master itself: it takes every line.
    detail_.disableControls();
    detail_.setFiltered(false);
    try {
        report.SetDetailDataSet(&detail_);
    } catch (...) {
        FollowMaster();
        detail_.enableControls();
        throw;
    }
    FollowMaster();
    detail_.enableControls();
    report.SetMasterFields(QStringLiteral("idgoods"));
    report.AddMasterColumn(QStringLiteral("mark"));
    using reportengine::HAlign;
    report.AddDetailColumn(QStringLiteral("дата"), QStringLiteral("data"), HAlign::Left, {}, 120);
    report.AddDetailColumn(QStringLiteral("№ накл"), QStringLiteral("idnakl"), HAlign::Right, {}, 80);
    report.AddDetailColumn(QStringLiteral("тип"), QStringLiteral("kind"), HAlign::Right, {}, 100);
    // Quantities and remaining stock print with up to six significant digits, prices with two
    // decimals.
    report.AddDetailColumn(QStringLiteral("кол-во"), QStringLiteral("amount"), HAlign::Right,
                           QStringLiteral("%.6g"), 80);
    report.AddDetailColumn(QStringLiteral("цена"), QStringLiteral("price"), HAlign::Right,
                           QStringLiteral("%8.2f"), 80);
    report.AddDetailColumn(QStringLiteral("остаток"), QStringLiteral("frest"), HAlign::Right,
                           QStringLiteral("%.6g"), 80);
}

void TGoodsMovements::PreviewMovements(const QString& title) {
    reportmaker::TMasterDetailReportMaker report;
    MakeReport(report, title);
    report.ShowReport();
}

}  // namespace movements
