#include "core/MyFont.h"

int TMyFont::styleBits() const {
    int bits = 0;
    if (Font.bold()) bits |= 1;
    if (Font.italic()) bits |= 2;
    if (Font.underline()) bits |= 4;
    if (Font.strikeOut()) bits |= 8;
    return bits;
}

void TMyFont::setStyleBits(int bits) {
    Font.setBold(bits & 1);
    Font.setItalic(bits & 2);
    Font.setUnderline(bits & 4);
    Font.setStrikeOut(bits & 8);
}

int TMyFont::colorNumber() const {
    return Color.red() | (Color.green() << 8) | (Color.blue() << 16);
}

void TMyFont::setColorNumber(int number) {
    // Negative numbers were the old system colours; they fall back to the text colour black.
    if (number < 0) number = 0;
    Color = QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}
