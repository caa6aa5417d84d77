/*
 * Checks the about box: the labels it builds from a version record of product, file and legal
 * strings, the record the build supplies, how a logo image sets the box's size, and that any key
 * press closes it. Each test builds a TfrmAbout with no parent, a version record and a logo path.
 * A missing logo file hides the image and leaves only the info panel.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>

#include "AppTestSupport.h"
#include "app/frmAbout.h"

using app::TfrmAbout;

namespace {

// Writes a solid dark-blue JPEG of the given size as logo.jpg in the temporary folder and returns
// its path. Every call overwrites the same file, so each loop case gets its own image before its
// box is built.
QString writeLogo(const QTemporaryDir& dir, int width, int height) {
    const QString path = dir.filePath("logo.jpg");
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    image.save(path, "JPG");
    return path;
}

}  // namespace

TEST(AboutBox, ShowsTitleVersionsAndNotice) {
    TfrmAbout about(nullptr, {"2.0", "2.0.9.36", "© Veltrano"}, QString());
    EXPECT_EQ(about.windowTitle(), "О программе");
    EXPECT_EQ(about.lblInfo()->text(), "KLEVOR - Розничная торговля  2.0");
    EXPECT_TRUE(about.lblInfo()->font().bold());
    EXPECT_TRUE(about.lblInfo()->wordWrap());
    EXPECT_EQ(about.lblVerInfo()->text(), "Версия файла  2.0.9.36");
    EXPECT_EQ(about.lblCprght()->text(), "© Veltrano");
    EXPECT_NE(about.findChild<QLabel*>("lblSite")->text().indexOf("https://"), -1);
    EXPECT_NE(about.findChild<QLabel*>("lblEmail")->text().indexOf("mailto:"), -1);
}

TEST(AboutBox, WithoutVersionRecordTheVersionsAreEmpty) {
    TfrmAbout about(nullptr, {}, QString());
    EXPECT_EQ(about.lblInfo()->text(), "KLEVOR - Розничная торговля  ");
    EXPECT_EQ(about.lblVerInfo()->text(), "Версия файла  ");
    EXPECT_EQ(about.lblCprght()->text(), QString());
}

TEST(AboutBox, BuildVersionRecord) {
    const app::TVersionStrings v = app::TVersionStrings::fromBuild();
    EXPECT_EQ(v.product, "2.0");
    EXPECT_EQ(v.file, "2.0.9.36");
    EXPECT_FALSE(v.legal.isEmpty());
}

TEST(AboutBox, LogoSizesTheBox) {
    QTemporaryDir dir;
    // Each case pairs a logo height with the height the image is expected to show at. Logos of 60
    // and 95 keep their height, while a 200-pixel logo is shown 95 high.
    struct Case {
        int logoHeight;  // 0: no logo file
        int shownHeight;
    } cases[] = {{0, 0}, {60, 60}, {95, 95}, {200, 95}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logoHeight);
        const QString logo = c.logoHeight ? writeLogo(dir, 300, c.logoHeight) : dir.filePath("missing.jpg");
        TfrmAbout about(nullptr, {"2.0", "2.0.9.36", "©"}, logo);
        // The info panel's height is read from the box itself, so the size checks below hold
        // whatever height the panel has.
        const int panel = about.pnlInfo()->height();
        if (c.logoHeight == 0) {
            EXPECT_TRUE(about.imgLogo()->isHidden());
            EXPECT_EQ(about.height(), panel);
        } else {
            EXPECT_EQ(about.imgLogo()->height(), c.shownHeight);
            EXPECT_LE(about.imgLogo()->pixmap().height(), TfrmAbout::kMaxLogoHeight);
            // The box is 10 pixels taller than logo and panel together: a 60-pixel logo over a
            // 120-pixel panel gives a box 190 high.
            EXPECT_EQ(about.height(), c.shownHeight + panel + 10);
        }
        EXPECT_GE(about.width(), TfrmAbout::kMinWidth);
        EXPECT_LE(about.width(), TfrmAbout::kMaxWidth);
        // Equal minimum and maximum sizes are how a fixed, non-resizable border shows up in Qt.
        EXPECT_EQ(about.minimumSize(), about.maximumSize()) << "fixed border";
    }
}

// A plain letter key is sent straight to the shown box and must hide it, not just keys such as
// Escape.
TEST(AboutBox, AnyKeyCloses) {
    TfrmAbout about(nullptr, {}, QString());
    about.show();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(&about, &key);
    EXPECT_FALSE(about.isVisible());
}
