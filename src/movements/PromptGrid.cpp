/*
 * A read-only grid with single-row selection that draws its prompt in the disabled text colour
 * over the viewport, after its normal painting, while it has no model or no rows.
 */
#include "movements/PromptGrid.h"

#include <QPainter>

namespace movements {

TPromptGrid::TPromptGrid(const QString& prompt, QWidget* parent) : TDBGridEh(parent), prompt_(prompt) {
    Options o;
    o.fitColumnsToWidth = true;
    o.rowIndicator = false;
    o.deleteConfirmation.clear();
    setOptions(o);
    setReadOnly(true);
    setFilterRowVisible(false);
    setFooterVisible(false);
    setIncrementalSearch(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

bool TPromptGrid::IsPromptShown() const {
    return !model() || model()->rowCount() == 0;
}

void TPromptGrid::paintEvent(QPaintEvent* e) {
    TDBGridEh::paintEvent(e);
    // The base grid paints first so the prompt lies on top of the empty area, inset 4 pixels and
    // centred at the top.
    if (!IsPromptShown()) return;
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    p.drawText(viewport()->rect().adjusted(4, 4, -4, -4), Qt::AlignHCenter | Qt::AlignTop, prompt_);
}

}  // namespace movements
