#pragma once

#include <QMainWindow>
#include <memory>
#include <vector>

#include "payorders/PlatezhkaStore.h"

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSplitter;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace db {
class TDataMod;
}

namespace payorders {

// The main window's actions the window puts on its toolbar (null: the window makes its own).
struct PlatezhkaActions {
    QAction* addNew = nullptr;      // actPltzkAddNew
    QAction* remove = nullptr;      // actPltzkDelete
    QAction* document = nullptr;    // PlatezhkaDocument
    QAction* requisites = nullptr;  // OpenRekvizitAction
};

// "Платежное поручение": the shop's payment orders, one at a time laid out like the paper form, with
// the tree of all orders by year and month on the left. Every change is stored at once; the table is
// never empty while the window is open (an empty one gets a new order, the last is never deleted).
class TFPlatezhka : public QMainWindow {
    Q_OBJECT
public:
    TFPlatezhka(QWidget* mainWindow, db::TDataMod& data, PlatezhkaActions actions = {});
    ~TFPlatezhka() override;

    // "Новая": a new order dated today with sum 0, stored and shown.
    void NewOrder();
    // "Удалить": the current order after asking, unless it is the only one.
    void DeleteOrder();
    // "Документ": the printed order in the preview.
    void PrintDocument();
    // Shows an order (and selects its node); false when there is no such order.
    bool ShowOrder(qint64 idplat);
    // The navigator: first, previous, next, last order.
    void MoveBy(int delta);
    void MoveToEnd(bool last);
    // Builds the tree again and selects the current order's node.
    void BuildOrdersTree();
    // The lists of payers and recipients read again (after the requisites changed).
    void ReloadCounterparties();

    qint64 currentOrder() const { return current_; }
    QTreeWidget* tree() const { return PlatTreeView; }
    QTreeWidgetItem* nodeOf(qint64 idplat) const;
    QComboBox* payerBox() const { return spdnamelookup; }
    QComboBox* recipientBox() const { return recipname; }
    QLineEdit* sumEdit() const { return suma; }
    QDateEdit* dateEdit() const { return data; }
    QPlainTextEdit* purposeEdit() const { return textbox; }
    QLabel* sumInWordsLabel() const { return lblSumapropis; }
    QLabel* numberLabel() const { return lblNumber; }
    // Requisites shown beside the two boxes: okpo, bank, mfo, rs.
    QStringList payerRequisites() const;
    QStringList recipientRequisites() const;
    // Chooses a payer or recipient as the drop-down does (idr; 0 clears it).
    void ChoosePayer(qint64 idr);
    void ChooseRecipient(qint64 idr);
    // What the sum field holds is stored (Enter, leaving the field); false when it is no sum.
    bool CommitSum();
    void CommitText();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildForm();
    QWidget* buildNavigator();
    void fillCounterparties(QComboBox* box, const QString& sql);
    void showRequisites(QComboBox* box, const std::vector<QLabel*>& labels);
    void selectNode(qint64 idplat);
    void showWords(const QVariant& sum);

    db::TDataMod& data_;
    std::unique_ptr<TPlatezhkaStore> store_;
    PlatezhkaActions actions_;
    qint64 current_ = 0;
    bool loading_ = false;

    QToolBar* toolbar_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QTreeWidget* PlatTreeView = nullptr;
    QLabel* lblNumber = nullptr;
    QDateEdit* data = nullptr;
    QComboBox* spdnamelookup = nullptr;
    QComboBox* recipname = nullptr;
    QLineEdit* suma = nullptr;
    QLabel* lblSumapropis = nullptr;
    QPlainTextEdit* textbox = nullptr;
    std::vector<QLabel*> payerLabels_, recipientLabels_;
};

}  // namespace payorders
