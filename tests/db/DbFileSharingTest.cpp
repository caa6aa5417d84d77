#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "db/DbFile.h"
#include "fixtures/TestDatabase.h"

namespace {
// Another program using the same file: opens it, reads, closes.
QString readInOtherProcess(const QString& sqlite, const QString& file, const QString& statement) {
    QProcess p;
    p.start(sqlite, {file, statement});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}
}  // namespace

// Checking that a file is a database must not drop this process's locks on a file it has open:
// another copy of the program closing the file would then delete the write-ahead log still in use,
// and everything written afterwards would be lost for everybody else.
TEST(DbFileSharing, AnotherProgramClosingTheFileLosesNothingWrittenHere) {
    const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite.isEmpty()) GTEST_SKIP() << "no sqlite3 command-line program to play the other copy";
    TestDatabase testDb;
    const QString file = testDb.path();
    const sql::ConnectionPtr conn = testDb.connPtr();
    conn->execute(QStringLiteral("insert into Edizm(ed) values('шт')"));
    ASSERT_TRUE(db::DbFile::isDatabase(file));  // as a second connection of the program does

    EXPECT_EQ(readInOtherProcess(sqlite, file, QStringLiteral("select Count(*) from Edizm;")),
              QStringLiteral("1"));
    EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral("-wal")));
    conn->execute(QStringLiteral("insert into Edizm(ed) values('кг')"));
    EXPECT_EQ(readInOtherProcess(sqlite, file, QStringLiteral("select Count(*) from Edizm;")),
              QStringLiteral("2"));
}
