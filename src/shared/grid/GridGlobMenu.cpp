/*
 * Keeps a grid's column visibility in the registry and offers it as a check menu. AttachGrid hooks
 * the grid's column-menu builder, so each opening rebuilds the items from the current columns.
 * Toggling an item changes visibility, saves every menu column's state under the storage key, and
 * refocuses the first editable column. ApplyVisibleCols reads the stored choice back and can only
 * hide columns. Subclasses narrow the offered columns through IsMenuColumn.
 */
#include "shared/grid/GridGlobMenu.h"

#include <QAction>

#include "core/IMyRegistry.h"
#include "shared/grid/DBGridEh.h"

namespace {

// A failed registry read gives an empty dictionary, so every column then counts as shown.
IMyDictionaryPtr readStored(const QString& gridName) {
    try {
        return CreateMyRegistry()->ReadDict(gridName, TGridGlobMenu::settingsKey());
    } catch (const Exception&) {
        return CreateMyDictionary();
    }
}

}  // namespace

void TGridGlobMenu::AttachGrid(TDBGridEh* grid) {
    grid_ = grid;
    if (!grid) return;
    // The lambda captures this, and the grid calls it each time the column menu is built.
    grid->onBuildColumnMenu = [this](ui::DataGrid&, QMenu& menu) { BuildColumnMenu(menu); };
}

QString TGridGlobMenu::StorageKey() const {
    // An explicit key wins. Without a grid and without a key, the result is empty.
    if (!storageKey_.isEmpty() || !grid_) return storageKey_;
    return grid_->objectName();
}

void TGridGlobMenu::ApplyVisibleCols() {
    if (!grid_) return;
    const IMyDictionaryPtr stored = readStored(StorageKey());
    for (int c = 0; c < grid_->columnCount(); ++c) {
        const QString name = grid_->fieldName(c);
        if (!IsMenuColumn(name) || grid_->isColumnWithheld(c)) continue;
        // A missing key or any non-zero value means shown. The column stays visible only if it is
        // visible now and stored as shown, for example visible with stored 0 gives hidden.
        const bool storedVisible = !stored->HasKey(name) || stored->GetInteger(name, 1) != 0;
        grid_->setColumnVisible(c, grid_->isColumnVisible(c) && storedVisible);
    }
}

void TGridGlobMenu::FocusFirstEditable() {
    if (!grid_ || grid_->isReadOnly()) return;
    for (int c = 0; c < grid_->columnCount(); ++c) {
        const data::Field* field = grid_->columnField(c);
        // Hidden columns, columns without a field, calculated fields, read-only fields and
        // read-only column specs are all passed over.
        if (!grid_->isColumnVisible(c) || !field || field->isCalculated() || field->isReadOnly() ||
            grid_->columnSpec(c).readOnly)
            continue;
        grid_->setCurrentColumn(c);
        return;
    }
}

void TGridGlobMenu::BuildColumnMenu(QMenu& menu) {
    if (!grid_) return;
    for (int c = 0; c < grid_->columnCount(); ++c) {
        const QString title = grid_->columnTitle(c);
        if (!IsMenuColumn(grid_->fieldName(c)) || title.isEmpty() || grid_->isColumnWithheld(c)) continue;
        QAction* item = menu.addAction(title);
        item->setObjectName(grid_->fieldName(c));
        item->setCheckable(true);
        item->setChecked(grid_->isColumnVisible(c));
        // The menu is the connection's context, so the connection goes away with the menu. The
        // column index is captured when the menu is built.
        QObject::connect(item, &QAction::triggered, &menu, [this, item, c] { ToggleColumn(item, c); });
    }
}

void TGridGlobMenu::ToggleColumn(QAction* item, int column) {
    if (!grid_) return;
    const bool visible = grid_->isColumnVisible(column);
    // Showing always happens. Hiding happens only while more than one column is visible.
    if (!visible || grid_->visibleColumnCount() > 1) grid_->setColumnVisible(column, !visible);
    // A checkable item has turned its mark over by itself when it was triggered; a refused hide
    // leaves the mark changed until the menu is opened again.
    Q_UNUSED(item);
    SaveVisibleCols();
    // Focus is reset because the current column may just have been hidden.
    FocusFirstEditable();
}

void TGridGlobMenu::SaveVisibleCols() {
    if (!grid_) return;
    const IMyDictionaryPtr old = readStored(StorageKey());
    IMyDictionaryPtr dict = CreateMyDictionary();
    // The dictionary is built anew, so stored names of fields no longer in the grid are dropped.
    // With duplicate field names, the first column wins.
    for (int c = 0; c < grid_->columnCount(); ++c) {
        const QString name = grid_->fieldName(c);
        if (!IsMenuColumn(name) || name.isEmpty() || dict->HasKey(name)) continue;
        // A withheld column is hidden by the program, not by the user: the user's choice stays.
        const int shown =
            grid_->isColumnWithheld(c) ? old->GetInteger(name, 1) : (grid_->isColumnVisible(c) ? 1 : 0);
        dict->AddInteger(name, shown);
    }
    try {
        CreateMyRegistry()->WriteDict(StorageKey(), settingsKey(), dict);
    } catch (const Exception&) {
        // The choice holds for this session.
    }
}

// The listed fields are never offered. Every other field is.
bool TJournalGridGlobMenu::IsMenuColumn(const QString& fieldName) const {
    static const QStringList kept = {
        QStringLiteral("idgoodslookup"), QStringLiteral("edizm"),       QStringLiteral("edizm1"),
        QStringLiteral("frest"),         QStringLiteral("restlookup1"), QStringLiteral("restlookup2"),
        QStringLiteral("onsum"),         QStringLiteral("onsumzak"),    QStringLiteral("idgoods"),
        QStringLiteral("ided"),          QStringLiteral("nacenka"),     QStringLiteral("sumamount")};
    return !kept.contains(fieldName);
}
