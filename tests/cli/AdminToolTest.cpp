#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "cli/AdminTool.h"
#include "cli/DemoPartners.h"
#include "cli/DemoShopBuilder.h"
#include "cli/SqlCommand.h"
#include "db/DbFile.h"
#include "db/NativeSql.h"
#include "db/StoredDbPath.h"
#include "fixtures/TempSettings.h"
#include "fixtures/TestDatabase.h"

namespace {

struct Result {
    int code;
    QString out;
    QString err;
};

class AdminToolTest : public ::testing::Test {
protected:
    Result run(const QStringList& args) {
        QString out, err;
        QTextStream o(&out), e(&err);
        const int code = cli::AdminTool(o, e).run(args);
        return {code, out, err};
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    QString sqlOut(const QString& file, const QString& statement) {
        return run({QStringLiteral("sql"), file, statement}).out;
    }
    QTemporaryDir dir;
    TempSettings settings;
};

TEST_F(AdminToolTest, HelpListsEveryCommand) {
    const Result r = run({QStringLiteral("--help")});
    EXPECT_EQ(r.code, 0);
    for (const char* c : {"create", "upgrade", "sql", "demo", "prepare-default"})
        EXPECT_TRUE(r.out.contains(QStringLiteral("\n  %1 ").arg(QString::fromLatin1(c)))) << c;
    const Result demo = run({QStringLiteral("demo"), QStringLiteral("--help")});
    EXPECT_EQ(demo.code, 0);
    EXPECT_TRUE(demo.out.contains(QStringLiteral("--goods N")));
}

TEST_F(AdminToolTest, WrongUsageExitsWithTwo) {
    const QStringList cases[] = {
        {},
        {QStringLiteral("frobnicate")},
        {QStringLiteral("create")},
        {QStringLiteral("demo"), path(QStringLiteral("a.db")), QStringLiteral("--goods"),
         QStringLiteral("many")},
        {QStringLiteral("demo"), path(QStringLiteral("a.db")), QStringLiteral("--colour=red")}};
    for (const QStringList& args : cases) {
        const Result r = run(args);
        EXPECT_EQ(r.code, 2) << args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("a.db"))));
}

TEST_F(AdminToolTest, CreateRefusesAnExistingFile) {
    const QString file = path(QStringLiteral("shop.db"));
    EXPECT_EQ(run({QStringLiteral("create"), file}).code, 0);
    EXPECT_EQ(sqlOut(file, QStringLiteral("select kind from Kind where idk = 8")),
              QStringLiteral("kind\nВозврат поставщику\n"));
    const Result again = run({QStringLiteral("create"), file});
    EXPECT_EQ(again.code, 1);
    EXPECT_EQ(again.err, QStringLiteral("Ошибка: Файл «%1» уже существует\n").arg(file));
}

TEST_F(AdminToolTest, MissingOrForeignFilesAreRefusedAndLeftAlone) {
    const QString text = path(QStringLiteral("notes.db"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("shopping list");
    }
    const QString missing = path(QStringLiteral("missing.db"));
    for (const QString& cmd : {QStringLiteral("upgrade"), QStringLiteral("sql")}) {
        QStringList args{cmd, missing};
        if (cmd == QLatin1String("sql")) args << QStringLiteral("select 1");
        Result r = run(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("не найден")));
        args[1] = text;
        r = run(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("не является базой данных")));
    }
    EXPECT_EQ(run({QStringLiteral("demo"), text}).code, 1);
    EXPECT_EQ(run({QStringLiteral("prepare-default"), text}).code, 1);
    EXPECT_FALSE(QFile::exists(missing));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("shopping list"));
}

TEST_F(AdminToolTest, SqlPrintsRowsOrTheNumberChanged) {
    const QString file = path(QStringLiteral("shop.db"));
    ASSERT_EQ(run({QStringLiteral("create"), file}).code, 0);
    const Result insert =
        run({QStringLiteral("sql"), file,
             QStringLiteral("insert into Goods (mark, price, idtype) values (:mark, :price, :t)"),
             QStringLiteral("--param"), QStringLiteral("mark=Чай\t«Липтон»"),
             QStringLiteral("--param=price=12.5"), QStringLiteral("--param"), QStringLiteral("t=3")});
    EXPECT_EQ(insert.code, 0) << insert.err.toStdString();
    EXPECT_EQ(insert.out, QStringLiteral("1 rows affected\n"));
    EXPECT_EQ(sqlOut(file, QStringLiteral("select idgoods, mark, price, idtype, catnomer from Goods")),
              QStringLiteral("idgoods\tmark\tprice\tidtype\tcatnomer\n1\tЧай\\t«Липтон»\t12.5\t3\t\n"));
    EXPECT_EQ(sqlOut(file, QStringLiteral("update Goods set hidden = -1")),
              QStringLiteral("1 rows affected\n"));
    const Result bad = run({QStringLiteral("sql"), file, QStringLiteral("select nothing from Nowhere")});
    EXPECT_EQ(bad.code, 1);
    EXPECT_TRUE(bad.err.startsWith(QStringLiteral("Ошибка: ")));
}

TEST(SqlCommandValues, ParametersAndCells) {
    EXPECT_EQ(cli::SqlCommand::parameterValue(QStringLiteral("42")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(cli::SqlCommand::parameterValue(QStringLiteral("-1.25")).toDouble(), -1.25);
    EXPECT_EQ(cli::SqlCommand::parameterValue(QStringLiteral("1,5")).typeId(), QMetaType::QString);
    EXPECT_EQ(cli::SqlCommand::parameterValue(QStringLiteral("00123456789012345678901")).typeId(),
              QMetaType::QString);
    EXPECT_EQ(cli::SqlCommand::cell(QVariant()), QString());
    EXPECT_EQ(cli::SqlCommand::cell(0.1 + 0.2), QStringLiteral("0.3"));
    EXPECT_EQ(cli::SqlCommand::cell(QStringLiteral("a\\b\nc")), QStringLiteral("a\\\\b\\nc"));
    EXPECT_TRUE(cli::SqlCommand::returnsRows(QStringLiteral("  (SELECT 1)")));
    EXPECT_FALSE(cli::SqlCommand::returnsRows(QStringLiteral("delete * from Goods")));
}

TEST_F(AdminToolTest, UpgradeBringsAnOldFileUp) {
    const QString file = path(QStringLiteral("old.db"));
    ASSERT_EQ(run({QStringLiteral("create"), file, QStringLiteral("--old-structure")}).code, 0);
    EXPECT_EQ(run({QStringLiteral("sql"), file, QStringLiteral("select chk from Goods")}).code, 1);
    const Result r = run({QStringLiteral("upgrade"), file});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, QStringLiteral("Успешно внесены изменения в базу данных\n"));
    EXPECT_EQ(sqlOut(file, QStringLiteral("select count(*) as n from Kind")), QStringLiteral("n\n8\n"));
}

TEST_F(AdminToolTest, DemoShopIsCompleteAndRepeatable) {
    const QString a = path(QStringLiteral("a.db")), b = path(QStringLiteral("b.db"));
    const Result r = run({QStringLiteral("demo"), a, QStringLiteral("--goods"), QStringLiteral("120"),
                          QStringLiteral("--seed"), QStringLiteral("5")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("товаров: 120")));
    ASSERT_EQ(
        run({QStringLiteral("demo"), b, QStringLiteral("--goods=120"), QStringLiteral("--seed=5")}).code, 0);
    const QString goods = QStringLiteral("select * from Goods order by idgoods");
    EXPECT_EQ(sqlOut(a, goods), sqlOut(b, goods));

    sql::ConnectionPtr c = db::DbFile::open(a);
    auto count = [&](const QString& statement) {
        return db::NativeSql::select(*c, statement).rows.at(0).value(0).toInt();
    };
    EXPECT_EQ(
        count(QStringLiteral("select count(*) from Goods g inner join Edizm e on g.ided = e.ided "
                             "inner join Types t on g.idtype = t.idtype where g.price >= g.zak and g.zak > 0 "
                             "and g.rest1 >= 0 and g.rest2 >= 0 and length(g.catnomer) = 13")),
        120);
    EXPECT_GT(count(QStringLiteral("select count(*) from Types where prnt = 0")), 5);
    EXPECT_GT(count(QStringLiteral("select count(*) from Types where prnt > 0")), 10);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Rekvizit where special = 1")), 1);
    for (int role = 2; role <= 4; ++role)
        EXPECT_GT(count(QStringLiteral(
                            "select count(*) from Rekvizit where special = %1 and inn <> '' and rs <> '' "
                            "and mfo <> '' and bank <> '' and adr <> '' and gosreg <> ''")
                            .arg(role)),
                  0)
            << role;
    EXPECT_GT(count(QStringLiteral("select count(*) from Person")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Naklad")), 0);

    const Result waybills = run({QStringLiteral("demo"), path(QStringLiteral("c.db")),
                                 QStringLiteral("--waybills"), QStringLiteral("5")});
    EXPECT_EQ(waybills.code, 1);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("c.db"))));
}

TEST(DemoNumbers, CheckDigitsAreCorrect) {
    QRandomGenerator random(9);
    for (int i = 0; i < 20; ++i) {
        const QString ean = cli::DemoShopBuilder::ean13(random);
        int sum = 0;
        for (int k = 0; k < 13; ++k) sum += ean[k].digitValue() * (k % 2 ? 3 : 1);
        EXPECT_EQ(sum % 10, 0) << ean.toStdString();
        const QString inn = cli::DemoPartners::companyInn(random);
        const int w[] = {2, 4, 10, 3, 5, 9, 4, 6, 8};
        int s = 0;
        for (int k = 0; k < 9; ++k) s += inn[k].digitValue() * w[k];
        EXPECT_EQ(s % 11 % 10, inn[9].digitValue());
        const QString ogrn = cli::DemoPartners::ogrn(random);
        EXPECT_EQ(ogrn.left(12).toLongLong() % 11 % 10, ogrn[12].digitValue());
    }
}

TEST_F(AdminToolTest, PrepareDefaultCreatesOnceAndStoresOnlyWhenNoneIsStored) {
    const QString file = path(QStringLiteral("DB/demo.db"));
    Result r = run({QStringLiteral("prepare-default"), file});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(db::DbFile::isDatabase(file));
    EXPECT_EQ(db::StoredDbPath::read(), file);

    r = run({QStringLiteral("sql"), file,
             QStringLiteral("update Goods set mark = 'мой товар' where idgoods = 1")});
    ASSERT_EQ(r.code, 0);
    r = run({QStringLiteral("prepare-default"), file});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(sqlOut(file, QStringLiteral("select mark from Goods where idgoods = 1")),
              QStringLiteral("mark\nмой товар\n"));  // the existing file is kept

    const TestDatabase otherDb(path(QStringLiteral("other.db")), QStringLiteral("1"));
    const QString other = otherDb.path();
    db::StoredDbPath::write(other);
    EXPECT_EQ(run({QStringLiteral("prepare-default"), file}).code, 0);
    EXPECT_EQ(db::StoredDbPath::read(), other);
}

}  // namespace
