/*
 * Builds a modal, fixed-size about dialog whose width follows the logo image and whose height adds
 * up the info panel and the shown logo. The constructor loads the optional logo and fills the info
 * panel with the title and product version, the file version, two link rows and the legal notice.
 * It then measures the panel at the chosen width and only after that sizes the dialog. Link labels
 * open their target through the desktop's default handler, and any key press rejects the dialog.
 */
#include "app/frmAbout.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QUrl>
#include <QVBoxLayout>

#include "app/MakerInfo.h"
#include "platform/AppInfo.h"

namespace app {

// Gathers the three texts from the build's version functions, in field order product, file, legal.
TVersionStrings TVersionStrings::fromBuild() {
    return {GetProductVersion(), GetFileVersion(), GetLegalNotice()};
}

QString TfrmAbout::defaultLogoFile() {
    return ProgramFolder() + QStringLiteral("logo.jpg");
}

TfrmAbout::TfrmAbout(QWidget* parent, const TVersionStrings& version, const QString& logoFile)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("О программе"));
    setModal(true);

    QPixmap logo;
    // A missing or unreadable file leaves the pixmap null, which hides the logo label and selects
    // the default width.
    if (QFileInfo::exists(logoFile)) logo.load(logoFile);
    // The width is the logo width plus 24, clamped to kMinWidth..kMaxWidth, or 320 without a logo.
    // A 400-pixel logo gives 424, cut to 368; a 200-pixel one gives 224, raised to 245.
    const int width = qBound(kMinWidth, logo.isNull() ? 320 : logo.width() + 24, kMaxWidth);

    imgLogo_ = new QLabel(this);
    imgLogo_->setObjectName(QStringLiteral("imgLogo"));
    imgLogo_->setAlignment(Qt::AlignCenter);

    pnlInfo_ = new QWidget(this);
    pnlInfo_->setObjectName(QStringLiteral("pnlInfo"));
    lblInfo_ = new QLabel(QStringLiteral("%1  %2").arg(ApplicationTitle(), version.product), pnlInfo_);
    lblInfo_->setObjectName(QStringLiteral("lblInfo"));
    QFont bold = lblInfo_->font();
    bold.setBold(true);
    lblInfo_->setFont(bold);
    lblInfo_->setAlignment(Qt::AlignCenter);
    lblInfo_->setWordWrap(true);
    lblVerInfo_ = new QLabel(QStringLiteral("Версия файла  %1").arg(version.file), pnlInfo_);
    lblVerInfo_->setObjectName(QStringLiteral("lblVerInfo"));
    lblVerInfo_->setAlignment(Qt::AlignCenter);
    lblCprght_ = new QLabel(version.legal, pnlInfo_);
    lblCprght_->setObjectName(QStringLiteral("lblCprght"));
    lblCprght_->setAlignment(Qt::AlignCenter);
    lblCprght_->setWordWrap(true);

    auto* links = new QGridLayout;
    links->setHorizontalSpacing(10);
    links->addWidget(new QLabel(QStringLiteral("Сайт программы"), pnlInfo_), 0, 0, Qt::AlignRight);
    links->addWidget(linkLabel(QStringLiteral("lblSite"), QUrl(MakerWebSite()).host(), MakerWebSite()), 0, 1);
    links->addWidget(new QLabel(QStringLiteral("E-mail"), pnlInfo_), 1, 0, Qt::AlignRight);
    links->addWidget(
        linkLabel(QStringLiteral("lblEmail"), MakerEmail(), QStringLiteral("mailto:") + MakerEmail()), 1, 1);

    auto* panel = new QVBoxLayout(pnlInfo_);
    panel->setContentsMargins(12, 10, 12, 12);
    panel->setSpacing(6);
    panel->addWidget(lblInfo_);
    panel->addWidget(lblVerInfo_);
    panel->addSpacing(4);
    panel->addLayout(links);
    panel->addSpacing(4);
    panel->addWidget(lblCprght_);

    // The panel is measured at the final width so that word-wrapped labels report the height they
    // need before the dialog size is fixed.
    const int panelHeight = panel->totalHeightForWidth(width);
    pnlInfo_->setFixedSize(width, panelHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    int height = panelHeight;
    if (!logo.isNull()) {
        // A logo taller than kMaxLogoHeight is scaled down smoothly, keeping its aspect ratio. A
        // 120-pixel-high logo shows 95 high, and the dialog grows by 95 plus the 10-pixel gap.
        const int logoHeight = qMin(logo.height(), kMaxLogoHeight);
        imgLogo_->setPixmap(logo.height() > kMaxLogoHeight
                                ? logo.scaledToHeight(kMaxLogoHeight, Qt::SmoothTransformation)
                                : logo);
        imgLogo_->setFixedSize(width, logoHeight);
        layout->addWidget(imgLogo_);
        layout->addSpacing(10);
        height += logoHeight + 10;
    } else {
        imgLogo_->hide();
    }
    layout->addWidget(pnlInfo_);
    setFixedSize(width, height);

    // Centres the dialog over the parent's geometry; without a parent no move is made.
    if (parent) {
        const QPoint centre = parent->geometry().center();
        move(centre.x() - width / 2, centre.y() - height / 2);
    }
}

// The URL and text are escaped before going into the anchor, so characters such as & or < cannot
// break the rich text. A click hands the link to QDesktopServices.
QLabel* TfrmAbout::linkLabel(const QString& name, const QString& text, const QString& url) {
    auto* label = new QLabel(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), text.toHtmlEscaped()), pnlInfo_);
    label->setObjectName(name);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    label->setCursor(Qt::PointingHandCursor);
    connect(label, &QLabel::linkActivated, this,
            [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); });
    return label;
}

// Every key, not only Escape, is accepted and closes the dialog as rejected.
void TfrmAbout::keyPressEvent(QKeyEvent* event) {
    event->accept();
    reject();
}

}  // namespace app
