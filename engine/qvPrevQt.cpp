// Pages of an engine as Qt images, painter output and exported files.

#include "engine/qvPrevQt.h"

#include "engine/qvPrev.h"
#include "engine/qvPrev_p.h"
#include "platform/core/Exception.h"
#include "platform/graphics/dc/Canvas.h"
#include "platform/graphics/dc/Surfaces.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "platform/graphics/pdf/PdfDocument_p.h"

#include <QDateTime>
#include <QFile>
#include <QPainter>

#include <cmath>
#include <memory>

namespace qv {
namespace {

// Painter output is placed on whole device pixels, so vectors go through a fine virtual device.
constexpr double kVectorDpi = 1200;
// Engine page sizes count tenths of a millimetre, and an inch is 25.4 mm. A4 paper, 210 mm wide,
// is therefore 2100 units.
constexpr double kPageUnitsPerInch = 254;

// A copy of the page's picture: the engine reuses its working metafile for the next page.
std::unique_ptr<TMetafile> PagePicture(TCustomqvPrev& Prev, int32_t Page) {
    // Pages count from 1, so the last valid number equals PageCount. Callers take a null result as
    // "no such page" instead of catching an exception.
    if (Page < 1 || Page > Prev.PageCount()) return nullptr;
    const TMetafile* picture = Prev.GetMetaImage(Page);
    if (picture == nullptr) return nullptr;
    auto copy = std::make_unique<TMetafile>();
    copy->Assign(*picture);
    return copy;
}

// The sheet starts out white because a new QImage holds undefined pixels and the picture need not
// cover all of it. The picture is stretched to the full image, so the caller chooses the
// proportions. A dpi of 0 means that the image keeps its default resolution.
QImage Render(const TMetafile& picture, const QSize& size, double dpi) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (dpi > 0) {
        // QImage stores dots per metre, and an inch is 0.0254 m: 300 dpi becomes 11811.
        const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
    }
    auto dc = CreateImageDC(image);
    TCanvas canvas(dc.get());
    picture.Draw(canvas, Rect(0, 0, size.width(), size.height()));
    return image;
}

// Rounds to the nearest pixel: 2100 units at 150 dpi give 1240.16, hence 1240.
int32_t Pixels(int32_t pageUnits, double dpi) {
    return static_cast<int32_t>(std::lround(pageUnits * dpi / kPageUnitsPerInch));
}

// The fine virtual device that vector output is drawn on, sized to the engine's page.
DeviceCaps VectorCaps(TCustomqvPrev& Prev) {
    DeviceCaps caps;
    caps.LogPixelsX = caps.LogPixelsY = static_cast<int32_t>(kVectorDpi);
    caps.HorzRes = caps.PhysicalWidth = Pixels(Prev.ViewWidth(), kVectorDpi);
    caps.VertRes = caps.PhysicalHeight = Pixels(Prev.ViewHeight(), kVectorDpi);
    return caps;
}

// The picture is drawn in virtual device pixels and the transform brings these into the target
// rectangle.
void Paint(const TMetafile& picture, TCustomqvPrev& Prev, QPainter& painter, const QRectF& target) {
    const DeviceCaps caps = VectorCaps(Prev);
    // Both extents are divisors in the scale below, so a page without width or height must stop
    // here.
    if (caps.HorzRes <= 0 || caps.VertRes <= 0) return;
    // Qt applies the factors from left to right: shrink virtual pixels to the target's size, move
    // them to its corner, then apply the caller's own transform. In another order the offset would
    // be scaled too.
    const QTransform device =
        QTransform::fromScale(target.width() / caps.HorzRes, target.height() / caps.VertRes) *
        QTransform::fromTranslate(target.left(), target.top()) * painter.worldTransform();
    painter.save();
    {
        // The inner block ends the canvas and its device context before restore, so that nothing
        // still draws through the painter when its state goes back.
        auto dc = CreatePainterDC(painter, caps, device);
        TCanvas canvas(dc.get());
        picture.Draw(canvas, Rect(0, 0, caps.HorzRes, caps.VertRes));
    }
    painter.restore();
}

// Turns "page-%1.png" and page 3 into "page-3.png".
QString PageFileName(const QString& pattern, int32_t page) { return pattern.arg(page); }

// An export writes a finished document: pages being recorded are not stored yet, and an
// engine without a document would give blank paper.
void RequireFinishedDocument(const TCustomqvPrev& Prev, const char* call) {
    if (Prev.Recording())
        throw EInvalidOperation(
            QStringLiteral("%1 needs a finished document: call EndDoc first").arg(call));
    if (StateOf(Prev).FDrawType == dtNone)
        throw EInvalidOperation(
            QStringLiteral("%1: the engine has no document (record one with BeginDoc ... EndDoc, "
                           "or set PageCount and ProcName)")
                .arg(call));
}

// One file per page: the pattern must tell the pages apart.
void RequirePagePattern(const QString& pattern, const char* call) {
    // All three texts go into the message in one arg call. Chained calls would take the "%1"
    // inside an inserted text for another place to fill.
    if (!pattern.contains(QLatin1String("%1")))
        throw EInvalidArgument(
            QStringLiteral("%1: the file name pattern \"%2\" has no %3 for the page number")
                .arg(QLatin1String(call), pattern, QLatin1String("%1")));
}

}  // namespace

QImage RenderPage(TCustomqvPrev& Prev, int32_t Page, double Dpi) {
    // Written as a negation so that NaN is turned away as well as zero and negative values.
    if (!(Dpi > 0)) return {};
    const QSize size(Pixels(Prev.ViewWidth(), Dpi), Pixels(Prev.ViewHeight(), Dpi));
    // Tested before the page is fetched, so a size that rounds to nothing costs no page rendering.
    if (size.isEmpty()) return {};
    const auto picture = PagePicture(Prev, Page);
    return picture ? Render(*picture, size, Dpi) : QImage();
}

QImage RenderPage(TCustomqvPrev& Prev, int32_t Page, const QSize& Size) {
    if (Size.isEmpty()) return {};
    const auto picture = PagePicture(Prev, Page);
    // With an explicit pixel size there is no resolution to record, hence the 0.
    return picture ? Render(*picture, Size, 0) : QImage();
}

bool PaintPage(TCustomqvPrev& Prev, int32_t Page, QPainter& Painter, const QRectF& Target) {
    const auto picture = PagePicture(Prev, Page);
    if (!picture) return false;
    Paint(*picture, Prev, Painter, Target);
    return true;
}

void ExportPdf(TCustomqvPrev& Prev, const QString& FileName) {
    // Must come before the file is opened, since opening truncates an existing file.
    RequireFinishedDocument(Prev, "ExportPdf");
    QFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFCreateError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, file.errorString()));
    const DeviceCaps caps = VectorCaps(Prev);
    // One virtual pixel is 72 / 1200 = 0.06 point. An A4 width of 9921 pixels becomes 595.26
    // points.
    const double toPoints = 72 / kVectorDpi;
    bool written = true;
    try {
        pdf::PdfDocument document(
            file, {QString(), QStringLiteral("qvpreview"), QDateTime::currentDateTime()});
        // One device context serves all pages. It is declared after the document, so it is also
        // destroyed first when an exception leaves the block.
        auto dc = pdf::CreatePdfDC(document, caps);
        for (int32_t page = 1; page <= Prev.PageCount(); ++page) {
            // The sheet is begun before the picture is looked up, so a page without a picture
            // stays in the PDF as a blank sheet and later pages keep their numbers.
            document.BeginPage(QSizeF(caps.HorzRes * toPoints, caps.VertRes * toPoints),
                               QTransform::fromScale(toPoints, toPoints));
            // The context outlives the page, so state left from the previous page must not carry
            // over to the new one.
            dc->ResetState();
            if (const auto picture = PagePicture(Prev, page)) {
                TCanvas canvas(dc.get());
                picture->Draw(canvas, Rect(0, 0, caps.HorzRes, caps.VertRes));
            }
        }
        // The context draws into the document and has to be gone before the document is completed.
        dc.reset();
        document.Finish();
    } catch (const EWriteError&) {
        // A failed write is only noted here. The check below then handles it together with errors
        // that show up when the file is flushed.
        written = false;
    }
    if (!written || !file.flush() || file.error() != QFileDevice::NoError) {
        // The reason is read before remove, which can clear the file's error.
        const QString reason = file.errorString();
        file.remove();
        throw EFCreateError(QStringLiteral("Cannot write file \"%1\". %2").arg(FileName, reason));
    }
}

QStringList ExportPng(TCustomqvPrev& Prev, const QString& FileNamePattern, double Dpi) {
    RequireFinishedDocument(Prev, "ExportPng");
    RequirePagePattern(FileNamePattern, "ExportPng");
    if (!(Dpi > 0))
        throw EInvalidArgument(
            QStringLiteral("ExportPng: the resolution %1 is not positive").arg(Dpi));
    QStringList written;
    for (int32_t page = 1; page <= Prev.PageCount(); ++page) {
        const QImage image = RenderPage(Prev, page, Dpi);
        // Pages that give no image are left out, so the returned list may be shorter than
        // PageCount. File names still carry the real page number.
        if (image.isNull()) continue;
        const QString name = PageFileName(FileNamePattern, page);
        if (!image.save(name, "PNG"))
            throw EFCreateError(QStringLiteral("Cannot create file \"%1\".").arg(name));
        written << name;
    }
    return written;
}

// Unlike the PNG export this needs no resolution: the copied picture is saved as it is, without
// being drawn on a canvas.
QStringList ExportEmf(TCustomqvPrev& Prev, const QString& FileNamePattern) {
    RequireFinishedDocument(Prev, "ExportEmf");
    RequirePagePattern(FileNamePattern, "ExportEmf");
    QStringList written;
    for (int32_t page = 1; page <= Prev.PageCount(); ++page) {
        const auto picture = PagePicture(Prev, page);
        if (!picture) continue;
        const QString name = PageFileName(FileNamePattern, page);
        picture->SaveToFile(name);
        written << name;
    }
    return written;
}

}  // namespace qv
