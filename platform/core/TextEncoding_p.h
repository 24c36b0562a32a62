#pragma once

// Private to the toolkit: not installed and not part of its API.
// How a text file without a byte-order mark is told to be UTF-8 or Shift_JIS, from a bounded
// part of it, the same way for a file loaded whole and one streamed line by line.

#include <QByteArrayView>

namespace qv {

// The bytes that decide: EncodingWindow of them from the first byte beyond ASCII. Before that
// byte the text reads the same in both encodings.
inline constexpr qsizetype EncodingWindow = 64 * 1024;

// Offset of the first byte beyond ASCII, or -1 when there is none.
qsizetype FirstBeyondAscii(QByteArrayView Bytes);

// Whether the window (the bytes from the first one beyond ASCII, at most EncodingWindow of
// them; fewer only where the text ends) is UTF-8: valid throughout, where a sequence cut off
// by the window's own end, not the text's, counts as valid. A text so decided reads a later
// invalid sequence as U+FFFD; one that is not is Shift_JIS.
bool WindowIsUtf8(QByteArrayView Window);

// Length of an incomplete UTF-8 sequence at the end of bytes (0 when the last one is whole).
qsizetype IncompleteUtf8Tail(QByteArrayView Bytes);

}  // namespace qv
