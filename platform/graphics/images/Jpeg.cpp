// TJPEGImage: the whole file is decompressed by libjpeg into an image when it is loaded.

#include "platform/graphics/images/Jpeg.h"

#include "platform/core/Exception.h"
#include "platform/graphics/images/EncodedSource_p.h"

#include <QImage>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
// jerror.h relies on the types of jpeglib.h.
#include <jerror.h>

namespace qv {
namespace {

// Progressive files with thousands of tiny scans cost unbounded decoding time.
constexpr int kMaxScans = 500;

// Every 8 x 8 block of a component costs at least one bit of entropy-coded data, so a real file
// holds at most 512 pixels a byte; a header claiming far more lies about its size.
constexpr uint64_t kMaxPixelsPerByte = 2048;

// libjpeg reports fatal errors through error_exit, which must not return. It jumps back to the
// decoding frame; only plain C data lives between the jump and its target, so no destructor
// is skipped.
struct ErrorManager {
    jpeg_error_mgr pub;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void Fail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

extern "C" void OnError(j_common_ptr info) {
    info->err->format_message(info, reinterpret_cast<ErrorManager*>(info->err)->message);
    Fail(info);
}

// A file whose data ends before its last scan (at the end of the file or at a marker) is
// reported as a warning and padded with grey; treat it as the broken file it is. Other warnings
// (extra bytes between markers, ...) are harmless and not worth a line on stderr.
extern "C" void OnMessage(j_common_ptr info, int level) {
    if (level >= 0) return;
    const int code = info->err->msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) OnError(info);
}

extern "C" void OnProgress(j_common_ptr info) {
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= kMaxScans) return;
    std::snprintf(reinterpret_cast<ErrorManager*>(info->err)->message, JMSG_LENGTH_MAX,
                  "more than %d scans", kMaxScans);
    Fail(info);
}

void CmykToRgb(const JSAMPLE* cmyk, uchar* rgb, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        const int k = inverted ? cmyk[3] : 255 - cmyk[3];
        for (int c = 0; c < 3; ++c) {
            const int ink = inverted ? cmyk[c] : 255 - cmyk[c];
            rgb[c] = static_cast<uchar>(ink * k / 255);
        }
    }
}

// Decodes data into *out; returns false with a message when libjpeg gives up. Nothing with a
// destructor is created between setjmp and the calls that may jump.
bool Decompress(const QByteArray& data, QImage* out, char* message) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = OnError;
    errors.pub.emit_message = OnMessage;
    errors.progress.progress_monitor = OnProgress;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", errors.message);
        return false;
    }
    jpeg_create_decompress(&info);
    info.progress = &errors.progress;
    info.mem->max_memory_to_use = kMaxPictureBytes;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    if (!PictureSizeAllowed(info.image_width, info.image_height)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%ux%u pixels is not a supported size (%s)",
                      info.image_width, info.image_height, kPictureLimitText);
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (uint64_t{info.image_width} * info.image_height >
        kMaxPixelsPerByte * static_cast<uint64_t>(data.size())) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%ux%u pixels cannot be held in %lld bytes",
                      info.image_width, info.image_height, static_cast<long long>(data.size()));
        jpeg_destroy_decompress(&info);
        return false;
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    const bool gray = info.jpeg_color_space == JCS_GRAYSCALE;
    info.out_color_space = cmyk ? JCS_CMYK : gray ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&info);
    *out = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                  gray ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    if (out->isNull()) {
        std::snprintf(message, JMSG_LENGTH_MAX, "out of memory");
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Pool memory: freed with the decompressor, also when libjpeg jumps out.
    JSAMPARRAY cmykRow = cmyk ? info.mem->alloc_sarray(reinterpret_cast<j_common_ptr>(&info),
                                                       JPOOL_IMAGE, info.output_width * 4, 1)
                              : nullptr;
    while (info.output_scanline < info.output_height) {
        uchar* line = out->scanLine(static_cast<int>(info.output_scanline));
        JSAMPROW target = cmyk ? cmykRow[0] : line;
        jpeg_read_scanlines(&info, &target, 1);
        if (cmyk) CmykToRgb(target, line, info.output_width, info.saw_Adobe_marker != 0);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

void TJPEGImage::LoadFromBytes(const QByteArray& data) {
    if (data.isEmpty()) throw EInvalidGraphic(QStringLiteral("Invalid JPEG image: empty file"));
    QImage decoded;
    char message[JMSG_LENGTH_MAX] = {};
    if (!Decompress(data, &decoded, message))
        throw EInvalidGraphic(
            QStringLiteral("Invalid JPEG image: %1").arg(QString::fromLocal8Bit(message)));
    image_ = WithEncodedSource(decoded.convertToFormat(QImage::Format_RGB32), data);
}

}  // namespace qv
