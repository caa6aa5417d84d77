/*
 * Provides the price-tag settings dialog and the preview drawn inside it. TCennicPref works on its
 * own copy of TCennicSettings, loaded once in the constructor. The arrows, the typed centimetres,
 * the spin boxes and the auto-size box all end in setPanelSize. setPanelSize bounds the preview to
 * the sheet, records it in s_.panel, shows it in centimetres and refits the column and row counts.
 * The panel size and fonts are written as they change, and everything is written on close and
 * before printing. A static guarded pointer lets only one dialog exist, and adjusting_ stops count
 * changes made by code from feeding back into the settings.
 */
#include "pricing/CennicPref.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/DecimalKeyFilter.h"
#include "core/ICatalogue.h"
#include "platform/data/Dataset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guarded.h"
#include "pricing/PricingActions.h"

namespace pricing {

namespace {

// A function-local static QPointer: it turns null by itself when the dialog is deleted through
// WA_DeleteOnClose, so openFor then builds a new window.
QPointer<TCennicPref>& openWindow() {
    static QPointer<TCennicPref> w;
    return w;
}

// A font with no point size (pointSizeF() ≤ 0, as when it is sized in pixels) is shown at 10
// points, the same fallback styleOf uses for the printed tag.
QFont screenFont(const TMyFont& f) {
    QFont q = f.Font;
    if (q.pointSizeF() <= 0) q.setPointSize(10);
    return q;
}

}  // namespace

// The white background stands for the paper. The sample row is shown until showCurrentArticle
// finds a current row in the catalogue's list.
TCennicPreview::TCennicPreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnlCennic"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    row_ = {QStringLiteral("123  Образец товара"), QStringLiteral("шт"), 99.5};
}

void TCennicPreview::setFonts(const TCennicSettings& s) {
    mark_ = screenFont(s.markFont);
    edizm_ = screenFont(s.edizmFont);
    price_ = screenFont(s.priceFont);
    update();
}

// TagGeometry::layout is the same routine the printed report uses, so the preview keeps the
// printed proportions. The price gets two decimals and a comma, so 99.5 becomes "99,50". The
// footer shows only today's date, in 6-point type of the name font.
void TCennicPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The screen's pixels stand for the report's units here.
    const TagGeometry g = TagGeometry::layout(width(), height(), edizm_);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(QRectF(0, 0, width() - 1, height() - 1));
    p.setFont(mark_);
    p.drawText(g.name, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, row_.IDmark);
    p.setFont(edizm_);
    p.drawText(g.label, Qt::AlignLeft | Qt::AlignTop, QStringLiteral(" Цена за   "));
    p.drawText(g.unit, Qt::AlignLeft | Qt::AlignTop, row_.edizm);
    p.setFont(price_);
    p.drawText(g.price, Qt::AlignCenter,
               QString::number(row_.price, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
    QFont small = mark_;
    small.setPointSizeF(6);
    p.setFont(small);
    p.drawText(g.footer, Qt::AlignCenter, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
}

// With a window already open, it is only raised, so a second dialog never exists. A new one is
// owned by the catalogue's window and deletes itself when closed.
void TCennicPref::openFor(ICatalogue& catalogue) {
    if (TCennicPref* w = openWindow()) {
        w->raise();
        w->activateWindow();
        return;
    }
    auto* w = new TCennicPref(catalogue.catalogueWindow(), &catalogue);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
}

TCennicPref::TCennicPref(QWidget* owner, ICatalogue* catalogue)
    : QDialog(owner, Qt::Dialog), catalogue_(catalogue), s_(TCennicSettings::load()) {
    // Registered before anything else, so an openFor call made while the dialog is being built
    // finds this window.
    openWindow() = this;
    setObjectName(QStringLiteral("CennicPref"));
    setWindowTitle(QStringLiteral("Настройка ценника"));
    setMinimumSize(630, 290);

    auto* top = new QHBoxLayout(this);
    // The preview with its arrows.
    auto* previewBox = new QGridLayout;
    pnlCennic_ = new TCennicPreview(this);
    // The four arrows are narrower, wider, shorter and taller, each changing the size by 2 pixels.
    // They auto-repeat, so holding one down keeps resizing. The lambda copies the dx and dy
    // arrays, so it stays valid after the constructor returns.
    const char* arrowNames[4] = {"btnNarrow", "btnWiden", "btnShorten", "btnLengthen"};
    const Qt::ArrowType types[4] = {Qt::LeftArrow, Qt::RightArrow, Qt::UpArrow, Qt::DownArrow};
    const int dx[4] = {-2, 2, 0, 0}, dy[4] = {0, 0, -2, 2};
    for (int i = 0; i < 4; ++i) {
        arrows_[i] = new QToolButton(this);
        arrows_[i]->setObjectName(QString::fromLatin1(arrowNames[i]));
        arrows_[i]->setArrowType(types[i]);
        arrows_[i]->setAutoRepeat(true);
        connect(arrows_[i], &QToolButton::clicked, this, [this, i, dx, dy] { changeSize(dx[i], dy[i]); });
    }
    previewBox->addWidget(pnlCennic_, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    auto* hArrows = new QHBoxLayout;
    hArrows->addWidget(arrows_[0]);
    hArrows->addWidget(arrows_[1]);
    hArrows->addStretch();
    auto* vArrows = new QVBoxLayout;
    vArrows->addWidget(arrows_[2]);
    vArrows->addWidget(arrows_[3]);
    vArrows->addStretch();
    previewBox->addLayout(vArrows, 0, 1);
    previewBox->addLayout(hArrows, 1, 0);
    previewBox->setRowStretch(2, 1);
    previewBox->setColumnStretch(2, 1);
    top->addLayout(previewBox, 1);

    // The controls.
    auto* right = new QVBoxLayout;
    auto* size = new QHBoxLayout;
    size->addWidget(new QLabel(QStringLiteral("размеры  Ш"), this));
    edtWidth_ = new QLineEdit(this);
    edtWidth_->setObjectName(QStringLiteral("edtWidth"));
    edtWidth_->setMaximumWidth(60);
    size->addWidget(edtWidth_);
    size->addWidget(new QLabel(QStringLiteral("В"), this));
    edtHeight_ = new QLineEdit(this);
    edtHeight_->setObjectName(QStringLiteral("edtHeight"));
    edtHeight_->setMaximumWidth(60);
    size->addWidget(edtHeight_);
    size->addWidget(new QLabel(QStringLiteral("см"), this));
    size->addStretch();
    right->addLayout(size);
    TDecimalKeyFilter::install(edtWidth_);
    TDecimalKeyFilter::install(edtHeight_);
    connect(edtWidth_, &QLineEdit::returnPressed, this, &TCennicPref::applyTypedSize);
    connect(edtHeight_, &QLineEdit::returnPressed, this, &TCennicPref::applyTypedSize);
    btnApply_ = new QPushButton(QStringLiteral("Применить новый размер"), this);
    btnApply_->setObjectName(QStringLiteral("btnApply"));
    // Enter in a size field already applies through returnPressed. With autoDefault left on, a
    // QDialog would also press a default button on Enter, possibly Print.
    btnApply_->setAutoDefault(false);
    connect(btnApply_, &QPushButton::clicked, this, &TCennicPref::applyTypedSize);
    right->addWidget(btnApply_);

    auto* counts = new QFormLayout;
    // Every count starts at 1, so a spin box never offers zero columns, rows or copies.
    auto spin = [this](const char* name, int max, const QString& hint) {
        auto* s = new QSpinBox(this);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(1, max);
        s->setToolTip(hint);
        return s;
    };
    spnColumns_ = spin("spnColumns", TCennicSettings::kMaxColumns,
                       QStringLiteral("Изменяет число столбцов ценников на листе"));
    spnRows_ =
        spin("spnRows", TCennicSettings::kMaxRows, QStringLiteral("Изменяет число строк ценников на листе"));
    spnRepeat_ = spin("spnRepeat", TCennicSettings::kMaxRepeat,
                      QStringLiteral("Изменяет число повторяющихся ценников при печати"));
    counts->addRow(QStringLiteral("столбцов"), spnColumns_);
    counts->addRow(QStringLiteral("строк"), spnRows_);
    counts->addRow(QStringLiteral("копий"), spnRepeat_);
    right->addLayout(counts);
    chkAuto_ = new QCheckBox(QStringLiteral("автоматический размер"), this);
    chkAuto_->setObjectName(QStringLiteral("chkAutoSize"));
    right->addWidget(chkAuto_);

    // Each font button holds a pointer into s_ and its settings key. The chosen font lands
    // directly in the settings copy and is saved under that key at once.
    auto fontButton = [this, right](const char* name, const QString& caption, const QString& hint,
                                    TMyFont* font, const QString& key) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, font, key] { chooseFont(*font, key); });
        right->addWidget(b);
    };
    fontButton("btnMarkFont", QStringLiteral("Шрифт \"Название\""),
               QStringLiteral("Выбор шрифта для поля \"Название\""), &s_.markFont,
               QStringLiteral("MarkFont"));
    fontButton("btnEdizmFont", QStringLiteral("Шрифт \"Цена за\""),
               QStringLiteral("Выбор шрифта для поля \"Единица измерения\""), &s_.edizmFont,
               QStringLiteral("EdizmFont"));
    fontButton("btnPriceFont", QStringLiteral("Шрифт \"Цена\""),
               QStringLiteral("Выбор шрифта для поля \"Цена\""), &s_.priceFont, QStringLiteral("PriceFont"));
    right->addStretch();
    auto* printBtn = new QPushButton(QStringLiteral("Печать"), this);
    printBtn->setObjectName(QStringLiteral("tbxtmPrint"));
    printBtn->setToolTip(QStringLiteral("Просмотр и печать ценников"));
    printBtn->setAutoDefault(false);
    connect(printBtn, &QPushButton::clicked, this, &TCennicPref::print);
    right->addWidget(printBtn);
    top->addLayout(right);

    // Opening: the stored counts, automatic size and the tag's size.
    adjusting_ = true;
    // The stored values are set before the valueChanged connections further down exist, so filling
    // the boxes triggers no resize.
    spnColumns_->setValue(s_.columns);
    spnRows_->setValue(s_.rows);
    spnRepeat_->setValue(s_.repeat);
    chkAuto_->setChecked(s_.autoSize);
    adjusting_ = false;
    pnlCennic_->setFonts(s_);
    // Shows the stored size, or the window default, without writing it back.
    setPanelSize(s_.panel.value_or(TCennicSettings::windowDefaultSize()), false);
    // Brings the mode into effect. When auto is on, the size is computed from the counts and
    // stored. When it is off, the counts are recomputed from the size, replacing the stored column
    // and row numbers.
    setAutoSize(s_.autoSize);
    connect(spnColumns_, &QSpinBox::valueChanged, this, &TCennicPref::setColumns);
    connect(spnRows_, &QSpinBox::valueChanged, this, &TCennicPref::setRows);
    connect(spnRepeat_, &QSpinBox::valueChanged, this, &TCennicPref::setRepeat);
    connect(chkAuto_, &QCheckBox::toggled, this, &TCennicPref::setAutoSize);
    showCurrentArticle();
    // Restores the stored window size, never below the minimum, then centres the dialog on the
    // owner.
    resize(s_.formSize.expandedTo(minimumSize()));
    if (owner) move(owner->geometry().center() - rect().center());
}

// The pointer is cleared only if it still names this window, so a newer dialog stays registered.
TCennicPref::~TCennicPref() {
    if (openWindow() == this) openWindow() = nullptr;
}

// Without a catalogue, an active list or a current row, the sample stays. An Exception while
// reading the fields also leaves the sample in place.
void TCennicPref::showCurrentArticle() {
    data::Dataset* list = catalogue_ ? catalogue_->goodsList() : nullptr;
    if (!list || !list->isActive() || list->isEmpty()) return;
    try {
        pnlCennic_->setArticle({list->value(QStringLiteral("IDmark")).toString(),
                                list->value(QStringLiteral("edizm")).toString(),
                                list->value(QStringLiteral("price")).toDouble()});
    } catch (const Exception&) {
    }
}

// The size is bounded to the sheet converted to pixels at the stored pixels per inch, and never
// drops below 20×20. showCm must run before refitCounts, because in manual mode refitCounts reads
// the counts' sizes back from the edit texts. With store false, only the in-memory settings
// change.
void TCennicPref::setPanelSize(QSize size, bool store) {
    // Never larger than the sheet.
    size = size.boundedTo(QSize(TCennicSettings::toPixels(TCennicSettings::kPageWidthCm, s_.pixelsPerInch),
                                TCennicSettings::toPixels(TCennicSettings::kPageHeightCm, s_.pixelsPerInch)))
               .expandedTo(QSize(20, 20));
    pnlCennic_->setFixedSize(size);
    s_.panel = size;
    if (store) s_.savePanel();
    showCm();
    refitCounts();
}

// Shows two decimals with a comma; asprintf pads the number to 4 characters, and trimmed() removes
// that padding. A panel of 5.3 cm reads "5,30".
void TCennicPref::showCm() {
    const QSize p = pnlCennic_->size();
    auto cm = [this](int px) {
        return QString::asprintf("%4.2f", TCennicSettings::toCm(px, s_.pixelsPerInch))
            .trimmed()
            .replace(QLatin1Char('.'), QLatin1Char(','));
    };
    edtWidth_->setText(cm(p.width()));
    edtHeight_->setText(cm(p.height()));
}

// In auto mode only the limits are restored and the current counts stay. In manual mode each count
// becomes both the maximum and the value: as many tags as fit the sheet, so the user can only
// lower it. The size comes from the edit texts; a text that is no number parses as 0, and
// fitColumns and fitRows then give 1. adjusting_ stops setColumns and setRows from reacting to
// these changes.
void TCennicPref::refitCounts() {
    adjusting_ = true;
    if (s_.autoSize) {
        spnColumns_->setMaximum(TCennicSettings::kMaxColumns);
        spnRows_->setMaximum(TCennicSettings::kMaxRows);
    } else {
        auto number = [](const QString& t) {
            return QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        };
        const int cols = TCennicSettings::fitColumns(number(edtWidth_->text()));
        const int rows = TCennicSettings::fitRows(number(edtHeight_->text()));
        spnColumns_->setMaximum(cols);
        spnColumns_->setValue(cols);
        spnRows_->setMaximum(rows);
        spnRows_->setValue(rows);
        s_.columns = cols;
        s_.rows = rows;
    }
    adjusting_ = false;
}

// In auto mode the fields are read-only and this does nothing. Each dimension is capped at the
// sheet in centimetres before conversion. Empty text, text that is no number, infinity or a value
// ≤ 0 all give 50 pixels. The result is stored.
void TCennicPref::applyTypedSize() {
    if (s_.autoSize) return;
    auto pixels = [this](const QString& text, double cap) {
        bool ok = false;
        const double cm = QString(text).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok || !std::isfinite(cm) || cm <= 0) return 50;
        return TCennicSettings::toPixels(std::min(cm, cap), s_.pixelsPerInch);
    };
    setPanelSize(QSize(pixels(edtWidth_->text(), TCennicSettings::kPageWidthCm),
                       pixels(edtHeight_->text(), TCennicSettings::kPageHeightCm)),
                 true);
}

// setPanelSize does the bounding, so shrinking past 20 pixels or growing past the sheet keeps the
// size at the limit.
void TCennicPref::changeSize(int dx, int dy) {
    if (s_.autoSize) return;
    setPanelSize(pnlCennic_->size() + QSize(dx, dy), true);
}

// Auto mode disables every manual size control. Switching it on takes the counts shown and
// computes a tag that divides the sheet by them. Switching it off keeps the size and refits the
// counts to it.
void TCennicPref::setAutoSize(bool on) {
    s_.autoSize = on;
    btnApply_->setEnabled(!on);
    for (QToolButton* a : arrows_) a->setEnabled(!on);
    edtWidth_->setReadOnly(on);
    edtHeight_->setReadOnly(on);
    if (on) {
        s_.columns = spnColumns_->value();
        s_.rows = spnRows_->value();
        setPanelSize(TCennicSettings::autoTagSize(s_.columns, s_.rows, s_.pixelsPerInch), true);
    } else {
        refitCounts();
    }
}

// Ignored while code sets the spin box. In manual mode only the count is kept; its maximum was
// already limited by refitCounts.
void TCennicPref::setColumns(int n) {
    if (adjusting_) return;
    s_.columns = n;
    if (s_.autoSize) setPanelSize(TCennicSettings::autoTagSize(s_.columns, s_.rows, s_.pixelsPerInch), true);
}

void TCennicPref::setRows(int n) {
    if (adjusting_) return;
    s_.rows = n;
    if (s_.autoSize) setPanelSize(TCennicSettings::autoTagSize(s_.columns, s_.rows, s_.pixelsPerInch), true);
}

// Only kept in memory; it is written to the settings on close or print.
void TCennicPref::setRepeat(int n) {
    s_.repeat = n;
}

// The font dialog starts from the on-screen form of the current font; cancelling changes nothing.
// The font refers to a member of s_, so setFonts(s_) redraws with the new choice before it is
// saved under its name.
void TCennicPref::chooseFont(TMyFont& font, const QString& name) {
    QFont f = screenFont(font);
    if (!ui::Dialogs::instance().chooseFont(f)) return;
    font.Font = f;
    pnlCennic_->setFonts(s_);
    ui::guarded([&] { s_.saveFont(name, font); });
}

// The window size is taken first, so that save writes the current size in the Form entry.
void TCennicPref::saveAll() {
    s_.formSize = size();
    ui::guarded([this] { s_.save(); });
}

// The settings are written before the catalogue's tags are previewed. Without a catalogue, only
// the save happens.
void TCennicPref::print() {
    saveAll();
    if (catalogue_) actions::PreviewCennic(*catalogue_);
}

// Every close, by any route, writes the settings.
void TCennicPref::closeEvent(QCloseEvent* e) {
    saveAll();
    QDialog::closeEvent(e);
}

}  // namespace pricing
