#pragma once

#include <QString>

#include "platform/sql/DatabaseError.h"

namespace sql {

// A statement that writes, refused because the file refuses writes (a damaged file found after it
// was opened): nothing was written.
class EDatabaseWriteRefused : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// From now on every connection of this process to the file (however its path is spelt) refuses
// each statement that would write, raising EDatabaseWriteRefused with `reason`; an empty reason
// lifts the refusal. Reading goes on.
void refuseWrites(const QString& filePath, const QString& reason);
// The reason writes to the file are refused; empty when they are not.
QString writeRefusal(const QString& filePath);

}  // namespace sql
