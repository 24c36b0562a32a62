/*
 * Builds device contexts for the places this toolkit can draw: an image, a caller's painter, a
 * page, or no surface at all for contexts that only answer queries. Each context joins a
 * capability record with a paint target, and the target's transform carries device pixels to the
 * painter's coordinates. The page variant works out a scale and offset, then goes through the
 * general painter variant. Screen contexts are handed out as raw handles and kept in a
 * mutex-guarded set, so GetDC must be paired with ReleaseDC.
 */
#include "platform/graphics/Surfaces.h"

#include "platform/graphics/PaintTarget.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>

#include <cmath>
#include <mutex>
#include <set>

namespace qv {
namespace {

// A painter target that also owns its painter (the image surface).
class OwningPainterTarget final : public PaintTarget {
  public:
    // The painter stays open on the image for this object's whole life, so the image must outlive
    // it.
    explicit OwningPainterTarget(QImage& image)
        : painter_(std::make_unique<QPainter>(&image)),
          inner_(MakePainterTarget(*painter_, QTransform())) {}
    void SetClip(const std::optional<QPolygonF>& clip) override { inner_->SetClip(clip); }
    void Polyline(std::span<const QPointF> points, const DevicePen& pen,
                  const DeviceBackground& bk) override {
        inner_->Polyline(points, pen, bk);
    }
    void Shape(ShapeKind kind, const QPolygonF& box, const DevicePen& pen, const DeviceBrush& brush,
               const DeviceBackground& bk) override {
        inner_->Shape(kind, box, pen, brush, bk);
    }
    void Fill(const QPolygonF& box, const DeviceBrush& brush, const DeviceBackground& bk) override {
        inner_->Fill(box, brush, bk);
    }
    void Text(const DeviceText& text) override { inner_->Text(text); }
    void Image(const QImage& image, const QRect& source, const QPolygonF& target) override {
        inner_->Image(image, source, target);
    }

  private:
    // Must stay declared before inner_: members are built in this order and destroyed in reverse,
    // so the painter exists before the target made from it and goes after it.
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<PaintTarget> inner_;
};

// 3780 dots per metre gives 96.012, rounded to 96; zero or a negative value also gives 96.
int32_t DpiOf(int dotsPerMeter) {
    return dotsPerMeter > 0 ? static_cast<int32_t>(std::lround(dotsPerMeter * 0.0254)) : 96;
}

std::mutex screenMutex;
std::set<HDC>& ScreenContexts() {
    static std::set<HDC> contexts;
    return contexts;
}

}  // namespace

DeviceCaps ScreenCaps() {
    DeviceCaps caps;
    caps.HorzRes = 1920;
    caps.VertRes = 1080;
    // Without a GUI application or a primary screen, the 1920 by 1080 size and the record's own
    // defaults stand.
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
    return std::make_unique<DC>(ImageCaps(image), std::make_unique<OwningPainterTarget>(image),
                                nullptr);
}

std::unique_ptr<DC> CreatePainterDC(QPainter& painter, const DeviceCaps& caps, QPointF origin,
                                    double pixelScale) {
    // Scales first, then shifts: with scale 2 and origin (5, 5), device point (10, 0) lands on
    // (25, 5).
    const QTransform device(pixelScale, 0, 0, pixelScale, origin.x(), origin.y());
    return std::make_unique<DC>(caps, MakePainterTarget(painter, device), nullptr);
}

std::unique_ptr<DC> CreatePageDC(QPainter& painter, const DeviceCaps& caps) {
    const QPaintDevice* device = painter.device();
    const double deviceDpi = device ? device->logicalDpiX() : caps.LogPixelsX;
    // A 1200 dpi painter under 600 dpi capabilities gives 2, so a physical offset of 100 becomes
    // 200 painter units.
    const double scale = caps.LogPixelsX > 0 ? deviceDpi / caps.LogPixelsX : 1;
    return CreatePainterDC(
        painter, caps, QPointF(caps.PhysicalOffsetX * scale, caps.PhysicalOffsetY * scale), scale);
}

std::unique_ptr<DC> CreateInformationDC(const DeviceCaps& caps) {
    return std::make_unique<DC>(caps, nullptr, nullptr);
}

// Only the null window is served; the context has no paint target and belongs to the set until
// ReleaseDC.
HDC GetDC(HWND hwnd) {
    if (hwnd != 0) return nullptr;
    HDC dc = CreateInformationDC(ScreenCaps()).release();
    std::lock_guard lock(screenMutex);
    ScreenContexts().insert(dc);
    return dc;
}

int ReleaseDC(HWND, HDC dc) {
    std::lock_guard lock(screenMutex);
    // The handle is looked up by pointer value alone, so an unknown or already released one
    // returns 0 and is never dereferenced.
    if (ScreenContexts().erase(dc) == 0) return 0;
    delete dc;
    return 1;
}

}  // namespace qv
