/*
 * Shows the staff list in a modal dialog. execute opens the persons dataset if needed and then
 * runs the dialog, whose grid and navigator share one data source over that dataset. Pending edits
 * are posted through postPending both when Enter is pressed in the grid and when the dialog
 * closes, and a row that cannot be posted is cancelled on close. The dialog size is read from and
 * written back to the settings under the window name, and the dialog appears at the mouse pointer.
 */
#include "counterparties/frmPerson.h"

#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSettings>
#include <QVBoxLayout>

#include "core/KeepInsideMainWindow.h"
#include "platform/data/DataSource.h"
#include "platform/settings/AppSettings.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guarded.h"
#include "shared/grid/DBGridEh.h"

namespace counterparties {

namespace {
// Both the object name and the settings key prefix, so the size is stored and read under
// "frmPerson/Size".
const QString kWindowName = QStringLiteral("frmPerson");
}

TfrmPerson::TfrmPerson(data::Dataset& persons, QWidget* parent) : QDialog(parent), persons_(persons) {
    setObjectName(kWindowName);
    setWindowTitle(QStringLiteral("Сотрудники"));
    setMinimumSize(260, 200);
    resize(340, 380);

    source_ = new data::DataSource(&persons_, this);
    source_->setObjectName(QStringLiteral("dsPerson"));
    grid_ = new TDBGridEh(this);
    grid_->setObjectName(QStringLiteral("DBGridEh1"));
    grid_->setDataSource(source_);
    grid_->setColumns({QStringLiteral("name")});
    grid_->setColumnTitle(0, QStringLiteral("имя сотрудника"));
    grid_->setFilterRowVisible(false);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->installEventFilter(this);

    navigator_ = new ui::DBNavigator(this);
    navigator_->setObjectName(QStringLiteral("DBNavigator1"));
    navigator_->setDataSource(source_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(grid_, 1);
    layout->addWidget(navigator_);

    auto s = settings::openSettings();
    const QSize stored = s->value(kWindowName + QStringLiteral("/Size")).toSize();
    // A missing stored size reads as an invalid QSize, so the default of 340 by 380 stays.
    if (stored.isValid()) resize(stored);
    TKeepInsideMainWindow::install(this);
}

TfrmPerson::~TfrmPerson() {
    // Grid and navigator are unhooked from the data source first, so neither reacts to the dataset
    // while the dialog is torn down.
    grid_->setDataSource(nullptr);
    navigator_->setDataSource(nullptr);
}

void TfrmPerson::execute(data::Dataset& persons, QWidget* parent) {
    // A false result from guarded stops here, before any dialog is built.
    if (!ui::guarded([&persons] {
            if (!persons.isActive()) persons.open();
        }))
        return;
    TfrmPerson dialog(persons, parent);
    dialog.exec();
}

bool TfrmPerson::postPending() {
    grid_->setFocus();  // the cell editor hands its text to the field
    // checkBrowseMode posts the edited row; guarded turns a failure into a false result.
    return ui::guarded([this] { persons_.checkBrowseMode(); });
}

void TfrmPerson::done(int result) {
    // A row still in edit that cannot be posted is cancelled, so the dataset is not left in edit
    // state after the dialog closes.
    if (persons_.isEditing() && !postPending()) persons_.cancel();
    settings::openSettings()->setValue(kWindowName + QStringLiteral("/Size"), size());
    QDialog::done(result);
}

void TfrmPerson::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The top-left corner goes to the mouse pointer after the base class has shown the dialog.
    move(QCursor::pos());
}

bool TfrmPerson::eventFilter(QObject* watched, QEvent* event) {
    // Enter moves to the next cell: with one column that is the next row, storing the current one.
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {  // an open cell editor takes its own keys
            // The key is consumed even when posting fails. With 3 records (rows 0 to 2), next is
            // called only from rows 0 and 1, so the last row stays current.
            if (postPending() && persons_.currentRow() < persons_.recordCount() - 1) persons_.next();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace counterparties
