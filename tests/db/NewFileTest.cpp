#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "DbTestSupport.h"
#include "db/DatabaseCreator.h"
#include "db/DbFile.h"

using namespace db;

namespace {

const QString kVersion = QStringLiteral("2.0.9.36");

QStringList folderEntries(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A writer killed while it fills a new file (power cut, task manager) leaves nothing at the path:
// the file is built under another name and moved into place only when complete, so the next
// attempt finds the path free.
TEST(NewFileDeathTest, KilledWriterLeavesNothingAtThePath) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shop.db"));
    EXPECT_EXIT(
        DatabaseCreator::createNew(path, kVersion,
                                   [](sql::Connection& c) {
                                       c.execute(QStringLiteral("insert into Edizm (ed) values ('шт')"));
                                       _exit(3);
                                   }),
        ::testing::ExitedWithCode(3), "");
    EXPECT_FALSE(QFileInfo::exists(path));

    DatabaseCreator::createNew(path, kVersion);
    EXPECT_EQ(scalarOn(path, QStringLiteral("select count(*) from Kind")).toInt(), 8);
}

TEST(NewFile, FailedWriterLeavesNothingInTheFolder) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shop.db"));
    QStringList seenWhileWriting;
    EXPECT_THROW(DatabaseCreator::createNew(path, kVersion,
                                            [&](sql::Connection&) {
                                                seenWhileWriting = folderEntries(dir);
                                                throw sql::EDatabaseError(QStringLiteral("нет места"));
                                            }),
                 sql::EDatabaseError);
    EXPECT_FALSE(seenWhileWriting.contains(QStringLiteral("shop.db")))
        << seenWhileWriting.join(' ').toStdString();
    EXPECT_TRUE(folderEntries(dir).isEmpty()) << folderEntries(dir).join(' ').toStdString();
}

}  // namespace
