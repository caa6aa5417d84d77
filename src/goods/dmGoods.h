#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "goods/SectionCatalog.h"
#include "platform/sql/Connection.h"

class QTimer;

namespace data {
class Dataset;
class DataDriver;
class DataSource;
}  // namespace data

namespace goods {

// The data module behind the catalogue window: the sections (`mtbTyp`) and the goods of the chosen
// sections (`mtbGds` fed by `dtdrvGds`, shown through `dsGoods`). It enforces the catalogue's rules
// for articles: a new article goes to the selected section, needs a name, is never removed but
// hidden, and only without stock. After every stored change it announces that the goods changed.
class TdmGoods : public QObject {
    Q_OBJECT
public:
    TdmGoods(QObject* owner, sql::ConnectionPtr conn);
    ~TdmGoods() override;

    sql::Connection& connection() const { return *conn_; }
    const sql::ConnectionPtr& connectionPtr() const { return conn_; }
    TSectionCatalog& sections() { return sections_; }
    data::Dataset& mtbGds() const { return *mtbGds_; }
    data::DataDriver& dtdrvGds() const { return *dtdrvGds_; }
    data::DataSource& dsGoods() const { return *dsGoods_; }
    // The unit list the column "ед. изм." looks its names up in.
    data::Dataset& edizm() const { return *edizm_; }

    // The statements of the goods driver.
    void SetGoodsCommands();
    // The section the tree has selected: its idtype, 0 without a selection, −1 for " Все товары".
    void setSelectedSectionSource(std::function<int()> source) { selectedSection_ = std::move(source); }
    int SelectedSectionId() const { return selectedSection_ ? selectedSection_() : 0; }
    // Opens the goods for a select statement (the window builds it from the chosen sections).
    void openGoods(const QString& selectStatement);

    // Tells the rest of the program that the goods table changed.
    void NotifyGoodsChanged();
    // Puts the section path of the current article into the hint (through hintChanged).
    void ShowGoodsPath();
    QString goodsPath() const;
    QTimer* hintTimer() const { return hintTimer_; }

signals:
    // Posted after every stored change (the catalogue's $0402): lookups and totals follow.
    void goodsChanged();
    void hintChanged(const QString& text);

private:
    void createGoodsFields();
    void wireGoodsEvents();

    sql::ConnectionPtr conn_;
    TSectionCatalog sections_;
    std::unique_ptr<data::Dataset> edizm_;
    std::unique_ptr<data::Dataset> mtbGds_;
    std::shared_ptr<data::DataDriver> dtdrvGds_;
    std::unique_ptr<data::DataSource> dsGoods_;
    std::function<int()> selectedSection_;
    QTimer* hintTimer_;
};

}  // namespace goods
