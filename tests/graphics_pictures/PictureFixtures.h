#pragma once

// Small picture files made on the fly, so the tests carry no picture from elsewhere.

#include <QByteArray>
#include <QImage>

namespace qv::testing {

// A width x height picture: white with a red block in the top-left quarter and a blue one in
// the bottom-right sixteenth, so orientation mistakes show.
QImage SampleImage(int width, int height);

// The file bytes of image in format ("BMP", "PNG", "ICO", "JPEG" through Qt's writers; "GIF"
// by our own writer, as Qt reads GIF but does not write it).
QByteArray EncodeImage(const QImage& image, const char* format);

// A GIF of an image with at most 128 colours, its LZW codes written uncompressed.
QByteArray EncodeGif(const QImage& image);

// A 4 x 2 run-length (RLE8) bitmap file: top row red, bottom row blue; without its
// end-of-bitmap mark when truncated.
QByteArray SampleRle8Bmp(bool truncated);

// A placeable WMF of width x height logical units holding one rectangle.
QByteArray SampleWmf(int width, int height);

}  // namespace qv::testing
