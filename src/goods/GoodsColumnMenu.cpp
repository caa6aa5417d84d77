/*
 * Stores which grid columns are shown in the registry, under the given key and the value
 * "VisibleCols", as one integer per column field name: 1 for shown and 0 for hidden. applyStored
 * hides the columns stored as 0. exec shows a checkable menu of the columns and writes the whole
 * state back after each toggle. Registry exceptions are caught on both reading and writing.
 */
#include "goods/GoodsColumnMenu.h"

#include <QMenu>
#include <QTableView>

#include "core/IMyDictionary.h"
#include "core/IMyRegistry.h"
#include "goods/GoodsGridModel.h"
#include "platform/Exception.h"

namespace goods::GoodsColumnMenu {

namespace {
using M = TGoodsGridModel;
const QString kValue = QStringLiteral("VisibleCols");

// The check, mark and sold columns are left out of both the menu and the stored state.
bool isMenuColumn(int c) {
    return c != M::colChk && c != M::colMark && c != M::colSold;
}

IMyDictionaryPtr readStored(const QString& key) {
    try {
        return CreateMyRegistry()->ReadDict(key, kValue);
    } catch (const Exception&) {
        return {};
    }
}

void store(const QTableView& grid, const QString& key, bool orderView) {
    const IMyDictionaryPtr old = readStored(key);
    IMyDictionaryPtr dict = CreateMyDictionary();
    for (int i = 0; i < M::kColumnCount; ++i) {
        if (!isMenuColumn(i)) continue;
        const QString name = M::columns()[i].field;
        int shown = grid.isColumnHidden(i) ? 0 : 1;
        // The order view hides the markup itself: the user's choice for it stays as it was.
        if (i == M::colProcent && orderView) shown = old && old->HasKey(name) ? old->GetInteger(name, 1) : 1;
        dict->AddInteger(name, shown);
    }
    try {
        CreateMyRegistry()->WriteDict(key, kValue, dict);
    } catch (const Exception&) {
    }
}
}  // namespace

void applyStored(QTableView& grid, const QString& key) {
    const IMyDictionaryPtr stored = readStored(key);
    if (!stored) return;
    for (int c = 0; c < M::kColumnCount; ++c) {
        if (!isMenuColumn(c)) continue;
        const QString name = M::columns()[c].field;
        // Only hiding is applied: a column stored as 1, or not stored at all, keeps whatever state
        // the grid already has.
        if (stored->HasKey(name) && stored->GetInteger(name, 1) == 0) grid.setColumnHidden(c, true);
    }
}

bool exec(QTableView& grid, const QString& key, bool orderView, const QPoint& globalPos) {
    QMenu menu(&grid);
    menu.setObjectName(QStringLiteral("GoodsGridColumnMenu"));
    bool changed = false;
    for (int c = 0; c < M::kColumnCount; ++c) {
        if (!isMenuColumn(c) || M::columns()[c].title.isEmpty()) continue;
        if (c == M::colProcent && orderView) continue;
        QAction* a = menu.addAction(M::columns()[c].title);
        a->setCheckable(true);
        a->setChecked(!grid.isColumnHidden(c));
        // The lambda holds grid, key and changed by reference. It is only triggered while the
        // modal menu.exec below is running.
        QObject::connect(a, &QAction::triggered, &grid, [&grid, &key, &changed, orderView, c] {
            int shown = 0;
            for (int i = 0; i < M::kColumnCount; ++i) shown += grid.isColumnHidden(i) ? 0 : 1;
            // Hiding is refused while only one column of the whole grid is visible, and columns
            // outside the menu count toward that total.
            if (!grid.isColumnHidden(c) && shown <= 1) return;
            grid.setColumnHidden(c, !grid.isColumnHidden(c));
            store(grid, key, orderView);
            changed = true;
        });
    }
    menu.exec(globalPos);
    return changed;
}

}  // namespace goods::GoodsColumnMenu
