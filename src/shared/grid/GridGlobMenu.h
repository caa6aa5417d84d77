#pragma once

#include <QMenu>
#include <QPointer>

#include "shared/grid/IGridGlobMenu.h"

class QAction;

// The column menu: one check item per menu column with a title; the choice is stored as
// "VisibleCols" under the storage key (field name -> 1 shown, 0 hidden). A column the program
// withholds (hidden whatever the user chose) is not offered, and its stored choice is kept.
class TGridGlobMenu : public IGridGlobMenu {
public:
    void AttachGrid(TDBGridEh* grid) override;
    void ApplyVisibleCols() override;
    void FocusFirstEditable() override;

    // Fills the grid's column menu.
    void BuildColumnMenu(QMenu& menu);
    // Shows or hides the column of a menu item; the last visible column is never hidden.
    void ToggleColumn(QAction* item, int column);
    void SaveVisibleCols();

    static QString settingsKey() { return QStringLiteral("VisibleCols"); }
    // The key the choice is kept under: the grid's object name unless given, so two grids of one
    // name in different windows can keep their choices apart.
    QString StorageKey() const;
    void SetStorageKey(const QString& key) { storageKey_ = key; }

protected:
    // Whether a column of this field appears in the menu.
    virtual bool IsMenuColumn(const QString& fieldName) const { return true; }

private:
    QPointer<TDBGridEh> grid_;
    QString storageKey_;
};

// The lines of the waybill window: only the columns a user may do without are offered.
class TJournalGridGlobMenu : public TGridGlobMenu {
protected:
    bool IsMenuColumn(const QString& fieldName) const override;
};
