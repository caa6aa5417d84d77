/*
 * Shows and edits a waybill's lines in a grid bound to the Journal data source. Columns,
 * editability and warning colours follow the kind, place and posted state that Configure sets.
 * Articles reach a line through two pickers over the name and code columns, units through a combo
 * over edizm1, and catalogue drags turn into signals for the owner. TakeArticle fills the line
 * from the catalogue, and a single-shot timer then moves to the quantity. Enter walks through the
 * input columns and on to the next line. Footer totals come from TNakladLines, and the column
 * choice and header state are stored under keys of the grid's own.
 */
#include "waybills/NakladLinesGrid.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QStyledItemDelegate>

#include "core/DecimalKeyFilter.h"
#include "core/GoodsMime.h"
#include "core/IMyRegistry.h"
#include "db/DataMod.h"
#include "platform/data/DisplayFormat.h"
#include "platform/data/Money.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guarded.h"
#include "shared/windows/WindowLayout.h"
#include "waybills/ArticlePicker.h"
#include "waybills/NakladKinds.h"
#include "waybills/NakladLines.h"

namespace waybills {

namespace {

// One grid column: its dataset field, title, width in pixels and alignment. setUpColumns widens
// the width to fit the title or the sample in the current font, and styleCell looks up the
// alignment by field name.
struct ColumnDef {
    const char* field;
    const char* title;
    int width;
    Qt::Alignment alignment;
    const char* sample;  // a typical value the column should show whole
};

const Qt::Alignment kCentre = Qt::AlignCenter;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;

// The lines grid carries the object name "JournalGrid", as the journal's grid does; its settings are
// kept under a name of its own. Earlier versions kept them under the shared name, so what is stored
// there is moved over once.
const QString kStorageKey = QStringLiteral("NakladLinesGrid");
const QString kOldStorageKey = QStringLiteral("JournalGrid");
const QString kHeaderState = QStringLiteral("NakladLinesGrid.<P>.State");
const QString kOldHeaderState = QStringLiteral("JournalGrid.<P>.State");

// Copies the stored column choice from the shared key only when the grid's own key holds nothing
// and the shared key holds something. Once the copy exists, later runs return at the first check.
void moveStoredColumnChoice() {
    try {
        IMyRegistryPtr reg = CreateMyRegistry();
        if (reg->ReadDict(kStorageKey, TGridGlobMenu::settingsKey())->Count() > 0) return;
        const IMyDictionaryPtr old = reg->ReadDict(kOldStorageKey, TGridGlobMenu::settingsKey());
        if (old->Count() == 0) return;
        reg->WriteDict(kStorageKey, TGridGlobMenu::settingsKey(), old);
        // The old key is deleted only after the write succeeds, so a write that throws leaves the
        // old choice where it was.
        reg->DeleteKey(kOldStorageKey, TGridGlobMenu::settingsKey());
    } catch (const Exception&) {
        // Settings that cannot be read or written leave the columns as the program shows them.
    }
}

// The columns in order, with their titles, widths and alignment; the last four are always hidden.
const ColumnDef kColumns[] = {
    {"recnomer", "№", 30, kRight, "0000"},
    {"idlookup", "код товара", 77, kRight, "000000"},
    {"idgoodslookup", "название", 271, kLeft, ""},
    {"edizm", "ед. изм.", 41, kCentre, "шт"},
    {"edizm1", "ед. изм.", 42, kCentre, "шт"},
    {"catnomer", "серийный номер", 67, kLeft, "4600000000000"},
    {"frest", "остаток", 53, kCentre, "0000,000"},
    {"restlookup1", "числится", 51, kCentre, "0000,000"},
    {"restlookup2", "числится", 54, kCentre, "0000,000"},
    {"amount", "кол-во", 47, kCentre, "0000,000"},
    {"zak", "закупка", 53, kRight, "00000,00"},
    {"price", "цена", 49, kRight, "00000,00"},
    {"percent", "наценка", 51, kRight, "000,00 %"},
    {"onsum", "на сумму", 54, kRight, "000000,00"},
    {"onsumzak", "на сумму", 54, kRight, "000000,00"},
    {"idgoods", "", 40, kRight, ""},
    {"ided", "", 40, kRight, ""},
    {"nacenka", "", 40, kRight, ""},
    {"sumamount", "", 40, kRight, ""},
};

const QString kName = QStringLiteral("idgoodslookup");
const QString kCode = QStringLiteral("idlookup");

// The dataset field with the place's recorded stock, split the same way as rest1/rest2: 2 is the
// warehouse, anything else the shop.
QString restField(int place) {
    return place == kWarehouse ? QStringLiteral("restlookup2") : QStringLiteral("restlookup1");
}

}  // namespace

// Numbers are typed with the decimal key filter; an emptied quantity or counted stock stores 0, and
// a counted stock turns into the quantity a stocktaking posts.
class TNakladLinesDelegate : public QStyledItemDelegate {
public:
    // The delegate keeps the grid so that it can ask for a column's field and name and report a
    // counted-stock entry back.
    explicit TNakladLinesDelegate(TNakladLinesGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // Only line editors over floating-point fields get the decimal key filter. Every other
        // editor is returned as the base delegate made it.
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        const data::Field* f = grid_->columnField(index.column());
        if (auto* line = qobject_cast<QLineEdit*>(editor); line && f && data::isFloatType(f->type()))
            TDecimalKeyFilter::install(line);
        return editor;
    }

    // The current cell keeps a frame of its own inside the highlighted row.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        // The frame is drawn only on the current cell, and only while the grid has focus.
        if (index != grid_->currentIndex() || !grid_->hasFocus()) return;
        painter->save();
        painter->setPen(QPen(QColor(255, 190, 0), 2));
        painter->setBrush(Qt::NoBrush);
        // The rect is inset by one pixel so that the 2-pixel pen stays inside the cell.
        painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        const QString field = grid_->fieldName(index.column());
        // Editors that are not line edits, such as combos, store their value the standard way.
        if (!line) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        QString text = line->text().trimmed();
        const bool quantity = field == QLatin1String("amount") || field == QLatin1String("frest");
        if (quantity && text.isEmpty()) text = QStringLiteral("0");
        // When the model refuses the text, countedEntered does not run, and amount keeps its last
        // value.
        if (!model->setData(index, text, Qt::EditRole)) return;
        // A stocktaking line's amount is recomputed as soon as frest is stored. A counted 10 with
        // 12 recorded in the place gives amount -2.
        if (field == QLatin1String("frest")) grid_->countedEntered();
    }

private:
    TNakladLinesGrid* grid_;
};

// names_ lists articles from GooLKP by mark, and codes_ lists them from GoodsTable by ID. Both
// pickers are children of the viewport, so they sit over the cells.
TNakladLinesGrid::TNakladLinesGrid(db::TDataMod& data, QWidget* parent)
    : TDBGridEh(parent),
      data_(data),
      names_(new TArticleListModel(data.GooLKP, QStringLiteral("mark"), false, this)),
      codes_(new TArticleListModel(data.GoodsTable, QStringLiteral("ID"), true, this)),
      namePicker_(new TArticlePicker(names_, true, viewport())),
      codePicker_(new TArticlePicker(codes_, false, viewport())),
      focusTimer_(new QTimer(this)) {
    // This object name is the same as the journal grid's, so the column menu is pointed at
    // kStorageKey before AttachGrid below.
    setObjectName(QStringLiteral("JournalGrid"));
    columnMenu_.SetStorageKey(kStorageKey);
    moveStoredColumnChoice();
    setIncrementalSearch(false);  // typing starts editing, or opens the article list
    setItemDelegate(new TNakladLinesDelegate(this));
    setDataSource(&data.JournalDataSrc);
    setUpColumns();
    setFooterVisible(true);
    setDeleteConfirmation(QStringLiteral("Удалить запись?"));
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setDropIndicatorShown(false);
    horizontalHeader()->setSectionsMovable(true);
    // A resize of any other column refits the name column to the width that is left. The name
    // column's own resizes are ignored, so fitNameColumn's setColumnWidth does not set off another
    // fit.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical) {
        if (logical != column(kName)) fitNameColumn();
    });

    // Every cell's look is decided in styleCell. The destructor clears this hook.
    datasetModel()->onCellStyle = [this](int row, int column, data::DatasetModel::CellStyle& s) {
        styleCell(row, column, s);
    };
    // The footer is refilled from the database, not summed from the visible rows.
    onFooterRecalc = [this](ui::DataGrid&) { RecalcTotals(); };
    columnMenu_.AttachGrid(this);

    namePicker_->setObjectName(QStringLiteral("NamePicker"));
    codePicker_->setObjectName(QStringLiteral("CodePicker"));
    for (TArticlePicker* p : {namePicker_, codePicker_}) {
        // An article chosen in either picker is written into the current line.
        connect(p, &TArticlePicker::articleChosen, this, [this](qint64 id) { TakeArticle(id); });
        // Closing a picker returns focus to the grid, unless the grid is hidden.
        connect(p, &TArticlePicker::closed, this, [this] {
            if (isVisible()) setFocus();
        });
    }
    connect(namePicker_, &TArticlePicker::unknownText, this, &TNakladLinesGrid::unknownName);
    connect(codePicker_, &TArticlePicker::articleHighlighted, this, &TNakladLinesGrid::codeHighlighted);

    // FocusQuantity runs once, 100 ms after TakeArticle starts the timer. ResetPickers stops it
    // when Configure runs.
    focusTimer_->setObjectName(QStringLiteral("FocusTimer"));
    focusTimer_->setSingleShot(true);
    focusTimer_->setInterval(100);
    connect(focusTimer_, &QTimer::timeout, this, &TNakladLinesGrid::FocusQuantity);
}

// The style hook and the data source are detached first, so no callback reaches the grid while it
// is being destroyed.
TNakladLinesGrid::~TNakladLinesGrid() {
    datasetModel()->onCellStyle = nullptr;
    setDataSource(nullptr);
}

// Every entry of kColumns becomes a column in table order, so column i is kColumns[i]. The title
// and width loop below relies on that.
void TNakladLinesGrid::setUpColumns() {
    QList<data::GridColumn> columns;
    for (const ColumnDef& c : kColumns) {
        data::GridColumn column{.field = QString::fromLatin1(c.field)};
        // The name column opens the list of articles by itself; the title says how to open it again.
        if (column.field == kName) column.titleToolTip = QStringLiteral("ALT+Down - выпадающий список");
        // Each footer says what it sums.
        if (column.field == QLatin1String("recnomer")) column.footerToolTip = QStringLiteral("Число строк");
        if (column.field == QLatin1String("percent"))
            column.footerToolTip = QStringLiteral("Наценка по накладной, в рублях");
        if (column.field == QLatin1String("onsum"))
            column.footerToolTip = QStringLiteral("Сумма накладной по ценам продажи");
        if (column.field == QLatin1String("onsumzak"))
            column.footerToolTip = QStringLiteral("Сумма накладной по закупочным ценам");
        columns << column;
    }
    setColumns(columns);
    const QFontMetrics fm = fontMetrics();
    for (int i = 0; i < int(std::size(kColumns)); ++i) {
        const QString title = QString::fromUtf8(kColumns[i].title);
        setColumnTitle(i, title);
        // The design's widths, widened where this font needs more room for the title or a figure.
        const int text = std::max(fm.horizontalAdvance(title),
                                  fm.horizontalAdvance(QString::fromUtf8(kColumns[i].sample)));
        // A design width of 30 with a 25 px text keeps 30; a 40 px text gives 54, the text plus a
        // 14 px margin.
        setColumnWidth(i, std::max(kColumns[i].width, text + 14));
    }
    // These columns stay hidden until Configure shows the ones the kind needs.
    for (const char* hidden : {"onsumzak", "idgoods", "ided", "nacenka", "sumamount"})
        setColumnVisible(column(QString::fromLatin1(hidden)), false);
}

void TNakladLinesGrid::Configure(int kind, int place, bool done) {
    // kind_, place_ and done_ drive styleCell, FocusQuantity's column and countedEntered's stock
    // field.
    kind_ = kind;
    place_ = place;
    done_ = done;
    // Any open picker or unit combo from the previous waybill is closed before the columns change.
    ResetPickers();
    const bool receipt = kind == kReceipt;
    const auto show = [this](const char* field, bool visible) {
        setColumnVisible(column(QString::fromLatin1(field)), visible);
    };
    // Every column is shown first, so a column hidden for the previous kind does not stay hidden.
    for (const ColumnDef& c : kColumns) show(c.field, true);
    // The recorded stock is shown only for the current place, and only while the waybill is not
    // posted.
    show("restlookup1", !done && place == kShop);
    show("restlookup2", !done && place == kWarehouse);
    // An unposted receipt shows edizm1, the column the unit picker edits, in place of edizm. Every
    // other case shows edizm.
    show("edizm", !(receipt && !done));
    show("edizm1", receipt && !done);
    // frest is shown for posted waybills and for stocktakings and corrections.
    show("frest", done || kind == kStocktaking || kind == kCorrection);
    // A receipt totals at purchase prices; the other kinds total at sale prices.
    show("onsum", !receipt);
    show("onsumzak", receipt);
    for (const char* hidden : {"idgoods", "ided", "nacenka", "sumamount"}) show(hidden, false);

    // Every kind starts from the quantity and the price; the rest by kind.
    QStringList editable;
    switch (kind) {
        case kReceipt:
            editable = {QStringLiteral("amount"), QStringLiteral("price"), QStringLiteral("edizm1"),
                        QStringLiteral("catnomer"), QStringLiteral("zak")};
            break;
        case kStocktaking:
        case kCorrection:
            editable = {QStringLiteral("frest")};
            break;
        case kTransfer:
        case kWriteOff:
            editable = {QStringLiteral("amount")};
            break;
        case kSupplierReturn:
            editable = {QStringLiteral("amount"), QStringLiteral("price"), QStringLiteral("zak")};
            break;
        default:
            editable = {QStringLiteral("amount"), QStringLiteral("price")};
            break;
    }
    // Any column not listed is read-only; a transfer, for example, edits only amount. A posted
    // waybill makes the whole grid read-only on top of that.
    for (int c = 0; c < columnCount(); ++c) setColumnReadOnly(c, !editable.contains(fieldName(c)));
    setReadOnly(done);
    // The stored column choice is applied after the kind's visibility, and the name column is then
    // fitted to the columns that stay visible.
    columnMenu_.ApplyVisibleCols();
    fitNameColumn();
    viewport()->update();
}

// Gives the name column the viewport width the other visible columns leave, never less than 220
// px. A viewport of 1000 with 700 taken gives 300, and with 900 taken it gives 220. fitting_ stops
// re-entry while the width is set.
void TNakladLinesGrid::fitNameColumn() {
    const int name = column(kName);
    if (fitting_ || name < 0) return;
    fitting_ = true;
    int others = 0;
    for (int c = 0; c < columnCount(); ++c)
        if (c != name && !isColumnHidden(c)) others += columnWidth(c);
    setColumnWidth(name, std::max(220, viewport()->width() - others));
    fitting_ = false;
}

void TNakladLinesGrid::resizeEvent(QResizeEvent* e) {
    TDBGridEh::resizeEvent(e);
    // The name column is refitted after every resize, so the columns keep filling the viewport.
    fitNameColumn();
}

void TNakladLinesGrid::setColouring(bool on) {
    // Colouring shows only on posted waybills; styleCell checks done_ too.
    colouring_ = on;
    viewport()->update();
}

// Lines can change only in an unposted, editable grid whose lines dataset is open and whose header
// query has a current waybill.
bool TNakladLinesGrid::canEditLines() const {
    data::Dataset* ds = dataset();
    return !done_ && !isReadOnly() && ds && ds->isActive() && data_.NakladQuery.isActive() &&
           !data_.NakladQuery.isEmpty();
}

// The c >= 0 test stops a missing column, where column() gives -1, from matching a -1 index.
bool TNakladLinesGrid::isArticleColumn(int c) const {
    return c >= 0 && (c == column(kName) || c == column(kCode));
}

// ---------------------------------------------------------------- look

void TNakladLinesGrid::styleCell(int row, int c, data::DatasetModel::CellStyle& s) const {
    // value reads a field of the given row and gives Null for a field the dataset does not have.
    // Unknown fields are aligned left.
    data::Dataset* ds = dataset();
    if (!ds) return;
    const QString field = fieldName(c);
    const auto value = [ds, row](const QString& name) {
        const data::Field* f = ds->findField(name);
        return f ? ds->valueAt(row, f->index()) : QVariant();
    };
    const auto alignment = [](const QString& name) {
        for (const ColumnDef& d : kColumns)
            if (name == QLatin1String(d.field)) return d.alignment;
        return kLeft;
    };
    s.alignment = alignment(field);

    // The number column shows ">" on a pending row and blue numbers otherwise, and takes no other
    // styling.
    if (field == QLatin1String("recnomer")) {
        if (ds->isPendingInsertRow(row)) {
            // A line not stored yet.
            s.background = QColor(Qt::yellow);
            s.foreground = QColor(Qt::black);
            s.text = QStringLiteral(">");
            s.alignment = Qt::AlignRight | Qt::AlignTop;
        } else {
            s.foreground = QColor(Qt::blue);
        }
        return;
    }
    if (field == QLatin1String("percent")) {
        const QVariant v = value(field);
        // A Null percent shows an empty cell.
        s.text =
            v.isNull() ? QString() : data::DisplayFormat::formatFloat(v.toDouble(), QStringLiteral("0.00 %"));
    }
    // More of an article sold, moved or written off than the place holds.
    if (field == QLatin1String("amount") && !done_ && place_ > 0 &&
        (kind_ == kSale || kind_ == kTransfer || kind_ == kWriteOff)) {
        // Compares sumamount with the place's recorded stock: 15 against 12 recorded turns the
        // cell yellow. A Null sumamount never warns, and a Null stock counts as 0.
        const QVariant total = value(QStringLiteral("sumamount"));
        if (!total.isNull() && total.toDouble() > value(restField(place_)).toDouble()) {
            s.background = QColor(Qt::yellow);
            s.foreground = QColor(Qt::black);
        }
    }
    // With colouring on, a posted waybill marks every cell of a row whose frest is below 0, except
    // the number cell, which returned above.
    if (colouring_ && done_) {
        const QVariant frest = value(QStringLiteral("frest"));
        if (!frest.isNull() && frest.toDouble() < 0) {
            s.background = QColor(Qt::yellow);
            s.foreground = QColor(Qt::black);
        }
    }
}

void TNakladLinesGrid::RecalcTotals() {
    // The four footers are cleared first, so an early return or a failed read leaves them empty.
    const int count = column(QStringLiteral("recnomer"));
    const int markup = column(QStringLiteral("percent"));
    const int sales = column(QStringLiteral("onsum"));
    const int purchase = column(QStringLiteral("onsumzak"));
    for (int c : {count, markup, sales, purchase}) setFooterText(c, QString());
    data::Dataset& headers = data_.NakladQuery;
    const sql::ConnectionPtr conn = data_.MakConn();
    if (!conn || !headers.isActive() || headers.isEmpty()) return;
    const QVariant idnakl = headers.value(QStringLiteral("idnakl"));
    // Without a waybill number there is nothing to sum, and the footers stay empty.
    if (idnakl.isNull() || idnakl.toString().isEmpty()) return;
    try {
        const NakladTotals t = TNakladLines::Totals(*conn, idnakl.toLongLong());
        const auto money = [](const QVariant& v) {
            // A Null sum, as over no lines, shows an empty footer.
            return v.isNull() ? QString() : data::moneyText(v.toDouble());
        };
        setFooterText(count, QString::number(t.count));
        setFooterText(markup, money(t.markup));
        setFooterText(sales, money(t.sales));
        setFooterText(purchase, money(t.purchase));
    } catch (const Exception&) {
        // Totals that cannot be read leave the footer empty; the lines themselves show the error.
    }
}

// ---------------------------------------------------------------- articles

void TNakladLinesGrid::TakeArticle(qint64 idgoods, bool focusQuantity) {
    data::Dataset* ds = dataset();
    // Nothing is taken when the lines cannot be edited or the id is not positive.
    if (!canEditLines() || idgoods <= 0) return;
    const bool taken = ui::guarded([&] {
        // An empty list appends its first line. Otherwise the current line is put into edit mode,
        // unless it is already being edited.
        if (!ds->isEditing()) {
            if (ds->isEmpty())
                ds->append();
            else
                ds->edit();
        }
        data::Dataset& goods = data_.GoodsTable;
        const QVariantList key{idgoods};
        ds->setValue(QStringLiteral("idgoods"), idgoods);
        // The line takes the catalogue's values, read-only fields included.
        for (const char* name : {"price", "zak", "ided", "catnomer"}) {
            const QString field = QString::fromLatin1(name);
            // Each value is looked up in GoodsTable by the article's idgoods.
            ds->setValue(field, goods.lookupValue(QStringLiteral("idgoods"), key, field));
        }
    });
    // Focus returns to the grid whether or not the article was taken.
    setFocus();
    // The line's figures follow the name: from there Enter walks through them.
    if (taken) setCurrentColumn(column(kName));
    viewport()->update();
    // Focus moves to the quantity only when the article was taken and the caller asks for it.
    if (taken && focusQuantity) focusTimer_->start();
}

// Copies the current GoodsTable record into the line being edited, but only while the code picker
// is picking. Unlike TakeArticle, it skips price, zak and catnomer when their column is read-only
// for this kind, and it leaves ided alone.
void TNakladLinesGrid::TakeFromGoodsTable() {
    data::Dataset* ds = dataset();
    data::Dataset& goods = data_.GoodsTable;
    if (!codePicker_->isPicking() || !ds || !ds->isEditing() || !goods.isActive() || goods.isEmpty()) return;
    const QVariant id = goods.value(QStringLiteral("idgoods"));
    if (id.isNull()) return;
    ui::guarded([&] {
        ds->setValue(QStringLiteral("idgoods"), id);
        for (const char* name : {"price", "zak", "catnomer"}) {
            const QString field = QString::fromLatin1(name);
            const int c = column(field);
            if (c >= 0 && datasetModel()->isColumnReadOnly(c)) continue;  // read-only for this kind
            ds->setValue(field, goods.value(field));
        }
    });
}

void TNakladLinesGrid::ResetPickers() {
    // Stops a pending focus move, closes whichever picker is open and schedules the unit combo for
    // deletion.
    focusTimer_->stop();
    for (TArticlePicker* p : {namePicker_, codePicker_})
        if (p->isPicking()) p->dismiss();
    if (unitPicker_) unitPicker_->deleteLater();
}

void TNakladLinesGrid::ClearLineFields() {
    // Empties the article and the values copied from it; the line stays in edit mode.
    data::Dataset* ds = dataset();
    if (!ds || !ds->isEditing()) return;
    ui::guarded([&] {
        for (const char* name : {"idgoods", "price", "zak", "ided", "catnomer"})
            ds->field(QString::fromLatin1(name)).clear();
    });
    viewport()->update();
}

bool TNakladLinesGrid::isPicking() const {
    return namePicker_->isPicking() || codePicker_->isPicking();
}

QRect TNakladLinesGrid::cellRect(int c) const {
    // With no current row (-1), the rect of row 0 is used.
    const int row = std::max(0, currentIndex().row());
    return visualRect(model()->index(row, c));
}

void TNakladLinesGrid::OpenPicker(int c, const QString& text, bool showList) {
    data::Dataset* ds = dataset();
    // Only the visible name or code column of an editable grid opens a picker. An empty list first
    // gets a line, and if the append fails nothing opens.
    if (!canEditLines() || !isArticleColumn(c) || isColumnHidden(c)) return;
    if (ds->isEmpty() && !ui::guarded([ds] { ds->append(); })) return;
    setCurrentColumn(c);
    scrollTo(currentIndex());
    TArticlePicker* picker = c == column(kName) ? namePicker_ : codePicker_;
    (picker == namePicker_ ? codePicker_ : namePicker_)->dismiss();
    picker->start(cellRect(c), text, showList);
}

void TNakladLinesGrid::FocusQuantity() {
    const int frest = column(QStringLiteral("frest"));
    // frest is the quantity where it is shown (stocktakings, corrections, posted waybills); amount
    // otherwise.
    setCurrentColumn(isColumnVisible(frest) ? frest : column(QStringLiteral("amount")));
    setFocus();
}

QList<qint64> TNakladLinesGrid::selectedIdopers() const {
    // Collects the idoper of each selected row and skips rows where it is Null.
    QList<qint64> ids;
    data::Dataset* ds = dataset();
    if (!ds || !ds->isActive()) return ids;
    const int idx = ds->field(QStringLiteral("idoper")).index();
    for (int row : selectedRowNumbers()) {
        const QVariant v = ds->valueAt(row, idx);
        if (!v.isNull()) ids << v.toLongLong();
    }
    return ids;
}

void TNakladLinesGrid::countedEntered() {
    data::Dataset* ds = dataset();
    // Works only on the line being edited. The recorded stock comes from the place's restlookup
    // field.
    if (!ds || !ds->isEditing()) return;
    ui::guarded([&] {
        const double counted = ds->field(QStringLiteral("frest")).asFloat();
        ds->setValue(QStringLiteral("amount"),
                     TNakladLines::CountedDifference(counted, ds->value(restField(place_))));
    });
}

void TNakladLinesGrid::OpenUnitPicker() {
    data::Dataset* ds = dataset();
    const int c = column(QStringLiteral("edizm1"));
    // Opens only for an editable, non-empty list whose edizm1 column is visible and not read-only,
    // and only while the Edizm table is open.
    if (!canEditLines() || ds->isEmpty() || datasetModel()->isColumnReadOnly(c) || isColumnHidden(c)) return;
    data::Dataset& units = data_.Edizm;
    if (!units.isActive()) return;
    // An earlier combo is scheduled for deletion, so only the new one stays.
    if (unitPicker_) unitPicker_->deleteLater();
    auto* combo = new QComboBox(viewport());
    combo->setObjectName(QStringLiteral("UnitPicker"));
    const int idIdx = units.field(QStringLiteral("ided")).index();
    const int edIdx = units.field(QStringLiteral("ed")).index();
    // Each item shows the unit text and carries its ided. The line's current ided is preselected;
    // when it is not found, none is.
    for (int r = 0; r < units.recordCount(); ++r)
        combo->addItem(units.valueAt(r, edIdx).toString(), units.valueAt(r, idIdx));
    combo->setCurrentIndex(combo->findData(ds->value(QStringLiteral("ided"))));
    setCurrentColumn(c);
    combo->setGeometry(cellRect(c));
    // A choice writes the ided into the line, putting the line into edit mode if needed, and
    // removes the combo.
    connect(combo, &QComboBox::activated, this, [this, combo](int i) {
        const QVariant id = combo->itemData(i);
        combo->hide();
        combo->deleteLater();
        ui::guarded([&] {
            data::Dataset* lines = dataset();
            if (!lines->isEditing()) lines->edit();
            lines->setValue(QStringLiteral("ided"), id);
        });
        setFocus();
    });
    unitPicker_ = combo;
    combo->show();
    combo->setFocus();
    combo->showPopup();
}

// ---------------------------------------------------------------- keys, mouse, drops

void TNakladLinesGrid::keyPressEvent(QKeyEvent* e) {
    data::Dataset* ds = dataset();
    // While a cell editor is open, or with no open dataset, keys go to the base grid unchanged.
    if (state() == QAbstractItemView::EditingState || !ds || !ds->isActive()) {
        TDBGridEh::keyPressEvent(e);
        return;
    }
    const int key = e->key();
    const auto mods = e->modifiers();
    const bool editable = canEditLines();
    const int name = column(kName);
    // An empty list has no current cell: typing there starts the first line at its name.
    const int c = currentIndex().isValid() ? currentIndex().column() : name;

    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        e->accept();
        // An empty waybill gets its first line at once.
        if (editable && ds->isEmpty() && !ds->isEditing() && !ui::guarded([ds] { ds->append(); })) return;
        const bool inserting = ds->state() == data::DatasetState::Insert;
        // stored counts the lines without the one being inserted: 3 records with one insert gives
        // 2.
        const int stored = ds->recordCount() - (inserting ? 1 : 0);
        // Enter on a new line's price, in a list that already has stored lines, moves on instead
        // of opening the catalogue.
        if (editable && inserting && ds->field(QStringLiteral("idgoods")).isNull() &&
            (c == name || stored == 0)) {
            // Nothing to take the line from: the catalogue opens so that articles can be dragged in.
            if (c < 0 || isColumnHidden(c)) setCurrentColumn(name);
            emit catalogueRequested();
            return;
        }
        // Every other Enter moves to the next column that takes input, and past the last one to
        // the next line.
        moveToNextColumn();
        return;
    }
    if (key == Qt::Key_Down && !(mods & Qt::AltModifier)) {
        // Down on the name of a new line opens the name list.
        if (editable && c == name && ds->state() == data::DatasetState::Insert) {
            OpenPicker(name, QString(), true);
            e->accept();
            return;
        }
        // Down on the last line starts a new line only when that line already has an article.
        // checkBrowseMode first posts the line being edited.
        if (editable && ds->currentRow() == ds->recordCount() - 1 &&
            !ds->field(QStringLiteral("idgoods")).isNull()) {
            // Down after the last line starts a new one.
            e->accept();
            if (ui::guarded([ds] {
                    ds->checkBrowseMode();
                    ds->append();
                }))
                setCurrentColumn(name);
            return;
        }
    }
    // Alt+Down opens the picker empty, and F2 fills it with the cell's text. Both show the list at
    // once.
    if ((key == Qt::Key_Down && (mods & Qt::AltModifier)) || key == Qt::Key_F2) {
        if (editable && isArticleColumn(c)) {
            OpenPicker(c, key == Qt::Key_F2 ? currentIndex().data().toString() : QString(), true);
            e->accept();
            return;
        }
        if (editable && c == column(QStringLiteral("edizm1"))) {
            OpenUnitPicker();
            e->accept();
            return;
        }
    }
    // Ctrl+Delete on the only line, or with every line selected, asks the owner to clear the
    // waybill. Otherwise the base grid handles the key.
    if (key == Qt::Key_Delete && (mods & Qt::ControlModifier) && editable && !ds->isEmpty()) {
        const int stored = ds->recordCount();
        if (stored == 1 || selectedRowNumbers().size() == stored) {
            e->accept();
            emit clearRequested();
            return;
        }
    }
    const QString text = e->text();
    // A printable key without Ctrl or Alt on the name or code column opens that picker with the
    // typed character. The list does not open at once.
    if (editable && isArticleColumn(c) && !(mods & (Qt::ControlModifier | Qt::AltModifier)) &&
        !text.isEmpty() && text.at(0).isPrint()) {
        OpenPicker(c, text, false);
        e->accept();
        return;
    }
    TDBGridEh::keyPressEvent(e);
}

void TNakladLinesGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    const QModelIndex index = indexAt(e->position().toPoint());
    // A double click opens the picker or the unit combo, like F2, only when the lines can be
    // edited.
    if (index.isValid() && canEditLines()) {
        if (isArticleColumn(index.column())) {
            setCurrentIndex(index);
            OpenPicker(index.column(), index.data().toString(), true);
            return;
        }
        if (index.column() == column(QStringLiteral("edizm1"))) {
            setCurrentIndex(index);
            OpenUnitPicker();
            return;
        }
    }
    TDBGridEh::mouseDoubleClickEvent(e);
}

void TNakladLinesGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Tab or Enter commits are passed to the base grid as NoHint, so the base grid does not move;
    // moveToNextColumn chooses the next cell.
    const bool next =
        hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::SubmitModelCache;
    TDBGridEh::closeEditor(editor, next ? QAbstractItemDelegate::NoHint : hint);
    if (next) moveToNextColumn();
}

void TNakladLinesGrid::moveToNextColumn() {
    const QModelIndex cur = currentIndex();
    const bool editable = canEditLines();
    // Looks right of the current column, or from column 0 with no current cell, for a visible
    // column that takes input: an editable cell, an article column or edizm1. In a grid that
    // cannot be edited, any visible column will do.
    for (int c = cur.isValid() ? cur.column() + 1 : 0; c < columnCount(); ++c) {
        if (isColumnHidden(c)) continue;
        const bool takesInput =
            (model()->flags(model()->index(std::max(0, cur.row()), c)) & Qt::ItemIsEditable) ||
            (editable && isArticleColumn(c)) || (editable && c == column(QStringLiteral("edizm1")));
        if (takesInput || !editable) {
            setCurrentColumn(c);
            return;
        }
    }
    // Past the last such column, the cursor goes on to the next line.
    enterNextLine();
}

void TNakladLinesGrid::enterNextLine() {
    data::Dataset* ds = dataset();
    if (!ds || !ds->isActive() || ds->isEmpty()) return;
    // The current line is posted first. If posting fails, or the line is still in edit mode,
    // nothing moves.
    if (!ui::guarded([ds] { ds->checkBrowseMode(); }) || ds->isEditing()) return;
    // The next line waits for its quantity (or counted stock); a new one for its article.
    if (ds->currentRow() < ds->recordCount() - 1) {
        ui::guarded([ds] { ds->next(); });
        if (canEditLines())
            FocusQuantity();
        else
            setCurrentColumn(0);
    } else if (canEditLines() && !ds->field(QStringLiteral("idgoods")).isNull()) {
        ui::guarded([ds] { ds->append(); });
        setCurrentColumn(column(kName));
    }
}

void TNakladLinesGrid::dragEnterEvent(QDragEnterEvent* e) {
    // Every drag is accepted; dropEvent checks the payload.
    e->acceptProposedAction();
}

void TNakladLinesGrid::dragMoveEvent(QDragMoveEvent* e) {
    e->acceptProposedAction();
}

void TNakladLinesGrid::dropEvent(QDropEvent* e) {
    const QMimeData* m = e->mimeData();
    e->acceptProposedAction();
    // Only the catalogue of this program drags these payloads.
    if (!e->source()) return;
    // Goods payloads become articlesDropped with their ids, and an empty id list emits nothing. A
    // section payload becomes sectionDropped.
    if (m->hasFormat(GoodsMime::goodsType())) {
        const QList<qint64> ids = GoodsMime::goodsIds(m);
        if (!ids.isEmpty()) emit articlesDropped(ids);
    } else if (m->hasFormat(GoodsMime::sectionType())) {
        emit sectionDropped(GoodsMime::sectionId(m));
    }
}

// ---------------------------------------------------------------- layout

void TNakladLinesGrid::SaveLayout(const QWidget* window) const {
    // The header state (section order, sizes and hidden sections) is kept per window as Base64
    // text.
    windows::WindowLayout::writeString(window, kHeaderState,
                                       QString::fromLatin1(horizontalHeader()->saveState().toBase64()));
}

void TNakladLinesGrid::RestoreLayout(const QWidget* window) {
    // When the grid's own key is empty, a state under the shared key is copied to the grid's key
    // and removed, so this happens at most once.
    QString state = windows::WindowLayout::readString(window, kHeaderState);
    if (state.isEmpty()) {
        state = windows::WindowLayout::readString(window, kOldHeaderState);
        if (!state.isEmpty()) {
            windows::WindowLayout::writeString(window, kHeaderState, state);
            windows::WindowLayout::remove(window, kOldHeaderState);
        }
    }
    if (!state.isEmpty()) horizontalHeader()->restoreState(QByteArray::fromBase64(state.toLatin1()));
    // The sections are set to interactive after the restore, and the name column is refitted,
    // since the restored widths may not fill the viewport.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    fitNameColumn();
}

}  // namespace waybills
