#pragma once

// Writes a page of an engine as a picture file, as the preview shows it.

#include "engine/qvPrev.h"

#include <QString>

namespace demo {

// Renders page `page` as the preview shows it, at 100 dpi; false when the page has no picture
// or the file cannot be written.
bool SavePagePreview(qv::TCustomqvPrev& prev, int32_t page, const QString& path);

}  // namespace demo
