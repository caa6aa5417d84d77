/*
 * Opens each dataset the module binds on a new test database, reporting any failure with the
 * dataset's name and going on with the rest.
 */
#include <gtest/gtest.h>

#include "ConnectedDataMod.h"

namespace {

TEST(DataModDatasets, EveryDatasetOpensOnANewFile) {
    TempSettings settings;
    TestDatabase db;
    db::TDataModDatasets datasets;
    datasets.SetConnection(db.open());
    for (data::Dataset* ds : datasets.BoundDatasets()) {
        try {
            ds->open();
        } catch (const Exception& e) {
            ADD_FAILURE() << ds->name().toStdString() << ": " << e.what();
        }
    }
}

}  // namespace
