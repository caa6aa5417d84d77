#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>

#include "core/IWaybillTarget.h"
#include "core/IWaybillWindow.h"
#include "waybills/NakladLines.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QToolBar;

namespace db {
class TDataMod;
}
namespace ui {
class DBNavigator;
}

namespace waybills {

class TNakladFormBars;
class TNakladFormCommandListener;
class TNakladHeader;
class TNakladLinesGrid;

// How the prices of a sale's lines change (the sale's pop-up menu).
enum class PriceChange { Percent3, Percent5, Percent10, AtCost, Total };

// What the waybill window reaches of the rest of the program through the main window.
struct NakladFormLinks {
    std::function<void()> openCatalogue;        // the main window's "Товары"
    std::function<QWidget*()> catalogueWindow;  // the open goods catalogue, or null
    std::function<void()> refreshJournal;       // the journal of waybills, when it is open
};

// "Накладная": the one waybill window. It shows whichever waybill is current in the main data
// module's waybill list (moving the list moves the window): the header of its kind, its lines, and
// "Проводка", which posts it into stock. A posted waybill is locked. The catalogue adds articles to
// the open window (Enter, drag and drop, "Записать в накладную"), and other windows open it on a
// waybill or a line through the mediator.
class TNakladForm : public QMainWindow, public IWaybillWindow, public IWaybillTarget {
    Q_OBJECT
public:
    TNakladForm(QWidget* mainWindow, db::TDataMod& data, NakladFormLinks links = {});
    ~TNakladForm() override;

    // Appends a waybill of the kind, dated now, with the kind's place and parties, and makes it the
    // current one. Nothing without a database; a failure is shown ("Ошибка создания документа").
    static bool CreateNaklad(db::TDataMod& data, int kind);
    // A printed form that is not there yet says so instead of pretending (price tags).
    static void NotAvailableYet(const QString& form);

    // The printed forms. idr is the own firm chosen in the form's sub-menu; 0 (the action run
    // without the sub-menu) takes the first own firm by short name. The two spreadsheet forms print
    // the current line and the selected ones into a new workbook in the documents folder and open it.
    void PrintSalesReceipt(qint64 idr);
    void PrintWaybill(qint64 idr);
    // "Накладная с реквизитами", sales only; the preview offers printing and PDF.
    void PrintWithRequisites(qint64 idr);
    // The internal waybill.
    void PrintInternal();
    QMenu* requisitesMenu() const { return requisitesMenu_; }

    // Puts header, lines, menus and buttons into the state of the kind, place and posted flag; a
    // Null or non-numeric kind or place counts as 0.
    void ApplyNakladState(const QVariant& kind, const QVariant& place, bool done);
    // Whether the header is complete for posting; otherwise says which fields are empty.
    bool CheckRequiredFields(int kind);
    // The current waybill's posted flag (false when there is none).
    bool IsDone() const;
    // "Проводка".
    void DoneBtnClick();
    // Deletes the current waybill with its lines after asking.
    void DeleteNaklad();
    // Empties the waybill after asking (the clear button, Ctrl+Del).
    void ClearNaklad();
    // The sale's discounts and "Всего на сумму" on the current and selected lines.
    void ChangeLinePrices(PriceChange mode, double total = 0);
    // What was typed into "Всего на сумму"; the box is emptied afterwards.
    void TotalEntered();
    // Pours the sections and their subsections into the waybill.
    void AddSections(const QList<int>& sections);
    // "Записать в накладную": the sections selected in the catalogue's tree.
    void PourSelectedSections();
    // The commands of other windows.
    void FindNaklad(int idnakl);
    void SelectIdoper(int idoper);
    void RefreshLookupsByGoodsTable();
    // Page Up / Page Down: the previous or next waybill, if there is one.
    void MoveToWaybill(int delta);
    // A tick of "автоматически обновлять": the lines are read again.
    void AutoRefreshTick();

    TNakladHeader* header() const { return header_; }
    TNakladLinesGrid* grid() const { return grid_; }
    QPushButton* doneButton() const { return btnDone_; }
    QToolBar* toolbar() const { return toolbar_; }
    ui::DBNavigator* navigator() const { return navigator_; }
    ui::DBNavigator* linesNavigator() const { return linesNavigator_; }
    QMenu* salePopup() const { return salePopup_; }
    bool salePopupAttached() const { return salePopupAttached_; }
    QLineEdit* totalEdit() const { return edTotal_; }
    QCheckBox* colouringBox() const { return chkColouring_; }
    QCheckBox* autoRefreshBox() const { return chkAutoRefresh_; }
    QTimer* autoRefreshTimer() const { return autoRefreshTimer_; }
    // The main window's action of that name, or the window's own when it has no main window.
    QAction* action(const QString& name) const;

    // IWaybillWindow
    void ResetLinePickers() override;
    void SetToolbarEnabled(bool enabled) override;
    void AdjustToWaybill(int idk, int idow, bool done) override;
    void TakeSelectedArticle() override;
    void ShowWindow() override;
    // IWaybillTarget
    bool isOpen() const override { return true; }
    int kind() const override { return kind_; }
    int idow() const override { return place_; }
    void AddGoods(const QList<qint64>& idgoods) override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TNakladFormBars;
    bool hasWaybill() const;
    qint64 currentNumber() const;
    // Stores pending edits of the header and the lines; false when a line could not be stored.
    bool finishEdits();
    void pour(PourSource source, const QList<qint64>& ids);
    // Reads the lines again and puts the cursor on the line (or the last one).
    void reopenLines(const QVariant& idoper = QVariant());
    void afterPosting(int kind, int place);
    void newArticleFromName(const QString& text);
    void stateFromHeader();
    void saveLayout();
    qint64 firmOrFirst(qint64 idr) const;
    void printSpreadsheet(qint64 idr, bool receipt);

    QWidget* mainWindow_;
    db::TDataMod& data_;
    NakladFormLinks links_;
    int kind_ = 0;
    int place_ = 0;
    bool done_ = false;
    bool applying_ = false;
    TNakladHeader* header_ = nullptr;
    TNakladLinesGrid* grid_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    ui::DBNavigator* navigator_ = nullptr;
    ui::DBNavigator* linesNavigator_ = nullptr;
    QPushButton* btnDone_ = nullptr;
    QMenu* salePopup_ = nullptr;
    QMenu* requisitesMenu_ = nullptr;
    bool salePopupAttached_ = false;
    QLineEdit* edTotal_ = nullptr;
    QCheckBox* chkColouring_ = nullptr;
    QCheckBox* chkAutoRefresh_ = nullptr;
    QTimer* autoRefreshTimer_ = nullptr;
    std::unique_ptr<TNakladFormCommandListener> listener_;
};

}  // namespace waybills
