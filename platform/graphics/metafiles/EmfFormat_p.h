#pragma once

// Private to the toolkit: not installed and not part of its API.
// Enhanced and old-style metafile files, read into and written from our record lists.

#include "platform/graphics/metafiles/MetafileData_p.h"

#include <QByteArray>

#include <memory>

namespace qv {

// Raise EInvalidGraphic for anything that is not a well-formed file of that kind.
std::shared_ptr<const MetafileData> ReadEmf(const QByteArray& bytes);
std::shared_ptr<const MetafileData> ReadWmf(const QByteArray& bytes);
bool LooksLikeEmf(const QByteArray& bytes);

// data as a file naming the reference device its size counts in: data's own, or another (the
// screen, for an old-style file); the records keep fractions of that device's pixels.
QByteArray WriteEmf(const MetafileData& data, const DeviceCaps& reference);

}  // namespace qv
