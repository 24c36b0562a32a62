#pragma once

// The names of the two EPSON printers whose device blocks the fixtures reproduce.

#include <QString>

namespace qv::test {

inline const QString kPm3300 = QStringLiteral("EPSON PM-3300C");
inline const QString kVp880 = QStringLiteral("EPSON VP-880");

}  // namespace qv::test
