#pragma once

#include <QDate>
#include <QMetaObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "core/DatePeriod.h"
#include "shared/datetree/DateTreeVwData.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace datetree {

// The period a node reports: whole days, the end day included (core/DatePeriod.h).
using TDatePeriod = DatePeriod;

using TPeriodChange = std::function<void(const TDatePeriod&)>;

// Fills a tree view with the periods of the date tree and reports the period of the node the user
// selects.
class IcxDateTreeVw {
public:
    virtual ~IcxDateTreeVw() = default;
    virtual void SetOnPeriodChange(TPeriodChange handler) = 0;
    virtual TPeriodChange GetOnPeriodChange() const = 0;
    virtual QTreeWidget* GetTreeView() const = 0;
    // The tree view to fill (not owned); the component follows its selection from then on.
    virtual void SetTreeView(QTreeWidget* tree) = 0;
    // Fills the tree view afresh, expands the current year and selects "Сегодня" (which reports its
    // period). Raises ETreeVwNotAssigned without a tree view.
    virtual void Build() = 0;
    virtual QDate GetStartDate() const = 0;
    virtual void SetStartDate(const QDate& date) = 0;
    // The period of the selected node; no period when nothing is selected. Raises
    // ETreeVwNotAssigned without a tree view.
    virtual TDatePeriod GetPeriod() const = 0;
};
using IcxDateTreeVwPtr = std::shared_ptr<IcxDateTreeVw>;

class TcxDateTreeVw : public IcxDateTreeVw {
public:
    // The start date is today minus 180 days.
    explicit TcxDateTreeVw(TToday today = {});
    ~TcxDateTreeVw() override;

    void SetOnPeriodChange(TPeriodChange handler) override { onPeriodChange_ = std::move(handler); }
    TPeriodChange GetOnPeriodChange() const override { return onPeriodChange_; }
    QTreeWidget* GetTreeView() const override;
    void SetTreeView(QTreeWidget* tree) override;
    void Build() override;
    QDate GetStartDate() const override { return startDate_; }
    void SetStartDate(const QDate& date) override { startDate_ = date; }
    TDatePeriod GetPeriod() const override;

    // The period a node stands for, today being `today`.
    static TDatePeriod PeriodOf(const TDateNodeData& node,
                                const std::vector<std::unique_ptr<TDateNodeData>>& nodes, const QDate& today);
    // The record a tree item carries (null for an item the component did not make).
    static const TDateNodeData* NodeOf(const QTreeWidgetItem* item);

private:
    void selectionChanged();

    TToday today_;
    QDate startDate_;
    IDateTreeVwDataPtr data_;
    QPointer<QTreeWidget> tree_;
    QMetaObject::Connection connection_;
    TPeriodChange onPeriodChange_;
};

IcxDateTreeVwPtr NewcxDateTreeVw(TToday today = {});

}  // namespace datetree
