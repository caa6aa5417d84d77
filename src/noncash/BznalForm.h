#pragma once

#include <QMainWindow>
#include <memory>

#include "core/DataIntf.h"
#include "noncash/NonCashPrinting.h"
#include "platform/Currency.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;
class TDBGridEh;

namespace noncash {

class TAccntsProv;
class TAccnTextProv;
class TRawProdProv;
class TRawVzvrtProv;
class TProducedProv;
class TVozvrtProv;
class TPaymntProv;
class TBuyer;
class TBznGUIListener;
class TBznButtnsListener;
class TBznToolbarLstnr;

// "Безнал": for the buyer chosen in the toolbar, the shipments and returns not yet on an invoice, the
// buyer's invoices and, for the current invoice, its payments, bound shipments and returns, text,
// debt transfers and power of attorney, with the invoice's running balance. The window holds no
// business rules: its buttons send broker commands, the data listeners change the data, and its
// three GUI listeners move the focus, switch tabs and enable the buttons.
class TfrmBznal : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmBznal(QWidget* mainWindow);
    ~TfrmBznal() override;

    // Toolbar
    QToolBar* tlbrTop = nullptr;
    QComboBox* tbxcmbxBuyer = nullptr;
    QComboBox* tbxcmbxSeller = nullptr;
    QToolButton* tbxsbmDocs = nullptr;
    QAction* tbxtmAccntDoc = nullptr;
    QAction* tbxtmBillDoc = nullptr;
    QAction* tbxtmDolg = nullptr;
    // Left panel
    QWidget* pnlLeft = nullptr;
    QTabWidget* pgcntrlRawProdcd = nullptr;
    TDBGridEh* grvwRawProd = nullptr;
    TDBGridEh* grvwRawVzvrt = nullptr;
    TDBGridEh* grvwDolg = nullptr;
    QWidget* tbshtDolg = nullptr;
    QPushButton* btnTrans = nullptr;
    QPushButton* btnRawUpdate = nullptr;
    QPushButton* btnRwVzvTrans = nullptr;
    QPushButton* btnRawVzvrUpdate = nullptr;
    // Right panel
    QTabWidget* pgcntrlAccnts = nullptr;
    TDBGridEh* grvwAccnts = nullptr;
    TDBGridEh* grvwPaymnt = nullptr;
    QPushButton* btnAccNew = nullptr;
    QPushButton* btnAccDel = nullptr;
    QPushButton* btnAccDone = nullptr;
    QPushButton* btnPaymnNew = nullptr;
    QPushButton* btnPaymnDel = nullptr;
    QTabWidget* pgcntrlAccntBottm = nullptr;
    QWidget* tbshtProdcd = nullptr;
    QWidget* tbshtAccVozvrt = nullptr;
    QWidget* tbshtAccText = nullptr;
    QWidget* tbshtPrint = nullptr;
    QWidget* tbshtBalance = nullptr;
    TDBGridEh* grvwProdcd = nullptr;
    TDBGridEh* grvwVozvrt = nullptr;
    TDBGridEh* grvwAccText = nullptr;
    TDBGridEh* grvwDolgIn = nullptr;
    TDBGridEh* grvwDolgOut = nullptr;
    QPushButton* btnProdDel = nullptr;
    QPushButton* btnVzvrtDel = nullptr;
    QPushButton* btnAccTxtCreate = nullptr;
    QPushButton* btnAccTxtClear = nullptr;
    QPushButton* btnAccTextNew = nullptr;
    QPushButton* btnAccTextDel = nullptr;
    QPushButton* btnInvoice = nullptr;
    QPushButton* btnBill = nullptr;
    QPushButton* btnDolgNew = nullptr;
    QPushButton* btnDolgDel = nullptr;
    QGroupBox* rdgrpDate = nullptr;
    QGroupBox* rdgrpNomer = nullptr;
    QGroupBox* rdgrpBuyer = nullptr;
    QLineEdit* dbedtDovrn = nullptr;
    QLineEdit* dbedtDovPerson = nullptr;
    QPlainTextEdit* dbmemNote = nullptr;
    QLabel* lbDolg = nullptr;
    QLineEdit* edtDolg = nullptr;
    QTimer* tmrCreate = nullptr;

    // The work of the timer 100 ms after opening: providers, listeners, grids, the stored buyer.
    void CreateProviders();
    bool ProvidersCreated() const { return accounts_ != nullptr; }

    int CurrentBuyer() const { return buyer_; }
    // Makes the buyer with this number current in the toolbar (reloading every list); false when the
    // combo has no such buyer.
    bool SelectBuyer(int idr);
    int CurrentInvoice() const;
    bool CurrentInvoiceClosed() const;
    Currency Balance() const { return balance_; }

    void UpdateBalance();
    void UpdateButtons();
    void RecalcInvoiceSum();
    // Shows the debtors tab (creating its list on first use).
    void ShowDebtorsTab();
    // Prints the current invoice's document on behalf of the own firm of the toolbar: pending input
    // is saved first, then the preview shows what is stored.
    void PrintDocument(BznDocument document, BznPrintOptions options);

    // Button handlers
    void btnAccNewClick();
    void btnAccDelClick();
    void btnAccDoneClick();
    void btnPaymnNewClick();
    void btnPaymnDelClick();
    void btnTransClick();
    void btnRwVzvTransClick();
    void btnProdDelClick();
    void btnVzvrtDelClick();
    void btnAccTextNewClick();
    void btnAccTextDelClick();
    void btnAccTxtCreateClick();
    void btnAccTxtClearClick();
    void btnDolgNewClick();
    void btnDolgDelClick();
    void btnInvoiceClick();
    void btnBillClick();
    void tbxtmDolgClick();
    void grvwDolgDblClick();

    TAccntsProv* Accounts() const { return accounts_.get(); }
    data::Dataset* RawProd() const;
    data::Dataset* RawVzvrt() const;
    data::Dataset* Prodcd() const;
    data::Dataset* Vozvrt() const;
    data::Dataset* Lines() const;
    data::Dataset* Payments() const;
    data::Dataset* DolgIn() const;
    data::Dataset* DolgOut() const;
    data::Dataset* Doveren() const;
    TBznGUIListener* GUIListener() const { return gui_.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildToolbar();
    QWidget* BuildLeft();
    QWidget* BuildRight();
    void ConfigureGrids();
    void BindGrids();
    void BuyerChanged();
    void SendRowsCommand(TDBGridEh* grid, uint8_t command);
    int RadioValue(QGroupBox* group) const;
    void ShowDoveren();
    void SaveDoveren();
    void ShowSellerNote();
    void RestoreLayout();
    void SaveLayout();
    QList<TDBGridEh*> Grids() const;

    int buyer_ = 0;
    Currency balance_;
    bool loadingBuyers_ = false;
    QSplitter* mainSplitter_ = nullptr;
    QSplitter* rightSplitter_ = nullptr;
    QSplitter* topSplitter_ = nullptr;
    QSplitter* transSplitter_ = nullptr;
    std::unique_ptr<TBuyer> buyers_;
    IDataPtr sellers_;
    std::shared_ptr<TRawProdProv> rawProd_;
    std::shared_ptr<TAccntsProv> accounts_;
    std::shared_ptr<TRawVzvrtProv> rawVzvrt_;
    std::shared_ptr<TAccnTextProv> lines_;
    std::shared_ptr<TProducedProv> prodcd_;
    std::shared_ptr<TVozvrtProv> vozvrt_;
    std::shared_ptr<TPaymntProv> payments_;
    IDataProvPtr dolgIn_, dolgOut_, doveren_;
    std::unique_ptr<TBznGUIListener> gui_;
    std::unique_ptr<TBznButtnsListener> buttons_;
    std::unique_ptr<TBznToolbarLstnr> toolbar_;
};

}  // namespace noncash
