#pragma once

#include <QSize>
#include <QString>
#include <optional>

#include "core/MyFont.h"

namespace pricing {

// The price tag's settings, kept in the settings section "Cennic": the tag's size in pixels at the
// stored resolution, the columns and rows of a sheet, the copies of each tag, automatic size and the
// three fonts.
struct TCennicSettings {
    static QString section() { return QStringLiteral("Cennic"); }
    // The printable part of an A4 sheet.
    static constexpr double kPageWidthCm = 20;
    static constexpr double kPageHeightCm = 27.7;
    static constexpr int kMaxColumns = 21;
    static constexpr int kMaxRows = 29;
    static constexpr int kMaxRepeat = 100;
    // The tag as designed, used while no size is stored (pixels at 96 per inch).
    static QSize designSize() { return {178, 118}; }
    // The settings window's preview when no size is stored.
    static QSize windowDefaultSize() { return {188, 174}; }

    std::optional<QSize> panel;  // "Panel": Width, Height
    int columns = 4;             // "ColumnsCount"
    int rows = 6;                // "RowCount"
    int repeat = 1;              // "Repeat"
    bool autoSize = false;       // "AutoSize"
    int pixelsPerInch = 96;      // "Form": PixelsPerInch
    QSize formSize{630, 290};    // "Form": Width, Height
    TMyFont markFont;
    TMyFont edizmFont;
    TMyFont priceFont;

    TCennicSettings();
    // Reads the stored settings; values that are missing or out of range keep their defaults.
    static TCennicSettings load();
    // Writes everything back.
    void save() const;
    void savePanel() const;
    void saveFont(const QString& name, const TMyFont& font) const;

    // Centimetres of a length in pixels at the resolution, and back (the integer part).
    static double toCm(int pixels, int ppi) { return pixels * 2.54 / ppi; }
    static int toPixels(double cm, int ppi) { return int(cm * ppi / 2.54); }
    // The columns and rows of tags of a size in centimetres on a sheet (at least 1 each).
    static int fitColumns(double widthCm);
    static int fitRows(double heightCm);
    // The tag size that makes the columns and rows fill the sheet.
    static QSize autoTagSize(int columns, int rows, int ppi);
};

}  // namespace pricing
