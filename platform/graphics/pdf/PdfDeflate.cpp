// Deflate through libdeflate, one compressor per thread and level.

#include "platform/graphics/pdf/PdfDeflate_p.h"

#include <libdeflate.h>

#include <array>
#include <memory>
#include <new>

namespace qv::pdf {
namespace {

// Compresses a whole buffer in one call into zlib format, with a libdeflate compressor that each
// thread makes on first use of a level, keeps for later calls and frees when it ends.
struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorDeleter>;

libdeflate_compressor& CompressorFor(int level) {
    thread_local std::array<Compressor, 13> compressors;
    Compressor& slot = compressors[static_cast<size_t>(level)];
    if (!slot) slot.reset(libdeflate_alloc_compressor(level));
    if (!slot) throw std::bad_alloc();
    return *slot;
}

}  // namespace

std::string Deflate(std::string_view data, int level) {
    // The clamp also keeps the index inside CompressorFor's 13 slots, 0 to 12.
    libdeflate_compressor& compressor = CompressorFor(level < 0 ? 0 : level > 12 ? 12 : level);
    // Sized for the worst case, so the output fits; the string is cut to the real length
    // afterwards.
    std::string out(libdeflate_zlib_compress_bound(&compressor, data.size()), '\0');
    const size_t size =
        libdeflate_zlib_compress(&compressor, data.data(), data.size(), out.data(), out.size());
    out.resize(size);
    return out;
}

}  // namespace qv::pdf
