// Font subsets through HarfBuzz's subsetter.

#include "platform/graphics/pdf/PdfSubset_p.h"

#include "platform/core/Exception.h"
#include "platform/graphics/fonts/FontTables_p.h"

#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <memory>
#include <new>

namespace qv::pdf {
namespace {

// Cuts a font down to chosen glyphs with HarfBuzz. SubsetProgram builds a face from the font's
// tables, fills a subset input with the glyphs to keep and the tables to drop, and copies the
// resulting file into a string together with its name and outline kind. The deleters release
// HarfBuzz's objects on every way out, exceptions included.
struct SubsetInputDeleter {
    void operator()(hb_subset_input_t* input) const { hb_subset_input_destroy(input); }
};
struct BlobDeleter {
    void operator()(hb_blob_t* blob) const { hb_blob_destroy(blob); }
};

std::string PostScriptName(hb_face_t* face, const FontFace& font) {
    std::array<char, 128> name{};
    unsigned size = static_cast<unsigned>(name.size());
    // size goes in as the buffer's capacity and comes back as the length written, 0 when the font
    // has no such name; the family name then stands in.
    hb_ot_name_get_utf8(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size,
                        name.data());
    std::string result(name.data(), size);
    if (result.empty()) result = font.Family().toStdString();
    std::erase_if(result, [](char c) { return c == ' '; });
    return result;
}

}  // namespace

FontProgram SubsetProgram(const FontFace& face, const std::vector<uint32_t>& glyphs) {
    const HbFace source = MakeTableFace(face.Design());
    const std::unique_ptr<hb_subset_input_t, SubsetInputDeleter> input(
        hb_subset_input_create_or_fail());
    if (!input) throw std::bad_alloc();
    // The set belongs to the input and is released with it. Glyph 0 is .notdef, which a font must
    // have even if no page drew it.
    hb_set_t* keep = hb_subset_input_glyph_set(input.get());
    hb_set_add(keep, 0);
    for (const uint32_t g : glyphs) hb_set_add(keep, g);
    // Glyph numbers stay, so that they are the CIDs the pages drew; hinting is for screens.
    hb_subset_input_set_flags(input.get(),
                              HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
    // Layout and vertical tables: the document says where every glyph goes.
    hb_set_t* drop = hb_subset_input_set(input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const char* tag : {"GSUB", "GPOS", "GDEF", "BASE", "JSTF", "kern", "vhea", "vmtx", "VORG",
                            "morx", "mort", "DSIG", "hdmx", "LTSH", "VDMX", "gasp"}) {
        hb_set_add(drop, hb_tag_from_string(tag, 4));
    }
    const HbFace subset(hb_subset_or_fail(source.get(), input.get()));
    if (!subset) {
        throw EWriteError(QStringLiteral("The font \"%1\" cannot be embedded").arg(face.Family()));
    }
    // The blob owns the bytes, so they are copied into the result before it is released.
    const std::unique_ptr<hb_blob_t, BlobDeleter> blob(hb_face_reference_blob(subset.get()));
    unsigned size = 0;
    const char* bytes = hb_blob_get_data(blob.get(), &size);
    // The outline kind is read from the source face: a non-empty CFF table means CFF outlines.
    return {std::string(bytes, size), PostScriptName(source.get(), face),
            !face.Design().fontTable("CFF ").isEmpty()};
}

}  // namespace qv::pdf
