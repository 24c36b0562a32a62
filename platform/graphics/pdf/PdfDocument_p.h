#pragma once

// Private to the toolkit: not installed and not part of its API.
// A PDF document written page by page: each page's content, fonts and pictures go to the file
// as the page ends, the fonts' subsets and the document's structure when it is finished.

#include "platform/graphics/dc/DC.h"
#include "platform/graphics/dc/PaintTarget_p.h"
#include "platform/graphics/pdf/PdfContent_p.h"
#include "platform/graphics/pdf/PdfFile_p.h"
#include "platform/graphics/pdf/PdfFonts_p.h"
#include "platform/graphics/pdf/PdfImages_p.h"

#include <QDateTime>
#include <QIODevice>
#include <QSizeF>
#include <QTransform>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qv::pdf {

struct PdfDocumentInfo {
    QString title;
    QString creator;
    QDateTime created;
    int copies = 1;  // above one: the number of copies a viewer's print dialog proposes
};

// Writes to out, which must outlive the document. Writing raises EWriteError when out refuses
// bytes; the output is then unusable.
class PdfDocument {
  public:
    PdfDocument(QIODevice& out, PdfDocumentInfo info);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // Starts a page of size points; device maps the drawing's device pixels to the page, in
    // points from its top-left corner (y down).
    void BeginPage(QSizeF size, const QTransform& device);
    // Writes the page begun last.
    void EndPage();
    // Ends the page still open and writes the rest of the file.
    void Finish();

    // What the drawing of the current page uses.
    PdfContent& Content() { return page_.content; }
    PdfFonts& Fonts() { return fonts_; }
    // The name of face's font in the page's resources.
    const std::string& FontResource(const FontFace& face, bool vertical);
    // The name of the picture in the page's resources.
    std::string ImageResource(const QImage& image, const QRect& source);
    // The name of a hatch pattern (HS_*) in the page's resources; uncoloured, in device pixels.
    std::string HatchResource(uint32_t hatch);
    // The name of a pattern tiling the page with image, one of its pixels per device pixel.
    std::string TileResource(const QImage& tile);

  private:
    struct Page {
        PdfContent content;
        QSizeF size;
        QTransform toPage;  // device pixels -> PDF user space (y up)
        std::map<std::string, uint32_t> fonts, images, patterns;
        bool open = false;
    };
    // The pattern of that kind placed on this page, made and queued for writing when new.
    std::string PatternResource(std::string key, const std::string& entries, std::string content);

    PdfFile file_;
    PdfFonts fonts_;
    PdfImages images_;
    PdfDocumentInfo info_;
    uint32_t pagesObject_;
    std::vector<uint32_t> pages_;
    Page page_;
    std::map<std::string, uint32_t> patterns_;  // by kind and placement
    struct PendingPattern {
        uint32_t object;
        std::string entries;
        std::string content;
    };
    std::vector<PendingPattern> pendingPatterns_;
};

// Draws on the document's current page; the document must outlive the target.
std::unique_ptr<PaintTarget> MakePdfTarget(PdfDocument& document);

// A device context drawing on the document's pages: caps say what it reports.
std::unique_ptr<DC> CreatePdfDC(PdfDocument& document, const DeviceCaps& caps);

}  // namespace qv::pdf
