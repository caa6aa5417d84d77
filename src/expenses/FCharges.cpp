/*
 * The expenses window pairs a date tree on the left with a grid on the right. Picking a node calls
 * DailyTreeViewChange, which calls ShowPeriod; that reloads dsCharges_ with the node's statement
 * and parameters and records the shown period in period_. The dataset hooks use period_ for two
 * things: they refuse inserts, edits and deletes outside a day, and they stamp the shown day on
 * every saved row. A date is added in a round trip through the mediator. tmAddDateClick asks for a
 * date and sends TAddChargDateCommand; the window's listener turns it back into a date and calls
 * AddDate.
 */
#include "expenses/FCharges.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCompleter>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSplitter>
#include <QStringListModel>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/CommonFunctions.h"
#include "core/Mediator.h"
#include "db/DataMod.h"
#include "expenses/ChargesFormCommandListener.h"
#include "platform/Currency.h"
#include "platform/data/ControlsDisabled.h"
#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/data/Money.h"
#include "platform/sql/JetDate.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guarded.h"
#include "shared/datetree/DayTree.h"
#include "shared/dialogs/fmAdDlg.h"
#include "shared/grid/DBGridEh.h"
#include "shared/windows/WindowLayout.h"

namespace expenses {

namespace {

const QString kWindowName = QStringLiteral("FCharges");
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
// The date editor laid over the value dialog's box: a click or any key opens its calendar, typed keys
// are discarded.
class CalendarOpener : public QObject {
public:
    // The filter is a child of the editor, so it is destroyed together with it.
    explicit CalendarOpener(QDateEdit* editor) : QObject(editor), editor_(editor) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool key = event->type() == QEvent::KeyPress;
        // A click on the editor itself is let through. openCalendar sends its synthetic press to
        // the editor, and intercepting that press would start the same call again. Clicks on the
        // inner line edit are caught.
        const bool click = event->type() == QEvent::MouseButtonPress && watched != editor_;
        if (!key && !click) return false;
        if (key) {
            const int k = static_cast<QKeyEvent*>(event)->key();
            // Enter, Escape and the Tab keys pass, so the dialog can still be accepted or
            // cancelled and the focus can still move.
            if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape || k == Qt::Key_Tab ||
                k == Qt::Key_Backtab)
                return false;
        }
        openCalendar();
        // Every other key or click is swallowed after the calendar opens, so nothing typed reaches
        // the editor's text.
        return true;
    }

private:
    // The editor opens its calendar when its arrow is pressed.
    void openCalendar() {
        // The press lands 6 pixels inside the right edge, at mid-height, where the editor's arrow
        // is drawn.
        const QPoint arrow(editor_->width() - 6, editor_->height() / 2);
        QMouseEvent press(QEvent::MouseButtonPress, arrow, editor_->mapToGlobal(arrow), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor_, &press);
    }

    QDateEdit* editor_;
};

// "Введите дату": the value dialog with a date editor over its box, starting at today.
std::optional<QDate> askDate(QWidget* parent) {
    const QString caption = QStringLiteral("Введите дату");
    const QDate today = QDate::currentDate();
    // When the dialogs have been replaced by something other than QtDialogs, the date is asked for
    // as plain text. The format "d.M.yyyy" also accepts one-digit days and months. Text that is
    // not a valid date is treated like a cancel.
    if (!dynamic_cast<ui::QtDialogs*>(&ui::Dialogs::instance())) {
        const auto text = dialogs::TfmAdDlg::ask(caption, today.toString(kDateFormat), parent);
        if (!text) return std::nullopt;
        const QDate day = QDate::fromString(text->trimmed(), QStringLiteral("d.M.yyyy"));
        if (!day.isValid()) return std::nullopt;
        return day;
    }
    dialogs::TfmAdDlg dialog(parent);
    dialog.setWindowTitle(caption);
    dialog.setValue(today.toString(kDateFormat));
    // The layout is activated first so that the box's geometry is final before the date editor
    // copies it.
    dialog.layout()->activate();
    auto* editor = new QDateEdit(today, &dialog);
    editor->setObjectName(QStringLiteral("DateEdit"));
    editor->setCalendarPopup(true);
    editor->setDisplayFormat(kDateFormat);
    editor->setGeometry(dialog.edit()->geometry());
    editor->raise();
    auto* opener = new CalendarOpener(editor);
    editor->installEventFilter(opener);
    // Keys and clicks reach the editor's inner line edit rather than the QDateEdit itself, so the
    // filter has to be installed there too.
    for (QObject* child : editor->children())
        if (auto* line = qobject_cast<QLineEdit*>(child)) line->installEventFilter(opener);
    // The dialog's own value follows the editor, so the box underneath always holds the chosen
    // date's text.
    QObject::connect(editor, &QDateEdit::dateChanged, &dialog,
                     [&dialog](const QDate& d) { dialog.setValue(d.toString(kDateFormat)); });
    // The focus is set from the event loop, after exec has shown the dialog; set directly, it
    // could be lost when the dialog appears.
    QTimer::singleShot(0, editor, [editor] { editor->setFocus(); });
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The result is the editor's date, not the dialog's text.
    return editor->date();
}

}  // namespace

TFCharges::TFCharges(QWidget* mainWindow, db::TDataMod& data)
    : QMainWindow(mainWindow, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                  Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                  Qt::WindowCloseButtonHint),
      data_(data) {
    setObjectName(kWindowName);
    setWindowTitle(QStringLiteral("Расходы"));
    setProperty("helpContext", 10150);
    setMinimumSize(400, 400);

    tbxtlbrTop = addToolBar(QStringLiteral("tbxtlbrTop"));
    tbxtlbrTop->setObjectName(QStringLiteral("tbxtlbrTop"));
    tbxtlbrTop->setMovable(false);
    tmAddDate = new QAction(QStringLiteral("Добавить дату"), this);
    tmAddDate->setObjectName(QStringLiteral("tmAddDate"));
    tmAddDate->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    tbxtlbrTop->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbxtlbrTop->addAction(tmAddDate);
    connect(tmAddDate, &QAction::triggered, this, [this] { tmAddDateClick(); });

    splitter_ = new QSplitter(Qt::Horizontal, this);
    DailyTreeView = new datetree::DayTree(splitter_);
    DailyTreeView->setObjectName(QStringLiteral("DailyTreeView"));
    DailyTreeView->setDaysPadded(true);
    // Years and months get the folder icons, days the file icons.
    DailyTreeView->setLevelIcons(LevelIcon(false), LevelIcon(false), LevelIcon(true));
    // The chosen node stays marked when the grid has the focus.
    QPalette palette = DailyTreeView->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    DailyTreeView->setPalette(palette);
    // The filter on the tree is for Enter, the filter on its viewport is for the right click.
    DailyTreeView->installEventFilter(this);
    DailyTreeView->viewport()->installEventFilter(this);
    connect(DailyTreeView, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { DailyTreeViewChange(current); });

    auto* right = new QWidget(splitter_);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(2);

    dsCharges_ = std::make_unique<data::Dataset>(QStringLiteral("dsCharges"));
    dsCharges_->setConnection(data_.MakConn());
    // A placeholder statement. ShowPeriod sets the real statement and parameters before this code
    // opens the dataset.
    dsCharges_->setSql(QStringLiteral("select name, suma from Charges;"));
    dsCharges_->beforeInsert = [this](data::Dataset&) { dsChargesBeforeInsert(); };
    dsCharges_->beforePost = [this](data::Dataset&) { dsChargesBeforePost(); };
    // The totals of a year or a month are not rows of the table.
    const auto dayOnly = [this](data::Dataset&) {
        // EAbort refuses editing or deleting rows while a year or a month is shown, because those
        // rows are totals.
        if (!period_ || !period_->isDay()) throw EAbort();
    };
    dsCharges_->beforeEdit = dayOnly;
    dsCharges_->beforeDelete = dayOnly;
    dsCharges_->afterOpen = [](data::Dataset& ds) {
        // idch exists only in the day statement. Marking it as the key lets edits and deletes find
        // their row.
        if (data::Field* id = ds.findField(QStringLiteral("idch"))) id->setUpdateFlags(data::InKey);
    };
    // source_ has this window as its parent, but the destructor deletes it explicitly, before
    // dsCharges_ goes.
    source_ = new data::DataSource(dsCharges_.get(), this);

    ChargesGrid = new TDBGridEh(right);
    ChargesGrid->setObjectName(QStringLiteral("ChargesGrid"));
    ui::DataGrid::Options options;
    options.fitColumnsToWidth = true;
    options.enterMovesToNextCell = true;
    ChargesGrid->setOptions(options);
    ChargesGrid->setDataSource(source_);
    ChargesGrid->setFooterVisible(true);
    ChargesGrid->onFooterRecalc = [this](ui::DataGrid&) { RecalcFooter(); };
    // The names typed before are offered in the name column (after the grid's own finish: the
    // amount takes digits and one decimal comma).
    ChargesGrid->onEditorCreated = [this, finish = ChargesGrid->onEditorCreated](QWidget* editor,
                                                                                 const QModelIndex& index) {
        if (finish) finish(editor, index);
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line || ChargesGrid->fieldName(index.column()) != QLatin1String("name")) return;
        QStringList names;
        try {
            // The names are queried every time an editor opens, so names saved earlier in this
            // session are offered too.
            for (const QVariantList& row :
                 data_.MakConn()
                     ->select(QStringLiteral("select distinct name from Charges where name is not null"))
                     .rows)
                names << row[0].toString();
        } catch (const Exception&) {
            return;  // the box works without suggestions
        }
        auto* completer = new QCompleter(names, line);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setFilterMode(Qt::MatchContains);
        line->setCompleter(completer);
    };
    rightLayout->addWidget(ChargesGrid, 1);

    DBNavigator1 = new ui::DBNavigator(right);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setDataSource(source_);
    using B = ui::DBNavigator::Button;
    DBNavigator1->setVisibleButtons(
        {B::First, B::Prior, B::Next, B::Last, B::Insert, B::Delete, B::Edit, B::Cancel});
    // Post gets a hint although it is not among the visible buttons.
    const std::pair<B, const char*> hints[] = {{B::First, "Первая "},
                                               {B::Prior, "Предыдущая"},
                                               {B::Next, "Следующая"},
                                               {B::Last, "Последняя"},
                                               {B::Insert, "Вставить запись  <Ins>"},
                                               {B::Delete, "Удалить запись  <CTRL+Del>"},
                                               {B::Edit, "Редактировать   <F2>"},
                                               {B::Post, "Сохранить"},
                                               {B::Cancel, "Отменить <Esc>"}};
    for (const auto& [button, hint] : hints)
        DBNavigator1->button(button)->setToolTip(QString::fromUtf8(hint));
    rightLayout->addWidget(DBNavigator1);

    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setChildrenCollapsible(false);
    setCentralWidget(splitter_);

    // The listener is added to the mediator so that TAddChargDateCommand reaches this window. The
    // destructor removes it.
    listener_ = std::make_unique<TChargesFormCommandListener>(this);
    Mediator::TMediator::Instance().Add(listener_.get());

    windows::WindowLayout::placeWorkingWindow(this, kWindowName, mainWindow, 0.7);
    RestoreLayout();
    // BuildTree raises when there is no connection, and that exception leaves the constructor.
    BuildTree();
}

TFCharges::~TFCharges() {
    // The listener is removed first, so no command reaches a window that is being taken apart.
    if (listener_) Mediator::TMediator::Instance().Remove(listener_.get());
    // The views go before the dataset they show.
    delete splitter_;
    delete source_;
}

void TFCharges::RestoreLayout() {
    // The tree gets its saved width (150 by default), and the grid gets the rest, at least 200.
    const int tree = windows::WindowLayout::readInt(this, QStringLiteral("DailyTreeView.<P>.Width"), 150);
    splitter_->setSizes({tree, std::max(200, width() - tree)});
    ChargesGrid->setColumns(QList<data::GridColumn>{
        {.field = QStringLiteral("name"),
         .title = QStringLiteral("название"),
         .width = windows::WindowLayout::readInt(this, QStringLiteral("ChargesGrid.Columns[0].Width"), 250),
         .alignment = Qt::AlignLeft | Qt::AlignVCenter},
        {.field = QStringLiteral("suma"),
         .title = QStringLiteral("сумма"),
         .width = windows::WindowLayout::readInt(this, QStringLiteral("ChargesGrid.Columns[1].Width"), 90),
         .alignment = Qt::AlignRight | Qt::AlignVCenter,
         .displayFormat = data::moneyFormat(),
         .footerToolTip = QStringLiteral("Сумма расходов за выбранный период")}});
}

void TFCharges::SaveLayout() {
    windows::WindowLayout::save(this);
    windows::WindowLayout::writeInt(this, QStringLiteral("DailyTreeView.<P>.Width"), DailyTreeView->width());
    for (int c = 0; c < ChargesGrid->columnCount(); ++c)
        windows::WindowLayout::writeInt(this, QStringLiteral("ChargesGrid.Columns[%1].Width").arg(c),
                                        ChargesGrid->columnBaseWidth(c));
}

void TFCharges::closeEvent(QCloseEvent* event) {
    try {
        // A pending edit is saved or dropped here. EAbort is ignored and the window closes. Any
        // other error keeps the window open.
        dsCharges_->checkBrowseMode();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        // The refused row stays in sight to be finished or dropped with Esc.
        ui::showError(e.message());
        event->ignore();
        return;
    }
    SaveLayout();
    QMainWindow::closeEvent(event);
}

bool TFCharges::eventFilter(QObject* watched, QEvent* event) {
    // Enter toggles the current node's expansion and is not passed on to the tree.
    if (watched == DailyTreeView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (QTreeWidgetItem* node = DailyTreeView->currentItem()) node->setExpanded(!node->isExpanded());
            return true;
        }
    }
    // The event's type first: while the tree is being destroyed its viewport still sends events, and
    // the tree may no longer be asked for anything.
    if (event->type() == QEvent::MouseButtonPress && watched == DailyTreeView->viewport() &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        // A right click anywhere in the tree asks for a date, the same as the toolbar action.
        tmAddDateClick();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- The tree

QTreeWidgetItem* TFCharges::FindYear(int year) const {
    // The year node is looked up by its one-element key.
    return DailyTreeView->NodeOf({year});
}

QTreeWidgetItem* TFCharges::FindMonth(QTreeWidgetItem* year, int month) {
    // A null year makes the loop stop at once, so the result is nullptr.
    for (int i = 0; year && i < year->childCount(); ++i)
        if (datetree::DayTree::PeriodOf(year->child(i)).month == month) return year->child(i);
    return nullptr;
}

QTreeWidgetItem* TFCharges::FindDay(QTreeWidgetItem* month, int day) {
    for (int i = 0; month && i < month->childCount(); ++i)
        if (datetree::DayTree::PeriodOf(month->child(i)).day == day) return month->child(i);
    return nullptr;
}

QIcon TFCharges::LevelIcon(bool day) const {
    const QStyle::StandardPixmap normal = day ? QStyle::SP_FileIcon : QStyle::SP_DirClosedIcon;
    const QStyle::StandardPixmap selected = day ? QStyle::SP_FileLinkIcon : QStyle::SP_DirOpenIcon;
    QIcon icon = style()->standardIcon(normal);
    for (const QSize& size : icon.availableSizes())
        icon.addPixmap(style()->standardIcon(selected).pixmap(size), QIcon::Selected);
    return icon;
}

// All three queries run before the tree is touched, so a failing query leaves the old tree as it
// was.
void TFCharges::BuildTree() {
    const sql::ConnectionPtr c = data_.MakConn();
    if (!c) throw Exception(QStringLiteral("Нет подключения к базе данных"));
    const sql::ResultSet years = c->select(TChargesPeriod::YearsSql());
    const sql::ResultSet months = c->select(TChargesPeriod::MonthsSql());
    const sql::ResultSet days = c->select(TChargesPeriod::DaysSql());

    // With signals blocked, clearing and filling the tree call no DailyTreeViewChange. The blocker
    // lasts until the end of BuildTree, which covers the AddDate call below.
    const QSignalBlocker quiet(DailyTreeView);
    DailyTreeView->clear();
    DailyTreeView->AddLists(years, months, days);
    // period_ is emptied here, so AddDate shows today's node even if it ends up as the current
    // item.
    period_.reset();
    AddDate(QDate::currentDate());
}

void TFCharges::AddDate(const QDate& date) {
    QTreeWidgetItem* day = DailyTreeView->AddNode(DateNode::ofDay(date));
    // When no node comes back, the tree and the grid stay as they are.
    if (!day) return;
    QTreeWidgetItem* month = day->parent();
    QTreeWidgetItem* year = month->parent();
    year->setExpanded(true);
    month->setExpanded(true);
    // The day is already current and a period is shown, so there is nothing to reload.
    if (DailyTreeView->currentItem() == day && period_) return;
    DailyTreeView->setCurrentItem(day);
    // setCurrentItem reaches DailyTreeViewChange through the signal, but only when the signal is
    // not blocked. Inside BuildTree it is blocked and period_ is empty, so this explicit call is
    // what loads the day.
    if (!period_ || DailyTreeView->currentItem() != day) DailyTreeViewChange(day);
}

std::optional<QDate> TFCharges::DayOf(const QTreeWidgetItem* node) {
    const DateNode n = datetree::DayTree::PeriodOf(node);
    // A year or month node, or a day node without a valid date, gives no day.
    if (!n.isDay() || !n.start().isValid()) return std::nullopt;
    return n.start();
}

TChargesPeriod TFCharges::PeriodOf(const QTreeWidgetItem* node) {
    const DateNode n = datetree::DayTree::PeriodOf(node);
    if (n.isYear()) return TChargesPeriod::OfYear(n.year);
    if (n.isMonth()) return TChargesPeriod::OfMonth(n.year, n.month);
    // A day node whose date cannot be read becomes OfDay with an invalid QDate.
    return TChargesPeriod::OfDay(DayOf(node).value_or(QDate()));
}

void TFCharges::DailyTreeViewChange(QTreeWidgetItem* node) {
    if (!node) return;
    // Picking a year or a month opens it.
    if (node->childCount() > 0) node->setExpanded(true);
    // ShowPeriod runs under ui::guarded, so a failure there does not leave this slot as an
    // exception.
    ui::guarded([&] { ShowPeriod(PeriodOf(node)); });
}

void TFCharges::ShowPeriod(const TChargesPeriod& period) {
    data::Dataset& ds = *dsCharges_;
    // A row still being edited is saved before period_ changes, so dsChargesBeforePost stamps it
    // with the day that was shown.
    ds.checkBrowseMode();
    {
        // The bound controls stay disabled from close to last, so the grid does not follow each
        // intermediate step.
        data::ControlsDisabled held(ds);
        ds.close();
        period_ = period;
        ds.setSql(period.Sql());
        const sql::Params params = period.Params();
        for (auto it = params.begin(); it != params.end(); ++it) ds.setParam(it.key(), it.value());
        ds.open();
        // The cursor ends on the last row.
        ds.last();
    }
    // Year and month totals are shown read-only; only a day's rows can be edited.
    ChargesGrid->setReadOnly(!period.isDay());
    ChargesGrid->recalcFooter();
}

// --- Editing

void TFCharges::dsChargesBeforeInsert() {
    // Rows can be inserted only while a day is shown.
    if (!period_ || !period_->isDay()) throw EAbort();
}

void TFCharges::dsChargesBeforePost() {
    data::Dataset& ds = *dsCharges_;
    // The row belongs to the day the grid shows, whatever date it carried. The shown period, not the
    // tree's current node: a row still being typed is stored when the user picks another node, and by
    // then the tree already points there.
    if (!period_ || !period_->isDay()) {
        // The row is cancelled before the abort, so it does not stay pending while a total is
        // shown.
        ds.cancel();
        throw EAbort();
    }
    // An expense without an amount would count as nothing and look like a mistake later: the row is
    // refused, the user types the amount or drops the row with Esc.
    const QVariant suma = ds.value(QStringLiteral("suma"));
    if (suma.isNull() || suma.toString().trimmed().isEmpty()) {
        const QString name = ds.value(QStringLiteral("name")).toString().trimmed();
        throw Exception(QStringLiteral("Не указана сумма расхода%1. Введите сумму или нажмите Esc, "
                                       "чтобы отменить строку.")
                            .arg(name.isEmpty() ? QString() : QStringLiteral(" «%1»").arg(name)));
    }
    // The row takes the first day of the shown period, which is its only day, as a day number.
    ds.setValue(QStringLiteral("data"), sql::toJetDate(period_->first()));
    // An amount is kept to four decimals, as money.
    ds.setValue(QStringLiteral("suma"), Currency::fromVariant(suma).toDouble());
}

void TFCharges::RecalcFooter() {
    const data::Dataset& ds = *dsCharges_;
    Currency total;
    // An inactive dataset, or one without a suma column, shows a total of zero.
    const data::Field* suma = ds.isActive() ? ds.findField(QStringLiteral("suma")) : nullptr;
    if (suma) {
        const int index = ds.fieldNames().indexOf(suma->name());
        // The sum is kept in Currency rather than double, so adding values such as 0.1 and 0.2
        // does not pick up float error.
        for (int row = 0; row < ds.recordCount(); ++row)
            total += Currency::fromVariant(ds.valueAt(row, index));
    }
    const int column = ChargesGrid->columnOfField(QStringLiteral("suma"));
    if (column >= 0) ChargesGrid->setFooterText(column, data::moneyText(total));
    // The footer says what it sums.
    const int name = ChargesGrid->columnOfField(QStringLiteral("name"));
    if (name >= 0) ChargesGrid->setFooterText(name, QStringLiteral("Итого расходов:"));
}

// --- Adding a date

void TFCharges::tmAddDateClick() {
    const std::optional<QDate> day = askDate(this);
    if (!day) return;
    // The date travels as a day number through the mediator. The window's listener turns it back
    // into a date and calls AddDate.
    Mediator::TAddChargDateCommand command(sql::toJetDate(*day));
    Mediator::Send(command);
}

}  // namespace expenses
