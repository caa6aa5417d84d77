#include "shared/datetree/cxDateTreeVw.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QStyle>
#include <QTreeWidget>

#include "shared/datetree/DateTreeErrors.h"

namespace datetree {

namespace {

// The record an item carries, kept as a pointer value in a role of column 0.
constexpr int kNodeRole = Qt::UserRole + 40;

// The node pictures: closed and open folders for years, a page for months, a clock face for the quick
// periods; the selected picture is the icon's Selected mode.
QIcon nodeIcon(const TDateNodeData& node) {
    QStyle* style = QApplication::style();
    QIcon icon;
    if (node.isYear()) {
        icon.addPixmap(style->standardPixmap(QStyle::SP_DirClosedIcon), QIcon::Normal);
        icon.addPixmap(style->standardPixmap(QStyle::SP_DirOpenIcon), QIcon::Selected);
    } else if (node.isMonth()) {
        icon = style->standardIcon(QStyle::SP_FileIcon);
    } else {
        icon = style->standardIcon(QStyle::SP_FileDialogDetailedView);
    }
    return icon;
}

}  // namespace

TcxDateTreeVw::TcxDateTreeVw(TToday today) : today_(today ? std::move(today) : TToday(RealToday)) {
    startDate_ = today_().addDays(-180);
}

TcxDateTreeVw::~TcxDateTreeVw() {
    QObject::disconnect(connection_);
}

QTreeWidget* TcxDateTreeVw::GetTreeView() const {
    return tree_.data();
}

void TcxDateTreeVw::SetTreeView(QTreeWidget* tree) {
    QObject::disconnect(connection_);
    tree_ = tree;
    // The tree's own handlers stay connected and run first: they were connected before this one.
    if (tree)
        connection_ =
            QObject::connect(tree, &QTreeWidget::itemSelectionChanged, tree, [this] { selectionChanged(); });
}

void TcxDateTreeVw::Build() {
    if (!tree_) throw ETreeVwNotAssigned();
    data_ = NewDateTreeVwData(today_);
    data_->Build(startDate_);
    QHash<const TDateNodeData*, QTreeWidgetItem*> items;
    QTreeWidgetItem* lastYear = nullptr;
    QTreeWidgetItem* lastQuick = nullptr;
    {
        const QSignalBlocker quiet(tree_.data());
        tree_->clear();  // its items carried the records of the previous build
        for (const auto& node : data_->GetNodes()) {
            auto* item = node->parent ? new QTreeWidgetItem(items.value(node->parent))
                                      : new QTreeWidgetItem(tree_.data());
            item->setText(0, node->caption);
            item->setData(0, kNodeRole, QVariant::fromValue(quintptr(node.get())));
            item->setIcon(0, nodeIcon(*node));
            items.insert(node.get(), item);
            if (node->isYear()) lastYear = item;
            if (node->isQuickPeriod()) lastQuick = item;
        }
        if (lastYear) lastYear->setExpanded(true);
    }
    // Selecting "Сегодня" reports its period like any selection.
    if (lastQuick) tree_->setCurrentItem(lastQuick);
}

const TDateNodeData* TcxDateTreeVw::NodeOf(const QTreeWidgetItem* item) {
    if (!item) return nullptr;
    return reinterpret_cast<const TDateNodeData*>(item->data(0, kNodeRole).value<quintptr>());
}

TDatePeriod TcxDateTreeVw::PeriodOf(const TDateNodeData& node,
                                    const std::vector<std::unique_ptr<TDateNodeData>>& nodes,
                                    const QDate& today) {
    if (node.isQuickPeriod()) {
        const int back = node.daysBack;
        if (back <= 1) return {today.addDays(-back), today.addDays(-back)};
        return {today.addDays(-back), today};
    }
    if (node.isMonth()) return DatePeriod::ofMonth(node.year, node.month);
    // A year: from its first listed month to its last.
    TDatePeriod period;
    for (const auto& n : nodes) {
        if (n->parent != &node) continue;
        const TDatePeriod month = DatePeriod::ofMonth(n->year, n->month);
        if (period.start.isNull()) period.start = month.start;
        period.end = month.end;
    }
    if (period.start.isNull()) period = DatePeriod::ofYear(node.year);
    return period;
}

TDatePeriod TcxDateTreeVw::GetPeriod() const {
    if (!tree_) throw ETreeVwNotAssigned();
    const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
    const TDateNodeData* node = selected.isEmpty() ? nullptr : NodeOf(selected.first());
    if (!node || !data_) return {};
    return PeriodOf(*node, data_->GetNodes(), today_());
}

void TcxDateTreeVw::selectionChanged() {
    if (onPeriodChange_) onPeriodChange_(GetPeriod());
}

IcxDateTreeVwPtr NewcxDateTreeVw(TToday today) {
    return std::make_shared<TcxDateTreeVw>(std::move(today));
}

}  // namespace datetree
