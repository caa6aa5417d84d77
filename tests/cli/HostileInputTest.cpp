/*
 * Drives the admin tool and the save dialog with hostile input and checks each case is refused
 * with a Russian message and leaves the database file unchanged. A Shop writes one article and one
 * unposted sale into a TestDatabase, and the HostileInput fixture gives each test its own folder
 * and settings. The parameterised suites supply several kinds of input. One gives spellings of an
 * output path that reach the database or its companion files. Another gives lists of article
 * codes, and a third gives indexes made to disagree with their tables. runTool captures the exit
 * code and both streams so every case can check all three.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "cli/AdminTool.h"
#include "cli/CheckCommand.h"
#include "db/DbFile.h"
#include "fixtures/CaseName.h"
#include "fixtures/DamagedDb.h"
#include "fixtures/FileAccess.h"
#include "fixtures/ScriptedDialogsScope.h"
#include "fixtures/TempSettings.h"
#include "fixtures/TestDatabase.h"
#include "platform/OutputFile.h"
#include "platform/ui/Dialogs.h"

// The admin tool and the save dialog against input meant to hurt: outputs spelt as the database,
// damaged indexes, numbers that are not numbers, unknown articles, files that may not be read.

namespace {

// The exit code with the text the tool wrote to its output and error streams.
struct Result {
    int code;
    QString out;
    QString err;
};

// Runs one AdminTool command with in-memory streams instead of the console.
Result runTool(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code = cli::AdminTool(o, e).run(args);
    return {code, out, err};
}

// A shop with one article (code 1, rest 10 in the shop, price 100, purchase 70) and a sale of
// 2 of it, not posted (waybill 1, line 1).
class Shop {
public:
    // The ids of the article and the sale are kept for tests that add rows referring to them.
    explicit Shop(const QString& path) : db(path) {
        article =
            db.addArticle(db.addSection(QStringLiteral("Чай")), QStringLiteral("Чай чёрный"), 100, 70, 10);
        sale = db.addWaybill({.idow = 1, .otkogo = 1, .komu = 0, .idk = 2});
        db.addLine({.idgoods = article, .amount = 2, .price = 100, .zak = 70, .idnakl = sale, .ided = 1});
    }
    TestDatabase db;
    qint64 article = 0;
    qint64 sale = 0;
};

// Files made with path() live in this test's own temporary folder.
class HostileInput : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
    TempSettings settings;
};

// ---- an output that is the database ----

struct OutputCase {
    // The case name that CaseName turns into the instantiation's name.
    const char* name;
    // The output path for the database at db in the folder dir; may make links.
    std::function<QString(const QString& db, const QDir& dir)> target;
};

class OutputOverDatabase : public HostileInput, public ::testing::WithParamInterface<OutputCase> {};

// The movements report never replaces the database or its companions, however the path is spelt.
TEST_P(OutputOverDatabase, IsRefusedAndNothingChanges) {
    // The shop is closed and destroyed before the tool runs, so the bytes taken here are the file
    // as it rests.
    QString file;
    QByteArray before;
    {
        Shop shop(path(QStringLiteral("shop.db")));
        file = shop.db.path();
        shop.db.close();
        before = fileBytes(file);
    }
    QDir folder(dir.path());
    const QString target = GetParam().target(file, folder);
    // The listing is taken after target may have made links, so the later comparison catches any
    // file the tool creates, such as a log or a half-written report.
    const QStringList entries = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    const Result r =
        runTool({QStringLiteral("movements"), file, QStringLiteral("--goods"), QStringLiteral("1"),
                 QStringLiteral("--from"), QStringLiteral("01.01.2024"), QStringLiteral("--to"),
                 QStringLiteral("31.12.2024"), QStringLiteral("--pdf"), target});
    // Refusal is exit code 1 with the message naming the open database and nothing on the output
    // stream.
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("открытая база данных"))) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_EQ(fileBytes(file), before);
    EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), entries);

    // The save dialog of every window says the same and asks again.
    sql::ConnectionPtr open = sql::Connection::open(file, sql::Connection::OpenMode::ReadOnly);
    ScriptedDialogsScope dialogs;
    // The first answer is the forbidden target and the second a plain report path, so
    // askSaveFileName must refuse the first and return the second.
    dialogs->queueFile(target);
    dialogs->queueFile(path(QStringLiteral("report.pdf")));
    EXPECT_EQ(ui::askSaveFileName(QStringLiteral("Экспорт в PDF"), dir.path(), QStringLiteral("*.pdf"),
                                  QStringLiteral("pdf")),
              path(QStringLiteral("report.pdf")));
    // Entry 1 must be the error shown after the first file prompt, and the prompt must come again
    // after it.
    ASSERT_GE(dialogs->shown().size(), 3u);
    EXPECT_EQ(dialogs->shown()[1].caption, QStringLiteral("Ошибка"));
    EXPECT_TRUE(dialogs->shown()[1].text.contains(QStringLiteral("открытая база данных")));
    // The read-only connection is closed before the bytes are compared again.
    open.reset();
    EXPECT_EQ(fileBytes(file), before);
}

// Each case spells the database another way. They are the path itself, the path relative to the
// current folder, a path through sub/.., and a symbolic or hard link with a .pdf name. The rest
// are the write-ahead log, shared memory and rollback journal names, and a link to the log name.
INSTANTIATE_TEST_SUITE_P(
    Paths, OutputOverDatabase,
    ::testing::Values(
        OutputCase{"SamePath", [](const QString& db, const QDir&) { return db; }},
        OutputCase{"RelativePath",
                   [](const QString& db, const QDir&) { return QDir::current().relativeFilePath(db); }},
        OutputCase{"ThroughDotDot",
                   [](const QString& db, const QDir& dir) {
                       // sub is created so the path through it exists on disk.
                       dir.mkdir(QStringLiteral("sub"));
                       return dir.path() + QStringLiteral("/sub/../") + QFileInfo(db).fileName();
                   }},
        OutputCase{"SymbolicLink",
                   [](const QString& db, const QDir& dir) {
                       QFile::link(db, dir.filePath(QStringLiteral("link.pdf")));
                       return dir.filePath(QStringLiteral("link.pdf"));
                   }},
        OutputCase{"HardLink",
                   [](const QString& db, const QDir& dir) {
                       const QString hard = dir.filePath(QStringLiteral("hard.pdf"));
                       // A hard link is a second name for the same file, so its path shares
                       // nothing with the database's.
                       EXPECT_EQ(
                           ::link(QFile::encodeName(db).constData(), QFile::encodeName(hard).constData()), 0);
                       return hard;
                   }},
        OutputCase{"WriteAheadLog",
                   [](const QString& db, const QDir&) { return db + QStringLiteral("-wal"); }},
        OutputCase{"SharedMemory",
                   [](const QString& db, const QDir&) { return db + QStringLiteral("-shm"); }},
        OutputCase{"RollbackJournal",
                   [](const QString& db, const QDir&) { return db + QStringLiteral("-journal"); }},
        OutputCase{"LinkToTheLog",
                   [](const QString& db, const QDir& dir) {
                       // The link points at the log name whether or not such a file exists, and
                       // must be refused all the same.
                       QFile::link(db + QStringLiteral("-wal"), dir.filePath(QStringLiteral("log.pdf")));
                       return dir.filePath(QStringLiteral("log.pdf"));
                   }}),
    CaseName());

// A report into a missing folder must fail with exit code 1 and exactly this message naming the
// file and the folder.
TEST_F(HostileInput, ReportIntoAMissingFolderIsSaidInRussian) {
    Shop shop(path(QStringLiteral("shop.db")));
    shop.db.close();
    const Result r = runTool({QStringLiteral("movements"), shop.db.path(), QStringLiteral("--goods"),
                              QStringLiteral("1"), QStringLiteral("--from"), QStringLiteral("01.01.2024"),
                              QStringLiteral("--to"), QStringLiteral("31.12.2024"), QStringLiteral("--pdf"),
                              QStringLiteral("/no/such/dir/x.pdf")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err,
              QStringLiteral("Ошибка: Не удалось записать файл «/no/such/dir/x.pdf»: папка «/no/such/dir» "
                             "не существует.\n"));
    // outputFileProblem for the test folder itself reports that it is a folder.
    EXPECT_TRUE(outputFileProblem(dir.path()).contains(QStringLiteral("это папка")));
}

// ---- unknown articles ----

struct ArticlesCase {
    const char* name;
    const char* goods;
    int code;
    const char* message;
};

class UnknownArticles : public HostileInput, public ::testing::WithParamInterface<ArticlesCase> {};

// An empty list is a usage error with code 2, and codes with no article give code 1; in either
// case nothing reaches the output stream.
TEST_P(UnknownArticles, AreSaidAndPrintNothing) {
    Shop shop(path(QStringLiteral("shop.db")));
    shop.db.close();
    const Result r =
        runTool({QStringLiteral("movements"), shop.db.path(), QStringLiteral("--goods"),
                 QString::fromUtf8(GetParam().goods), QStringLiteral("--from"), QStringLiteral("01.01.2024"),
                 QStringLiteral("--to"), QStringLiteral("31.12.2024")});
    EXPECT_EQ(r.code, GetParam().code);
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(GetParam().message))) << r.err.toStdString();
}

// In "1,5,7" article 1 exists, so only 5 and 7 are named, with the plural wording.
INSTANTIATE_TEST_SUITE_P(Lists, UnknownArticles,
                         ::testing::Values(ArticlesCase{"Empty", "", 2, "Не задан ни один код товара"},
                                           ArticlesCase{"OnlyAComma", ",", 2, "Не задан ни один код товара"},
                                           ArticlesCase{"Zero", "0", 1, "Нет товара с кодом 0"},
                                           ArticlesCase{"Unknown", "999999", 1, "Нет товара с кодом 999999"},
                                           ArticlesCase{"OneKnownTwoNot", "1,5,7", 1,
                                                        "Нет товаров с кодами 5, 7"}),
                         CaseName());

// ---- damaged indexes ----

struct IndexCase {
    const char* name;
    const char* index;
    const char* statement;  // run while the index is out of the schema
    const char* command;
    int code;
    const char* said;
};

class IndexDamage : public HostileInput, public ::testing::WithParamInterface<IndexCase> {};

// An index that disagrees with its table passes the cheap check at opening; the commands that
// write or check read the whole file first and refuse, and a posting that would reach fewer lines
// than the waybill holds is rolled back.
TEST_P(IndexDamage, IsFoundBeforeAnythingIsWritten) {
    // Each case names one or more indexes, the statement that makes them disagree with the table,
    // the command to run, and the expected code and text.
    const IndexCase& c = GetParam();
    QString file;
    {
        Shop shop(path(QStringLiteral("shop.db")));
        file = shop.db.path();
    }
    // The statement runs while the named indexes are out of the schema, so the rows it changes or
    // adds are missing from them once they are back.
    loseIndexEntries(file, QString::fromUtf8(c.index), QString::fromUtf8(c.statement));
    const QByteArray before = fileBytes(file);
    QStringList args{QString::fromUtf8(c.command), file};
    // post needs a waybill number, and the shop's sale is waybill 1.
    if (args[0] == QLatin1String("post")) args << QStringLiteral("1");
    const Result r = runTool(args);
    EXPECT_EQ(r.code, c.code) << r.out.toStdString() << r.err.toStdString();
    // The text may go to either stream, so both are searched.
    EXPECT_TRUE((r.err + r.out).contains(QString::fromUtf8(c.said))) << r.err.toStdString();
    // Reading goes on: opening checks only what costs little.
    EXPECT_EQ(
        runTool({QStringLiteral("sql"), file, QStringLiteral("select rest1, done from Goods, Naklad")}).out,
        QStringLiteral("rest1\tdone\n10\t0\n"));
    // For post the posting is rolled back rather than refused before writing, so only the other
    // commands are held to unchanged bytes.
    if (args[0] != QLatin1String("post")) EXPECT_EQ(fileBytes(file), before);
}

// In the third case one line is inserted per row of Kind while both Journal indexes are out. The
// waybill's 9 lines in the message are therefore the original line plus one per Kind row, and the
// indexes reach only the original.
INSTANTIATE_TEST_SUITE_P(
    Files, IndexDamage,
    ::testing::Values(IndexCase{"UpgradeRefuses", "ixGoodsIdtype", "update Goods set idtype = idtype + 100",
                                "upgrade", 1, "повреждён"},
                      IndexCase{"CheckFindsIt", "ixGoodsIdtype", "update Goods set idtype = idtype + 100",
                                "check", 1, "ixGoodsIdtype"},
                      IndexCase{"PostingOfLinesTheIndexesLostIsRolledBack",
                                "ixJournalIdnakl,ixJournalIdgoods",
                                "insert into Journal (idgoods, amount, price, zak, idnakl, ided) "
                                "select 1, 1, 100, 70, 1, 1 from Kind",
                                "post", 1, "в накладной 9 строк с товаром, а изменить удалось только 1"}),
    CaseName());

// check on an unharmed file exits with 0 and prints soundText followed by a newline.
TEST_F(HostileInput, CheckOfASoundFileSaysSo) {
    Shop shop(path(QStringLiteral("shop.db")));
    shop.db.close();
    const Result r = runTool({QStringLiteral("check"), shop.db.path()});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, cli::CheckCommand::soundText() + QLatin1Char('\n'));
}

// ---- numbers that are not numbers ----

TEST_F(HostileInput, PostRefusesNumbersOfTheWrongKindNamingTheLines) {
    // The sale is given text in a number column and a fraction in idow. post must report both
    // faults, naming the line by its article, and leave rest1 at 10 and the sale unposted.
    Shop shop(path(QStringLiteral("shop.db")));
    shop.db.conn().execute(QStringLiteral("update Journal set amount = 'abc'"));
    shop.db.conn().execute(QStringLiteral("update Naklad set idow = 1.5"));
    shop.db.close();
    const Result r = runTool({QStringLiteral("post"), shop.db.path(), QStringLiteral("1")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Место хранения «1.5»"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Строка 1 (Чай чёрный): количество «abc» — не число")));
    EXPECT_EQ(runTool({QStringLiteral("sql"), shop.db.path(),
                       QStringLiteral("select rest1, done from Goods, Naklad")})
                  .out,
              QStringLiteral("rest1\tdone\n10\t0\n"));
}

// The receipt line has no price. The first run is refused and names the line and the flag. With
// --allow-incomplete it posts: rest1 rises from 10 to 14 and the article keeps price 100 and
// purchase 70.
TEST_F(HostileInput, PostOfAnIncompleteReceiptNeedsTheFlag) {
    Shop shop(path(QStringLiteral("shop.db")));
    const qint64 receipt = shop.db.addWaybill({.idow = 1, .otkogo = 5, .komu = 1, .idk = 1});
    shop.db.addLine({.idgoods = shop.article, .amount = 4, .idnakl = receipt});
    shop.db.close();
    const QStringList args{QStringLiteral("post"), shop.db.path(), QString::number(receipt)};
    Result r = runTool(args);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Строка 1 (Чай чёрный): нет цены"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("--allow-incomplete")));
    r = runTool(QStringList(args) << QStringLiteral("--allow-incomplete"));
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(runTool({QStringLiteral("sql"), shop.db.path(),
                       QStringLiteral("select rest1, price, zak from Goods")})
                  .out,
              QStringLiteral("rest1\tprice\tzak\n14\t100\t70\n"));
}

// ---- files that may not be read ----

TEST_F(HostileInput, FilesThatMayNotBeReadAreSaidSo) {
    QString file;
    {
        // The shop sits in its own subfolder, so that folder's permissions can be taken away
        // without touching the test folder.
        Shop shop(path(QStringLiteral("locked/shop.db")));
        file = shop.db.path();
    }
    const QString folder = QFileInfo(file).absolutePath();
    // A write-only file must be reported as lacking read permission, not as something that is not
    // a database.
    QFile::setPermissions(file, QFile::WriteOwner);
    QString unreadable, unsearchable;
    asOrdinaryUser([&] {
        unreadable = runTool({QStringLiteral("sql"), file, QStringLiteral("select 1")}).err;
    });
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    // Without the execute bit the folder cannot be entered, which must be reported as such rather
    // than as a file not found.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner);
    asOrdinaryUser([&] {
        unsearchable = runTool({QStringLiteral("sql"), file, QStringLiteral("select 1")}).err;
    });
    // Restores the folder's permissions so the temporary folder can be removed.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(unreadable.contains(QStringLiteral("Нет прав на чтение файла базы данных")))
        << unreadable.toStdString();
    EXPECT_FALSE(unreadable.contains(QStringLiteral("не является базой данных")));
    EXPECT_TRUE(unsearchable.contains(QStringLiteral("нет прав на вход в папку")))
        << unsearchable.toStdString();
    EXPECT_FALSE(unsearchable.contains(QStringLiteral("не найден")));
}

// ---- texts ----

TEST_F(HostileInput, CreateWithAnEmptyNameSaysSoInRussian) {
    // Static because the handler is a lambda without captures turned into a function pointer,
    // which cannot reach a local.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; });
    // An empty file name must give code 1, exactly one error line, and no Qt warnings along the
    // way.
    const Result r = runTool({QStringLiteral("create"), QString()});
    // The previous handler is restored before any expectation runs.
    qInstallMessageHandler(previous);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, QStringLiteral("Ошибка: Не задано имя файла базы данных\n"));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(' ').toStdString();
}

TEST_F(HostileInput, LongConcatenationRuns) {
    Shop shop(path(QStringLiteral("shop.db")));
    shop.db.close();
    // Builds 300 operands joined by & onto mark. Each i with i % 50 == 7 (7, 57, … 257, six in
    // all) is Null and adds nothing to the expected text. Every other operand adds the digit i %
    // 10; for example, i = 12 appends 2.
    QString statement = QStringLiteral("select mark");
    QString expected = QStringLiteral("Чай чёрный");
    for (int i = 0; i < 300; ++i) {
        statement += i % 50 == 7 ? QStringLiteral(" & Null") : QStringLiteral(" & '%1'").arg(i % 10);
        if (i % 50 != 7) expected += QString::number(i % 10);
    }
    statement += QStringLiteral(" as s from Goods");
    const Result r = runTool({QStringLiteral("sql"), shop.db.path(), statement});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("s\n") + expected + QLatin1Char('\n'));
    // Null only when every operand is Null, however many.
    QString nulls = QStringLiteral("select Null");
    // 251 Nulls joined must give Null, printed as an empty line under the header.
    for (int i = 0; i < 250; ++i) nulls += QStringLiteral(" & Null");
    EXPECT_EQ(runTool({QStringLiteral("sql"), shop.db.path(), nulls + QStringLiteral(" as s")}).out,
              QStringLiteral("s\n\n"));
}

}  // namespace
