#pragma once

// Small picture files made on the fly, so the tests carry no picture from elsewhere.

#include "platform/graphics/metafiles/Metafile.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace qv::testing {

namespace detail {

inline void Put16(QByteArray& out, uint32_t v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}

inline void Put32(QByteArray& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace detail

// A width x height picture: white with a red block in the top-left quarter and a blue one in
// the bottom-right sixteenth, so orientation mistakes show.
inline QImage SampleImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, QColor(255, 0, 0));
    painter.fillRect(width * 3 / 4, height * 3 / 4, width - width * 3 / 4, height - height * 3 / 4,
                     QColor(0, 0, 255));
    return image;
}

// A GIF of an image with at most 128 colours, its LZW codes written uncompressed.
inline QByteArray EncodeGif(const QImage& image) {
    constexpr int kColours = 128;  // LZW minimum code size 7: every code is one byte
    constexpr int kClear = 128;
    constexpr int kEnd = 129;
    QHash<QRgb, int> index;
    std::vector<QRgb> palette;
    std::vector<uint8_t> codes{kClear};
    int sinceClear = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = image.pixel(x, y) | 0xFF000000;
            if (!index.contains(colour)) {
                if (static_cast<int>(palette.size()) == kColours)
                    throw std::runtime_error("too many colours for the GIF fixture");
                index.insert(colour, static_cast<int>(palette.size()));
                palette.push_back(colour);
            }
            // A clear code well before the decoder's table would widen the codes to 9 bits.
            if (sinceClear == 64) {
                codes.push_back(kClear);
                sinceClear = 0;
            }
            codes.push_back(static_cast<uint8_t>(index.value(colour)));
            ++sinceClear;
        }
    }
    codes.push_back(kEnd);
    palette.resize(kColours, qRgb(0, 0, 0));

    QByteArray out("GIF89a");
    detail::Put16(out, static_cast<uint32_t>(image.width()));
    detail::Put16(out, static_cast<uint32_t>(image.height()));
    out.append(static_cast<char>(0xF6));  // global table of 2^(6+1) colours
    out.append('\0');
    out.append('\0');
    for (QRgb colour : palette) {
        out.append(static_cast<char>(qRed(colour)));
        out.append(static_cast<char>(qGreen(colour)));
        out.append(static_cast<char>(qBlue(colour)));
    }
    out.append(',');
    detail::Put16(out, 0);
    detail::Put16(out, 0);
    detail::Put16(out, static_cast<uint32_t>(image.width()));
    detail::Put16(out, static_cast<uint32_t>(image.height()));
    out.append('\0');
    out.append('\7');
    for (size_t at = 0; at < codes.size(); at += 255) {
        const size_t n = std::min<size_t>(255, codes.size() - at);
        out.append(static_cast<char>(n));
        out.append(reinterpret_cast<const char*>(codes.data() + at), static_cast<qsizetype>(n));
    }
    out.append('\0');
    out.append(';');
    return out;
}

// The file bytes of image in format ("BMP", "PNG", "ICO", "JPEG" through Qt's writers; "GIF"
// by our own writer, as Qt reads GIF but does not write it).
inline QByteArray EncodeImage(const QImage& image, const char* format) {
    if (qstrcmp(format, "GIF") == 0) return EncodeGif(image);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, 95)) throw std::runtime_error("cannot encode fixture");
    return data;
}

// A 4 x 2 run-length (RLE8) bitmap file: top row red, bottom row blue; without its
// end-of-bitmap mark when truncated.
inline QByteArray SampleRle8Bmp(bool truncated) {
    // Rows bottom-up: four pixels of colour 1 (blue), end of line, four of colour 0 (red).
    QByteArray pixels("\x04\x01\x00\x00\x04\x00", 6);
    if (!truncated) pixels.append("\x00\x01", 2);
    QByteArray out("BM");
    const uint32_t pixelsAt = 14 + 40 + 2 * 4;
    detail::Put32(out, pixelsAt + static_cast<uint32_t>(pixels.size()));
    detail::Put32(out, 0);
    detail::Put32(out, pixelsAt);
    detail::Put32(out, 40);
    detail::Put32(out, 4);  // width
    detail::Put32(out, 2);  // height, bottom-up
    detail::Put16(out, 1);
    detail::Put16(out, 8);
    detail::Put32(out, 1);  // BI_RLE8
    detail::Put32(out, static_cast<uint32_t>(pixels.size()));
    detail::Put32(out, 2835);
    detail::Put32(out, 2835);
    detail::Put32(out, 2);  // colours used
    detail::Put32(out, 0);
    detail::Put32(out, 0x00FF0000);  // red: bytes B G R 0
    detail::Put32(out, 0x000000FF);  // blue
    return out + pixels;
}

// A placeable WMF of width x height logical units holding one rectangle.
inline QByteArray SampleWmf(int width, int height) {
    QByteArray records;
    auto record = [&records](uint16_t function, std::vector<uint16_t> params) {
        detail::Put32(records, static_cast<uint32_t>(3 + params.size()));
        detail::Put16(records, function);
        for (uint16_t p : params) detail::Put16(records, p);
    };
    record(0x020B, {0, 0});  // SetWindowOrg(y, x)
    record(0x020C, {static_cast<uint16_t>(height), static_cast<uint16_t>(width)});  // SetWindowExt
    record(0x041B, {static_cast<uint16_t>(height * 3 / 4), static_cast<uint16_t>(width * 3 / 4),
                    static_cast<uint16_t>(height / 4),
                    static_cast<uint16_t>(width / 4)});  // Rectangle(bottom, right, top, left)
    record(0x0000, {});                                  // end of file

    QByteArray out;
    detail::Put32(out, 0x9AC6CDD7);  // placeable header
    detail::Put16(out, 0);
    detail::Put16(out, 0);
    detail::Put16(out, 0);
    detail::Put16(out, static_cast<uint32_t>(width));
    detail::Put16(out, static_cast<uint32_t>(height));
    detail::Put16(out, 1440);  // units per inch
    detail::Put32(out, 0);
    uint16_t checksum = 0;
    for (int i = 0; i < 20; i += 2)
        checksum ^= static_cast<uint16_t>(static_cast<uint8_t>(out[i]) |
                                          (static_cast<uint8_t>(out[i + 1]) << 8));
    detail::Put16(out, checksum);
    detail::Put16(out, 1);  // memory metafile
    detail::Put16(out, 9);  // header words
    detail::Put16(out, 0x0300);
    detail::Put32(out, static_cast<uint32_t>((18 + records.size()) / 2));
    detail::Put16(out, 0);
    detail::Put32(out, 7);  // largest record, words
    detail::Put16(out, 0);
    return out + records;
}

// An EMF of mmWidth x mmHeight (0.01 mm) holding one rectangle.
inline QByteArray SampleEmf(int mmWidth, int mmHeight) {
    TMetafile metafile;
    metafile.SetMMWidth(mmWidth);
    metafile.SetMMHeight(mmHeight);
    {
        TMetafileCanvas canvas(metafile, nullptr);
        canvas.Rectangle(10, 10, 100, 80);
    }
    return metafile.SaveToBytes();
}

}  // namespace qv::testing
