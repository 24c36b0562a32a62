// CID-keyed fonts of a PDF document: programs, descriptors, widths and ToUnicode maps.

#include "platform/graphics/pdf/PdfFonts_p.h"

#include "platform/core/ByteView_p.h"
#include "platform/graphics/pdf/PdfFile_p.h"
#include "platform/graphics/pdf/PdfSubset_p.h"
#include "platform/graphics/pdf/PdfSyntax_p.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace qv::pdf {
namespace {

// The six capital letters that mark a subset, the same for the same glyphs of the same font.
std::string SubsetTag(const std::string& name, const std::vector<uint32_t>& glyphs) {
    // Name and glyph numbers are mixed in turn, so their order counts; Write passes the glyphs in
    // ascending order, which makes the tag repeatable.
    uint64_t hash = 14695981039346656037ull;
    auto mix = [&](uint64_t v) {
        hash ^= v;
        hash *= 1099511628211ull;
    };
    for (const char c : name) mix(static_cast<unsigned char>(c));
    for (const uint32_t g : glyphs) mix(g);
    std::string tag(6, 'A');
    for (char& c : tag) {
        // Takes the hash apart as digits in base 26: a remainder of 0 gives A, 25 gives Z, and the
        // division moves on to the next letter.
        c = static_cast<char>('A' + hash % 26);
        hash /= 26;
    }
    return tag;
}

// Exactly four digits, high ones first, so 0x1F4 becomes 01F4. Bits above the lowest 16 are lost.
void AppendHex16(std::string& out, uint32_t value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(value >> shift) & 15]);
}

std::string ToUnicodeMap(const std::map<uint32_t, std::u16string>& texts) {
    std::string map =
        "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
        "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n";
    auto it = texts.begin();
    while (it != texts.end()) {
        std::string block;
        int count = 0;
        // A bfchar block may hold at most 100 entries, so 250 glyphs make blocks of 100, 100 and
        // 50. The count stands before the entries, hence the separate string. Without texts no
        // block is written.
        for (; it != texts.end() && count < 100; ++it, ++count) {
            block.push_back('<');
            AppendHex16(block, it->first);
            block += "><";
            // A glyph can stand for several UTF-16 units: a ligature with the text "fi" is written
            // as 00660069.
            for (const char16_t unit : it->second) AppendHex16(block, unit);
            block += ">\n";
        }
        AppendInteger(map, count);
        map += " beginbfchar\n" + block + "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n";
    return map;
}

// The font descriptor: metrics in thousandths of an em, and the program.
std::string DescriptorOf(const FontFace& face, const std::string& name, bool cff,
                         uint32_t program) {
    const QRawFont& design = face.Design();
    // Scales font units to thousandths: with 2048 units per em, an ascent of 1854 becomes 905. The
    // lower bound of 1 prevents a division by zero.
    const double unit = 1000 / std::max(1.0, face.UnitsPerEm());
    const QByteArray headTable = design.fontTable("head"), os2Table = design.fontTable("OS/2");
    const ByteView head(headTable), os2(os2Table);
    const double ascent = face.WinAscent() * unit, descent = face.WinDescent() * unit;
    // The OS/2 table has a cap height from version 2 on; for older ones the ascent takes its
    // place.
    const double capHeight = os2.BE<uint16_t>(0) >= 2 ? os2.BE<int16_t>(88) * unit : ascent;
    std::string d = "<</Type/FontDescriptor/FontName";
    AppendName(d, name);
    // Symbolic: the glyphs are not in the standard Latin set; fixed pitch when it is.
    d += "/Flags ";
    AppendInteger(d, face.IsFixedPitch() ? 5 : 4);
    d += "/FontBBox[";
    // The head table holds the box as four 16-bit values in the order FontBBox wants: left,
    // bottom, right, top.
    for (const size_t at : {size_t{36}, size_t{38}, size_t{40}, size_t{42}}) {
        AppendInteger(d, std::lround(head.BE<int16_t>(at) * unit));
        d += at == 42 ? "]" : " ";
    }
    d += "/ItalicAngle 0/Ascent ";
    AppendInteger(d, std::lround(ascent));
    d += "/Descent ";
    // The face counts the descent as positive below the baseline, PDF as negative.
    AppendInteger(d, -std::lround(descent));
    d += "/CapHeight ";
    AppendInteger(d, std::lround(capHeight));
    d += "/StemV 80";
    d += cff ? "/FontFile3 " : "/FontFile2 ";
    AppendReference(d, program);
    d += ">>";
    return d;
}

}  // namespace

// What is gathered about one face until Write. Horizontal and vertical text share the widths,
// glyph use and texts, and in the end one font program; only the two resources are separate.
struct PdfFonts::Embedded {
    explicit Embedded(const FontFace& f)
        : face(f),
          embeddable(!f.Design().fontTable("glyf").isEmpty() ||
                     !f.Design().fontTable("CFF ").isEmpty()) {
        const QByteArray maxp = f.Design().fontTable("maxp");
        // The glyph count sizes both vectors, and Width and Use check glyph numbers against them.
        const size_t glyphs = std::max<size_t>(1, ByteView(maxp).BE<uint16_t>(4));
        widths.assign(glyphs, -1);
        used.assign(glyphs, 0);
    }
    // Faces are told apart by this address and read again in Write, so a face must live until the
    // fonts are written.
    const FontFace& face;
    bool embeddable;
    std::array<Resource, 2> fonts;  // horizontal, vertical; object 0 until drawn
    std::vector<int32_t> widths;    // by glyph, -1 until asked for
    std::vector<uint8_t> used;      // by glyph: 1 along the baseline, 2 upright, or both
    std::map<uint32_t, std::u16string> texts;
};

PdfFonts::PdfFonts(PdfFile& file) : file_(file) {}

PdfFonts::~PdfFonts() = default;

PdfFonts::Embedded& PdfFonts::EmbeddedOf(const FontFace& face) {
    // Text tends to stay with one face, so the last one is tried before the search. last_ survives
    // growth of fonts_ because each record is allocated on its own.
    if (last_ != nullptr && &last_->face == &face) return *last_;
    auto it = std::find_if(fonts_.begin(), fonts_.end(),
                           [&](const auto& f) { return &f->face == &face; });
    if (it == fonts_.end()) {
        fonts_.push_back(std::make_unique<Embedded>(face));
        it = fonts_.end() - 1;
    }
    last_ = it->get();
    return *last_;
}

const PdfFonts::Resource& PdfFonts::FontOf(const FontFace& face, bool vertical) {
    Embedded& font = EmbeddedOf(face);
    Resource& resource = font.fonts[vertical ? 1 : 0];
    // The number is given out at first use, so that pages can refer to the font; the object itself
    // follows in Write, once the glyphs are known.
    if (resource.object == 0) {
        resource.object = file_.Reserve();
        resource.name = ResourceName("F", resource.object);
    }
    return resource;
}

bool PdfFonts::Embeddable(const FontFace& face) { return EmbeddedOf(face).embeddable; }

int PdfFonts::Width(const FontFace& face, uint32_t glyph) {
    Embedded& font = EmbeddedOf(face);
    if (glyph >= font.widths.size()) return 0;
    int32_t& width = font.widths[glyph];
    // Worked out once and kept: an advance of 1139 at 2048 units per em gives 556. Write reads its
    // widths through here too, so the file holds the same rounded values callers were given.
    if (width < 0) {
        width = static_cast<int32_t>(
            std::lround(face.GlyphAdvance(glyph) * 1000 / std::max(1.0, face.UnitsPerEm())));
    }
    return width;
}

void PdfFonts::Use(const FontFace& face, uint32_t glyph, std::u16string_view text, bool vertical) {
    Embedded& font = EmbeddedOf(face);
    if (glyph >= font.used.size()) return;
    uint8_t& used = font.used[glyph];
    // The text of a glyph's first use is the one that counts; later ones are ignored. The
    // directions add up instead, so a glyph drawn both ways holds 3.
    if (used == 0 && !text.empty()) font.texts.emplace(glyph, text);
    used |= vertical ? 2 : 1;
}

void PdfFonts::Write() {
    for (const auto& font : fonts_) Write(*font);
}

void PdfFonts::Write(Embedded& font) {
    // A face that was only measured or tested with Embeddable has a record but no font object, and
    // nothing is written for it.
    if (font.fonts[0].object == 0 && font.fonts[1].object == 0) return;
    const FontFace& face = font.face;
    std::vector<uint32_t> glyphs;
    for (size_t g = 0; g < font.used.size(); ++g) {
        if (font.used[g] != 0) glyphs.push_back(static_cast<uint32_t>(g));
    }
    const FontProgram program = SubsetProgram(face, glyphs);
    const bool cff = program.cff;
    // Stays set once any font had a CFF program; PdfDocument::Finish then raises the file's
    // version.
    wroteOpenType_ = wroteOpenType_ || cff;
    const std::string name =
        SubsetTag(program.postScriptName, glyphs) + "+" + program.postScriptName;

    const uint32_t fontFile = file_.Reserve();
    std::string fileEntries;
    if (cff) {
        fileEntries = "/Subtype/OpenType";
    } else {
        // /Length1 is the size before compression; the /Length that Stream adds is the compressed
        // one.
        fileEntries = "/Length1 ";
        AppendInteger(fileEntries, static_cast<int64_t>(program.bytes.size()));
    }
    file_.DeflatedStream(fontFile, fileEntries, program.bytes);
    const uint32_t descriptor = file_.Reserve();
    file_.Object(descriptor, DescriptorOf(face, name, cff, fontFile));

    const uint32_t cidFont = file_.Reserve();
    std::string c = cff ? "<</Type/Font/Subtype/CIDFontType0/BaseFont"
                        : "<</Type/Font/Subtype/CIDFontType2/BaseFont";
    AppendName(c, name);
    c += "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor ";
    AppendReference(c, descriptor);
    c += "/DW 1000/W[";
    // Runs of neighbouring glyphs share one list: glyphs 3, 4, 5 and 9 give 3[a b c]9[d], with
    // their widths in the brackets. The run ends at j, and the next one starts just after it.
    for (size_t i = 0; i < glyphs.size();) {
        size_t j = i;
        while (j + 1 < glyphs.size() && glyphs[j + 1] == glyphs[j] + 1) ++j;
        AppendInteger(c, glyphs[i]);
        c += "[";
        for (size_t k = i; k <= j; ++k) {
            if (k > i) c += " ";
            AppendInteger(c, Width(face, glyphs[k]));
        }
        c += "]";
        i = j + 1;
    }
    c += "]";
    // Codes in the content, the widths and the program all use the face's own glyph numbers. The
    // subset has to keep that numbering, or this identity map would pick other glyphs.
    if (!cff) c += "/CIDToGIDMap/Identity";
    if (font.fonts[1].object != 0) {
        // Upright glyphs hang from the top of their em box's centre and advance by their
        // width, as the column was laid out.
        const int origin = VerticalOrigin(face);
        c += "/DW2[";
        AppendInteger(c, origin);
        c += " -1000]/W2[";
        for (const uint32_t g : glyphs) {
            // Glyphs not drawn upright need no entry and fall under the DW2 default. An upright
            // glyph 36 of width 556 with an origin of 880 gives 36[-556 278 880]: the advance
            // down, then half the width and the height of the origin.
            if ((font.used[g] & 2) == 0) continue;
            const int width = Width(face, g);
            AppendInteger(c, g);
            c += "[";
            AppendInteger(c, -width);
            c += " ";
            AppendNumber(c, width / 2.0, 1);
            c += " ";
            AppendInteger(c, origin);
            c += "]";
        }
        c += "]";
    }
    c += ">>";
    file_.Object(cidFont, std::move(c));

    const uint32_t toUnicode = file_.Reserve();
    file_.DeflatedStream(toUnicode, "", ToUnicodeMap(font.texts));

    // The two directions differ in encoding but share the descendant font and the ToUnicode map. A
    // direction that was not requested has object 0 and is skipped.
    for (const bool vertical : {false, true}) {
        const Resource& resource = font.fonts[vertical ? 1 : 0];
        if (resource.object == 0) continue;
        std::string t = "<</Type/Font/Subtype/Type0/BaseFont";
        // With a CFF program the composite font's name is the descendant's plus the encoding's;
        // with TrueType outlines it is the descendant's name alone.
        AppendName(t, cff ? name + (vertical ? "-Identity-V" : "-Identity-H") : name);
        t += vertical ? "/Encoding/Identity-V/DescendantFonts["
                      : "/Encoding/Identity-H/DescendantFonts[";
        AppendReference(t, cidFont);
        t += "]/ToUnicode ";
        AppendReference(t, toUnicode);
        t += ">>";
        file_.Object(resource.object, std::move(t));
    }
}

int VerticalOrigin(const FontFace& face) {
    const double cell = face.WinAscent() + face.WinDescent();
    // The ascent's share of the cell in thousandths: 1854 above and 434 below make 2288, which
    // gives 810. A face without height gets the fixed 880, which also avoids dividing by zero.
    return cell > 0 ? static_cast<int>(std::lround(1000 * face.WinAscent() / cell)) : 880;
}

}  // namespace qv::pdf
