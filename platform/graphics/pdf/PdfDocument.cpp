// Pages, resources and the document structure of a PDF file.

#include "platform/graphics/pdf/PdfDocument_p.h"

#include "platform/graphics/GdiTypes.h"
#include "platform/graphics/pdf/PdfSyntax_p.h"

namespace qv::pdf {
namespace {

// GDI's hatch cell, in device pixels.
constexpr int kHatchCell = 8;

// The sign is taken off before the offset is split, so that it appears once. An offset of -12600
// seconds is -210 minutes and ends the string with -03'30'. The time itself is written in the zone
// of when.
std::string DateString(const QDateTime& when) {
    const int offset = when.offsetFromUtc() / 60;
    const QString sign = offset < 0 ? QStringLiteral("-") : QStringLiteral("+");
    return QStringLiteral("D:%1%2%3'%4'")
        .arg(when.toString(QStringLiteral("yyyyMMddHHmmss")), sign)
        .arg(std::abs(offset) / 60, 2, 10, QChar(u'0'))
        .arg(std::abs(offset) % 60, 2, 10, QChar(u'0'))
        .toStdString();
}

// Lines of a hatch cell in device pixels (y down): through the cell's middle for the straight
// ones, corner to corner (and the neighbours' corners) for the diagonal ones; every line runs
// past the cell's edges so that no seam shows between cells. Drawn half a pixel down and right,
// a line covers whole pixels, as on a raster.
std::string HatchLines(uint32_t hatch) {
    const std::string horizontal = "-1 4 m 9 4 l\n";
    const std::string vertical = "4 -1 m 4 9 l\n";
    // The two short lines belong to the neighbouring cells' diagonals. The one from -1, 7 to 1, 9
    // passes through the corner 0, 8, where the width of that stroke reaches into this cell;
    // without it the diagonal would look notched there.
    const std::string down = "-1 -1 m 9 9 l\n-1 7 m 1 9 l\n7 -1 m 9 1 l\n";
    const std::string up = "-1 9 m 9 -1 l\n-1 1 m 1 -1 l\n7 9 m 9 7 l\n";
    switch (hatch) {
        case HS_HORIZONTAL:
            return horizontal;
        case HS_VERTICAL:
            return vertical;
        case HS_FDIAGONAL:
            return down;
        case HS_BDIAGONAL:
            return up;
        case HS_CROSS:
            return horizontal + vertical;
        default:
            return down + up;
    }
}

// A tiling pattern of cells width x height, coloured by its content or by the fill colour.
std::string TilingEntries(bool coloured, int width, int height) {
    std::string e = coloured ? "/Type/Pattern/PatternType 1/PaintType 1/TilingType 1/BBox[0 0 "
                             : "/Type/Pattern/PatternType 1/PaintType 2/TilingType 1/BBox[0 0 ";
    // Box and steps are the same size, so cells meet without gap or overlap, and what a line draws
    // beyond the box is cut off.
    AppendInteger(e, width);
    e += " ";
    AppendInteger(e, height);
    e += "]/XStep ";
    AppendInteger(e, width);
    e += "/YStep ";
    AppendInteger(e, height);
    return e;
}

// A kind the page does not use leaves no entry at all.
void AppendResources(std::string& out, const char* kind, const std::map<std::string, uint32_t>& r) {
    if (r.empty()) return;
    out += kind;
    out += "<<";
    for (const auto& [name, object] : r) {
        AppendName(out, name);
        out.push_back(' ');
        AppendReference(out, object);
    }
    out += ">>";
}

}  // namespace

// fonts_ and images_ are built on file_, so file_ must stay declared before them in the class:
// members are initialised in declaration order.
PdfDocument::PdfDocument(QIODevice& out, PdfDocumentInfo info)
    : file_(out), fonts_(file_), images_(file_), info_(std::move(info)) {
    // Each page names the page tree as its parent, long before Finish can write the tree with the
    // full list of pages.
    pagesObject_ = file_.Reserve();
}

PdfDocument::~PdfDocument() = default;

void PdfDocument::BeginPage(QSizeF size, const QTransform& device) {
    if (page_.open) EndPage();
    page_ = Page{};
    page_.open = true;
    page_.size = size;
    // The left matrix applies first: device pixels become points with y down, then y is flipped.
    // With a scale of 0.12 and a page 792 points high, pixel 600, 600 becomes 72, 72 and then 72,
    // 720.
    page_.toPage = device * QTransform(1, 0, 0, -1, 0, size.height());
    // Written before any "q", so that the matrix survives SetClip's "Q" and all later coordinates
    // can be device pixels.
    AppendMatrix(page_.content.Ops(), page_.toPage);
    page_.content.Ops() += " cm\n";
}

void PdfDocument::EndPage() {
    // Makes the call harmless without an open page, which BeginPage and Finish rely on.
    if (!page_.open) return;
    page_.open = false;
    // Must come before the content is written, or a clip still set would leave its "q" unbalanced.
    page_.content.Close();
    const uint32_t contents = file_.Reserve();
    file_.DeflatedStream(contents, "", page_.content.Ops());
    const uint32_t page = file_.Reserve();
    std::string d = "<</Type/Page/Parent ";
    AppendReference(d, pagesObject_);
    d += "/MediaBox[0 0 ";
    AppendNumber(d, page_.size.width(), 3);
    d += " ";
    AppendNumber(d, page_.size.height(), 3);
    d += "]/Resources<<";
    AppendResources(d, "/Font", page_.fonts);
    AppendResources(d, "/XObject", page_.images);
    AppendResources(d, "/Pattern", page_.patterns);
    // SetFillPattern selects CsP by name for uncoloured patterns, so it has to be among the
    // resources of the page.
    if (!page_.patterns.empty()) d += "/ColorSpace<</CsP[/Pattern/DeviceRGB]>>";
    d += ">>/Contents ";
    AppendReference(d, contents);
    d += ">>";
    file_.Object(page, std::move(d));
    pages_.push_back(page);
    // The page refers to pictures and patterns by numbers reserved earlier, so their streams may
    // follow it. Only the queue is emptied; patterns_ keeps the numbers, and later pages reuse the
    // patterns.
    images_.WritePending();
    for (const PendingPattern& p : pendingPatterns_)
        file_.DeflatedStream(p.object, p.entries, p.content);
    pendingPatterns_.clear();
    page_.content = PdfContent{};
}

void PdfDocument::Finish() {
    // The last page has to be in pages_ before the tree is written. Fonts come after all pages
    // because their subsets need every glyph drawn.
    EndPage();
    fonts_.Write();
    std::string pages = "<</Type/Pages/Count ";
    AppendInteger(pages, static_cast<int64_t>(pages_.size()));
    pages += "/Kids[";
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (i > 0) pages += " ";
        AppendReference(pages, pages_[i]);
    }
    pages += "]>>";
    file_.Object(pagesObject_, std::move(pages));

    const uint32_t catalog = file_.Reserve();
    std::string c = "<</Type/Catalog/Pages ";
    AppendReference(c, pagesObject_);
    // The header, already written, says 1.5, while OpenType font programs came with PDF 1.6. The
    // catalog's entry overrides the header. The answer is known only once fonts_.Write has run.
    if (fonts_.WroteOpenType()) c += "/Version/1.6";
    if (info_.copies > 1) {
        c += "/ViewerPreferences<</NumCopies ";
        AppendInteger(c, info_.copies);
        c += ">>";
    }
    c += ">>";
    file_.Object(catalog, std::move(c));

    const uint32_t info = file_.Reserve();
    std::string i = "<<";
    if (!info_.title.isEmpty()) {
        i += "/Title";
        AppendTextString(i, info_.title);
    }
    if (!info_.creator.isEmpty()) {
        i += "/Creator";
        AppendTextString(i, info_.creator);
    }
    if (info_.created.isValid()) {
        i += "/CreationDate";
        AppendLiteral(i, DateString(info_.created));
    }
    i += ">>";
    file_.Object(info, std::move(i));
    file_.Finish(catalog, info);
}

const std::string& PdfDocument::FontResource(const FontFace& face, bool vertical) {
    const PdfFonts::Resource& font = fonts_.FontOf(face, vertical);
    // Repeated use on a page leaves the first entry in place. The name returned lives in PdfFonts
    // and stays valid while other fonts are added.
    page_.fonts.emplace(font.name, font.object);
    return font.name;
}

std::string PdfDocument::ImageResource(const QImage& image, const QRect& source) {
    const PdfImages::Resource resource = images_.ImageOf(image, source);
    page_.images.emplace(resource.name, resource.object);
    return resource.name;
}

std::string PdfDocument::PatternResource(std::string key, const std::string& entries,
                                         std::string content) {
    // A pattern's matrix leads to the page's own user space and ignores the "cm" at the start of
    // the content, so the page's transform must be part of the pattern. The same hatch under
    // another transform is thus another object, and the key holds all six matrix values.
    for (const double v : {page_.toPage.m11(), page_.toPage.m12(), page_.toPage.m21(),
                           page_.toPage.m22(), page_.toPage.dx(), page_.toPage.dy()}) {
        key += " ";
        AppendNumber(key, v, 6);
    }
    uint32_t& object = patterns_[key];
    // A new key starts at 0, which Reserve never hands out. For a known key the entries and
    // content passed in are dropped.
    if (object == 0) {
        object = file_.Reserve();
        std::string e = entries + "/Matrix[";
        AppendMatrix(e, page_.toPage);
        e += "]";
        pendingPatterns_.push_back({object, std::move(e), std::move(content)});
    }
    std::string name = ResourceName("P", object);
    page_.patterns.emplace(name, object);
    return name;
}

// The pattern holds no colour, so one object serves a hatch in all colours; SetFillPattern
// supplies the colour.
std::string PdfDocument::HatchResource(uint32_t hatch) {
    std::string entries = TilingEntries(false, kHatchCell, kHatchCell);
    entries += "/Resources<<>>";
    // With the shift of .5, the horizontal line at 4 is centred on 4.5 and, one unit wide, covers
    // exactly the pixel row from 4 to 5.
    return PatternResource("hatch " + std::to_string(hatch), entries,
                           "1 w 0 J 1 0 0 1 .5 .5 cm\n" + HatchLines(hatch) + "S\n");
}

std::string PdfDocument::TileResource(const QImage& tile) {
    const PdfImages::Resource image = images_.ImageOf(tile, tile.rect());
    std::string entries = TilingEntries(true, tile.width(), tile.height());
    // The pattern's content looks names up in its own resources, so the picture is listed here and
    // not on the page.
    entries += "/Resources<</XObject<<";
    AppendName(entries, image.name);
    entries += " ";
    AppendReference(entries, image.object);
    entries += ">>>>";
    // PDF draws a picture in a unit square with its top at y = 1, while the cell has y down. For a
    // height of 16 the matrix takes y = 1 to -16 + 16 = 0, the top of the cell.
    std::string content = "q ";
    AppendInteger(content, tile.width());
    content += " 0 0 -";
    AppendInteger(content, tile.height());
    content += " 0 ";
    AppendInteger(content, tile.height());
    content += " cm ";
    AppendName(content, image.name);
    content += " Do Q\n";
    return PatternResource("tile " + image.name, entries, std::move(content));
}

std::unique_ptr<DC> CreatePdfDC(PdfDocument& document, const DeviceCaps& caps) {
    return std::make_unique<DC>(caps, MakePdfTarget(document), nullptr);
}

}  // namespace qv::pdf
