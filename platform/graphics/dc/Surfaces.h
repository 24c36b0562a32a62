#pragma once

// Factories for the device contexts of every surface.

#include "platform/graphics/dc/DC.h"

#include <QImage>
#include <QTransform>

#include <memory>

class QPainter;

namespace qv {

// Capabilities of the screen (96 dpi when no screen is available, as under the offscreen
// platform), sized to the primary screen.
DeviceCaps ScreenCaps();

// Capabilities of an image: its size and the resolution stored in it (96 dpi when none).
DeviceCaps ImageCaps(const QImage& image);

// Draws on image (kept alive by the caller) at its own resolution; the painter ends when the
// context is destroyed.
std::unique_ptr<DC> CreateImageDC(QImage& image);

// As CreateImageDC, on an image whose pixels are not set yet: they read as transparent unless
// the first thing drawn is an opaque solid fill over the whole image. covered (kept alive by the
// caller until the context is destroyed) tells whether it was, with no raster operation after,
// so that every pixel is opaque.
std::unique_ptr<DC> CreateBlankImageDC(QImage& image, bool& covered);

// Draws through a painter that is already active (a widget while it paints, a PDF page, ...).
// One device pixel of the context is pixelScale painter units; device (0, 0) lands at origin
// in the painter's coordinates. The painter must outlive the context.
std::unique_ptr<DC> CreatePainterDC(QPainter& painter, const DeviceCaps& caps, QPointF origin = {},
                                    double pixelScale = 1.0);

// Draws through an active painter; device maps the context's device pixels to the painter's
// device coordinates (include the painter's own world transform in it to keep that).
std::unique_ptr<DC> CreatePainterDC(QPainter& painter, const DeviceCaps& caps,
                                    const QTransform& device);

// A page of a paged device (QPdfWriter, ...) whose painter covers the whole sheet at the
// device's own resolution: the context reports caps, works at caps' resolution, and has its
// device origin at the printable area's corner (PhysicalOffsetX/Y from the sheet's corner).
std::unique_ptr<DC> CreatePageDC(QPainter& painter, const DeviceCaps& caps);

// Measures text and reports caps, draws nothing.
std::unique_ptr<DC> CreateInformationDC(const DeviceCaps& caps);

}  // namespace qv
