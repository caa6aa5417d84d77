#pragma once

#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "core/ICatalogue.h"
#include "goods/GoodsSql.h"
#include "platform/sql/Connection.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QSplitter;
class QTimer;
class QToolBar;
class QWidget;

namespace db {
class TDataMod;
}

namespace ui {
class DBNavigator;
}

namespace goods {

class TdmGoods;
class TGoodsFormBars;
class TGoodsFormCommandListener;
class TGoodsGUIListnr;
class TGoodsGrid;
class TTypesTree;

// "Справочник товаров": the section tree on the left, the goods of the chosen sections on the right,
// the catalogue's toolbars above and the navigator and the hint panel below. The main window's
// actions call its operations; other windows reach it through its listeners.
class TGoodsForm : public QMainWindow, public ICatalogue {
    Q_OBJECT
    friend class TGoodsFormBars;

public:
    // Actions are looked up in the main window by name (the catalogue buttons are main-window
    // actions); an action the main window does not have is made here.
    // The window works on the main data module: its connection and its shared goods list.
    TGoodsForm(QWidget* mainWindow, db::TDataMod& data);
    ~TGoodsForm() override;

    // The start-up tick, 100 ms after creation: the data module and the tree.
    void StartUp();
    QTimer* startUpTimer() const { return startTimer_; }

    // Section operations (AddType, AddSubType, EditType, DelType).
    void AddSection();
    void AddSubsection();
    void RenameSection();
    void DeleteSection();

    void SetViewMode(ViewMode mode);
    // The action Zakaz: catalogue ↔ order view.
    void Zakaz();
    // The action ZakazFilter: order view ↔ only the articles to order.
    void ZakazFilter();
    // The action CtrlFSearch: the next article whose name holds a typed fragment.
    void Search() { searchInGrid(); }
    void BuildGoodsQuery();
    const QString& sectionCondition() const { return sectionCondition_; }
    QString SelectedIdList();
    QString SelectedSectionsText() const;
    // The sections selected in the tree, in selection order (-1: all goods).
    QList<int> SelectedSectionIds() const;
    void ShowGoodsMovements();
    QWidget* goodsMovementsPanel() const { return movementsPanel_; }
    void PrintStocktakingList(bool selectedOnly);
    void PrintGoodsList();
    // Recomputes the footer totals of the grid.
    void RecalcFooters();

    // The window messages: $0400 reopens the goods list; $0402 follows a stored change of the goods.
    void ReopenGoods();
    void GoodsTableChanged();
    static int reopenGoodsEventType();
    static int goodsChangedEventType();

    // ICatalogue: what price changes, the order, tags and the price list need of the window.
    QWidget* catalogueWindow() override { return this; }
    sql::ConnectionPtr catalogueConnection() override { return conn_; }
    data::Dataset* goodsList() override;
    bool isOrderView() const override;
    QList<qint64> selectedOrCurrentIds() override;
    void clearRowSelection() override;
    QList<int> selectedSectionIds() const override { return SelectedSectionIds(); }
    bool roundPrices() const override;
    void goodsChangedBehind() override;
    void showOrderWeeks(int weeks) override;

    TdmGoods* dmGoods() const { return dm_.get(); }
    TTypesTree* typesTree() const { return tree_; }
    TGoodsGrid* goodsGrid() const { return grid_; }
    QLabel* hintPanel() const { return pnlHint_; }
    QAction* action(const QString& name) const;
    // The grid's pop-up menu for the current view mode and "Контекстное меню" choice.
    QMenu* gridPopupMenu() const;

signals:
    // The goods list changed as the user sees it (sections, filter, stored change).
    void goodsReloaded();

private slots:
    void closeGoodsMovements();

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QAction* ensureAction(const QString& name, const QString& caption, const QString& hint = {},
                          std::function<void()> handler = {});
    void createActions();
    void LoadSectionTree(int selectId);
    void sectionsChanged();
    void updateSectionActions();
    void onSectionDropped(int idtype, int target, bool asSibling);
    void onGoodsDropped(const QList<qint64>& idgoods, int target);
    void searchInGrid();
    int contextMenuChoice() const;

    QWidget* mainWindow_;
    db::TDataMod& data_;
    sql::ConnectionPtr conn_;
    std::unique_ptr<TdmGoods> dm_;
    std::unique_ptr<TGoodsFormCommandListener> commandListener_;
    std::unique_ptr<TGoodsGUIListnr> guiListener_;
    QTimer* startTimer_ = nullptr;
    TTypesTree* tree_ = nullptr;
    TGoodsGrid* grid_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QWidget* rightPart_ = nullptr;
    QLabel* pnlHint_ = nullptr;
    QToolBar* tbxtlbrTypes_ = nullptr;
    QToolBar* tbxtlbrGoods_ = nullptr;
    QToolBar* tbxtlbrZakaz_ = nullptr;
    ui::DBNavigator* DBNavigator1_ = nullptr;
    QMenu* typesPopup_ = nullptr;
    QMenu* zakazPopup_ = nullptr;
    QMenu* pmnPrcnt_ = nullptr;
    QMenu* pmnEdtPrc_ = nullptr;
    QMenu* pmnEdtZak_ = nullptr;
    QMenu* sbmRetailFromPrice_ = nullptr;
    QMenu* sbmRetailFromPurchase_ = nullptr;
    QMenu* sbmPurchase_ = nullptr;
    QActionGroup* contextGroup_ = nullptr;
    QAction* tm_[3] = {nullptr, nullptr, nullptr};
    QAction* tbxtmDoRound_ = nullptr;
    QPointer<QWidget> movementsPanel_;
    QTimer* movementsCloseTimer_ = nullptr;
    std::optional<QIcon> zakazIcon_;
    QString sectionCondition_;
    bool loaded_ = false;
};

}  // namespace goods
