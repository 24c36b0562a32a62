#pragma once

// Private to the toolkit: not installed and not part of its API.
// Case rules that fold ASCII letters only: every other character compares as it is.

#include <QString>

namespace qv {

inline QString AsciiUpperCase(QString S) {
    for (QChar& c : S)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - (u'a' - u'A'));
    return S;
}

inline bool SameTextAscii(const QString& A, const QString& B) {
    return A.size() == B.size() && AsciiUpperCase(A) == AsciiUpperCase(B);
}

}  // namespace qv
