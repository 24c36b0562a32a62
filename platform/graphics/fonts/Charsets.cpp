// Code pages of the font character sets, through Qt's decoders (ICU).

#include "platform/graphics/fonts/Charsets_p.h"

#include <QStringDecoder>

namespace qv {
namespace {

// Turns eight-bit text into a QString, choosing the decoder by the character set number of its
// font. A number outside the list is read as windows-1252. Character set 2 gives a null name and
// so skips the decoder.
const char* CodePageOf(uint8_t charset) {
    switch (charset) {
        case 128:
            return "Shift_JIS";
        case 129:
            return "windows-949";
        case 134:
            return "GBK";
        case 136:
            return "Big5";
        case 161:
            return "windows-1253";
        case 162:
            return "windows-1254";
        case 163:
            return "windows-1258";
        case 177:
            return "windows-1255";
        case 178:
            return "windows-1256";
        case 186:
            return "windows-1257";
        case 204:
            return "windows-1251";
        case 222:
            return "windows-874";
        case 238:
            return "windows-1250";
        case 2:  // symbol fonts map their bytes one to one
            return nullptr;
        default:
            return "windows-1252";
    }
}

}  // namespace

QString DecodeCharset(QByteArrayView bytes, uint8_t charset) {
    if (const char* name = CodePageOf(charset)) {
        QStringDecoder decoder(name);
        if (decoder.isValid()) return decoder.decode(bytes);
    }
    // Also reached when Qt has no decoder of that name, which depends on its ICU support. Latin-1
    // turns byte 0xE9 into U+00E9, so no byte is lost.
    return QString::fromLatin1(bytes);
}

}  // namespace qv
