#pragma once

#include <QColor>
#include <QFont>

// A font as the settings store keeps it: face, size and style, plus the colour and character set
// that a QFont does not carry. Style bits: 0 bold, 1 italic, 2 underline, 3 strike-out.
struct TMyFont {
    static constexpr int kDefaultCharset = 204;  // Cyrillic
    static constexpr int kDefaultSize = 12;
    static QString defaultFace() { return QStringLiteral("Tahoma"); }

    QFont Font;
    QColor Color = QColor(Qt::black);
    int Charset = kDefaultCharset;

    int styleBits() const;
    void setStyleBits(int bits);
    // The colour as the old colour number: red in the low byte, then green, then blue.
    int colorNumber() const;
    void setColorNumber(int number);
};
