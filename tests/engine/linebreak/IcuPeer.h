#pragma once

// Rows as ICU's line-break iterator breaks them, for the same strictness ("ja@lb=..."), fitted
// greedily into a row of a fixed number of equally wide characters as FormatLine fits them:
// blanks hang past the row end and are not drawn there, a row without a break is cut where it
// overflows.

#include "engine/LineBreaking.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace qv::test {

// Break before each UTF-16 unit (entry 0 never), as ICU finds them.
std::vector<bool> IcuBreaks(const QString& text, TLineBreakStrictness strictness);

// The drawn text of each row.
QStringList IcuRows(const QString& text, TLineBreakStrictness strictness, int perRow);

}  // namespace qv::test
