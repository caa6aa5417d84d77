#include "db/DbConnector.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "db/BackgroundCheck.h"
#include "db/DbFile.h"
#include "db/DbFileFinder.h"
#include "db/DbVersion.h"
#include "db/IADOConnect.h"
#include "db/SchemaUpgrade.h"
#include "db/ShellView.h"
#include "db/StoredDbPath.h"
#include "platform/sql/WriteRefusal.h"
#include "platform/ui/Dialogs.h"

namespace db {

namespace {
// Ends the progress display however the opening ends.
class ProgressScope {
public:
    ProgressScope(IShellView& shell, const QString& label, int maximum) : shell_(shell) {
        shell_.beginProgress(label, maximum);
    }
    ~ProgressScope() { shell_.endProgress(); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    IShellView& shell_;
};
}  // namespace

DbConnector::DbConnector(IShellView& shell, QString programVersion)
    : shell_(shell), version_(std::move(programVersion)) {}

DbConnector::~DbConnector() {
    // The main window may be gone already: close quietly.
    if (makConn_) {
        for (auto it = datasets_.rbegin(); it != datasets_.rend(); ++it) {
            try {
                if (it->close) it->close();
            } catch (...) {
            }
        }
        makConn_.reset();
    }
}

QString DbConnector::title() const {
    return title_.isEmpty() ? QCoreApplication::applicationName() : title_;
}

void DbConnector::bindDataset(const QString& name, std::function<void()> open, std::function<void()> close) {
    datasets_.push_back({name, std::move(open), std::move(close)});
}

void DbConnector::connectAtStart() {
    try {
        try {
            ADOConnect()->Open();
            openMakConn();
            if (IsConnected()) CheckDbVersion();
        } catch (const EDbFileNotChosen&) {
            // The user cancelled the choice: not connected, and not asked a second time.
            dbPath_.clear();
            StoredDbPath::clear();
            showNotConnected();
        } catch (const std::exception&) {
            ReConnect();
        }
    } catch (const std::exception&) {
        // Even the reconnect failed (the settings cannot be written): the module stays, not connected.
        closeMakConn();
        dbPath_.clear();
        showNotConnected();
    }
}

void DbConnector::openMakConn() {
    if (makConn_) return;
    if (dbPath_.isEmpty()) {
        const QString stored = StoredDbPath::read();
        if (!stored.isEmpty() && QFileInfo::exists(stored)) dbPath_ = stored;
    }
    if (dbPath_.isEmpty()) dbPath_ = DbFileFinder::FindDbFile(DbFileFinder::programDir());
    try {
        makConn_ = DbFile::open(dbPath_);
    } catch (const sql::EDatabaseError&) {
        makConn_.reset();
    }
    connectComplete();
}

void DbConnector::connectComplete() {
    if (makConn_) {
        try {
            openDatasetsWithProgress();
        } catch (const std::exception&) {
            // A dataset that does not open means an older structure: upgrade it; the user connects
            // again afterwards.
            EditDBStructure(true);
            closeMakConn();
        }
    }
    if (makConn_) {
        StoredDbPath::write(dbPath_);
        showConnected();
        return;
    }
    dbPath_.clear();
    const QString stored = StoredDbPath::read();
    const QString found = DbFileFinder::FindDbFile(DbFileFinder::programDir());
    if (!found.isEmpty() && found != stored) {
        // One more try with the file found beside the program; when it fails too, the stored path
        // equals the found one and this does not repeat.
        StoredDbPath::write(found);
        openMakConn();
        return;
    }
    StoredDbPath::clear();
    showNotConnected();
}

void DbConnector::openDatasetsWithProgress() {
    shell_.setHint(QString());
    ProgressScope progress(shell_, progressLabel(), datasetCount());
    for (const BoundDataset& d : datasets_) {
        if (d.open) d.open();
        shell_.stepProgress();
    }
}

void DbConnector::closeDatasets() {
    for (auto it = datasets_.rbegin(); it != datasets_.rend(); ++it)
        if (it->close) it->close();
}

void DbConnector::reopenDatasets() {
    for (const BoundDataset& d : datasets_) {
        if (d.close) d.close();
        if (d.open) d.open();
    }
}

void DbConnector::closeMakConn() {
    if (!makConn_) return;
    try {
        closeDatasets();
    } catch (...) {
    }
    makConn_.reset();
    shell_.setHint(QString());
    shell_.setDatabaseStatus(notConnectedText());
}

void DbConnector::showConnected() {
    shell_.setCaption(title());
    shell_.setDatabaseStatus(dbPath_);
    shell_.setActionsEnabled(true);
    // Opening checked only what costs little; the full check reads the whole file meanwhile.
    TBackgroundCheck::program().start(dbPath_);
}

void DbConnector::showNotConnected() {
    shell_.setCaption(QStringLiteral(" ") + title() + QStringLiteral("   ") + notConnectedText());
    shell_.setDatabaseStatus(notConnectedText());
    shell_.setActionsEnabled(false);
}

void DbConnector::ReConnectDb() {
    const std::shared_ptr<IADOConnect> shared = ADOConnect();
    try {
        shared->Reconnect();
    } catch (const std::exception&) {
        // The chosen file could not be opened; it is forgotten and the connection stays closed.
    }
    dbPath_.clear();
    closeMakConn();
    try {
        if (shared->IsOpen())
            openMakConn();
        else
            showNotConnected();
        if (IsConnected()) CheckDbVersion();
    } catch (const std::exception&) {
        closeMakConn();
        dbPath_.clear();
        showNotConnected();
    }
}

void DbConnector::ReConnect() {
    shell_.closeChildForms();
    ReConnectDb();
    shell_.setActionsEnabled(IsConnected());
}

bool DbConnector::IsDbVersionCurrent() {
    // A file of this version made before money columns were held to four decimals is upgraded too.
    // So is one made before the database recorded the stock value at every posting.
    return makConn_ && DbVersion::isCurrent(*makConn_, version_) &&
           SchemaUpgrade::hasMoneyRounding(*makConn_) && SchemaUpgrade::hasStockValueTrigger(*makConn_);
}

void DbConnector::CheckDbVersion() {
    if (!IsDbVersionCurrent()) EditDBStructure(true);
}

void DbConnector::EditDBStructure(bool silent) {
    shell_.closeChildForms();
    if (!makConn_) return;
    try {
        SchemaUpgrade upgrade(*makConn_, version_);
        const bool ok = upgrade.run();
        if (ok && !silent)
            ui::Dialogs::instance().messageBox(SchemaUpgrade::successMessage(),
                                               SchemaUpgrade::successCaption(), ui::Icon::Information, ui::Ok,
                                               ui::Ok);
        if (!ok) throw Exception(SchemaUpgrade::failureMessage());
        if (makConn_) reopenDatasets();
    } catch (const Exception& e) {
        ui::showError(e.message());
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
    }
}

}  // namespace db
