// Device contexts on the screen, on images, on pages and for information only.

#include "platform/graphics/dc/Surfaces.h"

#include "platform/graphics/dc/PaintTarget_p.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>

#include <cmath>
#include <map>
#include <mutex>

namespace qv {
namespace {

// Builds device contexts by pairing a set of capabilities with a paint target, or with none for
// contexts that only answer questions. Images get a painter of their own, while pages and other
// painters are borrowed from the caller and reached through a transform from device pixels to
// painter coordinates. Screen contexts are the exception in ownership: GetDC keeps them in a
// shared table under a mutex, and each needs a matching ReleaseDC.
int32_t DpiOf(int dotsPerMeter) {
    // 3780 dots per metre give 96.012, so 96; an image without a resolution also counts as 96.
    return dotsPerMeter > 0 ? static_cast<int32_t>(std::lround(dotsPerMeter * 0.0254)) : 96;
}

// The screen contexts handed out by GetDC, owned here until ReleaseDC.
std::mutex screenMutex;
// Call with screenMutex held, and keep holding it while using the reference.
std::map<HDC, std::unique_ptr<DC>>& ScreenContexts() {
    static std::map<HDC, std::unique_ptr<DC>> contexts;
    return contexts;
}

}  // namespace

DeviceCaps ScreenCaps() {
    DeviceCaps caps;
    caps.HorzRes = 1920;
    caps.VertRes = 1080;
    // Screens exist only under a QGuiApplication. With no application, a console one or no primary
    // screen, the 1920 by 1080 set above and the defaults of DeviceCaps remain.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            caps.LogPixelsX = static_cast<int32_t>(std::lround(screen->logicalDotsPerInchX()));
            caps.LogPixelsY = static_cast<int32_t>(std::lround(screen->logicalDotsPerInchY()));
            caps.HorzRes = screen->geometry().width();
            caps.VertRes = screen->geometry().height();
            caps.BitsPixel = screen->depth();
        }
    }
    caps.PhysicalWidth = caps.HorzRes;
    caps.PhysicalHeight = caps.VertRes;
    return caps;
}

DeviceCaps ImageCaps(const QImage& image) {
    DeviceCaps caps;
    caps.LogPixelsX = DpiOf(image.dotsPerMeterX());
    caps.LogPixelsY = DpiOf(image.dotsPerMeterY());
    caps.HorzRes = caps.PhysicalWidth = image.width();
    caps.VertRes = caps.PhysicalHeight = image.height();
    caps.BitsPixel = image.depth();
    return caps;
}

std::unique_ptr<DC> CreateImageDC(QImage& image) {
    // The painter works directly on image, which must outlive the returned context.
    return std::make_unique<DC>(ImageCaps(image),
                                MakePainterTarget(std::make_unique<QPainter>(&image)), nullptr);
}

std::unique_ptr<DC> CreatePainterDC(QPainter& painter, const DeviceCaps& caps, QPointF origin,
                                    double pixelScale) {
    return CreatePainterDC(painter, caps,
                           QTransform(pixelScale, 0, 0, pixelScale, origin.x(), origin.y()));
}

std::unique_ptr<DC> CreatePainterDC(QPainter& painter, const DeviceCaps& caps,
                                    const QTransform& device) {
    return std::make_unique<DC>(caps, MakePainterTarget(painter, device), nullptr);
}

std::unique_ptr<DC> CreatePageDC(QPainter& painter, const DeviceCaps& caps) {
    // Each axis from its own resolution: a printer's two resolutions need not be equal, while
    // the page device may work at any one resolution of its own.
    const QPaintDevice* device = painter.device();
    auto scaleOf = [](double deviceDpi, int32_t dpi) { return dpi > 0 ? deviceDpi / dpi : 1.0; };
    // A page device at 1200 dpi and capabilities at 600 give a scale of 2, so a physical offset of
    // 100 pixels moves the origin by 200 painter units. Without a device the ratio is 1.
    const double sx = scaleOf(device ? device->logicalDpiX() : caps.LogPixelsX, caps.LogPixelsX);
    const double sy = scaleOf(device ? device->logicalDpiY() : caps.LogPixelsY, caps.LogPixelsY);
    return CreatePainterDC(
        painter, caps,
        QTransform(sx, 0, 0, sy, caps.PhysicalOffsetX * sx, caps.PhysicalOffsetY * sy));
}

std::unique_ptr<DC> CreateInformationDC(const DeviceCaps& caps) {
    return std::make_unique<DC>(caps, nullptr, nullptr);
}

HDC GetDC(HWND hwnd) {
    if (hwnd != 0) return nullptr;
    std::unique_ptr<DC> dc = CreateInformationDC(ScreenCaps());
    // Taken before the move, which leaves dc empty. The context's address serves as both handle
    // and key.
    HDC handle = dc.get();
    std::lock_guard lock(screenMutex);
    ScreenContexts().emplace(handle, std::move(dc));
    return handle;
}

int ReleaseDC(HWND, HDC dc) {
    std::lock_guard lock(screenMutex);
    // Erasing destroys the context. The handle is only compared, not dereferenced, so an unknown
    // or already released one just returns 0.
    return ScreenContexts().erase(dc) == 0 ? 0 : 1;
}

}  // namespace qv
