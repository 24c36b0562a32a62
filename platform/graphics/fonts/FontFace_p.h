#pragma once

// Private to the toolkit: not installed and not part of its API.
// Resolved fonts: a FontFace is one font file's face (found through fontconfig by Qt), with its
// design metrics, per-character advances, kerning pairs and vertical alternates; a FontInstance
// is a logical font realised at one device size.

#include "platform/graphics/GdiTypes.h"

#include <QRawFont>
#include <QString>

#include <array>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

struct hb_font_t;

namespace qv {

// The face name of a logical font, up to its terminating zero.
QString FaceNameOf(const LOGFONTW& lf);

class FontFace {
  public:
    // The face for a logical face name (without any "@"), weight and italic flag. Windows face
    // names go through the substitution table first.
    static std::shared_ptr<const FontFace> Resolve(const QString& faceName, int32_t weight,
                                                   bool italic);
    // The substitution table's answer for a face name (the name itself when not listed).
    static QString SubstituteFamily(const QString& faceName);

    explicit FontFace(QRawFont design);
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const QRawFont& Design() const { return design_; }
    QString Family() const { return design_.familyName(); }
    double UnitsPerEm() const { return unitsPerEm_; }
    double WinAscent() const { return winAscent_; }
    double WinDescent() const { return winDescent_; }
    double AvgCharWidth() const { return avgCharWidth_; }
    double MaxAdvance() const { return maxAdvance_; }
    bool IsFixedPitch() const { return fixedPitch_; }

    // A character's glyph (0: the face lacks it) and advance in font units.
    struct Mapped {
        uint32_t glyph = 0;
        double advance = 0;
    };
    // The glyphs and advances of several characters, the face locked once for all of them.
    void Map(std::span<const char32_t> chars, Mapped* out) const;

    bool Supports(char32_t ch) const { return Glyph(ch) != 0; }
    uint32_t Glyph(char32_t ch) const;
    // Advance in font units.
    double Advance(char32_t ch) const;
    double GlyphAdvance(uint32_t glyph) const;
    // The vertical alternate ('vert'/'vrt2') of a character, or its ordinary glyph.
    uint32_t VerticalGlyph(char32_t ch) const;
    // Kerning pairs by character, in font units, sorted by first then second character.
    const std::vector<KERNINGPAIR>& KerningPairs() const;
    // The Japanese face used for characters this face lacks (null for a Japanese face itself).
    std::shared_ptr<const FontFace> Fallback() const { return fallback_; }
    void SetFallback(std::shared_ptr<const FontFace> face) { fallback_ = std::move(face); }

  private:
    struct CharInfo {
        uint32_t glyph = 0;
        float advance = -1;  // < 0: not yet known
    };
    CharInfo Info(char32_t ch) const;
    const CharInfo& InfoLocked(char32_t ch) const;  // with mutex_ held
    const CharInfo& LoadLocked(char32_t ch) const;  // a character not met before, too

    struct ShaperDeleter {
        void operator()(hb_font_t* font) const;
    };

    QRawFont design_;  // pixel size = units per em, so advances come in font units
    double unitsPerEm_ = 1000;
    double winAscent_ = 0;
    double winDescent_ = 0;
    double avgCharWidth_ = 0;
    double maxAdvance_ = 0;
    bool fixedPitch_ = false;
    std::shared_ptr<const FontFace> fallback_;

    mutable std::mutex mutex_;
    // The basic plane in pages of 256 characters, made as text reaches them: a document's
    // characters stay in a few pages, which stay in cache.
    using CharPage = std::array<CharInfo, 256>;
    mutable std::array<std::unique_ptr<CharPage>, 256> bmp_;
    mutable std::vector<std::pair<char32_t, CharInfo>> astral_;
    mutable std::vector<std::pair<char32_t, uint32_t>> vertical_;
    mutable std::unique_ptr<hb_font_t, ShaperDeleter> shaper_;  // made on the first lookup
    mutable std::vector<KERNINGPAIR> kerning_;
    mutable bool kerningLoaded_ = false;
};

// Characters of the basic plane met before are found at once, inline, since text measures ask
// for every character; the rest are looked up.
inline const FontFace::CharInfo& FontFace::InfoLocked(char32_t ch) const {
    if (ch < 0x10000) {
        const CharPage* page = bmp_[ch >> 8].get();
        if (page != nullptr && (*page)[ch & 0xFF].advance >= 0) return (*page)[ch & 0xFF];
    }
    return LoadLocked(ch);
}

// Whether a character is set upright in vertical writing (East Asian wide and full-width).
bool IsUprightInVertical(char32_t ch);

class FontInstance {
  public:
    // lf realised for a device where one logical unit is scaleX x scaleY device pixels, in
    // whole device pixels as the classic interface realises fonts.
    static std::shared_ptr<const FontInstance> Get(const LOGFONTW& lf, double scaleX,
                                                   double scaleY);

    FontInstance(const LOGFONTW& lf, double scaleX, double scaleY);

    const LOGFONTW& LogFont() const { return logFont_; }
    const FontFace& Face() const { return *face_; }
    // The face that draws ch (the face itself, or the Japanese fallback when it lacks ch).
    const FontFace& FaceFor(char32_t ch) const;
    bool Vertical() const { return vertical_; }
    double EmPixels() const { return ppem_; }
    double WidthScale() const { return widthScale_; }
    // Device-pixel metrics.
    double Ascent() const { return ascent_; }
    double Descent() const { return descent_; }
    double InternalLeading() const { return ascent_ + descent_ - ppem_; }
    double AvgCharWidth() const { return avgWidth_; }
    double MaxCharWidth() const { return maxWidth_; }
    // Device advance of a character, whole pixels.
    double Advance(char32_t ch) const;
    // What draws a character: its face, glyph and device advance in whole pixels.
    struct Char {
        const FontFace* face = nullptr;
        uint32_t glyph = 0;
        double advance = 0;
    };
    // FaceFor, the glyph and Advance of every character of a run, each face looked up once.
    void Map(std::span<const char32_t> chars, std::vector<Char>& out) const;
    // A raw font of face at this instance's em size, for drawing; made once per face.
    const QRawFont& RawFont(const FontFace& face) const;

  private:
    LOGFONTW logFont_;
    std::shared_ptr<const FontFace> face_;
    bool vertical_;
    double ppem_ = 0;
    double widthScale_ = 1;
    double ascent_ = 0;
    double descent_ = 0;
    double avgWidth_ = 0;
    double maxWidth_ = 0;
    mutable std::mutex rawMutex_;
    mutable std::vector<std::pair<const FontFace*, std::unique_ptr<QRawFont>>> raw_;
};

}  // namespace qv
