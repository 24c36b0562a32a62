// Raster pictures: checked reading (whole files within the size limit, or an error), drawing,
// and the bitmap's device-independent form.

#include "platform/graphics/images/Bitmap.h"

#include "platform/core/ByteView_p.h"
#include "platform/core/Exception.h"
#include "platform/graphics/dc/Canvas.h"

#include <QBuffer>
#include <QImageReader>

#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cstring>

namespace qv {
namespace {

// Decodes raster files into 32-bit images and writes a bitmap out as header, palette and rows.
// ReadRasterImage first walks BMP and GIF data by the lengths the file itself states, then tests
// the size the reader claims and the size it decoded against the picture limit; a failure is
// raised as EInvalidGraphic. Loading stores the result in the graphic, where Draw, SaveToBytes and
// the DIB functions find it. GetDIBSizes and GetDIB belong together: the caller allocates two
// buffers from the first and the second fills them, so both must arrive at the same palette and
// stride.
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kAlphaBitFields = 6;

#pragma pack(push, 1)
// The start of a bitmap file; the bitmap header follows.
struct BITMAPFILEHEADER {
    uint16_t bfType = 0;  // "BM"
    uint32_t bfSize = 0;
    uint16_t bfReserved1 = 0;
    uint16_t bfReserved2 = 0;
    uint32_t bfOffBits = 0;
};
// Without the one-byte packing bfSize would move from offset 2 to 4 and the struct would grow to
// 16 bytes, so fields copied from a file would be misread.
static_assert(sizeof(BITMAPFILEHEADER) == 14);

// The 12-byte header of old OS/2 bitmaps.
struct BITMAPCOREHEADER {
    uint32_t bcSize = 0;
    uint16_t bcWidth = 0;
    uint16_t bcHeight = 0;
    uint16_t bcPlanes = 0;
    uint16_t bcBitCount = 0;
};
static_assert(sizeof(BITMAPCOREHEADER) == 12);
#pragma pack(pop)

[[noreturn]] void Invalid(const char* format, const QString& why) {
    // The two-argument arg() fills both places in one pass, so a percent sign and digit inside why
    // are not taken for a placeholder.
    throw EInvalidGraphic(QStringLiteral("Invalid %1 image: %2").arg(QLatin1String(format), why));
}

[[noreturn]] void TooLarge(const char* format, int64_t width, int64_t height) {
    Invalid(format, QStringLiteral("%1x%2 pixels is not a supported size (%3)")
                        .arg(width)
                        .arg(height)
                        .arg(QLatin1String(kPictureLimitText)));
}

// 32-bit pixels, with alpha only when the picture has transparency.
QImage As32Bit(const QImage& image) {
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                         : QImage::Format_RGB32);
}

// True when the run-length stream from offset ends with its end-of-bitmap mark inside data.
bool RunLengthComplete(const QByteArray& data, qsizetype at, bool fourBit) {
    // Each step moves at forward by 2 or more, so the walk ends. A delta or literal that reaches
    // past the data fails this test, and the stream counts as incomplete.
    while (at + 2 <= data.size()) {
        const uint8_t count = static_cast<uint8_t>(data[at]);
        const uint8_t code = static_cast<uint8_t>(data[at + 1]);
        at += 2;
        if (count != 0) continue;  // a run of count pixels
        if (code == 1) return true;
        if (code == 0) continue;  // end of line
        if (code == 2) {
            at += 2;  // delta
            continue;
        }
        // For a literal, code counts pixels, and two 4-bit pixels share a byte. Code 5 means 3
        // bytes in the 4-bit form and 5 in the 8-bit form, padded to 4 and 6.
        const qsizetype literal = fourBit ? (code + 1) / 2 : code;
        at += (literal + 1) & ~qsizetype{1};  // literal bytes, padded to 16 bits
    }
    return false;
}

// Qt's reader draws whatever part of a short file there is; a bitmap file must be complete.
void CheckBitmapFile(const QByteArray& data) {
    // 26 bytes are the 14-byte file header plus the smallest bitmap header of 12, which covers the
    // reads of bfOffBits, the header size and the core header below.
    if (data.size() < 26 || data[0] != 'B' || data[1] != 'M') Invalid("BMP", "not a bitmap file");
    const ByteView file(data);
    constexpr size_t infoAt = sizeof(BITMAPFILEHEADER);
    const uint32_t pixelsAt = file.Fixed<BITMAPFILEHEADER>(0).bfOffBits;
    const uint32_t headerSize = file.U32(infoAt);
    int64_t width = 0;
    int64_t height = 0;
    uint32_t bitCount = 0;
    uint32_t compression = 0;
    if (headerSize == sizeof(BITMAPCOREHEADER)) {
        const auto core = file.Fixed<BITMAPCOREHEADER>(infoAt);
        width = core.bcWidth;
        height = core.bcHeight;
        bitCount = core.bcBitCount;
    } else if (headerSize >= sizeof(BITMAPINFOHEADER) &&
               file.Has(infoAt, sizeof(BITMAPINFOHEADER))) {
        const auto info = file.Fixed<BITMAPINFOHEADER>(infoAt);
        width = info.biWidth;
        height = info.biHeight;
        bitCount = info.biBitCount;
        compression = info.biCompression;
    } else {
        Invalid("BMP", "unknown bitmap header");
    }
    // A negative height marks top-down rows and does not change the size. In 64 bits even
    // INT32_MIN can be negated.
    height = height < 0 ? -height : height;
    if (!PictureSizeAllowed(width, height)) TooLarge("BMP", width, height);
    if (pixelsAt >= static_cast<uint64_t>(data.size())) Invalid("BMP", "no pixel data");
    // The length of run-length data does not follow from the dimensions, so the stream itself is
    // walked to its end mark.
    if (compression == kRle8 || compression == kRle4) {
        if (!RunLengthComplete(data, pixelsAt, compression == kRle4))
            Invalid("BMP", "pixel data is truncated");
        return;
    }
    if (compression != 0 && compression != kBitFields && compression != kAlphaBitFields) return;
    // Rows are padded to whole 32-bit words: 5 pixels at 24 bits are 120 bits, which take 4 words
    // or 16 bytes.
    const int64_t stride = (width * bitCount + 31) / 32 * 4;
    if (pixelsAt + stride * height > data.size()) Invalid("BMP", "pixel data is truncated");
}

// Skips a chain of GIF data sub-blocks from at; the position after its terminator, or -1 when
// the data ends first.
qsizetype SkipSubBlocks(const QByteArray& data, qsizetype at) {
    while (at < data.size()) {
        const auto length = static_cast<uint8_t>(data[at]);
        // The length byte is counted along with its data, so the terminating block of length 0
        // still moves at by 1, to just behind the chain.
        at += 1 + length;
        if (length == 0) return at;
    }
    return -1;
}

// Qt's reader shows the rows a short file has; the first frame (the one drawn) must be whole.
void CheckGifFile(const QByteArray& data) {
    // 13 bytes are the 6-byte signature and the 7-byte screen descriptor, which holds the width at
    // 6, the height at 8 and the flags at 10.
    if (data.size() < 13 || !data.startsWith("GIF")) Invalid("GIF", "not a GIF file");
    const ByteView file(data);  // little-endian
    if (!PictureSizeAllowed(file.U16(6), file.U16(8))) Invalid("GIF", "not a supported size");
    const auto flags = static_cast<uint8_t>(data[10]);
    // The low three flag bits give the size of the colour table as 2 << n entries of 3 bytes. With
    // n = 7 that is 256 entries or 768 bytes, and the first block starts at 781.
    qsizetype at = 13 + ((flags & 0x80) ? 3 * (qsizetype{2} << (flags & 7)) : 0);
    // SkipSubBlocks gives -1 when an extension is cut off, so the sign is tested before at is used
    // as an index.
    while (at >= 0 && at < data.size()) {
        const char introducer = data[at];
        if (introducer == '!') {
            at = SkipSubBlocks(data, at + 2);
        } else if (introducer == ',') {
            if (at + 10 > data.size()) break;
            const auto image = static_cast<size_t>(at);
            if (!PictureSizeAllowed(file.U16(image + 5), file.U16(image + 7)))
                Invalid("GIF", "not a supported size");
            const auto imageFlags = static_cast<uint8_t>(data[at + 9]);
            at += 10 + ((imageFlags & 0x80) ? 3 * (qsizetype{2} << (imageFlags & 7)) : 0);
            // The extra 1 steps over the code size byte in front of the image data. One whole
            // frame is enough, so later frames are not looked at.
            if (SkipSubBlocks(data, at + 1) >= 0) return;
            break;
        } else {
            break;
        }
    }
    // Reached when the data ends or an unexpected byte, such as the file's trailer, comes before a
    // complete frame.
    Invalid("GIF", "the first image is truncated");
}

bool IsPaletted(const QImage& image) {
    return image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
           image.format() == QImage::Format_MonoLSB;
}

// The image in the pixel layout of its device-independent form.
QImage DibImage(const QImage& image) {
    // One-bit images are widened to an index byte per pixel, which leaves two layouts to write: 8
    // and 32 bits.
    return IsPaletted(image) ? image.convertToFormat(QImage::Format_Indexed8) : As32Bit(image);
}

uint32_t DibStride(int32_t width, uint32_t bitCount) {
    return (static_cast<uint32_t>(width) * bitCount + 31) / 32 * 4;
}

}  // namespace

QImage ReadRasterImage(const QByteArray& data, const char* format) {
    // Qt's own allocation limit (128 MiB by default) must not refuse what our pixel limit lets
    // through: the widest image Qt reads into takes 8 bytes a pixel.
    static const bool qtLimitSet =
        (QImageReader::setAllocationLimit(static_cast<int>(kMaxPicturePixels * 8 >> 20)), true);
    // The static's initialiser sets the limit once, on the first call, for the whole process: 2^26
    // pixels times 8 bytes, shifted down by 20, is 512 MiB.
    static_cast<void>(qtLimitSet);
    if (data.isEmpty()) Invalid(format, "empty file");
    if (std::strcmp(format, "BMP") == 0) CheckBitmapFile(data);
    if (std::strcmp(format, "GIF") == 0) CheckGifFile(data);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QSize claimed = reader.size();
    // This refuses a huge picture before its pixels are decoded. A reader that cannot tell the
    // size beforehand gives an invalid one, and the test after read() covers that case.
    if (claimed.isValid() && !PictureSizeAllowed(claimed.width(), claimed.height()))
        TooLarge(format, claimed.width(), claimed.height());
    const QImage image = reader.read();
    if (image.isNull()) Invalid(format, reader.errorString());
    if (!PictureSizeAllowed(image.width(), image.height()))
        TooLarge(format, image.width(), image.height());
    return As32Bit(image);
}

void TRasterGraphic::Draw(TCanvas& canvas, const RECT& rect) const {
    if (image_.isNull()) return;
    if (HDC dc = canvas.Handle()) {
        // The difference of two 32-bit coordinates may not fit 32 bits: from -2000000000 to
        // 2000000000 is 4000000000, clamped to 2147483647. A reversed rectangle gives a negative
        // extent.
        const auto extent = [](int32_t from, int32_t to) {
            return static_cast<int32_t>(
                std::clamp<int64_t>(int64_t{to} - from, INT32_MIN, INT32_MAX));
        };
        dc->DrawBitmap(rect.left, rect.top, extent(rect.left, rect.right),
                       extent(rect.top, rect.bottom), image_, image_.rect());
    }
}

void TRasterGraphic::LoadFromBytes(const QByteArray& data) {
    // When reading throws, the assignment is not reached and the previous picture stays.
    image_ = ReadRasterImage(data, format_);
}

QByteArray TRasterGraphic::SaveToBytes() const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image_.isNull() || !image_.save(&buffer, format_))
        throw EInvalidGraphic(QStringLiteral("Cannot write %1 image").arg(QLatin1String(format_)));
    return bytes;
}

void TBitmap::SetSize(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) {
        image_ = QImage();
        return;
    }
    if (!PictureSizeAllowed(width, height)) TooLarge("BMP", width, height);
    image_ = QImage(width, height, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels.
    image_.fill(Qt::white);
}

void GetDIBSizes(const TBitmap& bitmap, uint32_t& infoHeaderSize, uint32_t& imageSize) {
    const QImage& image = bitmap.Image();
    const bool paletted = IsPaletted(image);
    // Counted after the same conversion GetDIB makes, so that the palette written there fits the
    // header buffer announced here.
    const auto colours =
        paletted
            ? static_cast<uint32_t>(image.convertToFormat(QImage::Format_Indexed8).colorCount())
            : 0u;
    // A 5x3 image with 256 colours needs 40 + 1024 header bytes and 8 * 3 = 24 pixel bytes; as
    // 32-bit pixels it needs 40 and 20 * 3 = 60.
    infoHeaderSize = static_cast<uint32_t>(sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD));
    imageSize = DibStride(image.width(), paletted ? 8 : 32) * static_cast<uint32_t>(image.height());
}

bool GetDIB(const TBitmap& bitmap, void* info, void* bits) {
    if (bitmap.Image().isNull() || info == nullptr || bits == nullptr) return false;
    const QImage dib = DibImage(bitmap.Image());
    const bool paletted = dib.format() == QImage::Format_Indexed8;
    const uint32_t stride = DibStride(dib.width(), paletted ? 8 : 32);
    const QList<QRgb> palette = dib.colorTable();
    BITMAPINFOHEADER header;
    header.biWidth = dib.width();
    header.biHeight = dib.height();  // bottom-up rows
    header.biBitCount = paletted ? 8 : 32;
    header.biCompression = BI_RGB;
    header.biSizeImage = stride * static_cast<uint32_t>(dib.height());
    header.biXPelsPerMeter = dib.dotsPerMeterX();
    header.biYPelsPerMeter = dib.dotsPerMeterY();
    header.biClrUsed = static_cast<uint32_t>(palette.size());
    auto* out = static_cast<uint8_t*>(info);
    std::memcpy(out, &header, sizeof header);
    out += sizeof header;
    for (QRgb colour : palette) {
        const RGBQUAD quad{static_cast<uint8_t>(qBlue(colour)),
                           static_cast<uint8_t>(qGreen(colour)), static_cast<uint8_t>(qRed(colour)),
                           0};
        std::memcpy(out, &quad, sizeof quad);
        out += sizeof quad;
    }
    // QImage's 32-bit rows are B, G, R, A in memory on little-endian hosts, as a DIB's are.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    // Only the pixels: QImage's own row padding is not initialised.
    const size_t rowBytes = static_cast<size_t>(dib.width()) * (paletted ? 1 : 4);
    auto* pixels = static_cast<uint8_t*>(bits);
    for (int y = 0; y < dib.height(); ++y) {
        // Image row 0 is the top one and goes last: with a height of 3 it lands in row 2 of the
        // buffer.
        uint8_t* row = pixels + size_t{stride} * static_cast<size_t>(dib.height() - 1 - y);
        std::memcpy(row, dib.constScanLine(y), rowBytes);
        // The padding is zeroed so that the caller's buffer is defined to the last byte: 3 bytes
        // for 5 pixels of 8 bits in a stride of 8.
        std::memset(row + rowBytes, 0, stride - rowBytes);
    }
    return true;
}

}  // namespace qv
