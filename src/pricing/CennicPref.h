#pragma once

#include <QDialog>
#include <QPointer>

#include "pricing/CennicRep.h"
#include "pricing/CennicSettings.h"

class ICatalogue;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace pricing {

// The tag's preview in the settings window: the current article drawn as the sheet will print it.
class TCennicPreview : public QWidget {
    Q_OBJECT
public:
    explicit TCennicPreview(QWidget* parent);
    void setFonts(const TCennicSettings& s);
    void setArticle(const TagRow& row) {
        row_ = row;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TagRow row_;
    QFont mark_, edizm_, price_;
};

// "Настройка ценника" (owned by the catalogue, so it stays above it): the tag's size (typed in centimetres,
// by arrows of 2 pixels, or following the columns and rows), the copies of each tag and the three fonts, kept
// in the settings section Cennic at every change; "Печать" keeps them and prints the tags of the catalogue's
// list.
class TCennicPref : public QDialog {
    Q_OBJECT
public:
    // Brings the open window forward, or opens one over the catalogue.
    static void openFor(ICatalogue& catalogue);

    TCennicPref(QWidget* owner, ICatalogue* catalogue);
    ~TCennicPref() override;

    const TCennicSettings& settings() const { return s_; }
    TCennicPreview* preview() const { return pnlCennic_; }
    // Width and height typed in centimetres become the tag's size (capped at the sheet; a text that
    // is no number gives 50 pixels).
    void applyTypedSize();
    // The arrows: dx, dy pixels more (or less).
    void changeSize(int dx, int dy);
    void setAutoSize(bool on);
    void setColumns(int n);
    void setRows(int n);
    void setRepeat(int n);
    // Keeps everything in the settings.
    void saveAll();
    // "Печать": keeps the settings and prints the tags of the catalogue's list.
    void print();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void setPanelSize(QSize size, bool store);
    void refitCounts();
    void showCm();
    void chooseFont(TMyFont& font, const QString& name);
    void showCurrentArticle();

    ICatalogue* catalogue_;
    TCennicSettings s_;
    TCennicPreview* pnlCennic_ = nullptr;
    QLineEdit* edtWidth_ = nullptr;
    QLineEdit* edtHeight_ = nullptr;
    QPushButton* btnApply_ = nullptr;
    QToolButton* arrows_[4] = {};
    QSpinBox* spnColumns_ = nullptr;
    QSpinBox* spnRows_ = nullptr;
    QSpinBox* spnRepeat_ = nullptr;
    QCheckBox* chkAuto_ = nullptr;
    bool adjusting_ = false;
};

}  // namespace pricing
