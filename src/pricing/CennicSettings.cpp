/*
 * Holds the price-tag settings with their defaults. It reads and writes them in the registry
 * section section() and converts tag sizes between pixels, centimetres and counts per sheet. load
 * keeps the default for any value that is missing or out of range. save writes everything, while
 * savePanel and saveFont write single parts for the dialog's immediate saves.
 */
#include "pricing/CennicSettings.h"

#include <algorithm>
#include <cmath>

#include "core/IMyDictionary.h"
#include "core/IMyRegistry.h"

namespace pricing {

namespace {

TMyFont font(const QString& family, int points, bool bold) {
    TMyFont f;
    f.Font = QFont(family, points);
    f.Font.setBold(bold);
    return f;
}

}  // namespace

TCennicSettings::TCennicSettings()
    : markFont(font(QStringLiteral("Arial"), 10, false)),
      edizmFont(font(QStringLiteral("Arial"), 10, false)),
      // The price is what the customer looks for: large and bold.
      priceFont(font(QStringLiteral("Arial"), 22, true)) {}

// The panel size counts only when both sides are positive. Counts ≤ 0 keep the default, and larger
// ones are capped at their maximum. A pixels-per-inch value outside 48–600 is ignored. A font is
// read only when its entry holds values, so an absent font keeps its default.
TCennicSettings TCennicSettings::load() {
    TCennicSettings s;
    IMyRegistryPtr reg = CreateMyRegistry();
    const QString key = section();
    const IMyDictionaryPtr panel = reg->ReadDict(key, QStringLiteral("Panel"));
    const int w = panel->GetInteger(QStringLiteral("Width"), 0);
    const int h = panel->GetInteger(QStringLiteral("Height"), 0);
    if (w > 0 && h > 0) s.panel = QSize(w, h);
    auto positive = [&](const QString& name, int& value, int max) {
        const int v = reg->ReadInteger(key, name, value);
        if (v > 0) value = std::min(v, max);
    };
    positive(QStringLiteral("ColumnsCount"), s.columns, kMaxColumns);
    positive(QStringLiteral("RowCount"), s.rows, kMaxRows);
    positive(QStringLiteral("Repeat"), s.repeat, kMaxRepeat);
    s.autoSize = reg->ReadBool(key, QStringLiteral("AutoSize"), false);
    const IMyDictionaryPtr form = reg->ReadDict(key, QStringLiteral("Form"));
    const int ppi = form->GetInteger(QStringLiteral("PixelsPerInch"), 0);
    if (ppi >= 48 && ppi <= 600) s.pixelsPerInch = ppi;
    const int fw = form->GetInteger(QStringLiteral("Width"), 0);
    const int fh = form->GetInteger(QStringLiteral("Height"), 0);
    if (fw > 0 && fh > 0) s.formSize = QSize(fw, fh);
    auto readFont = [&](const QString& name, TMyFont& f) {
        if (reg->ReadDict(key, name)->Count() > 0) reg->ReadFont(key, name, &f);
    };
    readFont(QStringLiteral("MarkFont"), s.markFont);
    readFont(QStringLiteral("EdizmFont"), s.edizmFont);
    readFont(QStringLiteral("PriceFont"), s.priceFont);
    return s;
}

// Without a panel size, nothing is written.
void TCennicSettings::savePanel() const {
    if (!panel) return;
    auto d = CreateMyDictionary();
    d->AddInteger(QStringLiteral("Width"), panel->width());
    d->AddInteger(QStringLiteral("Height"), panel->height());
    CreateMyRegistry()->WriteDict(section(), QStringLiteral("Panel"), d);
}

void TCennicSettings::saveFont(const QString& name, const TMyFont& f) const {
    CreateMyRegistry()->WriteFont(section(), name, &f);
}

void TCennicSettings::save() const {
    IMyRegistryPtr reg = CreateMyRegistry();
    const QString key = section();
    savePanel();
    saveFont(QStringLiteral("MarkFont"), markFont);
    saveFont(QStringLiteral("EdizmFont"), edizmFont);
    saveFont(QStringLiteral("PriceFont"), priceFont);
    reg->WriteInteger(key, QStringLiteral("ColumnsCount"), columns);
    reg->WriteInteger(key, QStringLiteral("RowCount"), rows);
    reg->WriteInteger(key, QStringLiteral("Repeat"), repeat);
    reg->WriteBool(key, QStringLiteral("AutoSize"), autoSize);
    auto d = CreateMyDictionary();
    d->AddInteger(QStringLiteral("Width"), formSize.width());
    d->AddInteger(QStringLiteral("Height"), formSize.height());
    d->AddInteger(QStringLiteral("PixelsPerInch"), pixelsPerInch);
    reg->WriteDict(key, QStringLiteral("Form"), d);
}

// !(widthCm > 0) also catches NaN and returns 1. The 1e-9 keeps an exact fit from rounding down.
// The result lies between 1 and kMaxColumns.
int TCennicSettings::fitColumns(double widthCm) {
    if (!(widthCm > 0)) return 1;
    return std::clamp(int(std::floor(kPageWidthCm / widthCm + 1e-9)), 1, kMaxColumns);
}

int TCennicSettings::fitRows(double heightCm) {
    if (!(heightCm > 0)) return 1;
    return std::clamp(int(std::floor(kPageHeightCm / heightCm + 1e-9)), 1, kMaxRows);
}

// The counts are clamped first, so 0 columns still give a tag one sheet wide. Each side is the
// sheet divided by its count, in pixels.
QSize TCennicSettings::autoTagSize(int columns, int rows, int ppi) {
    columns = std::clamp(columns, 1, kMaxColumns);
    rows = std::clamp(rows, 1, kMaxRows);
    return {toPixels(kPageWidthCm / columns, ppi), toPixels(kPageHeightCm / rows, ppi)};
}

}  // namespace pricing
