#pragma once

// Private to the toolkit: not installed and not part of its API.
// Full-width / half-width mapping of UTF-16 text: the Unicode halfwidth and fullwidth forms,
// with voiced and semi-voiced katakana split into base and sound mark in the half-width
// direction and joined again in the full-width direction.

#include <QString>

namespace qv {

// Every character that has a full-width form turned into it.
QString MapToFullWidth(const QString& S);
// Every character that has a half-width form turned into it.
QString MapToHalfWidth(const QString& S);

}  // namespace qv
