#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace datetree {

// Today's date as the component sees it: the real date unless a test gives another.
using TToday = std::function<QDate()>;
QDate RealToday();

// One node of the date tree: a year (year set, month 0), a month of a year (both set) or a quick
// period counted back from today (year and month 0; days back 0 "Сегодня", 1 "Вчера", 7 "7 дней").
struct TDateNodeData {
    const TDateNodeData* parent = nullptr;
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t daysBack = 0;
    QString caption;

    bool isYear() const { return year != 0 && month == 0; }
    bool isMonth() const { return year != 0 && month != 0; }
    bool isQuickPeriod() const { return year == 0 && month == 0; }
};

// The records of the date tree, in the order they are shown.
class IDateTreeVwData {
public:
    virtual ~IDateTreeVwData() = default;
    // The records in list order; they live as long as this object.
    virtual const std::vector<std::unique_ptr<TDateNodeData>>& GetNodes() const = 0;
    // Appends the years from the start date's year up to the current one with their months, then
    // "7 дней", "Вчера" and "Сегодня".
    virtual void Build(const QDate& start) = 0;
};
using IDateTreeVwDataPtr = std::shared_ptr<IDateTreeVwData>;

class TDateTreeVwData : public IDateTreeVwData {
public:
    explicit TDateTreeVwData(TToday today = {});

    const std::vector<std::unique_ptr<TDateNodeData>>& GetNodes() const override { return nodes_; }
    void Build(const QDate& start) override;

private:
    const TDateNodeData* append(const TDateNodeData* parent, int year, int month, int daysBack,
                                const QString& caption);

    TToday today_;
    std::vector<std::unique_ptr<TDateNodeData>> nodes_;
};

IDateTreeVwDataPtr NewDateTreeVwData(TToday today = {});

}  // namespace datetree
