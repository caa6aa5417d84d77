/*
 * Draws the application's action icons in code rather than loading image files. Each draw function
 * paints one picture on a 32-by-32 unit grid, built from a few shared shape helpers. painters()
 * maps action object names to these functions. ActionIcon wraps the found function in a
 * DrawnIconEngine, which scales the grid to whatever size Qt asks for and turns the picture grey
 * for the disabled mode. Names without a picture give a null QIcon, and HasActionIcon lets callers
 * check for one beforehand.
 */
#include "app/ActionIcons.h"

#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace app {

namespace {

// Palette of the pictures.
const QColor kInk(0x37, 0x42, 0x4d);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kPaperLine(0x9a, 0xa7, 0xb4);
const QColor kBlue(0x2f, 0x6f, 0xb3);
const QColor kLightBlue(0xd8, 0xe7, 0xf7);
const QColor kGreen(0x2e, 0x9a, 0x4a);
const QColor kRed(0xd6, 0x45, 0x41);
const QColor kOrange(0xe8, 0x8a, 0x1e);
const QColor kBoxFront(0xd9, 0xa5, 0x66);
const QColor kBoxTop(0xe9, 0xbf, 0x86);
const QColor kBoxEdge(0x8a, 0x5a, 0x2b);
const QColor kTape(0xf3, 0xdc, 0xb3);
const QColor kGold(0xf2, 0xc9, 0x4c);
const QColor kGrey(0x7d, 0x88, 0x93);

// Round caps and joins give each stroke rounded ends and corners; the width is in grid units, so
// it grows with the icon.
QPen pen(const QColor& c, qreal w = 1.2) {
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A sheet of paper with a folded corner and text lines.
void page(QPainter& p, const QRectF& r, int lines = 4, const QColor& lineColor = kPaperLine) {
    // The fold is 30% of the width: drawWaybill's page (6,3,20,26) gets fold 6, so the cut corner
    // runs from (20,3) to (26,9).
    const qreal fold = r.width() * 0.3;
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(pen(kInk));
    p.setBrush(kPaper);
    p.drawPath(path);
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(QColor(0xe3, 0xe8, 0xee));
    p.drawPath(corner);
    p.setPen(pen(lineColor, 1.4));
    const qreal left = r.left() + 2.5;
    for (int i = 0; i < lines; ++i) {
        // Lines start 3 units below the fold and are 3.5 apart, stopping before one would come
        // within 2 units of the bottom; drawWaybill gets y = 12, 15.5, 19, 22.5 and 26 against a
        // cutoff of 27, so all five fit.
        const qreal y = r.top() + fold + 3 + i * 3.5;
        if (y > r.bottom() - 2) break;
        // The last line ends just past the centre, so the text looks like it ends mid-line.
        const qreal right = (i == lines - 1) ? r.center().x() + 1 : r.right() - 2.5;
        p.drawLine(QPointF(left, y), QPointF(right, y));
    }
}

// A cardboard box seen from the front, with its lid and tape.
void box(QPainter& p, const QRectF& r) {
    // The lid is 28% of the height and the front is inset 1.5 on each side, so the lid overhangs;
    // drawGoods' box (4,7,24,20) gets a 5.6-high lid and a front at (5.5,12.6,21,14.4).
    const qreal lid = r.height() * 0.28;
    p.setPen(pen(kBoxEdge));
    p.setBrush(kBoxFront);
    p.drawRect(QRectF(r.left() + 1.5, r.top() + lid, r.width() - 3, r.height() - lid));
    p.setBrush(kBoxTop);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), lid));
    p.setPen(Qt::NoPen);
    p.setBrush(kTape);
    const qreal tape = r.width() * 0.16;
    // The tape is painted over both lid and front, so the seam line is drawn again after it to
    // stay visible.
    p.drawRect(QRectF(r.center().x() - tape / 2, r.top() + 0.6, tape, r.height() - 1.2));
    p.setPen(pen(kBoxEdge, 0.8));
    p.drawLine(QPointF(r.left() + 1.5, r.top() + lid), QPointF(r.right() - 1.5, r.top() + lid));
}

// A thick arrow from one point to another.
void arrow(QPainter& p, QPointF from, QPointF to, const QColor& color, qreal width = 3.2) {
    QLineF line(from, to);
    const qreal head = width * 2.1;
    // The shaft stops one head length (2.1 times the width) short of the target; in drawTransfer
    // the width is 3.6, so the head is 7.56 and the 26-long shaft ends at x = 21.44.
    QLineF shaft(from, line.pointAt(1.0 - head / line.length()));
    // A flat cap keeps the shaft end from sticking out past the base of the tip.
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(shaft);
    QLineF normal = line.normalVector();
    normal.setLength(head * 0.85);
    const QPointF base = shaft.p2();
    // side is the perpendicular offset, 0.85 times the head length; added at and subtracted from
    // the shaft end, it gives the two back corners of the tip.
    const QPointF side = normal.p2() - normal.p1();
    QPainterPath tip;
    tip.moveTo(to);
    tip.lineTo(base + side);
    tip.lineTo(base - side);
    tip.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(tip);
}

// A round badge in the lower right corner carrying a sign.
void badge(QPainter& p, const QColor& color, const std::function<void(QPainter&)>& sign) {
    // The badge sits at a fixed grid spot, 18 to 31 on both axes, whatever the picture under it.
    const QRectF r(18, 18, 13, 13);
    p.setPen(pen(Qt::white, 1.5));
    p.setBrush(color);
    p.drawEllipse(r);
    p.save();
    // The sign functions draw around (0,0), so the painter is moved to the badge centre
    // (24.5,24.5) and restored afterwards, keeping later drawing unshifted.
    p.translate(r.center());
    sign(p);
    p.restore();
}

void plusSign(QPainter& p) {
    p.setPen(pen(Qt::white, 2.0));
    p.drawLine(QPointF(-3.5, 0), QPointF(3.5, 0));
    p.drawLine(QPointF(0, -3.5), QPointF(0, 3.5));
}

void minusSign(QPainter& p) {
    p.setPen(pen(Qt::white, 2.0));
    p.drawLine(QPointF(-3.5, 0), QPointF(3.5, 0));
}

void crossSign(QPainter& p) {
    p.setPen(pen(Qt::white, 2.0));
    p.drawLine(QPointF(-3, -3), QPointF(3, 3));
    p.drawLine(QPointF(-3, 3), QPointF(3, -3));
}

// A database: a stack of discs.
void cylinder(QPainter& p, const QRectF& r, const QColor& color) {
    // cap is the height of the top and bottom ellipses; for drawSchema's (3,3,20,25) it is 6.5.
    const qreal cap = r.height() * 0.26;
    QPainterPath body;
    body.moveTo(r.left(), r.top() + cap / 2);
    body.lineTo(r.left(), r.bottom() - cap / 2);
    // QPainterPath angles are in degrees: starting at 180 and sweeping 180 runs from the left edge
    // under the bottom to the right edge.
    body.arcTo(QRectF(r.left(), r.bottom() - cap, r.width(), cap), 180, 180);
    body.lineTo(r.right(), r.top() + cap / 2);
    body.closeSubpath();
    p.setPen(pen(color.darker(150)));
    p.setBrush(color);
    p.drawPath(body);
    p.setBrush(color.lighter(135));
    // The lighter top ellipse is drawn after the body, so it covers the body's flat top.
    p.drawEllipse(QRectF(r.left(), r.top(), r.width(), cap));
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(color.lighter(160), 1.0));
    // drawArc takes sixteenths of a degree, hence the factor 16; for drawSchema the band arcs sit
    // at y 14.25 and 20.5.
    for (qreal y : {r.top() + r.height() * 0.45, r.top() + r.height() * 0.7})
        p.drawArc(QRectF(r.left(), y - cap / 2, r.width(), cap), 180 * 16, 180 * 16);
}

// A circle with a letter (help, about).
void letterCircle(QPainter& p, const QColor& color, const QString& letter) {
    p.setPen(pen(color.darker(130)));
    p.setBrush(color);
    p.drawEllipse(QRectF(3, 3, 26, 26));
    // The pixel size is in grid units and scales with the painter; the letter is centred in the
    // same rect as the circle.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(19);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, letter);
}

void truck(QPainter& p) {
    // Cab on the left: the truck drives back to the supplier.
    p.setPen(pen(kInk));
    p.setBrush(kLightBlue);
    p.drawRect(QRectF(12, 9, 18, 13));
    QPainterPath cab;
    cab.moveTo(12, 12);
    cab.lineTo(6, 12);
    cab.lineTo(2.5, 17);
    cab.lineTo(2.5, 22);
    cab.lineTo(12, 22);
    cab.closeSubpath();
    p.setBrush(kBlue);
    p.drawPath(cab);
    p.setBrush(kPaper);
    p.drawRect(QRectF(5.5, 14, 4.5, 3));
    p.setBrush(kInk);
    // The wheels are drawn last and reach up to 20.8, so they cover the bottom edges of the cab
    // and the cargo box at y 22.
    p.drawEllipse(QPointF(8, 23.5), 2.7, 2.7);
    p.drawEllipse(QPointF(24, 23.5), 2.7, 2.7);
}

void drawGoods(QPainter& p) {
    box(p, QRectF(4, 7, 24, 20));
    p.setPen(pen(kBoxEdge, 0.8));
    p.setBrush(kPaper);
    // A small white label on the box front.
    p.drawRect(QRectF(7, 18, 5, 4));
}

void drawRequisites(QPainter& p) {
    p.setPen(pen(kBlue));
    p.setBrush(kLightBlue);
    p.drawRoundedRect(QRectF(2.5, 6.5, 27, 19), 2.5, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(10, 13.5), 3.2, 3.2);
    QPainterPath shoulders;
    shoulders.moveTo(4.8, 22.5);
    // A closed cubic curve makes the shoulders: it goes up over the curve and back along the flat
    // bottom.
    shoulders.cubicTo(5, 16.5, 15, 16.5, 15.2, 22.5);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    p.setPen(pen(kBlue, 1.5));
    p.drawLine(QPointF(18, 12), QPointF(26.5, 12));
    p.drawLine(QPointF(18, 16), QPointF(26.5, 16));
    p.drawLine(QPointF(18, 20), QPointF(23.5, 20));
}

void drawNonCash(QPainter& p) {
    // The gradient spans the card's own top and bottom, 7 to 25, going from lighter to darker.
    QLinearGradient g(0, 7, 0, 25);
    g.setColorAt(0, QColor(0x3f, 0x87, 0xd9));
    g.setColorAt(1, QColor(0x23, 0x5c, 0x9e));
    p.setPen(pen(QColor(0x1d, 0x4e, 0x86)));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(2.5, 7, 27, 18), 2.5, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1b, 0x24, 0x2e));
    p.drawRect(QRectF(3, 10.5, 26, 3.5));
    p.setBrush(kGold);
    p.drawRoundedRect(QRectF(6, 16.5, 5.5, 4.5), 1, 1);
    p.setPen(pen(Qt::white, 1.4));
    p.drawLine(QPointF(15, 19), QPointF(26, 19));
    p.drawLine(QPointF(15, 22), QPointF(21, 22));
}

void drawCharges(QPainter& p) {
    p.setPen(pen(QColor(0x6d, 0x45, 0x1f)));
    p.setBrush(QColor(0xa8, 0x6b, 0x35));
    p.drawRoundedRect(QRectF(2.5, 8, 24, 18), 3, 3);
    p.setBrush(QColor(0x8c, 0x55, 0x27));
    // A darker clasp with a gold button sits on the wallet; the minus badge is drawn over the
    // lower right corner.
    p.drawRoundedRect(QRectF(15, 13, 11.5, 8), 2, 2);
    p.setBrush(kGold);
    p.drawEllipse(QPointF(19, 17), 1.6, 1.6);
    badge(p, kRed, minusSign);
}

void drawJournal(QPainter& p) {
    p.setPen(pen(QColor(0x1d, 0x4e, 0x86)));
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(6, 3, 20, 26), 1.5, 1.5);
    p.setBrush(QColor(0x1d, 0x4e, 0x86));
    // A darker strip over the left 4 units makes the spine of the cover.
    p.drawRect(QRectF(6, 3, 4, 26));
    p.setPen(pen(kInk, 0.8));
    p.setBrush(kPaper);
    p.drawRect(QRectF(13, 7, 10, 6));
    p.setPen(pen(kPaperLine, 1.2));
    p.drawLine(QPointF(14.5, 9), QPointF(21.5, 9));
    p.drawLine(QPointF(14.5, 11), QPointF(19.5, 11));
    p.setPen(pen(kLightBlue, 1.2));
    for (qreal y : {18.0, 21.0, 24.0}) p.drawLine(QPointF(13, y), QPointF(23, y));
}

void drawWaybill(QPainter& p) {
    page(p, QRectF(6, 3, 20, 26), 5, kBlue);
}

void drawReceipt(QPainter& p) {
    box(p, QRectF(5, 14, 22, 15));
    // The arrow is drawn after the box, and its tip at y 15 goes one unit past the box top at 14,
    // into the lid.
    arrow(p, QPointF(16, 1.5), QPointF(16, 15), kGreen, 3.6);
}

void drawSale(QPainter& p) {
    QPainterPath basket;
    basket.moveTo(7, 9);
    basket.lineTo(28.5, 9);
    basket.lineTo(26, 19);
    basket.lineTo(9.5, 19);
    basket.closeSubpath();
    p.setPen(pen(QColor(0x1f, 0x6e, 0x35)));
    p.setBrush(kGreen);
    p.drawPath(basket);
    p.setPen(pen(Qt::white, 1.0));
    // Each rib slants by 0.3 units.
    for (qreal x : {13.0, 18.0, 23.0}) p.drawLine(QPointF(x, 10.5), QPointF(x - 0.3, 17.5));
    p.setPen(pen(kInk, 1.8));
    p.drawLine(QPointF(2, 5), QPointF(5.5, 5));
    p.drawLine(QPointF(5.5, 5), QPointF(9.5, 19));
    p.drawLine(QPointF(9.5, 19), QPointF(10.5, 23));
    p.drawLine(QPointF(10.5, 23), QPointF(26, 23));
    p.setBrush(kInk);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(12.5, 27), 2.2, 2.2);
    p.drawEllipse(QPointF(24, 27), 2.2, 2.2);
}

// A U-turn arrow pointing left, over the upper half.
void backArrow(QPainter& p, const QColor& color, qreal top) {
    QPainterPath path;
    path.moveTo(12, top + 8);
    path.lineTo(22, top + 8);
    // Starting at the ellipse top (22, top+8) and sweeping -180 degrees clockwise, the arc passes
    // x 27 and ends at the bottom (22, top+17), then runs back left.
    path.arcTo(QRectF(17, top + 8, 10, 9), 90, -180);
    path.lineTo(18, top + 17);
    p.setPen(QPen(color, 3.0, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    QPainterPath tip;
    // The tip points left from x 12.5 to 5, and the flat-capped shaft starts at 12, under its
    // base; with top 0 in drawReturn the arrow ends at y 17, where the box starts.
    tip.moveTo(5, top + 8);
    tip.lineTo(12.5, top + 2.5);
    tip.lineTo(12.5, top + 13.5);
    tip.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(tip);
}

void drawReturn(QPainter& p) {
    box(p, QRectF(3, 17, 18, 13));
    backArrow(p, kOrange, 0);
}

void drawTransfer(QPainter& p) {
    arrow(p, QPointF(3, 10), QPointF(29, 10), kBlue, 3.6);
    arrow(p, QPointF(29, 22), QPointF(3, 22), kOrange, 3.6);
}

void drawDefect(QPainter& p) {
    box(p, QRectF(2, 5, 22, 19));
    p.setPen(pen(kBoxEdge, 1.2));
    // A jagged crack down the box front.
    p.drawPolyline(QPolygonF({QPointF(6, 12), QPointF(9, 16), QPointF(7, 19), QPointF(11, 23)}));
    badge(p, kRed, crossSign);
}

void drawStocktaking(QPainter& p) {
    p.setPen(pen(QColor(0x6d, 0x45, 0x1f)));
    p.setBrush(QColor(0xb9, 0x80, 0x46));
    p.drawRoundedRect(QRectF(5, 4, 22, 26), 2, 2);
    p.setPen(pen(kInk, 0.8));
    p.setBrush(kPaper);
    p.drawRect(QRectF(7.5, 7.5, 17, 20));
    p.setBrush(kGrey);
    p.drawRoundedRect(QRectF(11, 2, 10, 5), 1.5, 1.5);
    for (int i = 0; i < 3; ++i) {
        // Three rows at y 12, 17 and 22, each with a green check and a grey line.
        const qreal y = 12 + i * 5;
        p.setPen(pen(kGreen, 1.6));
        p.drawPolyline(QPolygonF({QPointF(9.5, y), QPointF(11, y + 1.5), QPointF(13.5, y - 1.5)}));
        p.setPen(pen(kPaperLine, 1.4));
        p.drawLine(QPointF(15.5, y), QPointF(22.5, y));
    }
}

void drawSupplierReturn(QPainter& p) {
    truck(p);
    // The arrow points left, the same way as the cab, and runs above the cargo box, whose top is
    // at 9.
    arrow(p, QPointF(29, 4.5), QPointF(14, 4.5), kOrange, 3.0);
}

void drawProfit(QPainter& p) {
    p.setPen(pen(kInk, 1.4));
    p.drawLine(QPointF(3, 28.5), QPointF(29, 28.5));
    p.setPen(Qt::NoPen);
    const qreal heights[] = {7, 12, 18};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(i == 2 ? kGreen : kBlue);
        // All bars end at y 27.5, just above the axis at 28.5; at x 5, 13 and 21 their tops are
        // 20.5, 15.5 and 9.5, and only the tallest is green.
        p.drawRect(QRectF(5 + i * 8, 27.5 - heights[i], 6, heights[i]));
    }
    arrow(p, QPointF(4, 14), QPointF(26, 3), kGreen, 2.4);
}

void drawMovements(QPainter& p) {
    p.setPen(pen(kInk, 1.4));
    p.drawLine(QPointF(3.5, 3), QPointF(3.5, 28.5));
    p.drawLine(QPointF(3.5, 28.5), QPointF(29, 28.5));
    p.setPen(pen(kBlue, 2.2));
    p.drawPolyline(
        QPolygonF({QPointF(6, 22), QPointF(11, 14), QPointF(16, 18), QPointF(21, 8), QPointF(28, 12)}));
    p.setPen(pen(kOrange, 2.2));
    p.drawPolyline(
        QPolygonF({QPointF(6, 26), QPointF(11, 23), QPointF(16, 25), QPointF(21, 19), QPointF(28, 21)}));
}

void drawStockSum(QPainter& p) {
    for (int i = 0; i < 4; ++i) {
        // Coins at y 24, 19.5, 15 and 10.5 are 6 high, so each overlaps the one below by 1.5;
        // drawing from bottom to top leaves the top coin whole.
        const qreal y = 24 - i * 4.5;
        p.setPen(pen(QColor(0xb0, 0x86, 0x1a)));
        p.setBrush(kGold);
        p.drawEllipse(QRectF(6, y, 20, 6));
    }
}

void drawPaymentOrder(QPainter& p) {
    page(p, QRectF(4, 2, 20, 26), 5);
    p.setPen(pen(kRed, 1.6));
    p.setBrush(QColor(0xfb, 0xe3, 0xe2));
    // The stamp's centre (22,22) lies near the page's lower right corner, and the inner circle is
    // drawn over the outer one.
    p.drawEllipse(QPointF(22, 22), 7, 7);
    p.drawEllipse(QPointF(22, 22), 4, 4);
}

void drawSchema(QPainter& p) {
    cylinder(p, QRectF(3, 3, 20, 25), kBlue);
    // The same cylinder as drawReconnect; only the badge tells them apart.
    badge(p, kOrange, plusSign);
}

void drawReconnect(QPainter& p) {
    cylinder(p, QRectF(3, 3, 20, 25), kBlue);
    badge(p, kGreen, [](QPainter& q) {
        q.setPen(pen(Qt::white, 1.8));
        // A check mark inside the badge.
        q.drawPolyline(QPolygonF({QPointF(-3.5, 0), QPointF(-1, 2.8), QPointF(3.5, -2.8)}));
    });
}

void drawUpdate(QPainter& p) {
    p.setPen(pen(QColor(0x1f, 0x6e, 0x35)));
    p.setBrush(kGreen);
    p.drawEllipse(QRectF(3, 3, 26, 26));
    arrow(p, QPointF(16, 7), QPointF(16, 23), Qt::white, 3.4);
    p.setPen(pen(Qt::white, 2.0));
    // A bar under the arrow, whose tip ends at y 23.
    p.drawLine(QPointF(9.5, 25), QPointF(22.5, 25));
}

void drawApp(QPainter& p) {
    // A shop front with a striped awning.
    p.setPen(pen(kInk));
    p.setBrush(kPaper);
    p.drawRect(QRectF(4, 12, 24, 17));
    for (int i = 0; i < 6; ++i) {
        p.setBrush(i % 2 ? kPaper : kRed);
        QPainterPath s;
        // Six strips of 4.33 units span x 3 to about 29, alternating red and white, starting with
        // red.
        s.moveTo(3 + i * 4.33, 5);
        s.lineTo(3 + (i + 1) * 4.33, 5);
        s.lineTo(3 + (i + 1) * 4.33, 12);
        // Sweeping -180 degrees from the right middle runs clockwise under the bottom to y 14,
        // giving each strip a rounded lower edge below the front's top at 12.
        s.arcTo(QRectF(3 + i * 4.33, 10, 4.33, 4), 0, -180);
        s.closeSubpath();
        p.drawPath(s);
    }
    p.setBrush(kLightBlue);
    p.drawRect(QRectF(7, 17, 9, 7));
    p.setBrush(kBlue);
    p.drawRect(QRectF(19, 17, 6, 12));
}

using Painter = void (*)(QPainter&);

const QHash<QString, Painter>& painters() {
    // Built once on the first call. Lookups use the exact action object name, case included. The
    // two lambdas capture nothing, so they convert to plain function pointers.
    static const QHash<QString, Painter> map = {
        {QStringLiteral("OpenGoodsAction"), drawGoods},
        {QStringLiteral("OpenRekvizitAction"), drawRequisites},
        {QStringLiteral("BeznalOpen"), drawNonCash},
        {QStringLiteral("ChargesAction"), drawCharges},
        {QStringLiteral("JournalAction"), drawJournal},
        {QStringLiteral("ShowLastNaklad"), drawWaybill},
        {QStringLiteral("Prihod"), drawReceipt},
        {QStringLiteral("Sale"), drawSale},
        {QStringLiteral("Return"), drawReturn},
        {QStringLiteral("Rollgoods"), drawTransfer},
        {QStringLiteral("Brak"), drawDefect},
        {QStringLiteral("Inventory"), drawStocktaking},
        {QStringLiteral("actVzvrtPostav"), drawSupplierReturn},
        {QStringLiteral("ProfitAction"), drawProfit},
        {QStringLiteral("actGoodsMvmnts"), drawMovements},
        {QStringLiteral("actSumRest"), drawStockSum},
        {QStringLiteral("PlatezhkaOpen"), drawPaymentOrder},
        {QStringLiteral("EditDBStruct"), drawSchema},
        {QStringLiteral("ReConnect"), drawReconnect},
        {QStringLiteral("OpenManual"), [](QPainter& p) { letterCircle(p, kBlue, QStringLiteral("?")); }},
        {QStringLiteral("GetProgramUpdate"), drawUpdate},
        {QStringLiteral("OpenAbout"), [](QPainter& p) { letterCircle(p, kBlue, QStringLiteral("i")); }},
        {QStringLiteral("app"), drawApp},
    };
    return map;
}

// Paints one picture at any size; the disabled look is a faded grey copy.
class DrawnIconEngine : public QIconEngine {
public:
    explicit DrawnIconEngine(Painter painter) : painter_(painter) {}

    void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        // The size is turned into device pixels, and drawPixmap then fits the pixmap to the
        // logical rect; a 16x16 rect at ratio 2 paints a 32x32 image at grid scale 1. Without a
        // device the ratio is 1.
        const qreal dpr = p->device() ? p->device()->devicePixelRatioF() : 1.0;
        p->drawPixmap(rect, pixmapFor(rect.size() * dpr, mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return pixmapFor(size, mode, state);
    }

    // The function pointer is the engine's only state, so copying it is all a clone needs.
    QIconEngine* clone() const override { return new DrawnIconEngine(painter_); }

private:
    // The state is ignored, so on and off icons look the same.
    QPixmap pixmapFor(const QSize& size, QIcon::Mode mode, QIcon::State) const {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            const qreal side = qMin(size.width(), size.height());
            // A non-square size fits the grid to the shorter side and centres it; 48x32 shifts
            // right by 8 at scale 1, and 64x64 draws at scale 2.
            p.translate((size.width() - side) / 2.0, (size.height() - side) / 2.0);
            p.scale(side / 32.0, side / 32.0);
            painter_(p);
        }
        if (mode == QIcon::Disabled) {
            for (int y = 0; y < image.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb c = line[x];
                    // Grey and alpha are both cut to 45%, so in this premultiplied format the grey
                    // value never exceeds alpha; opaque white becomes grey 114 with alpha 114.
                    const int a = qAlpha(c) * 45 / 100;
                    const int g = qGray(c) * 45 / 100;
                    line[x] = qRgba(g, g, g, a);
                }
            }
        }
        return QPixmap::fromImage(image);
    }

    Painter painter_;
};

}  // namespace

QIcon ActionIcon(const QString& name) {
    const Painter painter = painters().value(name, nullptr);
    // Names without a painter give a null QIcon; otherwise the new engine goes to the QIcon, which
    // owns it.
    return painter ? QIcon(new DrawnIconEngine(painter)) : QIcon();
}

bool HasActionIcon(const QString& name) {
    // Agrees with ActionIcon, because every stored painter is a real function, so any name found
    // here gives a non-null icon.
    return painters().contains(name);
}

}  // namespace app
