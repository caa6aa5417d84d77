#include "db/ADOConn.h"

#include <QFileInfo>

#include "core/DataIntf.h"
#include "db/DbFile.h"
#include "db/DbFileChooser.h"
#include "db/StoredDbPath.h"
#include "platform/ui/Dialogs.h"

namespace db {

namespace {
std::shared_ptr<IADOConnect>& holder() {
    static std::shared_ptr<IADOConnect> instance;
    return instance;
}
}  // namespace

std::shared_ptr<IADOConnect> ADOConnect() {
    if (!holder()) {
        holder() = std::make_shared<TADOConn>();
        // The data objects of the framework below reach the holder through this pair.
        SetSharedConnectionHolder({[] { return ADOConnect()->GetConnection(); },
                                   [] {
                                       const std::shared_ptr<IADOConnect> shared = ADOConnect();
                                       if (!shared->IsOpen()) shared->Open();
                                       return shared->GetConnection();
                                   }});
    }
    return holder();
}

void ReleaseADOConnect() {
    holder().reset();
}

QString TADOConn::GetStoredDbPath() {
    QString path = StoredDbPath::read();
    if (path.isEmpty()) path = DbFileChooser::choose(QString());
    if (!path.isEmpty()) StoredDbPath::write(path);
    return path;
}

void TADOConn::openFile(const QString& path) {
    try {
        connection_ = DbFile::open(path);
    } catch (const sql::EDatabaseError& e) {
        // A file that cannot be opened is forgotten, so the next start asks for another one. When
        // the file is there (damaged, write-protected, another program's), the user learns why
        // before being asked; a file that is gone is simply asked for again.
        StoredDbPath::clear();
        if (QFileInfo::exists(path)) ui::showError(e.message());
        throw;
    } catch (...) {
        StoredDbPath::clear();
        throw;
    }
}

void TADOConn::Open() {
    if (connection_) return;
    const QString path = GetStoredDbPath();
    if (path.isEmpty()) throw EDbFileNotChosen(QStringLiteral("Файл базы данных не выбран"));
    openFile(path);
}

void TADOConn::Reconnect() {
    Close();
    StoredDbPath::clear();
    const QString path = GetStoredDbPath();
    if (!path.isEmpty()) openFile(path);
}

}  // namespace db
