#pragma once

#include <QLineF>
#include <QRectF>
#include <QString>

namespace reportengine {

// Report units are pixels at 96 per inch.
inline constexpr double kPixelsPerInch = 96;

enum class HAlign { Left, Right, Center, Justify };
enum class VAlign { Top, Center, Bottom };

// Sides of a memo's frame.
enum Frame : int {
    NoFrame = 0,
    FrameLeft = 0x1,
    FrameTop = 0x2,
    FrameRight = 0x4,
    FrameBottom = 0x8,
    FrameAll = 0xF
};

// How a memo's text looks. Font sizes are in points; the family is the report's default when empty.
struct TextStyle {
    double fontSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    QString family;
};

// A text box of a band. Positions are in pixels at 96 per inch, relative to the band's top left.
struct Memo {
    QRectF rect;
    // Fixed text; "[PAGE#]" and "[TOTALPAGES#]" become the page number and the page count.
    QString text;
    // When set, the memo shows this field of the band's current row instead of the fixed text.
    QString dataField;
    // Numeric format such as "%8.2f" or "%.6g", applied to numeric values of the data field only.
    QString displayFormat;
    TextStyle style;
    int frame = NoFrame;
    double frameWidth = 1;
    // The memo's width follows its text; such memos of one band are laid side by side.
    bool autoWidth = false;
};

// A straight line of a band, relative to the band's top left. A coordinate equal to the band's
// designed height stays on the band's bottom when the band grows.
struct Line {
    QLineF line;
    double width = 1;
};

// Gaps between a memo's frame and its text, as the report designers draw them.
inline constexpr double kMemoGapX = 2;
inline constexpr double kMemoGapY = 1;

}  // namespace reportengine
