#pragma once

// Private to the toolkit: not installed and not part of its API.
// How the EMF and WMF readers read bytes they cannot trust.
//
// Contract: a file whose header or record walk is unsound is refused whole (RefuseMetafile). Each
// record is then played as a CheckedRecord: its reads answer zero past its end, as a ByteView's
// do, and every size and count the record gives is checked here (Need, NeedItems, Ensure) before
// it is relied on. A check that fails throws CheckedRecord::Lying; PlayRecords ends playback
// before that record and keeps what came before. A file whose records ask for more than the
// picture budget allows is refused whole.

#include "platform/core/ByteView_p.h"
#include "platform/core/Exception.h"
#include "platform/graphics/metafiles/PictureBudget_p.h"

#include <cstddef>
#include <cstdint>

namespace qv {

class CheckedRecord : public ByteView {
  public:
    // A record that does not hold what it says.
    struct Lying {};

    explicit CheckedRecord(ByteView record) : ByteView(record) {}

    // The n bytes at at lie inside the record.
    void Need(size_t at, size_t n) const { Ensure(Has(at, n)); }
    // count items of each bytes from at lie inside the record, however large count is.
    void NeedItems(size_t at, uint64_t count, size_t each) const {
        Ensure(Has(at, 0) && count <= (Size() - at) / each);
    }
    // What the record says of itself holds.
    static void Ensure(bool holds) {
        if (!holds) throw Lying{};
    }
};

// format: the kind of file, as the message names it.
[[noreturn]] inline void RefuseMetafile(const char* format, const char* why) {
    throw EInvalidGraphic(
        QStringLiteral("Invalid %1: %2").arg(QLatin1String(format), QLatin1String(why)));
}

// Runs play, which plays one record after another, until it returns or a record lies; refuses
// the file (of kind format) when it exceeds the picture budget.
template <class Play>
void PlayRecords(const char* format, Play&& play) {
    try {
        play();
    } catch (const CheckedRecord::Lying&) {
        // playback ends at the first record that does not hold what it says
    } catch (const PictureBudget::Exceeded& e) {
        RefuseMetafile(format, e.why);
    }
}

}  // namespace qv
