#pragma once

// Ruby (furigana): readings set in small type over a horizontal base text or to the right of
// a vertical one.

#include "platform/core/Exception.h"

#include <QString>
#include <QStringList>

namespace qv {

/// One piece of a line drawn by TextRuby: a base text and its reading.
struct TRubySegment {
    QString Base;
    /// Empty: no ruby; one entry: group ruby, centred over the whole base; one entry per
    /// character of Base: mono ruby, each reading over its own character (an empty entry
    /// leaves that character without).
    QStringList Ruby;
};

/// Raised by TextRuby for a segment whose readings match neither its base nor group ruby;
/// nothing of the line has been drawn.
class ERubyError : public Exception {
  public:
    using Exception::Exception;
};

}  // namespace qv
