/*
 * The waybill editing window, built over the shared data module's header dataset (NakladQuery) and
 * lines dataset (JournalQuery). The current header's kind, place and posted flag flow through
 * ApplyNakladState, which sets up the header widget, the lines grid, actions and navigator
 * buttons. Articles or sections dropped on the grid go through AddGoods or AddSections to pour,
 * which inserts the lines and then reopens them. Posting runs TNakladPosting with dialogs that
 * store pending edits first, then reopens the affected datasets. The constructor registers the
 * window with the mediator, the data module, the module seams and the application's event filter,
 * and the destructor undoes each registration.
 */
#include "waybills/NakladForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/Mediator.h"
#include "core/ModuleSeams.h"
#include "core/ShowWaybill.h"
#include "core/WindowFunctions.h"
#include "core/WindowMessages.h"
#include "db/DataMod.h"
#include "platform/data/ControlsDisabled.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guarded.h"
#include "shared/windows/WindowLayout.h"
#include "waybills/LinePrices.h"
#include "waybills/NakladFormBars.h"
#include "waybills/NakladFormCommandListener.h"
#include "waybills/NakladHeader.h"
#include "waybills/NakladKinds.h"
#include "waybills/NakladLinesGrid.h"
#include "waybills/NakladPosting.h"
#include "waybills/NakladStore.h"

namespace waybills {

namespace {

// The object name, also the key under which the window's layout is stored.
const QString kForm = QStringLiteral("NakladForm");

// A value that does not convert gives 0, so a Null kind or place means "none".
int asNumber(const QVariant& v) {
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n : 0;
}

// A dataset without a connection is left alone; otherwise close and open read it again.
void reopen(data::Dataset& ds) {
    if (!ds.connection()) return;
    ds.close();
    ds.open();
}

// The window's answers while a waybill is posted: pending edits are stored first (a line that
// cannot be stored stops the posting silently), and an incomplete header puts the focus on the
// field it names.
class TFormPostingDialogs : public TPostingMessageBoxes {
public:
    // finish returns whether pending edits were stored. The header is held by reference and must
    // outlive the dialogs.
    TFormPostingDialogs(std::function<bool()> finish, TNakladHeader& header)
        : finish_(std::move(finish)), header_(header) {}
    void FinishPendingEdits() override {
        if (!finish_()) throw EAbort();
    }
    void ShowIncomplete(const RequiredFieldsCheck& check) override {
        TPostingMessageBoxes::ShowIncomplete(check);
        // After the standard message the cursor goes to the field the check names.
        header_.FocusField(check.focus);
    }

private:
    std::function<bool()> finish_;
    TNakladHeader& header_;
};

}  // namespace

TNakladForm::TNakladForm(QWidget* mainWindow, db::TDataMod& data, NakladFormLinks links)
    : QMainWindow(mainWindow, Qt::Window), mainWindow_(mainWindow), data_(data), links_(std::move(links)) {
    setObjectName(kForm);
    setWindowTitle(QStringLiteral("Накладная"));
    // Closing destroys the window, which runs the destructor and undoes the registrations.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(785, 400);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(4);
    header_ = new TNakladHeader(data, central);
    grid_ = new TNakladLinesGrid(data, central);
    // ApplyNakladState, run at the end of the constructor, uses btnDone_ and linesNavigator_
    // without a null check, so the bars must be built before it.
    TNakladFormBars::build(*this);
    layout->addWidget(header_);
    layout->addWidget(grid_, 1);
    layout->addWidget(TNakladFormBars::createBottomPanel(*this, central));
    setCentralWidget(central);

    connect(header_, &TNakladHeader::stateChanged, this, &TNakladForm::stateFromHeader);
    connect(grid_, &TNakladLinesGrid::articlesDropped, this, &TNakladForm::AddGoods);
    connect(grid_, &TNakladLinesGrid::sectionDropped, this, [this](int idtype) {
        // The tree drags its current section; the sections selected with it go in too.
        Mediator::TGetSelectedSectionsCommand c;
        Mediator::Send(c);
        // The whole selection is taken only when the mediator answered and the selection includes
        // the dragged section; otherwise the dragged section goes in alone.
        AddSections(c.State() == Mediator::TCustomCommand::csDone && c.Result.contains(idtype)
                        ? c.Result
                        : QList<int>{idtype});
    });
    connect(grid_, &TNakladLinesGrid::catalogueRequested, this, [this] {
        if (links_.openCatalogue) links_.openCatalogue();
    });
    connect(grid_, &TNakladLinesGrid::clearRequested, this, &TNakladForm::ClearNaklad);
    connect(grid_, &TNakladLinesGrid::unknownName, this, &TNakladForm::newArticleFromName);
    connect(grid_, &TNakladLinesGrid::codeHighlighted, this, [this](qint64 id) {
        // Moving the goods table hands its article to the line (TakeSelectedArticle).
        try {
            // A code that cannot be located leaves the goods table where it is.
            data_.GoodsTable.locate(QStringLiteral("idgoods"), id);
        } catch (const Exception&) {
        }
    });
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // The price menu opens only for a sale.
        if (salePopupAttached_) salePopup_->popup(grid_->viewport()->mapToGlobal(p));
    });

    // The listener is removed from the mediator in the destructor before it is freed.
    listener_ = std::make_unique<TNakladFormCommandListener>(this);
    Mediator::TMediator::Instance().Add(listener_.get());
    data_.SetWaybillWindow(this);
    TModuleSeams::instance().waybill = this;
    // An application-wide filter lets Page Up and Page Down from any child reach eventFilter.
    qApp->installEventFilter(this);

    // The first opening takes 0.9 of the main window's client area; later ones the stored layout.
    resize(1000, 620);
    // Stored placement overrides the default size when there is one.
    windows::WindowLayout::placeWorkingWindow(this, kForm, mainWindow_);
    grid_->RestoreLayout(this);

    data::Dataset& headers = data_.NakladQuery;
    SetToolbarEnabled(hasWaybill());
    // Without a waybill the window starts as kind 0, place 0, not posted.
    if (hasWaybill())
        ApplyNakladState(headers.value(QStringLiteral("idk")), headers.value(QStringLiteral("idow")),
                         IsDone());
    else
        ApplyNakladState(0, 0, false);
}

TNakladForm::~TNakladForm() {
    // Each registration is cleared only while it still points at this window, so another window's
    // registration is kept.
    qApp->removeEventFilter(this);
    if (data_.WaybillWindow() == this) data_.SetWaybillWindow(nullptr);
    if (TModuleSeams::instance().waybill == this) TModuleSeams::instance().waybill = nullptr;
    // Removed before reset so the mediator never keeps a pointer to a freed listener.
    Mediator::TMediator::Instance().Remove(listener_.get());
    listener_.reset();
}

QAction* TNakladForm::action(const QString& name) const {
    // An action of that name on the main window takes precedence over the window's own.
    if (mainWindow_)
        if (auto* a = mainWindow_->findChild<QAction*>(name)) return a;
    return findChild<QAction*>(name);
}

bool TNakladForm::hasWaybill() const {
    return data_.NakladQuery.isActive() && !data_.NakladQuery.isEmpty();
}

qint64 TNakladForm::currentNumber() const {
    return hasWaybill() ? data_.NakladQuery.value(QStringLiteral("idnakl")).toLongLong() : 0;
}

bool TNakladForm::IsDone() const {
    return hasWaybill() && data_.NakladQuery.field(QStringLiteral("done")).asBoolean();
}

void TNakladForm::NotAvailableYet(const QString& form) {
    ui::Dialogs::instance().messageBox(
        QStringLiteral(
            "Печатная форма «%1» пока недоступна: она появится в одной из следующих версий программы.")
            .arg(form),
        QStringLiteral("Информация"), ui::Icon::Information, ui::Ok, ui::Ok);
}

// ---------------------------------------------------------------- creating and deleting

bool TNakladForm::CreateNaklad(db::TDataMod& data, int kind) {
    // A kind without kind data, or no connection, creates nothing and returns false.
    const NakladKindInfo* k = KindInfo(kind);
    if (!data.IsConnected() || !k) return false;
    data::Dataset& ds = data.NakladQuery;
    try {
        if (!ds.isActive()) ds.open();
        // Any pending edit is ended before the new row is appended.
        ds.checkBrowseMode();
        ds.append();
        // The new header gets the current time, the kind's default place, "from" and "to", and is
        // not posted.
        ds.setValue(QStringLiteral("data"), QDateTime::currentDateTime());
        ds.setValue(QStringLiteral("idow"), k->idow);
        ds.setValue(QStringLiteral("otkogo"), k->otkogo);
        ds.setValue(QStringLiteral("komu"), k->komu);
        ds.setValue(QStringLiteral("idk"), kind);
        ds.setValue(QStringLiteral("done"), false);
        ds.post();
        // The list is ordered by number: the new waybill is its last row.
        data::ControlsDisabled held(ds);
        // ControlsDisabled keeps bound controls from following the close, open and last.
        ds.close();
        ds.open();
        ds.last();
    } catch (const Exception&) {
        // On failure a pending insert is cancelled, an error is shown, and false is returned.
        try {
            if (ds.isEditing()) ds.cancel();
        } catch (const Exception&) {
        }
        ui::showError(QStringLiteral("Ошибка создания документа"));
        return false;
    }
    return true;
}

void TNakladForm::DeleteNaklad() {
    // Posted waybills cannot be deleted.
    if (!hasWaybill() || IsDone()) return;
    if (!ui::confirm(QStringLiteral("Удалить накладную? "))) return;
    const sql::ConnectionPtr conn = data_.MakConn();
    if (!conn) return;
    grid_->ResetPickers();
    data::Dataset& headers = data_.NakladQuery;
    data::Dataset& lines = data_.JournalQuery;
    ui::guarded([&] {
        if (lines.isEditing()) lines.cancel();
        if (headers.isEditing()) headers.cancel();
        const qint64 number = currentNumber();
        data::ControlsDisabled heldLines(lines);
        data::ControlsDisabled heldHeaders(headers);
        // The waybill before it stays current; the first one's place goes to the last.
        headers.prior();
        const QVariant remembered = headers.value(QStringLiteral("idnakl"));
        TNakladStore::Delete(*conn, number);
        headers.close();
        headers.open();
        if (headers.isEmpty() || !headers.locate(QStringLiteral("idnakl"), remembered)) headers.last();
        reopen(lines);
    });
    // With no waybill left, showing the last waybill is turned off.
    if (QAction* last = action(QStringLiteral("ShowLastNaklad"))) last->setEnabled(hasWaybill());
    SetToolbarEnabled(hasWaybill());
    stateFromHeader();
    if (links_.refreshJournal) links_.refreshJournal();
}

// ---------------------------------------------------------------- state

void TNakladForm::stateFromHeader() {
    if (!hasWaybill()) {
        ApplyNakladState(0, 0, false);
        return;
    }
    data::Dataset& ds = data_.NakladQuery;
    ApplyNakladState(ds.value(QStringLiteral("idk")), ds.value(QStringLiteral("idow")), IsDone());
}

void TNakladForm::ApplyNakladState(const QVariant& kind, const QVariant& place, bool done) {
    // A nested call while the state is being applied, such as from the header's stateChanged,
    // returns at once.
    if (applying_) return;
    applying_ = true;
    kind_ = asNumber(kind);
    place_ = asNumber(place);
    done_ = done;
    // Auto-refresh is switched off, without a signal, on every change of state.
    if (autoRefreshTimer_) autoRefreshTimer_->stop();
    if (chkAutoRefresh_) {
        const QSignalBlocker block(chkAutoRefresh_);
        chkAutoRefresh_->setChecked(false);
    }
    const bool any = hasWaybill();
    {
        data::ControlsDisabled held(data_.JournalQuery);
        header_->SetUpForKind(kind_, done);
        // The grid is read-only for a posted waybill or when there is none.
        grid_->Configure(kind_, place_, done || !any);
        salePopupAttached_ = kind_ == kSale;
        for (const char* name : {"Discont3", "Discont5", "Discont10", "Discont0"})
            if (QAction* a = action(QString::fromLatin1(name))) a->setEnabled(!done);
        if (QAction* a = action(QStringLiteral("actNklWithRkvzt"))) a->setEnabled(kind_ == kSale);
        if (requisitesMenu_) requisitesMenu_->setEnabled(kind_ == kSale);
        // Hidden articles cannot be picked into an open waybill; a posted one keeps their names.
        try {
            data::Dataset& names = data_.GooLKP;
            names.setFilter(QStringLiteral("(hidden=False)"));
            // A failure to filter is ignored; the names list then stays as it was.
            names.setFiltered(!done);
        } catch (const Exception&) {
        }
    }
    const bool open = any && !done;
    btnDone_->setEnabled(open);
    for (const char* name : {"actNklClear", "DeleteNaklad"})
        if (QAction* a = action(QString::fromLatin1(name))) a->setEnabled(open);
    using B = ui::DBNavigator;
    if (done)
        linesNavigator_->setVisibleButtons({B::First, B::Prior, B::Next, B::Last});
    else
        linesNavigator_->setVisibleButtons(
            {B::First, B::Prior, B::Next, B::Last, B::Insert, B::Delete, B::Edit, B::Cancel});
    header_->ShowValues();
    // The totals are recalculated for the newly applied state.
    grid_->RecalcTotals();
    applying_ = false;
}

bool TNakladForm::CheckRequiredFields(int kind) {
    data::Dataset& ds = data_.NakladQuery;
    // Without a waybill, Null "from" and "to" values are checked.
    const RequiredFieldsCheck check =
        waybills::CheckRequiredFields(kind, hasWaybill() ? ds.value(QStringLiteral("otkogo")) : QVariant(),
                                      hasWaybill() ? ds.value(QStringLiteral("komu")) : QVariant());
    if (check.complete) return true;
    TPostingMessageBoxes().ShowIncomplete(check);
    header_->FocusField(check.focus);
    return false;
}

// ---------------------------------------------------------------- IWaybillWindow

void TNakladForm::ResetLinePickers() {
    grid_->ResetPickers();
}

void TNakladForm::SetToolbarEnabled(bool enabled) {
    toolbar_->setEnabled(enabled);
}

void TNakladForm::AdjustToWaybill(int idk, int idow, bool done) {
    // The header's own changes re-apply the state once they are stored.
    if (applying_ || header_->isStoring() || data_.NakladQuery.isEditing()) return;
    ApplyNakladState(idk, idow, done);
}

void TNakladForm::TakeSelectedArticle() {
    grid_->TakeFromGoodsTable();
}

void TNakladForm::ShowWindow() {
    show();
    // A minimized window is restored as well as shown and raised.
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
}

// ---------------------------------------------------------------- posting

bool TNakladForm::finishEdits() {
    // Returns true when the lines are no longer in edit state afterwards.
    header_->FinishEdit();
    grid_->ResetPickers();
    data::Dataset& lines = data_.JournalQuery;
    if (!lines.isActive() || !lines.isEditing()) return true;
    // A store that fails, or one that leaves the lines still editing, gives false.
    if (!ui::guarded([&lines] { lines.checkBrowseMode(); })) return false;
    return !lines.isEditing();
}

void TNakladForm::DoneBtnClick() {
    const sql::ConnectionPtr conn = data_.MakConn();
    // Without a waybill, when already posted, or without a connection, nothing happens.
    if (!hasWaybill() || IsDone() || !conn) return;
    TFormPostingDialogs dialogs([this] { return finishEdits(); }, *header_);
    TNakladPosting posting(*conn, dialogs);
    const TNakladPosting::Result r = posting.Post(currentNumber());
    // Only a completed posting refreshes the window; other outcomes leave it as it is.
    if (r.outcome == TNakladPosting::Outcome::Posted) afterPosting(r.header.idk, r.header.idow);
}

void TNakladForm::afterPosting(int kind, int place) {
    // The number is taken before the headers are reopened, so the same waybill can be found again.
    const qint64 number = currentNumber();
    ui::guarded([&] {
        // The stock columns and the units, then the waybill again, now posted.
        reopen(data_.GoodsTable);
        reopen(data_.EdizmQuery);
        data::Dataset& headers = data_.NakladQuery;
        {
            data::ControlsDisabled held(headers);
            reopen(headers);
            // If the waybill is not found, the last one becomes current.
            if (!headers.locate(QStringLiteral("idnakl"), number)) headers.last();
        }
        reopenLines();
    });
    // The state is applied as posted with the kind and place the posting reported.
    ApplyNakladState(kind, place, true);
    if (links_.catalogueWindow)
        if (QWidget* catalogue = links_.catalogueWindow())
            QCoreApplication::postEvent(catalogue, new QEvent(ReopenGoodsMessage()));
    if (links_.refreshJournal) links_.refreshJournal();
}

// ---------------------------------------------------------------- lines

void TNakladForm::reopenLines(const QVariant& idoper) {
    data::Dataset& lines = data_.JournalQuery;
    if (!lines.connection()) return;
    {
        data::ControlsDisabled held(lines);
        if (lines.isEditing()) lines.cancel();
        reopen(lines);
        // The quantity-sum query is read again together with the lines.
        reopen(data_.qrySumAmnt);
        // With no lines there is nothing to locate. A Null line number, or one not found, makes
        // the last line current.
        if (lines.isEmpty()) {
        } else if (idoper.isNull() || !lines.locate(QStringLiteral("idoper"), idoper)) {
            lines.last();
        }
    }
    grid_->RecalcTotals();
}

void TNakladForm::pour(PourSource source, const QList<qint64>& ids) {
    const sql::ConnectionPtr conn = data_.MakConn();
    if (!hasWaybill() || IsDone() || ids.isEmpty() || !conn) return;
    grid_->ResetPickers();
    data::Dataset& lines = data_.JournalQuery;
    const bool stored = ui::guarded([&lines] {
        // An empty new line gives way to the poured ones; a line being edited is stored first.
        if (lines.state() == data::DatasetState::Insert && lines.field(QStringLiteral("idgoods")).isNull())
            lines.cancel();
        else
            lines.checkBrowseMode();
    });
    // If the pending line could not be stored, nothing is poured.
    if (!stored) return;
    ui::guarded([&] { TNakladLines::Pour(*conn, currentNumber(), kind_, place_, source, ids); });
    // Reopening runs even if pouring failed, so the grid shows what was actually stored.
    ui::guarded([&] { reopenLines(); });
    // The new lines wait for their quantities (a stocktaking's for the counted stock).
    grid_->setFocus();
    // A stocktaking's new lines wait in the counted-stock column, other kinds in the quantity
    // column.
    grid_->setCurrentColumn(
        grid_->column(kind_ == kStocktaking ? QStringLiteral("frest") : QStringLiteral("amount")));
}

void TNakladForm::AddGoods(const QList<qint64>& idgoods) {
    const sql::ConnectionPtr conn = data_.MakConn();
    if (!conn || !hasWaybill() || IsDone()) return;
    QList<qint64> ids = idgoods;
    // A selection of several articles leaves out those a sale or transfer cannot take.
    if (ids.size() > 1 &&
        !ui::guarded([&] { ids = TNakladLines::WithoutEmptyStock(*conn, ids, kind_, place_); }))
        return;
    pour(PourSource::Articles, ids);
}

void TNakladForm::AddSections(const QList<int>& sections) {
    const sql::ConnectionPtr conn = data_.MakConn();
    if (!conn || !hasWaybill() || IsDone() || sections.isEmpty()) return;
    QList<qint64> ids;
    // The sections are turned into article numbers, their subsections included.
    if (!ui::guarded([&] { ids = TNakladLines::WithSubsections(*conn, sections); })) return;
    pour(PourSource::Sections, ids);
}

void TNakladForm::PourSelectedSections() {
    Mediator::TGetSelectedSectionsCommand c;
    Mediator::Send(c);
    // Nothing is poured if the mediator did not answer.
    if (c.State() == Mediator::TCustomCommand::csDone) AddSections(c.Result);
}

void TNakladForm::ClearNaklad() {
    const sql::ConnectionPtr conn = data_.MakConn();
    if (hasWaybill() && !IsDone() && conn &&
        ui::confirm(QStringLiteral("Удалить все записи из накладной?"))) {
        grid_->ResetPickers();
        ui::guarded([&] {
            if (data_.JournalQuery.isEditing()) data_.JournalQuery.cancel();
            TNakladLines::Clear(*conn, currentNumber());
            reopenLines();
        });
    }
    // Focus and visible columns are restored even when nothing was cleared.
    grid_->setFocus();
    grid_->columnMenu().ApplyVisibleCols();
}

void TNakladForm::ChangeLinePrices(PriceChange mode, double total) {
    const sql::ConnectionPtr conn = data_.MakConn();
    if (!conn || !hasWaybill() || IsDone() || kind_ != kSale) return;
    // Pending line edits are stored first so the update runs on the stored lines.
    if (!finishEdits()) return;
    data::Dataset& lines = data_.JournalQuery;
    // The current line is remembered so it stays current after the reopen.
    const QVariant current =
        lines.isActive() && !lines.isEmpty() ? lines.value(QStringLiteral("idoper")) : QVariant();
    const QString condition = TLinePrices::SelectedLinesCondition(current, grid_->selectedIdopers());
    switch (mode) {
        case PriceChange::Percent3:
            TLinePrices::Discount(*conn, kind_, done_, 3, condition);
            break;
        case PriceChange::Percent5:
            TLinePrices::Discount(*conn, kind_, done_, 5, condition);
            break;
        case PriceChange::Percent10:
            TLinePrices::Discount(*conn, kind_, done_, 10, condition);
            break;
        case PriceChange::AtCost:
            TLinePrices::AtCost(*conn, kind_, done_, condition);
            break;
        case PriceChange::Total:
            TLinePrices::ToTotal(*conn, kind_, done_, total, condition);
            break;
    }
    reopenLines(current);
}

void TNakladForm::TotalEntered() {
    const QString text = edTotal_->text();
    // The field is cleared before parsing, on success and on error alike.
    edTotal_->clear();
    if (text.isEmpty()) return;
    try {
        const std::optional<float> total = TLinePrices::ParseTotal(text);
        // Bad text and any Exception from the price change both end in the not-a-number message.
        if (!total) throw Exception(text);
        ChangeLinePrices(PriceChange::Total, double(*total));
    } catch (const Exception&) {
        ui::Dialogs::instance().messageBox(TLinePrices::NotANumberMessage(), QStringLiteral("Внимание!"),
                                           ui::Icon::Error, ui::Ok, ui::Ok);
    }
}

void TNakladForm::newArticleFromName(const QString& text) {
    const auto& ask = TModuleSeams::instance().newArticle;
    const sql::ConnectionPtr conn = data_.MakConn();
    const QString typed = text.trimmed();
    // Only an open receipt offers a new article; otherwise the line fields are cleared.
    if (kind_ != kReceipt || typed.isEmpty() || !ask || !conn || IsDone()) {
        grid_->ClearLineFields();
        return;
    }
    const std::optional<TNewArticleChoice> choice = ask(this, *conn, typed);
    if (!choice || choice->name.trimmed().isEmpty()) {
        grid_->ClearLineFields();
        return;
    }
    const bool made = ui::guarded(
        [&] {
            // The new article gets the chosen section, the trimmed name and unit 1.
            conn->execute(QStringLiteral("insert into Goods(idtype, mark, ided) values(:idtype, :mark, 1)"),
                          {{QStringLiteral("idtype"), choice->idtype},
                           {QStringLiteral("mark"), choice->name.trimmed()}});
            const qint64 id = conn->lastInsertId();
            // The name lists are read again before TakeArticle, so the new number can be found in
            // them.
            reopen(data_.GooLKP);
            reopen(data_.GoodsTable);
            grid_->TakeArticle(id, false);
        },
        [this] { grid_->ClearLineFields(); });
    if (!made) return;

    if (links_.catalogueWindow)
        if (QWidget* catalogue = links_.catalogueWindow())
            QCoreApplication::postEvent(catalogue, new QEvent(ReopenGoodsMessage()));
}

// ---------------------------------------------------------------- commands, keys, lifetime

void TNakladForm::FindNaklad(int idnakl) {
    finishEdits();
    // The result of finishEdits is ignored here; a waybill that cannot be shown raises an
    // exception.
    if (!ShowWaybill(data_, idnakl, &data_.JournalQuery))
        throw Exception(QStringLiteral("Накладная не найдена"));
}

void TNakladForm::SelectIdoper(int idoper) {
    data::Dataset& lines = data_.JournalQuery;
    if (!lines.isActive()) return;
    data::ControlsDisabled held(lines);
    // The locate result is ignored; an unknown line leaves the current line as it is.
    lines.locate(QStringLiteral("idoper"), idoper);
}

void TNakladForm::RefreshLookupsByGoodsTable() {
    data::Dataset& names = data_.GooLKP;
    reopen(names);
    // Hidden articles are filtered out only while the waybill is open, as in ApplyNakladState.
    if (!done_) {
        names.setFilter(QStringLiteral("(hidden=False)"));
        names.setFiltered(true);
    }
}

void TNakladForm::MoveToWaybill(int delta) {
    data::Dataset& ds = data_.NakladQuery;
    if (!hasWaybill()) return;
    const int row = ds.currentRow();
    // Moving past the first or last waybill does nothing; for example row 0 with delta -1 stays
    // put.
    if ((delta < 0 && row <= 0) || (delta > 0 && row >= ds.recordCount() - 1)) return;
    if (!finishEdits()) return;
    ui::guarded([&] {
        if (delta < 0)
            ds.prior();
        else
            ds.next();
    });
}

void TNakladForm::AutoRefreshTick() {
    try {
        // Failures are swallowed so the timer keeps running.
        reopenLines();
    } catch (const Exception&) {
        // The next tick tries again.
    }
}

bool TNakladForm::eventFilter(QObject* watched, QEvent* event) {
    // The window sees Page Up and Page Down before its controls.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only unmodified keys, in this window, while the grid is not picking and no popup is
        // open, move between waybills.
        if ((key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown) &&
            key->modifiers() == Qt::NoModifier && widget && widget->window() == this && !grid_->isPicking() &&
            !QApplication::activePopupWidget()) {
            MoveToWaybill(key->key() == Qt::Key_PageUp ? -1 : 1);
            // The key is consumed so the focused control does not page as well.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TNakladForm::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    grid_->setFocus();
}

void TNakladForm::saveLayout() {
    windows::WindowLayout::save(this);
    grid_->SaveLayout(this);
}

void TNakladForm::closeEvent(QCloseEvent* e) {
    header_->FinishEdit();
    grid_->ResetPickers();
    // A line that cannot be stored is cancelled; the close is always accepted and the layout
    // always saved.
    try {
        data_.JournalQuery.checkBrowseMode();
    } catch (const Exception&) {
        try {
            data_.JournalQuery.cancel();
        } catch (const Exception&) {
        }
    }
    saveLayout();
    e->accept();
}

}  // namespace waybills
