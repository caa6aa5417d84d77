/*
 * Opens every dataset the module binds against a file just created at the program's version. Each
 * dataset is opened on its own, so a failure is reported with the dataset's name and the remaining
 * datasets are still tried.
 */
#include <gtest/gtest.h>

#include "DataModFixture.h"
#include "db/DatabaseCreator.h"
#include "db/DbFile.h"
#include "db/DbVersion.h"

namespace {

TEST(DataModDatasets, EveryDatasetOpensOnANewFile) {
    QTemporaryDir dir;
    TempSettings settings;
    const QString file = dir.filePath("one.db");
    db::DatabaseCreator::createNew(file, db::DbVersion::programFileVersion());
    db::TDataModDatasets datasets;
    datasets.SetConnection(db::DbFile::open(file));
    for (data::Dataset* ds : datasets.BoundDatasets()) {
        try {
            ds->open();
        } catch (const Exception& e) {
            ADD_FAILURE() << ds->name().toStdString() << ": " << e.what();
        }
    }
}

}  // namespace
