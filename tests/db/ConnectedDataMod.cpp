/*
 * Sets up the connected fixture. Each test gets a test database with the units шт and кг and two
 * articles with fixed ids, plus a data module that reaches the file through the stored path. SetUp
 * orders its steps so the file is filled and its path is stored before the module is built.
 * TearDown destroys the module before it releases the shared connection and resets the finder.
 * exec and scalar open a separate connection to the file.
 */
#include "ConnectedDataMod.h"

#include "db/DbFileFinder.h"
#include "db/IADOConnect.h"
#include "db/StoredDbPath.h"

void ConnectedDataMod::SetUp() {
    settings_ = std::make_unique<TempSettings>();
    dialogs_ = std::make_unique<ScriptedDialogsScope>();
    db::DbFileFinder::setProgramDirForTests(db_.dir());
    // Released so the module cannot pick up a shared connection opened before this test.
    db::ReleaseADOConnect();
    db_.addUnit(QStringLiteral("шт"));
    db_.addUnit(QStringLiteral("кг"));
    // Article 1 uses unit 1 and article 2 uses unit 2; the tests rely on these values, for example
    // rest1 5 and rest2 1 of article 1.
    db_.addArticle({.idgoods = 1,
                    .idtype = 1,
                    .mark = QStringLiteral("Чай"),
                    .ided = 1,
                    .price = 12.5,
                    .zak = 10,
                    .rest1 = 5,
                    .rest2 = 1});
    db_.addArticle({.idgoods = 2,
                    .idtype = 1,
                    .mark = QStringLiteral("Сахар"),
                    .ided = 2,
                    .price = 3,
                    .zak = 0,
                    .rest1 = 10,
                    .rest2 = 0});
    // The path must be stored before the module is built, because the module connects to it on
    // construction.
    db::StoredDbPath::write(db_.path());
    module_ = std::make_unique<db::TDataMod>(shell_);
    ASSERT_TRUE(module_->IsConnected());
}

void ConnectedDataMod::TearDown() {
    // The module is destroyed first, so its datasets are gone before the shared connection is
    // released.
    module_.reset();
    db::ReleaseADOConnect();
    db::DbFileFinder::setProgramDirForTests(QString());
    dialogs_.reset();
    settings_.reset();
}

void ConnectedDataMod::exec(const QString& statement) {
    db_.open()->execute(statement);
}

QVariant ConnectedDataMod::scalar(const QString& statement) {
    return db_.open()->scalar(statement);
}

// Only the kind varies; the date and party fields are fixed. The return value is the id the
// database gave the posted row.
int ConnectedDataMod::newWaybill(int kind) {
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
