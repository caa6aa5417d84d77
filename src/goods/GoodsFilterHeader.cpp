/*
 * A horizontal header that paints each title in its upper part and lays a QLineEdit filter entry
 * over the lower part of each filtered column. Typing restarts a 500 ms single-shot timer and
 * remembers the column in pending_; the timeout or Enter emits entryChanged, and an entry that
 * becomes empty while no pause runs is reported at once. placeEditors keeps the entries over their
 * sections and runs on resize, move, geometry change and updateGeometries. titleHeight fixes the
 * split between title and entry for painting, placement and sizeHint alike.
 */
#include "goods/GoodsFilterHeader.h"

#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTimer>

namespace goods {

namespace {
constexpr int kTitleMargin = 4;  // left and right of a title

// Empty when no model is set, so painting and width measuring work before a model arrives.
QString titleOf(const QHeaderView* h, int logicalIndex) {
    return h->model() ? h->model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
}

QFont titleFont(const QHeaderView* h, int logicalIndex) {
    QFont f = h->font();
    if (h->model()) {
        const QVariant v = h->model()->headerData(logicalIndex, Qt::Horizontal, Qt::FontRole);
        if (v.canConvert<QFont>()) f = v.value<QFont>().resolve(f);
    }
    return f;
}
}  // namespace

TGoodsFilterHeader::TGoodsFilterHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setObjectName(QStringLiteral("GoodsGridTitles"));
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::Alignment(Qt::AlignCenter) | Qt::Alignment(Qt::TextWordWrap));
    pause_ = new QTimer(this);
    pause_->setSingleShot(true);
    pause_->setInterval(500);
    // pending_ holds only the last typed column: typing in two entries within one pause reports
    // just the second.
    connect(pause_, &QTimer::timeout, this, [this] {
        if (pending_ >= 0) emit entryChanged(pending_);
        pending_ = -1;
    });
    connect(this, &QHeaderView::sectionResized, this, &TGoodsFilterHeader::placeEditors);
    connect(this, &QHeaderView::sectionMoved, this, &TGoodsFilterHeader::placeEditors);
    connect(this, &QHeaderView::geometriesChanged, this, &TGoodsFilterHeader::placeEditors);
}

void TGoodsFilterHeader::setFilterColumns(const QVector<bool>& filtered) {
    // Old entries are deleted and rebuilt; the vector keeps one slot per column, nullptr where
    // there is no filter, so its indexes stay logical column numbers.
    qDeleteAll(editors_);
    editors_.clear();
    for (int c = 0; c < filtered.size(); ++c) {
        QLineEdit* e = nullptr;
        if (filtered[c]) {
            e = new QLineEdit(this);
            e->setObjectName(QStringLiteral("filter%1").arg(c));
            e->setPlaceholderText(QStringLiteral("фильтр"));
            e->setClearButtonEnabled(true);
            e->setToolTip(
                QStringLiteral("Фильтр по столбцу: часть текста, число или условие (<, <=, >, >=)"));
            connect(e, &QLineEdit::textEdited, this, [this, c] {
                pending_ = c;
                pause_->start();
            });
            // Enter stops the pause and reports at once, so the column is not reported a second
            // time when the timer would have run out.
            connect(e, &QLineEdit::returnPressed, this, [this, c] {
                pause_->stop();
                pending_ = -1;
                emit entryChanged(c);
            });
            // The clear button empties the entry without typing.
            connect(e, &QLineEdit::textChanged, this, [this, c](const QString& t) {
                if (t.isEmpty() && !pause_->isActive()) emit entryChanged(c);
            });
        }
        editors_ << e;
    }
    placeEditors();
}

QLineEdit* TGoodsFilterHeader::editor(int column) const {
    // Out-of-range and unfiltered columns both give nullptr, so entry returns an empty string for
    // them.
    return column >= 0 && column < editors_.size() ? editors_[column] : nullptr;
}

QString TGoodsFilterHeader::entry(int column) const {
    QLineEdit* e = editor(column);
    return e ? e->text() : QString();
}

void TGoodsFilterHeader::setEntry(int column, const QString& text) {
    if (QLineEdit* e = editor(column); e && e->text() != text) {
        // The blocker silences the entry's signals, so setting text from code never emits
        // entryChanged; equal text is left untouched.
        const QSignalBlocker block(e);
        e->setText(text);
    }
}

void TGoodsFilterHeader::clearEntries() {
    for (QLineEdit* e : editors_)
        if (e) {
            const QSignalBlocker block(e);
            e->clear();
        }
}

int TGoodsFilterHeader::titleHeight() const {
    // At least room for two text lines plus 6 pixels, which the title's two-line wrap needs.
    return std::max(QHeaderView::sizeHint().height(), 2 * fontMetrics().lineSpacing() + 6);
}

int TGoodsFilterHeader::titleMinimumWidth(int logicalIndex) const {
    const QString title = titleOf(this, logicalIndex);
    const QFontMetrics fm(titleFont(this, logicalIndex));
    // One line, or two lines broken at the blank that gives the narrower column.
    int best = fm.horizontalAdvance(title);
    // Each blank is tried as the break: for a title of advance 100 whose blanks give halves 30/65
    // and 60/35, best becomes min(100, 65, 60) = 60 and the result is 60 + 8 + 2 = 70.
    for (int i = title.indexOf(QLatin1Char(' ')); i > 0; i = title.indexOf(QLatin1Char(' '), i + 1))
        best = std::min(
            best, std::max(fm.horizontalAdvance(title.left(i)), fm.horizontalAdvance(title.mid(i + 1))));
    return best + 2 * kTitleMargin + 2;
}

QSize TGoodsFilterHeader::sizeHint() const {
    QSize s = QHeaderView::sizeHint();
    int editorHeight = 0;
    for (QLineEdit* e : editors_)
        if (e) editorHeight = std::max(editorHeight, e->sizeHint().height());
    // Width stays the base hint; the height adds the tallest entry (0 with no entries) and 2
    // pixels to the title height.
    s.setHeight(titleHeight() + editorHeight + 2);
    return s;
}

void TGoodsFilterHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    // Titles in the upper part; the filter entries cover the lower part.
    QRect top = rect;
    top.setHeight(titleHeight());
    painter->save();
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = top;
    opt.section = logicalIndex;
    if (isEnabled()) opt.state |= QStyle::State_Enabled;
    if (window()->isActiveWindow()) opt.state |= QStyle::State_Active;
    const int visual = visualIndex(logicalIndex);
    opt.position = count() == 1            ? QStyleOptionHeader::OnlyOneSection
                   : visual == 0           ? QStyleOptionHeader::Beginning
                   : visual == count() - 1 ? QStyleOptionHeader::End
                                           : QStyleOptionHeader::Middle;
    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex)
        opt.sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                       : QStyleOptionHeader::SortUp;
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
    QRect textRect = top.adjusted(kTitleMargin, 1, -kTitleMargin, -1);
    if (opt.sortIndicator != QStyleOptionHeader::None) {
        QStyleOptionHeader arrow = opt;
        arrow.rect = style()->subElementRect(QStyle::SE_HeaderArrow, &opt, this);
        style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &arrow, painter, this);
        // The text is narrowed only when the arrow lies in its right half, keeping the title clear
        // of the arrow.
        if (arrow.rect.left() > textRect.center().x()) textRect.setRight(arrow.rect.left() - 1);
    }
    // The title itself, broken into two lines where it does not fit in one.
    painter->setFont(titleFont(this, logicalIndex));
    QColor ink = palette().color(QPalette::ButtonText);
    if (model()) {
        const QVariant fg = model()->headerData(logicalIndex, Qt::Horizontal, Qt::ForegroundRole);
        if (fg.canConvert<QBrush>()) ink = fg.value<QBrush>().color();
    }
    painter->setPen(ink);
    // Clipping to the title part keeps wrapped text out of the entry row.
    painter->setClipRect(top);
    painter->drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap, titleOf(this, logicalIndex));
    painter->restore();
    QRect below = rect;
    below.setTop(top.bottom() + 1);
    // The lower part gets the window colour as a backdrop under the entries and stays blank under
    // unfiltered columns.
    painter->fillRect(below, palette().window());
}

void TGoodsFilterHeader::updateGeometries() {
    QHeaderView::updateGeometries();
    placeEditors();
}

void TGoodsFilterHeader::placeEditors() {
    const int y = titleHeight() + 1;
    for (int c = 0; c < editors_.size(); ++c) {
        QLineEdit* e = editors_[c];
        if (!e) continue;
        // Entries of hidden columns are hidden too, otherwise they would keep their last place.
        if (isSectionHidden(c)) {
            e->hide();
            continue;
        }
        // sectionViewportPosition follows moved columns and sideways scrolling; each entry sits 1
        // pixel inside both edges of its section, just below the titles.
        e->setGeometry(sectionViewportPosition(c) + 1, y, sectionSize(c) - 2, e->sizeHint().height());
        e->show();
    }
}

}  // namespace goods
