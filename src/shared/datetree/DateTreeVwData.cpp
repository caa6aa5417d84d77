/*
 * Builds the flat, ordered list of records that the date tree view turns into items. Each record
 * is heap-owned by the list, and a month points at its year record, so a parent is always appended
 * before its children. Today's date comes from the injected function; an empty function falls back
 * to the real date.
 */
#include "shared/datetree/DateTreeVwData.h"

#include "core/CommonFunctions.h"

namespace datetree {

QDate RealToday() {
    return QDate::currentDate();
}

TDateTreeVwData::TDateTreeVwData(TToday today) : today_(today ? std::move(today) : TToday(RealToday)) {}

const TDateNodeData* TDateTreeVwData::append(const TDateNodeData* parent, int year, int month, int daysBack,
                                             const QString& caption) {
    auto node = std::make_unique<TDateNodeData>();
    node->parent = parent;
    node->year = uint16_t(year);
    node->month = uint16_t(month);
    node->daysBack = uint16_t(daysBack);
    node->caption = caption;
    nodes_.push_back(std::move(node));
    // The returned pointer stays valid as the vector grows, because the record lives on the heap
    // behind its unique_ptr.
    return nodes_.back().get();
}

void TDateTreeVwData::Build(const QDate& start) {
    const QDate today = today_();
    // An invalid start begins at today, so the loop is skipped and only the current year and its
    // months are listed; a start after today behaves the same way.
    QDate s = start.isValid() ? start : today;
    // Earlier years from the start's month to December; the current year from January.
    while (s.year() < today.year()) {
        const TDateNodeData* year = append(nullptr, s.year(), 0, 0, QString::number(s.year()));
        for (int m = s.month(); m <= 12; ++m) append(year, s.year(), m, 0, MonthName(m));
        // For example, start 2023-08-15 with today 2025-03-10 gives 2023 with August to December,
        // 2024 with all twelve months, then 2025 with January to March.
        s = QDate(s.year() + 1, 1, 1);
    }
    const TDateNodeData* year = append(nullptr, today.year(), 0, 0, QString::number(today.year()));
    for (int m = 1; m <= today.month(); ++m) append(year, today.year(), m, 0, MonthName(m));
    // Quick periods carry year and month 0, which is what isQuickPeriod tests, and they always
    // follow the years.
    append(nullptr, 0, 0, 7, QStringLiteral("7 дней"));
    append(nullptr, 0, 0, 1, QStringLiteral("Вчера"));
    append(nullptr, 0, 0, 0, QStringLiteral("Сегодня"));
}

IDateTreeVwDataPtr NewDateTreeVwData(TToday today) {
    return std::make_shared<TDateTreeVwData>(std::move(today));
}

}  // namespace datetree
