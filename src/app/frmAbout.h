#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QWidget;

namespace app {

// The version record the about box shows; the program passes the one of its build.
struct TVersionStrings {
    QString product;
    QString file;
    QString legal;
    static TVersionStrings fromBuild();
};

// "О программе": the title and product version, the file version, the maker's web site and e-mail,
// the legal notice and, when "logo.jpg" lies beside the program, the logo (at most 95 pixels high).
// Any key closes it.
class TfrmAbout : public QDialog {
    Q_OBJECT

public:
    static constexpr int kMaxLogoHeight = 95;
    static constexpr int kMinWidth = 245;
    static constexpr int kMaxWidth = 368;

    explicit TfrmAbout(QWidget* parent, const TVersionStrings& version = TVersionStrings::fromBuild(),
                       const QString& logoFile = defaultLogoFile());

    static QString defaultLogoFile();

    QLabel* lblInfo() const { return lblInfo_; }
    QLabel* lblVerInfo() const { return lblVerInfo_; }
    QLabel* lblCprght() const { return lblCprght_; }
    QLabel* imgLogo() const { return imgLogo_; }
    QWidget* pnlInfo() const { return pnlInfo_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* linkLabel(const QString& name, const QString& text, const QString& url);

    QLabel* lblInfo_;
    QLabel* lblVerInfo_;
    QLabel* lblCprght_;
    QLabel* imgLogo_;
    QWidget* pnlInfo_;
};

}  // namespace app
