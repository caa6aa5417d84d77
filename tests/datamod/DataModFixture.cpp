/*
 * Connects a data module to a database file that is newly created in the fixture's directory. Two
 * units and two articles are inserted into the file directly by SQL. SetUp points the file finder
 * at the directory, releases any shared connection, creates and fills the file, stores its path
 * and only then builds the module, which must come up connected. TearDown undoes these steps in
 * reverse order. exec and scalar open their own connection to the file, separate from the
 * module's.
 */
#include "DataModFixture.h"

#include "db/DatabaseCreator.h"
#include "db/DbFile.h"
#include "db/DbFileFinder.h"
#include "db/DbVersion.h"
#include "db/IADOConnect.h"
#include "db/StoredDbPath.h"

void DataModTest::SetUp() {
    settings_ = std::make_unique<TempSettings>();
    dialogs_ = std::make_unique<ScriptedDialogsScope>();
    db::DbFileFinder::setProgramDirForTests(dir_.path());
    // Released so the module cannot pick up a shared connection opened before this test.
    db::ReleaseADOConnect();
    file_ = dir_.filePath(QStringLiteral("shop.db"));
    db::DatabaseCreator::createNew(file_, db::DbVersion::programFileVersion());
    exec("insert into Edizm (ided, ed) values (1, 'шт')");
    exec("insert into Edizm (ided, ed) values (2, 'кг')");
    exec("insert into Goods (idgoods, idtype, mark, ided, price, zak, rest1, rest2, hidden) "
         "values (1, 1, 'Чай', 1, 12.5, 10, 5, 1, 0)");
    exec("insert into Goods (idgoods, idtype, mark, ided, price, zak, rest1, rest2, hidden) "
         "values (2, 1, 'Сахар', 2, 3, 0, 10, 0, 0)");
    // The path is stored before the module is built, because the module connects to the stored
    // file when it is constructed.
    db::StoredDbPath::write(file_);
    module_ = std::make_unique<db::TDataMod>(shell_);
    ASSERT_TRUE(module_->IsConnected());
}

void DataModTest::TearDown() {
    // The module goes first, so that it has dropped its datasets before the shared connection is
    // released.
    module_.reset();
    db::ReleaseADOConnect();
    db::DbFileFinder::setProgramDirForTests(QString());
    dialogs_.reset();
    settings_.reset();
}

void DataModTest::exec(const QString& statement) { db::DbFile::open(file_)->execute(statement); }

QVariant DataModTest::scalar(const QString& statement) { return db::DbFile::open(file_)->scalar(statement); }

// Appends, fills and posts a waybill of the given kind; after the post the row stays current, so
// its idnakl is read from it.
int DataModTest::newWaybill(int kind) {
    data::Dataset& n = module_->NakladQuery;
    n.append();
    n.setValue("data", 46000.0);
    n.setValue("idk", kind);
    n.setValue("idow", 1);
    n.setValue("otkogo", 0);
    n.setValue("komu", 1);
    n.post();
    return n.value("idnakl").toInt();
}
