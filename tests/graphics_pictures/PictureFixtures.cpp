// Builds the small picture files of the picture tests.

#include "PictureFixtures.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QPainter>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace qv::testing {
namespace {

// Produces small pictures as byte arrays, using Qt's encoders where they can write the format and
// assembling GIF, run-length BMP and WMF by hand. The hand-made formats are little-endian, so
// their multi-byte fields go through a pair of helpers that append the low byte first and drop
// higher bits. EncodeImage is the common entry for images and passes GIF on to EncodeGif. Input
// that cannot be encoded raises std::runtime_error, so a test never continues with a half-made
// fixture.
void Put16(QByteArray& out, uint32_t v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}

// Low half first: 0x9AC6CDD7 is appended as D7 CD C6 9A.
void Put32(QByteArray& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

QImage SampleImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, QColor(255, 0, 0));
    // Subtracting the rounded start makes the blue block reach the far edges at any size: for 40 x
    // 30 it starts at (30, 22) and measures 10 x 8.
    painter.fillRect(width * 3 / 4, height * 3 / 4, width - width * 3 / 4, height - height * 3 / 4,
                     QColor(0, 0, 255));
    return image;
}

QByteArray EncodeImage(const QImage& image, const char* format) {
    // Qt reads GIF but has no writer for it.
    if (qstrcmp(format, "GIF") == 0) return EncodeGif(image);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, 95)) throw std::runtime_error("cannot encode fixture");
    return data;
}

QByteArray EncodeGif(const QImage& image) {
    constexpr int kColours = 128;  // LZW minimum code size 7: every code is one byte
    constexpr int kClear = 128;
    constexpr int kEnd = 129;
    QHash<QRgb, int> index;
    std::vector<QRgb> palette;
    // The stream opens with a clear code, as decoders expect.
    std::vector<uint8_t> codes{kClear};
    int sinceClear = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Alpha is forced to opaque so that pixels differing only in alpha share a palette
            // entry.
            const QRgb colour = image.pixel(x, y) | 0xFF000000;
            if (!index.contains(colour)) {
                if (static_cast<int>(palette.size()) == kColours)
                    throw std::runtime_error("too many colours for the GIF fixture");
                index.insert(colour, static_cast<int>(palette.size()));
                palette.push_back(colour);
            }
            // A clear code well before the decoder's table would widen the codes to 9 bits.
            if (sinceClear == 64) {
                // After a clear, the decoder's next free code is 130 and rises by at most one per
                // code. 64 codes keep it below 195, short of the 256 at which codes widen.
                codes.push_back(kClear);
                sinceClear = 0;
            }
            codes.push_back(static_cast<uint8_t>(index.value(colour)));
            ++sinceClear;
        }
    }
    codes.push_back(kEnd);
    // The header promises 128 entries whatever the picture uses, so the rest is filled with black.
    palette.resize(kColours, qRgb(0, 0, 0));

    QByteArray out("GIF89a");
    Put16(out, static_cast<uint32_t>(image.width()));
    Put16(out, static_cast<uint32_t>(image.height()));
    out.append(static_cast<char>(0xF6));  // global table of 2^(6+1) colours
    out.append('\0');
    out.append('\0');
    for (QRgb colour : palette) {
        out.append(static_cast<char>(qRed(colour)));
        out.append(static_cast<char>(qGreen(colour)));
        out.append(static_cast<char>(qBlue(colour)));
    }
    out.append(',');
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<uint32_t>(image.width()));
    Put16(out, static_cast<uint32_t>(image.height()));
    // No local colour table and no interlacing.
    out.append('\0');
    out.append('\7');
    // Data goes out in blocks of up to 255 bytes, each led by its length. A 40 x 30 picture gives
    // 1200 pixel codes, 19 clears and an end code, 1220 bytes in five blocks; the zero after the
    // loop closes the list.
    for (size_t at = 0; at < codes.size(); at += 255) {
        const size_t n = std::min<size_t>(255, codes.size() - at);
        out.append(static_cast<char>(n));
        out.append(reinterpret_cast<const char*>(codes.data() + at), static_cast<qsizetype>(n));
    }
    out.append('\0');
    out.append(';');
    return out;
}

QByteArray SampleRle8Bmp(bool truncated) {
    // Rows bottom-up: four pixels of colour 1 (blue), end of line, four of colour 0 (red).
    QByteArray pixels("\x04\x01\x00\x00\x04\x00", 6);
    // Drops only the end-of-bitmap code; both rows are still complete. The size fields are
    // computed afterwards, so they agree with the shorter data.
    if (!truncated) pixels.append("\x00\x01", 2);
    QByteArray out("BM");
    // Two headers and two palette entries of 4 bytes put the pixels at 62; the whole file is 70
    // bytes, or 68 when truncated.
    const uint32_t pixelsAt = 14 + 40 + 2 * 4;
    Put32(out, pixelsAt + static_cast<uint32_t>(pixels.size()));
    Put32(out, 0);
    Put32(out, pixelsAt);
    Put32(out, 40);
    Put32(out, 4);  // width
    Put32(out, 2);  // height, bottom-up
    Put16(out, 1);
    Put16(out, 8);
    Put32(out, 1);  // BI_RLE8
    Put32(out, static_cast<uint32_t>(pixels.size()));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 2);  // colours used
    Put32(out, 0);
    Put32(out, 0x00FF0000);  // red: bytes B G R 0
    Put32(out, 0x000000FF);  // blue
    return out + pixels;
}

QByteArray SampleWmf(int width, int height) {
    QByteArray records;
    auto record = [&records](uint16_t function, std::vector<uint16_t> params) {
        // Sizes are in 16-bit words and include the three words of size and function, so Rectangle
        // with four parameters is 7 words long.
        Put32(records, static_cast<uint32_t>(3 + params.size()));
        Put16(records, function);
        for (uint16_t p : params) Put16(records, p);
    };
    record(0x020B, {0, 0});  // SetWindowOrg(y, x)
    record(0x020C, {static_cast<uint16_t>(height), static_cast<uint16_t>(width)});  // SetWindowExt
    // For 1440 x 720 this is the rectangle from (360, 180) to (1080, 540), centred in the window.
    record(0x041B, {static_cast<uint16_t>(height * 3 / 4), static_cast<uint16_t>(width * 3 / 4),
                    static_cast<uint16_t>(height / 4),
                    static_cast<uint16_t>(width / 4)});  // Rectangle(bottom, right, top, left)
    record(0x0000, {});                                  // end of file

    QByteArray out;
    Put32(out, 0x9AC6CDD7);  // placeable header
    // A zero handle, then left and top at zero, so the right and bottom edges that follow equal
    // width and height.
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<uint32_t>(width));
    Put16(out, static_cast<uint32_t>(height));
    Put16(out, 1440);  // units per inch
    Put32(out, 0);
    uint16_t checksum = 0;
    // XORs the ten words written so far, so it must run before the checksum is appended. The casts
    // to uint8_t stop bytes such as 0x9A from being sign-extended into the upper half.
    for (int i = 0; i < 20; i += 2)
        checksum ^= static_cast<uint16_t>(static_cast<uint8_t>(out[i]) |
                                          (static_cast<uint8_t>(out[i + 1]) << 8));
    Put16(out, checksum);
    Put16(out, 1);  // memory metafile
    Put16(out, 9);  // header words
    Put16(out, 0x0300);
    // Counts the 18-byte header and the records but not the placeable header: 9 + 5 + 5 + 7 + 3 =
    // 29 words.
    Put32(out, static_cast<uint32_t>((18 + records.size()) / 2));
    Put16(out, 0);
    Put32(out, 7);  // largest record, words
    Put16(out, 0);
    return out + records;
}

}  // namespace qv::testing
