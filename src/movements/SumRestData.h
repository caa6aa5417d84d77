#pragma once

#include <QDate>
#include <memory>

#include "core/MyADOData.h"

namespace movements {

class TNakind;

// The postings of a period with the waybill's value and the stock values recorded right after them
// (RestSuma, written by the point-of-sale program): a row per waybill and posting moment.
class TSumRestData : public TMyADOData {
public:
    // Reads the postings dated from the start of `from` to the end of `to`.
    void Load(const QDate& from, const QDate& to);
    // A difference of this size or more either way is a jump to look at.
    static bool IsJump(double diff) { return diff >= 100 || diff <= -100; }

protected:
    TSumRestData();
    QString ClassName() const override { return QStringLiteral("TSumRestData"); }
    QString GetSQL() const override;
    void CreateFields(data::Dataset& ds) override;
    void CalcFields(data::Dataset& ds) override;
    friend class TMyADOData;

private:
    std::shared_ptr<TNakind> kinds_;
};

}  // namespace movements
