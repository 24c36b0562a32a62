#pragma once

// Private to the toolkit: not installed and not part of its API.
// The program of a font cut down to the glyphs a document drew, made by HarfBuzz's subsetter.

#include "platform/graphics/fonts/FontFace_p.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qv::pdf {

struct FontProgram {
    std::string bytes;           // an OpenType file
    std::string postScriptName;  // without spaces
    bool cff = false;            // outlines in a CFF table rather than TrueType glyphs
};

// face's program with glyphs (and .notdef) only, every glyph keeping its number. Raises
// EWriteError when the font cannot be cut down.
FontProgram SubsetProgram(const FontFace& face, const std::vector<uint32_t>& glyphs);

}  // namespace qv::pdf
