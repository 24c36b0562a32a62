#pragma once

// Private to the toolkit: not installed and not part of its API.
// Eight-bit text of picture files, decoded in the code page of its font's character set.

#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace qv {

QString DecodeCharset(QByteArrayView bytes, uint8_t charset);

}  // namespace qv
