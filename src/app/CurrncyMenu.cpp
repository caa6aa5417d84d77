/*
 * Builds a QMenu with two checkable items in an exclusive QActionGroup and checks the item whose
 * tag equals the stored setting. Triggering an item checks it and writes its tag back to the
 * settings. item and selectedTag scan this menu's own actions by their data tag.
 */
#include "app/CurrncyMenu.h"

#include <QAction>
#include <QActionGroup>

#include "core/IMyRegistry.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guarded.h"

namespace app {

namespace {
const QString kKey = QStringLiteral("Currency");
const QString kName = QStringLiteral("SelCurrncy");
}  // namespace

TCurrncyMenu::TCurrncyMenu(QWidget* parent) : QMenu(QStringLiteral("Валюта"), parent) {
    setObjectName(QStringLiteral("tbxsbmCurrency"));
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    // The value is read once, at construction; a missing key gives 0. A stored value that matches
    // neither tag leaves both items unchecked, so selectedTag then returns -1.
    const int selected = CreateMyRegistry()->ReadInteger(kKey, kName, 0);
    const struct {
        const char* name;
        QString caption;
        int tag;
    } items[] = {{"tbxtmRouble", QStringLiteral("рубль"), 0}, {"tbxtmHryvnia", QStringLiteral("гривна"), 1}};
    for (const auto& it : items) {
        QAction* a = addAction(it.caption);
        a->setObjectName(QString::fromLatin1(it.name));
        a->setData(it.tag);
        a->setCheckable(true);
        a->setChecked(it.tag == selected);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, a] { choose(a); });
    }
}

QAction* TCurrncyMenu::item(int tag) const {
    for (QAction* a : actions()) {
        if (a->data().toInt() == tag) return a;
    }
    return nullptr;
}

int TCurrncyMenu::selectedTag() const {
    for (QAction* a : actions()) {
        if (a->isChecked()) return a->data().toInt();
    }
    return -1;
}

void TCurrncyMenu::choose(QAction* item) {
    item->setChecked(true);
    // The tag is read from the action's data, the same value item() and selectedTag() compare
    // against.
    ui::guarded([item] { CreateMyRegistry()->WriteInteger(kKey, kName, item->data().toInt()); });
}

}  // namespace app
