#pragma once

#include <QDate>
#include <QMainWindow>
#include <memory>
#include <optional>

#include "expenses/ChargesPeriod.h"
#include "shared/datetree/DayTree.h"

class QAction;
class QSplitter;
class QToolBar;
class QTreeWidgetItem;
class QIcon;

namespace data {
class Dataset;
class DataSource;
}  // namespace data
namespace db {
class TDataMod;
}
namespace ui {
class DBNavigator;
}
class TDBGridEh;

namespace expenses {

class TChargesFormCommandListener;

// "Расходы": the tree of the years, months and days of the last year with expenses (and today) on
// the left; a year or a month shows the total per expense name, a day its expenses, which can be
// added, changed and deleted there. "Добавить дата" or a right click on the tree adds another day.
class TFCharges : public QMainWindow {
    Q_OBJECT
public:
    TFCharges(QWidget* mainWindow, db::TDataMod& data);
    ~TFCharges() override;

    QToolBar* tbxtlbrTop = nullptr;
    QAction* tmAddDate = nullptr;
    datetree::DayTree* DailyTreeView = nullptr;
    TDBGridEh* ChargesGrid = nullptr;
    ui::DBNavigator* DBNavigator1 = nullptr;
    data::Dataset& dsCharges() const { return *dsCharges_; }

    // Reads the tree again from the expenses of the last 365 days, adds today and selects it.
    void BuildTree();
    // Finds or adds the year, month and day of the date, each level in calendar order, and selects
    // the day (which shows it in the grid).
    void AddDate(const QDate& date);
    // The period of a node (a year, month or day node of the tree).
    static TChargesPeriod PeriodOf(const QTreeWidgetItem* node);
    // The day of a day node; nothing for a year or month node.
    static std::optional<QDate> DayOf(const QTreeWidgetItem* node);
    // The period shown now.
    std::optional<TChargesPeriod> CurrentPeriod() const { return period_; }

    // Asks for a date ("Введите дату") and sends it to the window's listener through the mediator.
    void tmAddDateClick();

    // The node of a year ("2024"), of a month under a year ("Март") and of a day under a month ("05").
    QTreeWidgetItem* FindYear(int year) const;
    static QTreeWidgetItem* FindMonth(QTreeWidgetItem* year, int month);
    static QTreeWidgetItem* FindDay(QTreeWidgetItem* month, int day);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DailyTreeViewChange(QTreeWidgetItem* node);
    void ShowPeriod(const TChargesPeriod& period);
    void dsChargesBeforeInsert();
    void dsChargesBeforePost();
    void RecalcFooter();
    // The picture of a year or month node (closed and open folders) or of a day node.
    QIcon LevelIcon(bool day) const;
    void RestoreLayout();
    void SaveLayout();

    db::TDataMod& data_;
    std::unique_ptr<data::Dataset> dsCharges_;
    data::DataSource* source_ = nullptr;
    QSplitter* splitter_ = nullptr;
    std::optional<TChargesPeriod> period_;
    std::unique_ptr<TChargesFormCommandListener> listener_;
};

}  // namespace expenses
