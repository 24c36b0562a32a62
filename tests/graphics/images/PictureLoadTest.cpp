// Loading picture files by extension: every format, and bad input of every kind.

#include "platform/core/Exception.h"
#include "platform/graphics/images/Bitmap.h"
#include "platform/graphics/images/Picture.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "tests/support/PictureFixtures.h"
#include "tests/support/TempFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
// jpeglib.h needs the declarations of cstdio first.
#include <jpeglib.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <typeinfo>
#include <vector>

namespace qv {
namespace {

using testing::EncodeImage;
using testing::SampleEmf;
using testing::SampleImage;

// Builds picture bytes in many formats, good and bad, loads them through TPicture or TJPEGImage,
// and checks the type, size and pixels of the result or the exception raised. Most cases go
// through a file that Write puts into the fixture's temporary directory, which is new for each
// test and removed after it; others load from memory. The helpers start from a valid encoded image
// and cut it or overwrite header fields with Patched, while BlackRgbPng and AdobeCmykJpeg produce
// their files with zlib and libjpeg.
class PictureFiles : public ::testing::Test {
  protected:
    // Returns the path for LoadFromFile. The extension in the name is part of each case, since it
    // selects the loader: PNG bytes under a .jpg name are expected to fail.
    QString Write(const QString& name, const QByteArray& bytes) {
        return WriteTempFile(dir_, name, bytes);
    }

    QTemporaryDir dir_;
};

struct Format {
    const char* name;
    const char* encoder;  // Qt's format name, or "" for a metafile
    // A reference is enough here, because type_info objects live until the program ends.
    const std::type_info& kind;
    bool lossless;
};

// The upper-case PNG entry checks that the case of the extension does not matter.
const Format kFormats[] = {
    {"bmp", "BMP", typeid(TBitmap), true},      {"ico", "ICO", typeid(TIcon), true},
    {"png", "PNG", typeid(TPngImage), true},    {"gif", "GIF", typeid(TGIFImage), true},
    {"jpg", "JPEG", typeid(TJPEGImage), false}, {"jpeg", "JPEG", typeid(TJPEGImage), false},
    {"PNG", "PNG", typeid(TPngImage), true},
};

TEST_F(PictureFiles, EveryRasterFormatLoadsWithItsPixels) {
    const QImage source = SampleImage(40, 30);
    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.name);
        TPicture picture;
        picture.LoadFromFile(Write(QStringLiteral("sample.%1").arg(QLatin1String(format.name)),
                                   EncodeImage(source, format.encoder)));
        ASSERT_NE(picture.Graphic(), nullptr);
        // Dereferencing gives the dynamic type of the graphic. The null check above must be fatal,
        // as typeid of a dereferenced null pointer throws.
        EXPECT_EQ(typeid(*picture.Graphic()), format.kind);
        EXPECT_EQ(picture.Width(), 40);
        EXPECT_EQ(picture.Height(), 30);
        // The cast holds as long as each kind in kFormats derives from TRasterGraphic; a metafile
        // entry would break it.
        const QImage& image = static_cast<const TRasterGraphic*>(picture.Graphic())->Image();
        const int tolerance = format.lossless ? 0 : 24;
        // Red is expected in the first pixel and blue in the last, so flipped rows or swapped red
        // and blue channels show up at once.
        for (auto [x, y, expected] :
             {std::tuple{0, 0, qRgb(255, 0, 0)}, std::tuple{39, 29, qRgb(0, 0, 255)},
              std::tuple{30, 5, qRgb(255, 255, 255)}}) {
            const QRgb got = image.pixel(x, y);
            EXPECT_NEAR(qRed(got), qRed(expected), tolerance) << x << "," << y;
            EXPECT_NEAR(qGreen(got), qGreen(expected), tolerance) << x << "," << y;
            EXPECT_NEAR(qBlue(got), qBlue(expected), tolerance) << x << "," << y;
        }
    }
}

TEST_F(PictureFiles, MetafilesLoadAsMetafiles) {
    for (auto [name, bytes, enhanced] :
         {std::tuple{"sample.emf", SampleEmf(4000, 3000), true},
          std::tuple{"sample.WMF", testing::SampleWmf(1440, 720), false}}) {
        SCOPED_TRACE(name);
        TPicture picture;
        picture.LoadFromFile(Write(QLatin1String(name), bytes));
        ASSERT_NE(picture.Metafile(), nullptr);
        EXPECT_EQ(picture.Bitmap(), nullptr);
        EXPECT_FALSE(picture.Metafile()->Empty());
        EXPECT_EQ(picture.Metafile()->Enhanced(), enhanced);
    }
}

TEST_F(PictureFiles, RunLengthBitmapLoads) {
    TPicture picture;
    picture.LoadFromFile(Write("rle.bmp", testing::SampleRle8Bmp(false)));
    ASSERT_NE(picture.Bitmap(), nullptr);
    EXPECT_EQ(picture.Bitmap()->Image().pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(picture.Bitmap()->Image().pixel(3, 1), qRgb(0, 0, 255));
}

// Adobe's CMYK JPEGs store inverted values: 255 is no ink.
QByteArray AdobeCmykJpeg(const std::array<uint8_t, 4>& cmyk) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates the output itself and may replace it as it grows.
    // buffer and size are final only after jpeg_finish_compress, and freeing the memory is left to
    // the caller.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = 16;
    info.image_height = 16;
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    // Reads in_color_space, which must be set before, and chooses CMYK storage with an Adobe
    // marker from it. It also resets the quality, so jpeg_set_quality has to follow.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row;
    for (int x = 0; x < 16; ++x) row.insert(row.end(), cmyk.begin(), cmyk.end());
    // jpeg_write_scanlines advances next_scanline, which ends the loop; the same row is written 16
    // times.
    while (info.next_scanline < info.image_height) {
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // QByteArray copies the bytes here, so the buffer can be freed right after.
    QByteArray bytes(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return bytes;
}

TEST_F(PictureFiles, CmykJpegTurnsIntoRgb) {
    TJPEGImage jpeg;
    jpeg.LoadFromBytes(AdobeCmykJpeg({255, 0, 255, 255}));  // full magenta ink only
    const QRgb got = jpeg.Image().pixel(8, 8);
    // The 0 in second place is full magenta ink, which takes out green and leaves red and blue.
    // Small deviations are allowed because JPEG is lossy.
    EXPECT_NEAR(qRed(got), 255, 3);
    EXPECT_NEAR(qGreen(got), 0, 3);
    EXPECT_NEAR(qBlue(got), 255, 3);
}

TEST_F(PictureFiles, GrayscaleJpegKeepsItsGrey) {
    QImage grey(16, 8, QImage::Format_Grayscale8);
    grey.fill(100);
    TJPEGImage jpeg;
    jpeg.LoadFromBytes(EncodeImage(grey, "JPEG"));
    EXPECT_NEAR(qGray(jpeg.Image().pixel(5, 5)), 100, 2);
}

TEST_F(PictureFiles, BytesLoadByExtensionWithOrWithoutDot) {
    const QByteArray png = EncodeImage(SampleImage(4, 3), "PNG");
    for (const char* extension : {".png", "png", ".Png"}) {
        TPicture picture;
        picture.LoadFromBytes(png, QLatin1String(extension));
        EXPECT_EQ(picture.Width(), 4) << extension;
    }
}

// Patches a big-endian or little-endian integer into a copy of data.
QByteArray Patched(QByteArray data, qsizetype at, uint32_t value, int bytes, bool bigEndian) {
    // 100000 is 0x000186A0: big-endian writes 00 01 86 A0, little-endian A0 86 01 00. The bytes
    // from at to at + bytes - 1 must already exist, as the data is not extended.
    for (int i = 0; i < bytes; ++i) {
        const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
        data[at + i] = static_cast<char>((value >> shift) & 0xFF);
    }
    return data;
}

// The width stands at byte 18 and the height at 22, after the 14-byte file header and the 4-byte
// header size. The claim is 10 thousand million pixels.
QByteArray HugeBmp() {
    const QByteArray bmp = EncodeImage(SampleImage(8, 8), "BMP");
    return Patched(Patched(bmp, 18, 100000, 4, false), 22, 100000, 4, false);
}

QByteArray HugePng() {
    // IHDR starts at 8: length, "IHDR", width, height, ..., CRC over type and data.
    QByteArray png = EncodeImage(SampleImage(8, 8), "PNG");
    png = Patched(Patched(png, 16, 100000, 4, true), 20, 100000, 4, true);
    // The CRC covers the 4 type bytes and 13 data bytes from offset 12 and is stored right behind
    // them at 29. With the old CRC the chunk would count as damaged, and the case would no longer
    // test the size.
    const auto crc =
        static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(png.constData() + 12), 17));
    return Patched(png, 29, crc, 4, true);
}

QByteArray HugeJpeg() {
    QByteArray jpeg = EncodeImage(SampleImage(8, 8), "JPEG");
    // FF C0 opens the frame header of a baseline JPEG. Two length bytes and one precision byte
    // follow, which puts the height at + 5 and the width at + 7. The search must find the marker,
    // as its result is used unchecked.
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    return Patched(Patched(jpeg, sof + 5, 0xFFFF, 2, true), sof + 7, 0xFFFF, 2, true);
}

// A real 64 x 48 JPEG whose header claims width x height.
QByteArray LyingJpeg(uint16_t width, uint16_t height) {
    // The sizes claimed through this helper stay within the pixel limit, so the missing data has
    // to cause the failure: at 64 x 96 the file covers only half of the rows, and 8192 x 8192 is
    // exactly at the limit.
    const QByteArray jpeg = EncodeImage(SampleImage(64, 48), "JPEG");
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    return Patched(Patched(jpeg, sof + 5, height, 2, true), sof + 7, width, 2, true);
}

QByteArray HugeGif() {
    QByteArray gif = EncodeImage(SampleImage(8, 8), "GIF");
    // The logical screen size sits at bytes 6 and 8, little-endian. The frame has its own size,
    // which is raised as well.
    gif = Patched(Patched(gif, 6, 0xFFFF, 2, false), 8, 0xFFFF, 2, false);
    // The 13 bytes of header and screen descriptor and a colour table of 128 entries come first,
    // so the image descriptor is taken to start at 397. This depends on the encoder writing a
    // table of that size with no extension block before the descriptor.
    const qsizetype descriptor = 13 + 3 * 128;
    return Patched(Patched(gif, descriptor + 5, 0xFFFF, 2, false), descriptor + 7, 0xFFFF, 2,
                   false);
}

// part is the fraction of the file to keep, rounded down to whole bytes.
QByteArray Truncated(const char* encoder, double part) {
    const QByteArray whole = EncodeImage(SampleImage(40, 30), encoder);
    return whole.left(static_cast<qsizetype>(static_cast<double>(whole.size()) * part));
}

TEST_F(PictureFiles, BadInputRaisesInvalidGraphicAndKeepsThePicture) {
    const QByteArray png = EncodeImage(SampleImage(40, 30), "PNG");
    const QByteArray emf = SampleEmf(4000, 3000);
    const QByteArray wmf = testing::SampleWmf(1440, 720);
    const QByteArray garbage("this is not a picture at all, only some text bytes");
    // The png-named entries give a valid PNG to the wrong loader, while picture.txt and
    // no-extension carry valid bytes under a name that selects no loader.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"short.bmp", Truncated("BMP", 0.7)},
        {"short-rle.bmp", testing::SampleRle8Bmp(true)},
        {"short.png", Truncated("PNG", 0.7)},
        {"short.gif", Truncated("GIF", 0.7)},
        {"short.ico", Truncated("ICO", 0.7)},
        {"short.jpg", Truncated("JPEG", 0.7)},
        {"header.jpg", Truncated("JPEG", 0.1)},
        {"short.emf", emf.left(emf.size() / 2)},
        {"short.wmf", wmf.left(30)},  // cut in its header; a cut record list loads
        {"garbage.bmp", garbage},
        {"garbage.png", garbage},
        {"garbage.gif", garbage},
        {"garbage.ico", garbage},
        {"garbage.jpeg", garbage},
        {"garbage.emf", garbage},
        {"garbage.wmf", garbage},
        {"empty.png", QByteArray()},
        {"empty.jpg", QByteArray()},
        {"png-named.bmp", png},
        {"png-named.jpg", png},
        {"png-named.gif", png},
        {"png-named.emf", png},
        {"picture.txt", png},
        {"no-extension", png},
        {"huge.bmp", HugeBmp()},
        {"huge.png", HugePng()},
        {"huge.jpg", HugeJpeg()},
        {"huge.gif", HugeGif()},
        {"data-ends-at-marker.jpg", LyingJpeg(64, 96)},
        {"lying-header.jpg", LyingJpeg(8192, 8192)},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.name);
        TPicture picture;
        // A good picture goes in first. Comparing the pointer afterwards shows that the failed
        // load left the very same graphic in place, not merely one of equal size.
        picture.LoadFromBytes(png, "png");
        const TGraphic* before = picture.Graphic();
        EXPECT_THROW(picture.LoadFromFile(Write(QLatin1String(bad.name), bad.bytes)),
                     EInvalidGraphic);
        EXPECT_EQ(picture.Graphic(), before);
        EXPECT_EQ(picture.Width(), 40);
    }
}

// A PNG of width x height black RGB pixels, compressed row by row so that no buffer of the
// whole raw image is needed.
QByteArray BlackRgbPng(uint32_t width, uint32_t height) {
    // A chunk is the body length, the type, the body and a CRC. The length counts the body alone
    // but the CRC covers the type too: for IHDR that is 13 against 17 bytes.
    const auto chunk = [](const char* type, const QByteArray& body) {
        QByteArray typed = QByteArray(type) + body;
        QByteArray out = Patched(QByteArray(4, 0), 0, static_cast<uint32_t>(body.size()), 4, true);
        out += typed;
        const auto crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), typed.size()));
        return out + Patched(QByteArray(4, 0), 0, crc, 4, true);
    };
    // The last three bytes stay zero: standard compression, standard filtering and no interlacing.
    QByteArray header(13, 0);
    header = Patched(Patched(header, 0, width, 4, true), 4, height, 4, true);
    header[8] = 8;  // bits per sample
    header[9] = 2;  // RGB
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    // Each row begins with a filter byte, 0 for none, followed by 3 bytes per pixel, so 8192
    // pixels take 24577 bytes.
    std::vector<Bytef> row(1 + std::size_t{width} * 3, 0);
    QByteArray compressed;
    std::vector<Bytef> out(1 << 16);
    // Runs once more than there are rows; the extra pass has no input and lets Z_FINISH write out
    // what deflate still holds.
    for (uint32_t y = 0; y <= height; ++y) {
        const bool last = y == height;
        z.next_in = last ? nullptr : row.data();
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        // A completely filled output buffer means that more may be waiting, so deflate is called
        // again until it leaves room. By then the row has been consumed and next_in can move on.
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(reinterpret_cast<const char*>(out.data()),
                              static_cast<qsizetype>(out.size() - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", header) + chunk("IDAT", compressed) +
           chunk("IEND", {});
}

TEST_F(PictureFiles, PicturesUpToOurPixelLimitLoadAndLargerOnesNameIt) {
    TPicture picture;
    // 8192 x 8192 is 67108864 pixels, exactly 64 x 1024 x 1024, and still loads. One more column
    // below must be refused.
    picture.LoadFromFile(Write(QStringLiteral("limit.png"), BlackRgbPng(8192, 8192)));
    EXPECT_EQ(picture.Width(), 8192);
    EXPECT_EQ(picture.Height(), 8192);
    picture.Assign(nullptr);

    // Caught by hand because the message has to be examined. If nothing is thrown, ADD_FAILURE
    // reports it; an exception of an unrelated type leaves the test and fails it.
    try {
        picture.LoadFromFile(Write(QStringLiteral("over.png"), BlackRgbPng(8193, 8192)));
        ADD_FAILURE() << "an 8193 x 8192 picture was loaded";
    } catch (const EInvalidGraphic& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("64 Mpixel"))) << e.Message().toStdString();
    }
}

TEST_F(PictureFiles, MissingFileIsAFileErrorOnceTheExtensionIsKnown) {
    TPicture picture;
    EXPECT_THROW(picture.LoadFromFile(dir_.filePath("missing.png")), EFOpenError);
    EXPECT_THROW(picture.LoadFromFile(dir_.filePath("missing.jpg")), EFOpenError);
    // This file is missing too, but the unknown extension is reported before any attempt to open
    // it.
    EXPECT_THROW(picture.LoadFromFile(dir_.filePath("missing.xyz")), EInvalidGraphic);
    EXPECT_EQ(picture.Graphic(), nullptr);
}

}  // namespace
}  // namespace qv
