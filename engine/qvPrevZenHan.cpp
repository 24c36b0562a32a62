// Full-width and half-width conversions of the engine.

#include "engine/WidthMap_p.h"
#include "engine/qvPrev.h"

namespace qv {

QString TCustomqvPrev::ToZenkaku(const QString& S) { return MapToFullWidth(S); }

QString TCustomqvPrev::ToHankaku(const QString& S) { return MapToHalfWidth(S); }

QString TCustomqvPrev::AlpToHank(const QString& S) {
    QString out = S;
    for (QChar& ch : out) {
        const char16_t c = ch.unicode();
        // Subtracting 0xFEE0 gives the ASCII code: 0xFF21 becomes 0x41, the letter A. The range
        // runs from digit 0 to small z, punctuation between included; other characters stay.
        if (c >= 0xFF10 && c <= 0xFF5A) ch = QChar(static_cast<char16_t>(c - 0xFEE0));
    }
    return out;
}

}  // namespace qv
