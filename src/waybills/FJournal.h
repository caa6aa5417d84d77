#pragma once

#include <QVariant>
#include <QWidget>

#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"

class QCheckBox;
class QMenu;
class QSplitter;
class QTimer;
class TDBGridEh;

namespace db {
class TDataMod;
}
namespace ui {
class DBNavigator;
}

namespace waybills {

class TJournalTree;

// "Журнал накладных": the waybills of all kinds with their counterparties, narrowed to the year,
// month or day chosen in the date tree on the left. A waybill is opened in the waybill window by a
// double click, the pop-up item "Открыть накладную" or Enter anywhere in the window. While
// "обновлять данные" is ticked (it is on opening; choosing a node unticks it) the list is read
// again every five seconds; the waybill window refreshes it after creating, deleting and posting.
class TFJournal : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRefreshInterval = 5000;

    TFJournal(QWidget* mainWindow, db::TDataMod& data);
    ~TFJournal() override;

    // Reads the list of the selected node again (adding the tree nodes of days that have waybills
    // and no node yet) and makes its last row current.
    void RefreshJournal();
    // Shows the waybill in the waybill window (made when absent), the waybill list positioned on
    // it or, when it is not there, on its last waybill. A Null number does nothing.
    void OpenNaklad(const QVariant& idnakl);
    // The waybill of the current row.
    void OpenCurrentNaklad();
    // What choosing a tree node does: the auto-refresh stops, the node opens, the list is read for
    // it and the filter row applied again.
    void NodeSelected();
    // One tick of the auto-refresh: the list read again with the same statement, last row current.
    void AutoRefreshTick();

    TJournalTree* tree() const { return tree_; }
    TDBGridEh* grid() const { return grid_; }
    data::Dataset& list() { return list_; }
    ui::DBNavigator* navigator() const { return navigator_; }
    QCheckBox* refreshBox() const { return chkRefresh_; }
    QTimer* refreshTimer() const { return timer_; }
    QMenu* popup() const { return popup_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTree();
    void declareFields();
    void setUpGrid();
    // Reads the list with the statement it has, holding screen updates, and moves to its last row.
    void reopenList();
    void saveLayout();
    void restoreLayout();

    QWidget* mainWindow_;
    db::TDataMod& data_;
    data::Dataset list_{QStringLiteral("qryJournal")};
    data::DataSource source_;
    QSplitter* splitter_ = nullptr;
    TJournalTree* tree_ = nullptr;
    TDBGridEh* grid_ = nullptr;
    ui::DBNavigator* navigator_ = nullptr;
    QCheckBox* chkRefresh_ = nullptr;
    QTimer* timer_ = nullptr;
    QMenu* popup_ = nullptr;
    int storedTreeWidth_ = 0;
    bool treeJustBuilt_ = false;
};

}  // namespace waybills
