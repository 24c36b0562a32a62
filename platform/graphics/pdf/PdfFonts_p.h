#pragma once

// Private to the toolkit: not installed and not part of its API.
// The fonts of a PDF document: every face drawn becomes a CID-keyed font, written at the end
// as a subset of the glyphs the pages used, with their widths and the text they stand for.
// Glyph numbers are the CIDs (the subset keeps them), in a horizontal font and, for glyphs
// set upright in a column, in a vertical one sharing the same program.

#include "platform/graphics/fonts/FontFace_p.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qv::pdf {

class PdfFile;

class PdfFonts {
  public:
    explicit PdfFonts(PdfFile& file);
    ~PdfFonts();
    PdfFonts(const PdfFonts&) = delete;
    PdfFonts& operator=(const PdfFonts&) = delete;

    struct Resource {
        std::string name;  // in a page's /Font dictionary
        uint32_t object = 0;
    };
    // The font drawing face's glyphs along the baseline, or upright down a column.
    const Resource& FontOf(const FontFace& face, bool vertical);
    // Whether face's program can go into the file: an OpenType font with TrueType or CFF
    // outlines (a Type 1 or bitmap font cannot).
    bool Embeddable(const FontFace& face);
    // The width of a glyph in thousandths of an em, as the font's widths say it.
    int Width(const FontFace& face, uint32_t glyph);
    // Records that glyph was drawn for text (its first text is kept).
    void Use(const FontFace& face, uint32_t glyph, std::u16string_view text, bool vertical);
    // Writes every font used.
    void Write();
    // Whether a program went in as OpenType (CFF outlines), which readers know from PDF 1.6.
    bool WroteOpenType() const { return wroteOpenType_; }

  private:
    struct Embedded;
    Embedded& EmbeddedOf(const FontFace& face);
    void Write(Embedded& font);

    PdfFile& file_;
    std::vector<std::unique_ptr<Embedded>> fonts_;
    Embedded* last_ = nullptr;
    bool wroteOpenType_ = false;
};

// Where an upright glyph hangs from: the top of its em box, in thousandths of an em above the
// baseline, the em box split as the face's ascent and descent split its cell.
int VerticalOrigin(const FontFace& face);

}  // namespace qv::pdf
