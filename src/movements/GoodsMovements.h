#pragma once

#include <QDate>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/Exception.h"
#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"
#include "platform/sql/Connection.h"

namespace reportmaker {
class TMasterDetailReportMaker;
}

namespace movements {

// An article list that is not made of article numbers.
TOVARIX_EXCEPTION(EGoodsMovementsError, Exception)

// The movements of chosen goods over a period: the master lists the chosen articles ("id   name"),
// the detail every line of a posted waybill that moved one of them in the period. The detail holds
// the lines of all chosen articles and shows those of the master's current article.
class TGoodsMovements {
public:
    using TToday = std::function<QDate()>;

    // The period starts at today minus 60 days and ends today.
    explicit TGoodsMovements(sql::ConnectionPtr conn = {}, TToday today = {});
    ~TGoodsMovements();
    TGoodsMovements(const TGoodsMovements&) = delete;
    TGoodsMovements& operator=(const TGoodsMovements&) = delete;

    void SetConnection(sql::ConnectionPtr conn);
    // Appends the ids as the catalogue delivered them ("12,15,"), reloads both lists and calls the
    // added handler. Anything but article numbers and commas is refused (EGoodsMovementsError).
    void AddArticles(const QString& ids);
    // Forgets the articles, reloads the master and calls the cleared handler.
    void ClearGoods();
    // Each setter reloads the detail.
    void SetDateFrom(const QDate& date);
    void SetDateTo(const QDate& date);
    QDate DateFrom() const { return dateFrom_; }
    QDate DateTo() const { return dateTo_; }

    data::Dataset& Master() { return master_; }
    data::Dataset& Detail() { return detail_; }
    data::DataSource* MasterSource() { return &masterSource_; }
    data::DataSource* DetailSource() { return &detailSource_; }

    std::function<void()> OnArticlesAdded;
    std::function<void()> OnGoodsCleared;

    // The chosen ids as one list for in( ), each followed by a comma; "0" when there are none.
    QString IdList() const;
    static QString MasterSql(const QString& idList);
    // Lines of posted waybills dated from the start of `from` up to the end of `to` (a waybill at
    // 23:59 of the last day counts, one at 00:00 of the next day does not).
    static QString DetailSql(const QString& idList, const QDate& from, const QDate& to);
    // "Движение товаров с 01.02.2009 по 15.03.2009".
    QString ReportTitle() const;

    // The master-detail report of both lists, built on copies of them.
    void MakeReport(reportmaker::TMasterDetailReportMaker& report, const QString& title);
    // Builds the report and shows it in the preview.
    void PreviewMovements(const QString& title);

private:
    class MasterFollower;
    void ReloadMaster();
    void ReloadDetail();
    static void Reload(data::Dataset& ds, const QString& sql);
    // Shows the detail lines of the master's current article.
    void FollowMaster();

    sql::ConnectionPtr conn_;
    QStringList ids_;
    QDate dateFrom_;
    QDate dateTo_;
    data::Dataset master_;
    data::Dataset detail_;
    data::DataSource masterSource_;
    data::DataSource detailSource_;
    std::unique_ptr<MasterFollower> follower_;
};

}  // namespace movements
