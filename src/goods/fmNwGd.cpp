/*
 * Shows a typed article name for checking, together with a fully expanded tree of sections read
 * directly from the Types table. Event filters on both the name field and the tree let Enter
 * confirm, and let Up and Down move the tree's current row while focus stays in the name field.
 * done() turns a blank name into a rejection. Afterwards the caller reads name() and
 * ChosenSectionId().
 */
#include "goods/fmNwGd.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "goods/SectionTree.h"
#include "platform/sql/Connection.h"
#include "shared/windows/WindowLayout.h"

namespace goods {

namespace {
// Adds the node and its children recursively, keeping each idtype in Qt::UserRole for
// ChosenSectionId.
void addNodes(const TSectionTree& tree, int id, QTreeWidgetItem* parent, QTreeWidget* view) {
    const TSectionTree::Node* n = tree.node(id);
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(view);
    item->setText(0, n->name);
    item->setData(0, Qt::UserRole, id);
    for (int c : n->children) addNodes(tree, c, item, view);
}
}  // namespace

TfmNwGd::TfmNwGd(QWidget* owner, sql::Connection& conn, const QString& typedName) : QDialog(owner) {
    setObjectName(QStringLiteral("fmNwGd"));
    setWindowTitle(QStringLiteral("Добавить новое название?"));
    auto* lay = new QVBoxLayout(this);
    dbdthName1_ = new QLineEdit(typedName, this);
    dbdthName1_->setObjectName(QStringLiteral("dbdthName1"));
    dbdthName1_->setMaxLength(255);
    lay->addWidget(dbdthName1_);

    grdTps_ = new QTreeWidget(this);
    grdTps_->setObjectName(QStringLiteral("grdTps"));
    grdTps_->setHeaderLabels({QStringLiteral("выберите тип товара")});
    grdTps_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTps_->setUniformRowHeights(true);
    // Tab never moves focus into the tree; it takes focus only when clicked, and the arrow keys
    // reach it through the filter.
    grdTps_->setFocusPolicy(Qt::ClickFocus);
    lay->addWidget(grdTps_, 1);

    // The section table: every section, as a tree, all expanded.
    const sql::ResultSet rs = conn.select(QStringLiteral("SELECT * from Types order by prnt, name;"));
    std::vector<SectionRow> rows;
    for (int i = 0; i < rs.size(); ++i)
        rows.push_back({rs.value(i, QStringLiteral("idtype")).toInt(),
                        rs.value(i, QStringLiteral("prnt")).toInt(),
                        rs.value(i, QStringLiteral("name")).toString().trimmed()});
    TSectionTree tree;
    tree.load(rows);
    for (int r : tree.roots())
        if (r != TSectionTree::kAllGoodsId) addNodes(tree, r, nullptr, grdTps_);
    grdTps_->expandAll();
    // The first top-level row is current from the start, so ChosenSectionId gives 0 only when no
    // section is shown.
    if (grdTps_->topLevelItemCount() > 0) grdTps_->setCurrentItem(grdTps_->topLevelItem(0));

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("btnOk"));
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    lay->addWidget(buttons);

    dbdthName1_->installEventFilter(this);
    grdTps_->installEventFilter(this);
    resize(380, 420);
    // The layout is restored after the default size is set, so a saved layout wins; the destructor
    // saves it back.
    windows::WindowLayout::restore(this);
}

TfmNwGd::~TfmNwGd() {
    windows::WindowLayout::save(this);
}

QString TfmNwGd::name() const {
    return dbdthName1_->text();
}

int TfmNwGd::ChosenSectionId() const {
    QTreeWidgetItem* cur = grdTps_->currentItem();
    return cur ? cur->data(0, Qt::UserRole).toInt() : 0;
}

void TfmNwGd::done(int result) {
    // A blank or all-space name turns OK, Enter or any other accept into a rejection.
    if (name().trimmed().isEmpty()) result = QDialog::Rejected;
    QDialog::done(result);
}

bool TfmNwGd::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        switch (k->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Enter in either the field or the tree accepts, which still passes through
                // done().
                accept();
                return true;
            case Qt::Key_Down:
            case Qt::Key_Up: {
                QTreeWidgetItem* cur = grdTps_->currentItem();
                QTreeWidgetItem* next =
                    cur ? (k->key() == Qt::Key_Down ? grdTps_->itemBelow(cur) : grdTps_->itemAbove(cur))
                        : nullptr;
                if (next) grdTps_->setCurrentItem(next);
                // Up and Down are consumed even at the first or last row, or with no current row,
                // so the line edit never receives them.
                return true;
            }
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace goods
