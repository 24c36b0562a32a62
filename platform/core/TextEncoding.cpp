// Telling UTF-8 from Shift_JIS by the bytes from the first one beyond ASCII.

#include "platform/core/TextEncoding_p.h"

#include <QStringDecoder>

#include <algorithm>

namespace qv {

qsizetype FirstBeyondAscii(QByteArrayView Bytes) {
    const auto it = std::find_if(Bytes.begin(), Bytes.end(),
                                 [](char b) { return static_cast<unsigned char>(b) >= 0x80; });
    return it == Bytes.end() ? -1 : it - Bytes.begin();
}

qsizetype IncompleteUtf8Tail(QByteArrayView Bytes) {
    for (qsizetype back = 1; back <= std::min<qsizetype>(3, Bytes.size()); ++back) {
        const auto b = static_cast<unsigned char>(Bytes[Bytes.size() - back]);
        if ((b & 0xC0) == 0x80) continue;  // a continuation byte
        const qsizetype length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

bool WindowIsUtf8(QByteArrayView Window) {
    const bool cutByWindow = Window.size() >= EncodingWindow;
    const QByteArrayView checked =
        cutByWindow ? Window.first(Window.size() - IncompleteUtf8Tail(Window)) : Window;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(checked);  // the conversion runs when it becomes a string
    return !utf8.hasError();
}

}  // namespace qv
