#pragma once

#include <QWidget>
#include <memory>

#include "counterparties/RequisitesStore.h"

class QAction;
class QMenu;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace db {
class TDataMod;
}

namespace counterparties {

class TRequisitesGrid;

// The actions of the requisites window. The main window owns them, puts them on its menus and routes
// them to the open window; the window puts the same actions on its toolbar. A window created without
// them (tests, other hosts) makes its own and answers them itself.
struct ReqActions {
    QAction* addName = nullptr;     // ReqAddName
    QAction* editName = nullptr;    // ReqEditName
    QAction* deleteName = nullptr;  // ReqDeleteName
    QAction* save = nullptr;        // ReqSave
    QAction* undo = nullptr;        // EditUndo2
};

// The requisites window ("Реквизиты"): a tree of the four groups of counterparties on the left and
// the grid of the selected counterparty's eleven requisites on the right.
class TFReq : public QWidget {
    Q_OBJECT
public:
    // The window works on the main data module: its connection, and its requisites lists, which
    // follow every change made here.
    TFReq(QWidget* parent, db::TDataMod& data, ReqActions actions = {});
    ~TFReq() override;

    // Roles of the tree items: the counterparty number (0 for a group) and the group's tree index.
    static constexpr int IdrRole = Qt::UserRole + 1;
    static constexpr int GroupRole = Qt::UserRole + 2;

    QTreeWidget* tree() const { return tree_; }
    TRequisitesGrid* grid() const { return grid_; }
    const ReqActions& actions() const { return actions_; }
    // "Сотрудники": the staff dialog, from the window's own toolbar.
    QAction* personsAction() const { return personsAction_; }
    // The counterparty shown in the grid, 0 for none.
    qint64 currentIdr() const { return currentIdr_; }
    // Selects the tree item of a counterparty; false when it is not in the tree.
    bool selectIdr(qint64 idr);

public slots:
    void buildTree();
    void addName();
    void editName();
    void deleteName();
    // Stores the grid of the selected counterparty; false when the database refused.
    bool save();
    void undoEdit();
    // Opens the staff dialog modally.
    void editPersons();

signals:
    // Requisites were stored, added, renamed or deleted: the lists of counterparties elsewhere in
    // the program (the shared datasets, the payment orders' recipients) reload.
    void requisitesChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeActions();
    void showCounterparty(QTreeWidgetItem* item);
    void selectionMoved(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    // Asks to store a changed grid of the counterparty shown; true unless the user... always goes on.
    void offerToSave();
    bool gridChanged();
    QTreeWidgetItem* groupItemOf(QTreeWidgetItem* item) const;
    QTreeWidgetItem* itemOf(qint64 idr) const;
    static void setLeafIcons(QTreeWidgetItem* item);
    void insertSorted(QTreeWidgetItem* group, QTreeWidgetItem* child);
    void updateActions();
    void restoreLayout();
    void storeLayout();

    RequisitesStore store_;
    ReqActions actions_;
    QToolBar* toolbar_;
    QSplitter* splitter_;
    QTreeWidget* tree_;
    TRequisitesGrid* grid_;
    QMenu* treeMenu_;
    QAction* personsAction_;
    qint64 currentIdr_ = 0;
    QTreeWidgetItem* currentItem_ = nullptr;
    bool building_ = false;
};

}  // namespace counterparties
