// Image objects of a PDF document.

#include "platform/graphics/pdf/PdfImages_p.h"

#include "platform/core/ByteView_p.h"
#include "platform/graphics/images/EncodedSource_p.h"
#include "platform/graphics/pdf/PdfFile_p.h"
#include "platform/graphics/pdf/PdfSyntax_p.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace qv::pdf {
namespace {

// Turns the pictures that pages draw into image objects, storing equal content once. ImageOf looks
// a picture up by identity, then by a digest of its content; for a new one Add reserves an object
// number and queues it, so a page can name the object before it is written. WritePending later
// empties the queue: JPEG files go out as they are, other pixels as predicted, deflated samples,
// translucent ones with a separate soft mask. The two maps outlive the queue, so a picture drawn
// again later gets its earlier object.
struct JpegFrame {
    int width = 0, height = 0, components = 0;
};

// The frame header of a JPEG file with eight-bit samples and one or three components (what a
// DCT stream in a grey or RGB colour space holds); none for anything else.
std::optional<JpegFrame> JpegFrameOf(const QByteArray& file) {
    const ByteView bytes(file);
    if (bytes.BE<uint16_t>(0) != 0xFFD8) return std::nullopt;
    size_t at = 2;
    while (bytes.Has(at, 4)) {
        if (bytes.U8(at) != 0xFF) return std::nullopt;
        const uint8_t marker = bytes.U8(at + 1);
        // A marker may be preceded by any number of 0xFF fill bytes, so step one byte and look
        // again.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const size_t length = bytes.BE<uint16_t>(at + 2);
        // C4, C8 and CC lie within the range of the frame markers but start no frame.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Sample precision is at offset 4, height at 5, width at 7 and the component count at
            // 9, hence ten bytes.
            if (!bytes.Has(at, 10) || bytes.U8(at + 4) != 8) return std::nullopt;
            const JpegFrame f{bytes.BE<uint16_t>(at + 7), bytes.BE<uint16_t>(at + 5),
                              bytes.U8(at + 9)};
            if (f.components != 1 && f.components != 3) return std::nullopt;
            return f;
        }
        // After the start of scan comes compressed data, not segments, so a frame header must have
        // turned up before it. A length counts its own two bytes and cannot be less than 2.
        if (marker == 0xDA || length < 2) return std::nullopt;
        // The length leaves out the marker's two bytes: a segment at 2 with length 16 is followed
        // by one at 20.
        at += 2 + length;
    }
    return std::nullopt;
}

bool IsTranslucent(const QImage& image) {
    const QImage alpha = image.convertToFormat(QImage::Format_Alpha8);
    for (int y = 0; y < alpha.height(); ++y) {
        const uchar* row = alpha.constScanLine(y);
        if (std::any_of(row, row + alpha.width(), [](uchar a) { return a != 255; })) return true;
    }
    return false;
}

// The rows of image (one or three eight-bit samples a pixel) as PNG's Paeth filter predicts
// them, each after its filter byte: neighbouring pixels of pictures are alike, and their
// differences deflate far smaller than the samples.
std::string PredictedRows(const QImage& image) {
    const auto channels = static_cast<size_t>(image.depth() / 8);
    // Scan lines are padded to four bytes, and the padding must stay out: five RGB pixels make 15
    // bytes of a 16-byte line.
    const auto rowBytes = static_cast<size_t>(image.width()) * channels;
    std::string rows;
    rows.reserve((rowBytes + 1) * static_cast<size_t>(image.height()));
    const uchar* above = nullptr;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        rows.push_back(4);
        for (size_t i = 0; i < rowBytes; ++i) {
            // Left, above and above left, taken from the samples themselves, since a reader
            // predicts from samples it has already restored. Neighbours outside the picture count
            // as 0.
            const int a = i >= channels ? row[i - channels] : 0;
            const int b = above != nullptr ? above[i] : 0;
            const int c = above != nullptr && i >= channels ? above[i - channels] : 0;
            const int p = a + b - c;
            const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            // Ties go to a, then b, and a reader has to choose alike. With a 100, b 110 and c 105,
            // p is 105 and c is nearest, so a sample of 108 is stored as 3.
            const int predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            // Differences wrap modulo 256: 10 predicted as 250 is stored as 16, and 250 + 16 wraps
            // back to 10.
            rows.push_back(static_cast<char>(static_cast<uchar>(row[i] - predicted)));
        }
        above = row;
    }
    return rows;
}

// Spelt out with spaces: the one dictionary that readers of print jobs look for by its text.
std::string ImageEntries(int width, int height, const char* colorSpace) {
    std::string e = "/Type /XObject /Subtype /Image /Width ";
    AppendInteger(e, width);
    e += " /Height ";
    AppendInteger(e, height);
    e += " /ColorSpace /";
    e += colorSpace;
    e += " /BitsPerComponent 8";
    return e;
}

}  // namespace

PdfImages::Resource PdfImages::ImageOf(const QImage& image, const QRect& source) {
    // QImage changes its cache key when its pixels are modified, so an altered image is not
    // mistaken for its earlier state.
    const auto key =
        std::make_tuple(image.cacheKey(), source.x(), source.y(), source.width(), source.height());
    if (const auto it = byImage_.find(key); it != byImage_.end()) return it->second;

    Pending pending;
    QCryptographicHash digest(QCryptographicHash::Sha1);
    // The file holds the whole picture, so it can stand only for a draw of the whole picture; a
    // part goes by its pixels.
    const QByteArray jpeg = source == image.rect() ? EncodedSourceOf(image) : QByteArray();
    const std::optional<JpegFrame> frame = JpegFrameOf(jpeg);
    if (frame && frame->width == image.width() && frame->height == image.height()) {
        pending.jpeg = jpeg;
        pending.width = frame->width;
        pending.height = frame->height;
        pending.components = frame->components;
        digest.addData("jpeg");
        digest.addData(jpeg);
    } else {
        const QImage part = source == image.rect() ? image : image.copy(source);
        const bool alpha = part.hasAlphaChannel() && IsTranslucent(part);
        // An alpha channel that is opaque throughout is dropped, which saves the mask. RGBA8888 is
        // not premultiplied, as a soft mask without further entries expects of its colour image.
        pending.pixels = part.convertToFormat(alpha            ? QImage::Format_RGBA8888
                                              : part.allGray() ? QImage::Format_Grayscale8
                                                               : QImage::Format_RGB888);
        pending.width = part.width();
        pending.height = part.height();
        // Size and format are part of the digest, as the same 16 grey bytes could be a 2x8 or a
        // 4x4 picture.
        digest.addData(QByteArray::number(pending.width) + "x" +
                       QByteArray::number(pending.height) + "/" +
                       QByteArray::number(static_cast<int>(pending.pixels.format())));
        for (int y = 0; y < pending.pixels.height(); ++y) {
            digest.addData(
                QByteArrayView(reinterpret_cast<const char*>(pending.pixels.constScanLine(y)),
                               static_cast<qsizetype>(pending.width) * pending.pixels.depth() / 8));
        }
    }
    const QByteArray contentKey = digest.result();
    // A miss inserts an entry with object 0, which marks content that is not queued yet.
    Resource& byContent = byContent_[contentKey];
    if (byContent.object == 0) byContent = Add(std::move(pending));
    byImage_.emplace(key, byContent);
    return byContent;
}

PdfImages::Resource PdfImages::Add(Pending pending) {
    pending.object = file_.Reserve();
    Resource resource{ResourceName("Im", pending.object), pending.object};
    pending_.push_back(std::move(pending));
    return resource;
}

void PdfImages::WritePending() {
    for (const Pending& image : pending_) Write(image);
    pending_.clear();
}

void PdfImages::Write(const Pending& image) {
    if (!image.jpeg.isEmpty()) {
        std::string e = ImageEntries(image.width, image.height,
                                     image.components == 1 ? "DeviceGray" : "DeviceRGB");
        e += " /Filter /DCTDecode";
        file_.Stream(
            image.object, e,
            std::string_view(image.jpeg.constData(), static_cast<size_t>(image.jpeg.size())));
        return;
    }
    const QImage& pixels = image.pixels;
    if (pixels.format() == QImage::Format_Grayscale8 || pixels.format() == QImage::Format_RGB888) {
        WriteSamples(image.object, {}, pixels);
        return;
    }
    // Colour and coverage go apart: the colour image names its soft mask.
    const uint32_t mask = file_.Reserve();
    // Alpha8 has a depth of 8, so WriteSamples stores the coverage as DeviceGray, the colour space
    // a soft mask must have.
    WriteSamples(mask, {}, pixels.convertToFormat(QImage::Format_Alpha8));
    std::string smask = " /SMask ";
    AppendReference(smask, mask);
    WriteSamples(image.object, smask, pixels.convertToFormat(QImage::Format_RGB888));
}

void PdfImages::WriteSamples(uint32_t object, const std::string& extra, const QImage& samples) {
    const bool grey = samples.depth() == 8;
    std::string e =
        ImageEntries(samples.width(), samples.height(), grey ? "DeviceGray" : "DeviceRGB");
    e += extra;
    // Predictor 15 announces a filter byte before every row. Colors times Columns must equal the
    // row length PredictedRows used, or a reader loses step after the first row.
    e += " /DecodeParms << /Predictor 15 /Colors ";
    AppendInteger(e, grey ? 1 : 3);
    e += " /Columns ";
    AppendInteger(e, samples.width());
    e += " >>";
    file_.DeflatedStream(object, e, PredictedRows(samples));
}

}  // namespace qv::pdf
