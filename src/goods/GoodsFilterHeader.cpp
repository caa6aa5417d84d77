#include "goods/GoodsFilterHeader.h"

#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

namespace goods {

TGoodsFilterHeader::TGoodsFilterHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setObjectName(QStringLiteral("GoodsGridTitles"));
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::Alignment(Qt::AlignCenter) | Qt::Alignment(Qt::TextWordWrap));
    pause_ = new QTimer(this);
    pause_->setSingleShot(true);
    pause_->setInterval(500);
    connect(pause_, &QTimer::timeout, this, [this] {
        if (pending_ >= 0) emit entryChanged(pending_);
        pending_ = -1;
    });
    connect(this, &QHeaderView::sectionResized, this, &TGoodsFilterHeader::placeEditors);
    connect(this, &QHeaderView::sectionMoved, this, &TGoodsFilterHeader::placeEditors);
    connect(this, &QHeaderView::geometriesChanged, this, &TGoodsFilterHeader::placeEditors);
}

void TGoodsFilterHeader::setFilterColumns(const QVector<bool>& filtered) {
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
    return column >= 0 && column < editors_.size() ? editors_[column] : nullptr;
}

QString TGoodsFilterHeader::entry(int column) const {
    QLineEdit* e = editor(column);
    return e ? e->text() : QString();
}

void TGoodsFilterHeader::setEntry(int column, const QString& text) {
    if (QLineEdit* e = editor(column); e && e->text() != text) {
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
    return QHeaderView::sizeHint().height();
}

QSize TGoodsFilterHeader::sizeHint() const {
    QSize s = QHeaderView::sizeHint();
    int editorHeight = 0;
    for (QLineEdit* e : editors_)
        if (e) editorHeight = std::max(editorHeight, e->sizeHint().height());
    s.setHeight(s.height() + editorHeight + 2);
    return s;
}

void TGoodsFilterHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    // Titles in the upper part; the filter entries cover the lower part.
    QRect top = rect;
    top.setHeight(titleHeight());
    QHeaderView::paintSection(painter, top, logicalIndex);
    QRect below = rect;
    below.setTop(top.bottom() + 1);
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
        if (isSectionHidden(c)) {
            e->hide();
            continue;
        }
        e->setGeometry(sectionViewportPosition(c) + 1, y, sectionSize(c) - 2, e->sizeHint().height());
        e->show();
    }
}

}  // namespace goods
