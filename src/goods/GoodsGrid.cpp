#include "goods/GoodsGrid.h"

#include <QDrag>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QScrollBar>

#include "goods/GoodsColumnLayout.h"
#include "goods/GoodsColumnMenu.h"
#include "goods/GoodsFilterHeader.h"
#include "goods/GoodsFrozenColumns.h"
#include "goods/GoodsGridDelegate.h"
#include "goods/GoodsGridFilters.h"
#include "goods/GoodsGridFooter.h"
#include "goods/GoodsGridModel.h"
#include "core/GoodsMime.h"
#include "core/IWaybillTarget.h"
#include "core/ModuleSeams.h"
#include "goods/GoodsRowSelection.h"
#include "goods/GoodsTotals.h"
#include "shared/windows/WindowLayout.h"
#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"
#include "platform/ui/Dialogs.h"

namespace goods {

namespace {
using M = TGoodsGridModel;
constexpr int kFrozen = TGoodsFrozenColumns::kCount;
const QString kGridKey = QStringLiteral("GoodsGrid");

// A column is not squeezed below the width its title needs in two lines, below a typical value
// (numbers are never cut), nor much below its default; the name keeps room to be read.
int minimumWidthOf(const TGoodsGrid& grid, const TGoodsFilterHeader* header, int c) {
    const int preset = M::columns()[c].width;
    int floor = c == M::colMark ? 180 : c == M::colChk ? preset : preset * 4 / 5;
    QString sample;
    switch (c) {
        case M::colZak:
        case M::colPrice:
            sample = QStringLiteral("00000,00");
            break;
        case M::colProcent:
            sample = QStringLiteral("000,00 %");
            break;
        case M::colRecnomer:
        case M::colID:
        case M::colSold:
        case M::colRest1:
        case M::colRest2:
            sample = QStringLiteral("00000");
            break;
        default:
            break;
    }
    if (!sample.isEmpty()) floor = std::max(floor, grid.fontMetrics().horizontalAdvance(sample) + 12);
    return std::max(floor, header->titleMinimumWidth(c));
}

QString money(double v) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(v, 'f', 2);
}
}  // namespace

TGoodsGrid::TGoodsGrid(QWidget* parent) : QTableView(parent) {
    setObjectName(kGridKey);
    model_ = new TGoodsGridModel(this);
    header_ = new TGoodsFilterHeader(this);
    setHorizontalHeader(header_);
    setModel(model_);
    rows_ = new TGoodsRowSelection(selectionModel(), model_, this);
    setItemDelegate(new TGoodsGridDelegate(model_, this));
    connect(model_, &TGoodsGridModel::editRefused, this, [this] { editRefused_ = true; });
    connect(header_, &QHeaderView::sectionClicked, this, &TGoodsGrid::titleClicked);
    header_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { showColumnMenu(header_->mapToGlobal(p)); });

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked);
    setAlternatingRowColors(true);
    QPalette pal = palette();
    pal.setColor(QPalette::AlternateBase, QColor(0xff, 0xf8, 0xe1));  // cream
    setPalette(pal);
    setWordWrap(false);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    setToolTip(QStringLiteral("Чтобы изменить значение в строке нажми <F2>"));

    footer_ = new TGoodsGridFooter(M::kColumnCount, this);
    for (int c = 0; c < M::kColumnCount; ++c) footer_->setAlignment(c, M::columns()[c].align);
    footer_->setCellToolTip(M::colRecnomer, QStringLiteral("Количество товаров"));
    footer_->setCellToolTip(M::colZak, QStringLiteral("Остаток в магазине по закупочным ценам"));
    footer_->setCellToolTip(M::colProcent, QStringLiteral("Ожидаемая наценка остатка в магазине"));
    footer_->setCellToolTip(M::colRest1, QStringLiteral("Остаток в магазине по розничным ценам"));
    footer_->setCellToolTip(M::colRest2, QStringLiteral("Остаток на складе по закупочным ценам"));

    std::vector<int> widths;
    for (const TGoodsColumn& c : M::columns()) widths.push_back(c.width);
    columns_ = new TGoodsColumnLayout(this, widths, [this](int c) {
        // A total is shown whole; the markup's stands under the order column in the order view.
        const int total = c == M::colSold && isColumnHidden(M::colProcent) ? M::colProcent : c;
        return std::max(minimumWidthOf(*this, header_, c), footer_->textWidth(total));
    });
    columns_->setFixedWidth(M::colChk, true);
    connect(columns_, &TGoodsColumnLayout::widthsChanged, this, &TGoodsGrid::placeOverlays);
    createFrozenColumns();

    // The fixed columns keep their places; the others can be moved among themselves.
    connect(header_, &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        if (!arranging_ && (from < kFrozen || to < kFrozen)) {
            arranging_ = true;
            header_->moveSection(to, from);
            arranging_ = false;
        }
        placeOverlays();
    });
    ArrangeColumns();
}

void TGoodsGrid::createFrozenColumns() {
    frozen_ = new TGoodsFrozenColumns(this);
    frozen_->setItemDelegate(new TGoodsGridDelegate(model_, frozen_));
    frozen_->setToolTip(toolTip());
    QVector<bool> scrolled, fixed;
    for (int c = 0; c < M::kColumnCount; ++c) {
        scrolled << (M::columns()[c].filtered && c >= kFrozen);
        fixed << (M::columns()[c].filtered && c < kFrozen);
    }
    header_->setFilterColumns(scrolled);
    TGoodsFilterHeader* fh = frozen_->filterHeader();
    fh->setFilterColumns(fixed);
    connect(fh, &QHeaderView::sectionClicked, this, &TGoodsGrid::titleClicked);
    connect(fh, &QWidget::customContextMenuRequested, this,
            [this, fh](const QPoint& p) { showColumnMenu(fh->mapToGlobal(p)); });
    // Resizing a fixed column (by its edge or a double click on it) resizes the grid's column.
    connect(fh, &QHeaderView::sectionResized, this, [this](int c, int, int size) {
        if (size > 0 && size != columnWidth(c)) setColumnWidth(c, size);
    });
    connect(frozen_, &TGoodsFrozenColumns::rowRightClicked, this, &TGoodsGrid::rowRightClicked);
    connect(frozen_, &TGoodsFrozenColumns::checkMarkClicked, this, &TGoodsGrid::toggleCheckMark);
    connect(frozen_, &TGoodsFrozenColumns::dragRequested, this, &TGoodsGrid::dragSelectedRows);
    filters_ = new TGoodsGridFilters(model_, header_, fh, kFrozen, this);
    connect(filters_, &TGoodsGridFilters::filterApplied, this, &TGoodsGrid::filterApplied);
}

data::Dataset* TGoodsGrid::dataset() const {
    return model_->dataset();
}

void TGoodsGrid::setDataSource(data::DataSource* source) {
    if (auto* old = qobject_cast<data::DataSource*>(model_->property("source").value<QObject*>()))
        disconnect(old, nullptr, this, nullptr);
    model_->setDataSource(source);
    model_->setProperty("source", QVariant::fromValue<QObject*>(source));
    if (!source) return;
    connect(source, &data::DataSource::currentRowChanged, this, [this](int row) {
        if (row < 0 || row == currentIndex().row()) return;
        syncing_ = true;
        const int col = currentIndex().isValid() ? currentIndex().column() : M::colMark;
        selectionModel()->setCurrentIndex(model_->index(row, col), QItemSelectionModel::NoUpdate);
        scrollTo(model_->index(row, col));
        syncing_ = false;
    });
    connect(source, &data::DataSource::reset, this, [this] {
        rows_->forget();
        if (data::Dataset* ds = dataset(); ds && ds->currentRow() >= 0) {
            syncing_ = true;
            selectionModel()->setCurrentIndex(model_->index(ds->currentRow(), M::colMark),
                                              QItemSelectionModel::NoUpdate);
            syncing_ = false;
        }
    });
}

void TGoodsGrid::ArrangeColumns() {
    // The fixed order and widths, whatever a stored layout had.
    arranging_ = true;
    for (int c = 0; c < M::kColumnCount; ++c) {
        const int visual = header_->visualIndex(c);
        if (visual != c) header_->moveSection(visual, c);
        columns_->setBaseWidth(c, M::columns()[c].width);
    }
    arranging_ = false;
    header_->setSectionResizeMode(QHeaderView::Interactive);
    header_->setMinimumSectionSize(20);
    setViewMode(mode_);
}

void TGoodsGrid::setViewMode(ViewMode mode) {
    const bool order = isOrderView(mode);
    // The order column and the markup column stand in each other's place with each other's width.
    if (order && !isColumnHidden(M::colProcent))
        columns_->setBaseWidth(M::colSold, columns_->baseWidth(M::colProcent));
    if (!order && !isColumnHidden(M::colSold))
        columns_->setBaseWidth(M::colProcent, columns_->baseWidth(M::colSold));
    mode_ = mode;
    setColumnHidden(M::colSold, !order);
    setColumnHidden(M::colProcent, order);
    applyVisibleCols();
    columns_->fit();
}

void TGoodsGrid::applyVisibleCols() {
    GoodsColumnMenu::applyStored(*this, kGridKey);
}

void TGoodsGrid::showColumnMenu(const QPoint& globalPos) {
    if (GoodsColumnMenu::exec(*this, kGridKey, isOrderView(mode_), globalPos)) columns_->fit();
}

// --- Filtering and sorting

void TGoodsGrid::setFilterEntry(int column, const QString& text) {
    filters_->setEntry(column, text);
}

QString TGoodsGrid::filterEntry(int column) const {
    return filters_->entry(column);
}

void TGoodsGrid::ApplyColumnFilters() {
    filters_->ApplyColumnFilters();
}

void TGoodsGrid::ResetColumnFilters() {
    filters_->ResetColumnFilters();
}

void TGoodsGrid::reapplySorting() {
    filters_->reapplySorting();
}

void TGoodsGrid::titleClicked(int section) {
    if (section == M::colChk)
        clearCheckMarks();
    else
        filters_->titleClicked(section);
}

// --- Footer

void TGoodsGrid::setFooterTotals(const TGoodsTotals& t) {
    footer_->setText(M::colRecnomer, QString::number(t.count));
    footer_->setText(M::colZak, money(t.purchase1));
    footer_->setText(M::colProcent, money(t.markup()));
    footer_->setText(M::colRest1, money(t.retail1));
    footer_->setText(M::colRest2, money(t.purchase2));
    columns_->fit();
}

QString TGoodsGrid::footerText(int column) const {
    return footer_->text(column);
}

void TGoodsGrid::updateGeometries() {
    QTableView::updateGeometries();
    const int h = fontMetrics().height() + 10;
    const QMargins m = viewportMargins();
    if (m.bottom() != h) setViewportMargins(m.left(), m.top(), m.right(), h);
    if (columns_ && viewport()->width() != fittedWidth_) {
        fittedWidth_ = viewport()->width();
        columns_->fit();
    }
    placeOverlays();
}

void TGoodsGrid::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    placeOverlays();
}

void TGoodsGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    if (dx != 0) placeOverlays();
}

void TGoodsGrid::placeOverlays() {
    if (!footer_ || !frozen_) return;
    const QRect vp = viewport()->geometry();
    footer_->setGeometry(vp.left(), vp.bottom() + 1, vp.width(), viewportMargins().bottom());
    // The markup total stands under the order column while that one takes its place.
    const bool markupUnderOrder = isColumnHidden(M::colProcent);
    footer_->place(header_, kFrozen, [markupUnderOrder](int c) {
        if (c == M::colProcent && markupUnderOrder) return int(M::colSold);
        if (c == M::colSold && markupUnderOrder) return -1;
        return c;
    });
    header_->placeEditors();
    frozen_->follow();
}

void TGoodsGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid()) return;
    const int before = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (!frozen_) return;
    if (header_->visualIndex(index.column()) < kFrozen) {
        horizontalScrollBar()->setValue(before);  // the fixed columns are always in sight
        return;
    }
    // A cell is not left under the fixed columns.
    const int hidden = frozen_->frozenWidth() - columnViewportPosition(index.column());
    if (hidden > 0) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
}

// --- Rows, selection and check marks

void TGoodsGrid::postPendingRow() {
    data::Dataset* ds = dataset();
    if (!ds || !ds->isEditing()) return;
    try {
        ds->checkBrowseMode();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        ui::showError(e.message());
        if (ds->isEditing()) ds->cancel();
    }
}

void TGoodsGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (syncing_ || !current.isValid()) return;
    data::Dataset* ds = dataset();
    if (!ds || !ds->isActive()) return;
    if (previous.isValid() && previous.row() != current.row()) postPendingRow();
    if (current.row() != ds->currentRow() && current.row() < ds->recordCount()) {
        syncing_ = true;
        ds->moveTo(current.row());
        syncing_ = false;
    }
    // The order quantity is typed at once; elsewhere typing searches.
    setEditTriggers(current.column() == M::colSold && isOrderView(mode_)
                        ? QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed
                        : QAbstractItemView::DoubleClicked);
    viewport()->update();
}

bool TGoodsGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (trigger != QAbstractItemView::NoEditTriggers && trigger != QAbstractItemView::CurrentChanged &&
        index.column() == M::colChk)
        return false;
    return QTableView::edit(index, trigger, event);
}

void TGoodsGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    setToolTip(selectionModel()->hasSelection()
                   ? QStringLiteral("Чтобы снять выделение строк нажми <Esc>")
                   : QStringLiteral("Чтобы изменить значение в строке нажми <F2>"));
    if (frozen_) frozen_->setToolTip(toolTip());
}

std::vector<int> TGoodsGrid::selectedRowsInOrder() const {
    return rows_->rowsInOrder();
}

void TGoodsGrid::selectRow(int row, bool add) {
    rows_->selectRow(row, add);
}

void TGoodsGrid::clearRowSelection() {
    rows_->clear();
}

QList<qint64> TGoodsGrid::selectedIds() {
    return rows_->ids();
}

QString TGoodsGrid::SelectedIdList() {
    return rows_->idList();
}

void TGoodsGrid::toggleCheckMark(int row) {
    data::Dataset* ds = dataset();
    if (!ds || !ds->isActive() || row < 0 || row >= ds->recordCount() || ds->isPendingInsertRow(row)) return;
    try {
        postPendingRow();
        ds->moveTo(row);
        ds->edit();
        ds->setValue(QStringLiteral("chk"), !ds->value(QStringLiteral("chk")).toBool());
        ds->post();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        if (ds->isEditing()) ds->cancel();
        ui::showError(e.message());
    }
}

void TGoodsGrid::clearCheckMarks() {
    data::Dataset* ds = dataset();
    if (!ds || !ds->isActive() || ds->isEmpty() || !ds->connection()) return;
    try {
        if (ds->isEditing()) ds->cancel();
        // Every article of the database, not only the ones shown.
        ds->connection()->execute(QStringLiteral("UPDATE Goods SET chk=false"));
        ds->close();
        ds->open();
        reapplySorting();
    } catch (const Exception& e) {
        ui::showError(e.message());
    }
    emit checkMarksCleared();
}

// --- Keys and mouse

void TGoodsGrid::keyPressEvent(QKeyEvent* e) {
    data::Dataset* ds = dataset();
    const int key = e->key();
    const bool editorOpen = state() == QAbstractItemView::EditingState;
    auto done = [this] { clearRowSelection(); };
    if (!ds || !ds->isActive()) {
        QTableView::keyPressEvent(e);
        return;
    }
    try {
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !editorOpen) {
            IWaybillTarget* w = TModuleSeams::instance().waybill;
            if (mode_ == ViewMode::Catalogue && !ds->isEditing() && w && w->isOpen()) {
                e->accept();
                const int kind = w->kind();
                const int place = w->idow();
                const int col = place == 2 ? M::colRest2 : M::colRest1;
                const QVariant stock =
                    ds->value(place == 2 ? QStringLiteral("rest2") : QStringLiteral("rest1"));
                if ((kind == 2 || kind == 5) && (stock.isNull() || stock.toDouble() <= 0)) {
                    model_->setAlertCell(ds->currentRow(), col);
                } else {
                    model_->setAlertCell(-1, -1);
                    w->AddGoods(selectedIds());
                }
                done();
                return;
            }
            // Enter stores a new row, or moves on to the next cell.
            if (ds->state() == data::DatasetState::Insert)
                postPendingRow();
            else
                moveToNextCell();
            e->accept();
            done();
            return;
        }
        if (key == Qt::Key_F2 && !editorOpen) {
            if (currentIndex().isValid()) {
                if (!ds->isEditing() && !ds->isEmpty()) ds->edit();
                QTableView::edit(currentIndex(), QAbstractItemView::AllEditTriggers, e);
            }
            e->accept();
            done();
            return;
        }
        if (key == Qt::Key_Left && !editorOpen && !ds->isEditing()) {
            const int c = currentIndex().column();
            if (c == M::colRecnomer || c == M::colChk || c == M::colMark) {
                emit treeFocusRequested();
                e->accept();
                done();
                return;
            }
        }
        if (key == Qt::Key_Escape && !editorOpen) {
            if (ds->isEditing()) ds->cancel();
            e->accept();
            done();
            return;
        }
        if (key == Qt::Key_Insert && !editorOpen) {
            postPendingRow();
            ds->insert();
            setCurrentIndex(model_->index(std::max(0, ds->currentRow()), M::colMark));
            QTableView::edit(currentIndex(), QAbstractItemView::AllEditTriggers, e);
            e->accept();
            return;
        }
        if (key == Qt::Key_Delete && (e->modifiers() & Qt::ControlModifier) && !editorOpen) {
            ds->deleteRecord();
            e->accept();
            done();
            return;
        }
    } catch (const EAbort&) {
        e->accept();
        return;
    } catch (const Exception& ex) {
        ui::showError(ex.message());
        e->accept();
        return;
    }
    // Any other key drops the row selection before it acts, so Shift with the arrows selects
    // afresh from the current row; typing searches in the current column.
    const bool modifierOnly =
        key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta;
    if (!editorOpen && !modifierOnly) done();
    QTableView::keyPressEvent(e);
}

QItemSelectionModel::SelectionFlags TGoodsGrid::selectionCommand(const QModelIndex& index,
                                                                 const QEvent* event) const {
    // Moving the current row by keys, by a search or by the program selects nothing; Shift with
    // the arrows and the mouse select rows.
    if (!event) return QItemSelectionModel::NoUpdate;
    if (event->type() == QEvent::KeyPress &&
        !(static_cast<const QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier))
        return QItemSelectionModel::NoUpdate;
    return QTableView::selectionCommand(index, event);
}

void TGoodsGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    const bool refused = editRefused_;
    editRefused_ = false;
    QTableView::closeEditor(editor, hint);
    // Enter in a cell editor stores the value and moves on to the next cell.
    if (hint == QAbstractItemDelegate::SubmitModelCache && !refused) moveToNextCell();
}

void TGoodsGrid::moveToNextCell() {
    const QModelIndex cur = currentIndex();
    if (!cur.isValid()) return;
    for (int v = header_->visualIndex(cur.column()) + 1; v < header_->count(); ++v) {
        const int c = header_->logicalIndex(v);
        if (!isColumnHidden(c)) {
            setCurrentIndex(model_->index(cur.row(), c));
            return;
        }
    }
    // After the last column: the name in the next row.
    if (cur.row() + 1 < model_->rowCount()) setCurrentIndex(model_->index(cur.row() + 1, M::colMark));
}

void TGoodsGrid::mousePressEvent(QMouseEvent* e) {
    const QModelIndex idx = indexAt(e->position().toPoint());
    if (e->button() == Qt::RightButton) {
        rowRightClicked(idx, e->globalPosition().toPoint());
        e->accept();
        return;
    }
    QTableView::mousePressEvent(e);
    if (e->button() == Qt::LeftButton && idx.isValid() && idx.column() == M::colChk &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)))
        toggleCheckMark(idx.row());
}

void TGoodsGrid::rowRightClicked(const QModelIndex& index, const QPoint& globalPos) {
    if (index.isValid()) {
        setCurrentIndex(index);
        selectRow(index.row(), true);
    }
    if (popupProvider_)
        if (QMenu* m = popupProvider_()) m->popup(globalPos);
}

void TGoodsGrid::startDrag(Qt::DropActions) {
    dragSelectedRows();
}

void TGoodsGrid::dragSelectedRows() {
    const QList<qint64> ids = selectedIds();
    if (ids.isEmpty()) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(GoodsMime::goodsData(ids));
    drag->exec(Qt::CopyAction);
}

void TGoodsGrid::focusMarkColumn() {
    setFocus();
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    if (model_->rowCount() > 0) setCurrentIndex(model_->index(row, M::colMark));
}

bool TGoodsGrid::findNext(const QString& field, const QString& fragment) {
    data::Dataset* ds = dataset();
    if (!ds || !ds->isActive() || ds->isEmpty()) return false;
    const data::Field* f = ds->findField(field);
    if (!f) return false;
    const int n = ds->recordCount();
    const int start = std::max(0, ds->currentRow());
    for (int i = 1; i <= n; ++i) {
        const int row = (start + i) % n;
        if (ds->displayTextAt(row, f->index()).contains(fragment, Qt::CaseInsensitive)) {
            postPendingRow();
            setCurrentIndex(model_->index(row, M::colMark));
            scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
            return true;
        }
    }
    return false;
}

void TGoodsGrid::restoreLayout(const QWidget* form) {
    for (int c = 0; c < M::kColumnCount; ++c)
        columns_->setBaseWidth(
            c, windows::WindowLayout::readInt(form, QStringLiteral("GoodsGrid.Columns[%1].Width").arg(c),
                                     M::columns()[c].width));
    setViewMode(mode_);
}

void TGoodsGrid::saveLayout(const QWidget* form) const {
    for (int c = 0; c < M::kColumnCount; ++c)
        if (!isColumnHidden(c))
            windows::WindowLayout::writeInt(form, QStringLiteral("GoodsGrid.Columns[%1].Width").arg(c),
                                   columnWidth(c));
}

}  // namespace goods
