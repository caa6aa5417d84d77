/*
 * Appends memos and lines to a band and returns a reference to the new element; the reference
 * stays valid only until the vector grows again.
 */
#include "platform/reportengine/ReportBand.h"

namespace reportengine {

Memo& Band::addMemo(const QRectF& rect, const QString& text, const TextStyle& style) {
    Memo m;
    m.rect = rect;
    m.text = text;
    m.style = style;
    memos.push_back(std::move(m));
    return memos.back();
}

Memo& Band::addFieldMemo(const QRectF& rect, const QString& field, const TextStyle& style) {
    // A field memo is a plain memo with an empty fixed text and the field name set.
    Memo& m = addMemo(rect, QString(), style);
    m.dataField = field;
    return m;
}

Line& Band::addLine(double x1, double y1, double x2, double y2, double width) {
    lines.push_back(Line{QLineF(x1, y1, x2, y2), width});
    return lines.back();
}

}  // namespace reportengine
