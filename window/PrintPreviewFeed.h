#pragma once

// Qt's own print preview showing an engine's pages, for programs that want Qt's look. Header
// only: the program links Qt's PrintSupport module itself.

#include "engine/qvPrev.h"
#include "engine/qvPrevQt.h"
#include "window/EngineGuard.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <memory>
#include <vector>

namespace qv {

/// Resolution of the pages handed to Qt's preview, which records them as pictures: Qt's
/// picture player does not take the engine's glyph runs, so each page goes in as an image.
inline constexpr double kPrintPreviewDpi = 150;

/// Makes Preview show Engine's pages, each on a sheet of the engine's paper, whenever Preview
/// asks for them (updatePreview()). Preview does not own Engine: once Engine is destroyed the
/// preview shows no pages; the feed ends with Preview.
inline void FeedPrintPreview(QPrintPreviewWidget& Preview, TCustomqvPrev& Engine) {
    auto guard = std::make_shared<EngineGuard>(&Engine);
    QObject::connect(
        &Preview, &QPrintPreviewWidget::paintRequested, &Preview, [guard](QPrinter* Printer) {
            TCustomqvPrev* engine = guard->Engine();
            if (engine == nullptr || engine->PageCount() < 1) {
                // One blank sheet: without painting, Qt keeps the pages it had.
                QPainter blank(Printer);
                return;
            }
            const QSizeF paper(engine->ViewWidth() / 10.0, engine->ViewHeight() / 10.0);
            Printer->setFullPage(true);
            Printer->setPageLayout(QPageLayout(QPageSize(paper, QPageSize::Millimeter),
                                               QPageLayout::Portrait, QMarginsF()));
            // Rendered before the printer's painter opens: the engine's own
            // painting must not run inside the preview's recording.
            const int32_t shown = engine->PageNumber();
            std::vector<QImage> pages;
            for (int32_t page = 1; page <= engine->PageCount(); ++page)
                pages.push_back(RenderPage(*engine, page, kPrintPreviewDpi));
            QPainter painter(Printer);
            const QRectF sheet(QPointF(0, 0), Printer->pageRect(QPrinter::DevicePixel).size());
            for (size_t i = 0; i < pages.size(); ++i) {
                if (i > 0) Printer->newPage();
                painter.drawImage(sheet, pages[i]);
            }
            engine->SetPageNumber(shown);
        });
}

}  // namespace qv
