/*
 * Checks the user-folder helpers and the application info functions by what they leave on disk.
 * MakeUserFolder builds a path from a base and a subfolder, creates any missing parent folders,
 * and returns the path with or without a trailing separator according to its last argument. On
 * failure it throws EMyAppData, whose message names either the display name when the base is
 * missing or the full native path of the folder it could not create. GetAppDataFolder is called
 * with QStandardPaths test mode on, so no real user location is touched.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/AppInfo.h"
#include "platform/UserFolders.h"

TEST(UserFolders, CreatesTheSubfolderWithItsParents) {
    QTemporaryDir base;
    // The subfolder argument has two levels, so both must be created. The repeated call must
    // return the same path and must not fail on a folder that already exists.
    const QString appData =
        MakeUserFolder(base.path(), "Veltrano/Розничная торговля", "Application Data", true);
    EXPECT_TRUE(appData.endsWith(QDir::separator()));
    EXPECT_TRUE(QFileInfo(appData).isDir());
    EXPECT_EQ(QDir(appData).dirName(), QString::fromUtf8("Розничная торговля"));
    // A second call finds the folder there.
    EXPECT_EQ(MakeUserFolder(base.path(), "Veltrano/Розничная торговля", "Application Data", true), appData);

    const QString documents = MakeUserFolder(base.path(), "Розничная торговля", "Мои документы", false);
    EXPECT_FALSE(documents.endsWith(QDir::separator()));
    EXPECT_TRUE(QFileInfo(documents).isDir());
}

TEST(UserFolders, ErrorsNameTheMissingBaseOrTheFolderNotCreated) {
    try {
        // An empty base fails before anything is created. The message names the display name given
        // as the third argument, not the subfolder.
        MakeUserFolder(QString(), "Розничная торговля", "Мои документы", false);
        FAIL() << "no base folder";
    } catch (const EMyAppData& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("Папка 'Мои документы' не найдена"));
    }
    QTemporaryDir base;
    // A plain file sitting at the first path level makes creating the nested folder impossible,
    // which triggers the second error message.
    QFile blocker(base.filePath("Veltrano"));  // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        MakeUserFolder(base.path(), "Veltrano/Розничная торговля", "Application Data", true);
        FAIL() << "the folder cannot be created";
    } catch (const EMyAppData& e) {
        const QString full = QDir::toNativeSeparators(base.filePath("Veltrano/Розничная торговля"));
        EXPECT_EQ(e.message(), QString::fromUtf8("Директория '%1' не создана").arg(full));
    }
}

TEST(UserFolders, AppDataFolderLivesUnderTheUsersDataLocation) {
    // Test mode is switched off right after the call so later tests see the normal locations.
    QStandardPaths::setTestModeEnabled(true);
    const QString folder = GetAppDataFolder();
    QStandardPaths::setTestModeEnabled(false);
    EXPECT_TRUE(
        QDir::fromNativeSeparators(folder).endsWith(QString::fromUtf8("/Veltrano/Розничная торговля/")));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(AppInfo, VersionRecordAndTitle) {
    EXPECT_EQ(GetFileVersion(), QString("2.0.9.36"));
    EXPECT_EQ(GetProductVersion(), QString("2.0"));
    EXPECT_FALSE(GetLegalNotice().isEmpty());
    EXPECT_EQ(ApplicationTitle(), QString::fromUtf8("KLEVOR - Розничная торговля"));
    EXPECT_TRUE(ProgramFolder().endsWith(QDir::separator()));
}
