#pragma once

// Private to the toolkit: not installed and not part of its API.
// Decoded pictures that remember the file they came from, so that a writer able to store that
// file as it is (a JPEG as a PDF's DCT stream) need not encode the pixels again.

#include <QByteArray>
#include <QImage>

namespace qv {

// decoded, sharing its pixels, with encoded attached for as long as the pixels live.
QImage WithEncodedSource(const QImage& decoded, const QByteArray& encoded);
// The file attached to image's pixels; empty when there is none or the pixels were changed
// (a change makes a copy, which has none).
QByteArray EncodedSourceOf(const QImage& image);

}  // namespace qv
