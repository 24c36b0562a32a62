// Font faces: name substitution, face lookup, metrics, advances, kerning and vertical glyphs.

#include "platform/graphics/fonts/FontFace_p.h"

#include "platform/core/ByteView_p.h"
#include "platform/graphics/ApplicationStart.h"
#include "platform/graphics/dc/DeviceMath_p.h"
#include "platform/graphics/fonts/FontTables_p.h"

#include <QFont>
#include <QHash>

#include <hb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

namespace qv {
namespace {

// Resolves logical fonts in two layers. FontFace holds one face in font units and looks its
// characters up on demand under a mutex; FontInstance scales a face to whole device pixels and
// turns to the Japanese fallback for characters it lacks. FontInstance::Get finds or builds an
// instance, whose constructor calls FontFace::Resolve; after that, Map and Advance multiply font
// units by the em in pixels over the units per em. Both caches are per thread, because the raw
// fonts inside may not cross threads.
constexpr double kMaxPixels = 10000;

// Windows face names the documents use, mapped to the installed faces.
const QHash<QString, QString>& SubstitutionTable() {
    // Keys match by exact case: "arial" is not found and goes to Qt under its own name.
    static const QHash<QString, QString> table = {
        {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")},
        {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic")},
        {QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho")},
        {QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho")},
        {QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic")},
        {QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic")},
        {QStringLiteral("MS Mincho"), QStringLiteral("IPAMincho")},
        {QStringLiteral("MS PMincho"), QStringLiteral("IPAPMincho")},
        {QStringLiteral("MS UI Gothic"), QStringLiteral("IPAPGothic")},
        {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("Courier"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("Century"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("System"), QStringLiteral("IPAGothic")},
        {QString(), QStringLiteral("IPAPGothic")},
    };
    return table;
}

// Decides whether Resolve attaches a fallback; the prefix covers the four IPA families named in
// this file.
bool IsJapaneseFamily(const QString& family) {
    return family.startsWith(QLatin1String("IPA"), Qt::CaseInsensitive);
}

QRawFont LoadDesignFont(const QString& family, int32_t weight, bool italic) {
    QFont font(family);
    font.setPixelSize(1000);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight == 0 ? 400 : weight, 100, 900)));
    font.setItalic(italic);
    // Without merging, a character the face lacks shows up as missing, and FontInstance can choose
    // the fallback itself.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    // Hinting would fit advances to one pixel size, while these are scaled to many.
    font.setHintingPreference(QFont::PreferNoHinting);
    QRawFont raw = QRawFont::fromFont(font);
    // With the pixel size equal to the units per em, one pixel is one font unit: a half-em advance
    // in a 2048-unit face reads as 1024.
    if (raw.isValid()) raw.setPixelSize(raw.unitsPerEm());
    return raw;
}

// A HarfBuzz font reading the tables of design, which must outlive it.
hb_font_t* MakeShaper(const QRawFont& design) {
    // FontFace declares design_ ahead of shaper_, so the shaper is destroyed first and its tables
    // stay readable until then.
    const HbFace face = MakeTableFace(design);
    return hb_font_create(face.get());  // the font keeps its own reference to the face
}

}  // namespace

QString FaceNameOf(const LOGFONTW& lf) {
    // Without a zero in the array, find returns its end and the name takes up all LF_FACESIZE
    // units.
    const char16_t* end = std::find(lf.lfFaceName, lf.lfFaceName + LF_FACESIZE, u'\0');
    return QString::fromUtf16(lf.lfFaceName, end - lf.lfFaceName);
}

void FontFace::ShaperDeleter::operator()(hb_font_t* font) const { hb_font_destroy(font); }

QString FontFace::SubstituteFamily(const QString& faceName) {
    const auto& table = SubstitutionTable();
    // Spaces are trimmed for the lookup only; an unlisted name comes back as given.
    auto it = table.find(faceName.trimmed());
    return it == table.end() ? faceName : it.value();
}

std::shared_ptr<const FontFace> FontFace::Resolve(const QString& faceName, int32_t weight,
                                                  bool italic) {
    // Qt's font classes need a GUI application object, so this comes before any font is loaded.
    EnsureGuiApplication();
    // Names seen so far (bounded: files may name any number of faces), and one face per font.
    // Per thread: a QRawFont and its font engine may be used on one thread only.
    thread_local std::map<std::tuple<QString, int32_t, bool>, std::shared_ptr<const FontFace>>
        byName;
    thread_local std::map<std::tuple<QString, QString, int32_t, bool>,
                          std::shared_ptr<const FontFace>>
        byFont;
    // Only two weights are told apart: 500 becomes 400 and 600 becomes 700.
    const int32_t weightKey = weight >= 600 ? 700 : 400;
    auto key = std::make_tuple(faceName, weightKey, italic);
    if (auto it = byName.find(key); it != byName.end()) return it->second;
    // Only the names are forgotten; the faces remain in byFont and are found again without being
    // rebuilt.
    if (byName.size() >= 256) byName.clear();

    QRawFont raw = LoadDesignFont(SubstituteFamily(faceName), weightKey, italic);
    if (!raw.isValid()) raw = LoadDesignFont(QStringLiteral("IPAPGothic"), weightKey, italic);
    // Keyed by what Qt actually found, so "Arial" and "Tahoma", both mapped to Liberation Sans,
    // share one face and its character cache.
    auto fontKey = std::make_tuple(raw.familyName(), raw.styleName(), weightKey, italic);
    // A reference into the map, filled in below; std::map keeps it valid.
    std::shared_ptr<const FontFace>& face = byFont[fontKey];
    if (!face) {
        auto made = std::make_shared<FontFace>(raw);
        if (!IsJapaneseFamily(made->Family())) {
            const bool serif = made->Family().contains(QLatin1String("Serif"), Qt::CaseInsensitive);
            const QString fallback = serif                  ? QStringLiteral("IPAMincho")
                                     : made->IsFixedPitch() ? QStringLiteral("IPAGothic")
                                                            : QStringLiteral("IPAPGothic");
            QRawFont fallbackRaw = LoadDesignFont(fallback, weightKey, italic);
            // Built directly rather than through Resolve, so a fallback has no fallback of its own
            // and the chain is one step deep. It must be set here, while the face is not yet const
            // and shared.
            if (fallbackRaw.isValid()) made->SetFallback(std::make_shared<FontFace>(fallbackRaw));
        }
        face = std::move(made);
    }
    byName.emplace(key, face);
    return face;
}

FontFace::FontFace(QRawFont design) : design_(std::move(design)) {
    // An invalid design keeps the member defaults: 1000 units per em and zero metrics.
    if (!design_.isValid()) return;
    unitsPerEm_ = design_.unitsPerEm() > 0 ? design_.unitsPerEm() : 1000;
    // Font tables are big-endian.
    const QByteArray os2Table = design_.fontTable("OS/2");
    const QByteArray hheaTable = design_.fontTable("hhea");
    const QByteArray postTable = design_.fontTable("post");
    const ByteView os2(os2Table), hhea(hheaTable), post(postTable);
    // 78 bytes reach just past the last field read, the two-byte descent at offset 76.
    if (os2.Size() >= 78) {
        avgCharWidth_ = os2.I16BE(2);
        winAscent_ = os2.U16BE(74);
        winDescent_ = os2.U16BE(76);
    }
    // Without usable OS/2 values Qt's own metrics serve; they are in font units too, given the
    // design pixel size.
    if (winAscent_ + winDescent_ <= 0) {
        winAscent_ = design_.ascent();
        winDescent_ = design_.descent();
    }
    maxAdvance_ = hhea.Size() >= 12 ? hhea.U16BE(10) : unitsPerEm_;
    // Advance locks mutex_ and reads design_, so it must run after design_ is set and without the
    // lock held.
    if (avgCharWidth_ <= 0) avgCharWidth_ = Advance(U'x');
    fixedPitch_ = post.Size() >= 16 && post.U32BE(12) != 0;
}

// Returns a copy, because a reference into astral_ could dangle once the lock is released and
// another character is added.
FontFace::CharInfo FontFace::Info(char32_t ch) const {
    std::lock_guard lock(mutex_);
    return InfoLocked(ch);
}

void FontFace::Map(std::span<const char32_t> chars, Mapped* out) const {
    std::lock_guard lock(mutex_);
    for (const char32_t ch : chars) {
        // The reference is used up before the next lookup, which may grow astral_ and move its
        // entries.
        const CharInfo& info = InfoLocked(ch);
        *out++ = Mapped{info.glyph, static_cast<double>(info.advance)};
    }
}

const FontFace::CharInfo& FontFace::LoadLocked(char32_t ch) const {
    CharInfo* info = nullptr;
    if (ch < 0x10000) {
        // The high byte picks the page and the low byte the slot: U+3042 is slot 0x42 of page
        // 0x30.
        std::unique_ptr<CharPage>& page = bmp_[ch >> 8];
        if (!page) page = std::make_unique<CharPage>();
        info = &(*page)[ch & 0xFF];
    } else {
        auto it = std::find_if(astral_.begin(), astral_.end(),
                               [ch](const auto& e) { return e.first == ch; });
        if (it == astral_.end()) {
            astral_.push_back({ch, CharInfo{}});
            it = astral_.end() - 1;
        }
        info = &it->second;
    }
    // A negative advance marks an unfilled slot. A missing character is stored with advance 0, so
    // it is not looked up again.
    if (info->advance < 0) {
        const QString s = QString::fromUcs4(&ch, 1);
        const QList<quint32> glyphs =
            design_.isValid() ? design_.glyphIndexesForString(s) : QList<quint32>();
        // Anything but exactly one glyph counts as missing, which sends the character to the
        // fallback.
        info->glyph = glyphs.size() == 1 ? glyphs[0] : 0;
        info->advance = info->glyph != 0 ? static_cast<float>(GlyphAdvance(info->glyph)) : 0;
    }
    return *info;
}

uint32_t FontFace::Glyph(char32_t ch) const { return Info(ch).glyph; }

double FontFace::Advance(char32_t ch) const { return static_cast<double>(Info(ch).advance); }

// Takes no lock, since LoadLocked calls it with mutex_ already held.
double FontFace::GlyphAdvance(uint32_t glyph) const {
    const QList<QPointF> advances = design_.advancesForGlyphIndexes(QList<quint32>{glyph});
    return advances.isEmpty() ? 0 : advances[0].x();
}

uint32_t FontFace::VerticalGlyph(char32_t ch) const {
    // Must come before the lock: Glyph takes mutex_ itself, and a std::mutex cannot be locked
    // twice by one thread.
    uint32_t glyph = Glyph(ch);
    std::lock_guard lock(mutex_);
    for (const auto& [c, g] : vertical_)
        if (c == ch) return g;
    // One shaper per face: its tables are read once, not for every character.
    if (!shaper_) shaper_.reset(MakeShaper(design_));
    const std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> buffer(hb_buffer_create(),
                                                                            hb_buffer_destroy);
    const uint32_t code = ch;
    hb_buffer_add_utf32(buffer.get(), &code, 1, 0, 1);
    // Direction, script and language steer HarfBuzz to the font's substitutions for Japanese
    // vertical text.
    hb_buffer_set_direction(buffer.get(), HB_DIRECTION_TTB);
    hb_buffer_set_script(buffer.get(), HB_SCRIPT_HAN);
    hb_buffer_set_language(buffer.get(), hb_language_from_string("ja", -1));
    // Both features are switched on from cluster 0 to the end of the buffer.
    const hb_feature_t features[] = {{HB_TAG('v', 'e', 'r', 't'), 1, 0, ~0u},
                                     {HB_TAG('v', 'r', 't', '2'), 1, 0, ~0u}};
    hb_shape(shaper_.get(), buffer.get(), features, 2);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    // After shaping, codepoint holds a glyph index. With no single usable glyph, the ordinary one
    // from above stands.
    if (count == 1 && infos[0].codepoint != 0) glyph = infos[0].codepoint;
    // Stored even when there is no alternate, so a character is shaped once per face.
    vertical_.push_back({ch, glyph});
    return glyph;
}

const std::vector<KERNINGPAIR>& FontFace::KerningPairs() const {
    {
        // Held only for this check: the work below calls Glyph, which locks mutex_ for every
        // character.
        std::lock_guard lock(mutex_);
        if (kerningLoaded_) return kerning_;
    }
    std::vector<KERNINGPAIR> pairs;
    const QByteArray kernTable = design_.isValid() ? design_.fontTable("kern") : QByteArray();
    const ByteView kern(kernTable);
    std::map<std::pair<uint16_t, uint16_t>, int16_t> byGlyph;
    if (kern.U16BE(0) == 0) {
        const uint16_t tables = kern.U16BE(2);
        size_t at = 4;
        for (uint16_t t = 0; t < tables && at + 6 <= kern.Size(); ++t) {
            const uint16_t length = kern.U16BE(at + 2);
            const uint16_t coverage = kern.U16BE(at + 4);
            // A length shorter than the subtable header is malformed, and a zero would keep the
            // loop on the same spot.
            if (length < 6) break;
            // Takes format 0 subtables with horizontal kerning, and skips cross-stream ones, which
            // shift glyphs across the line.
            if ((coverage >> 8) == 0 && (coverage & 1) != 0 && (coverage & 4) == 0) {
                const uint16_t n = kern.U16BE(at + 6);
                for (uint16_t i = 0; i < n; ++i) {
                    // Pairs follow a 6-byte header and 8 bytes of count and search fields, 6 bytes
                    // each: pair 2 starts at at + 26.
                    const size_t p = at + 14 + size_t{i} * 6;
                    if (p + 6 > kern.Size()) break;
                    // A pair repeated in a later subtable replaces the earlier amount.
                    byGlyph[{kern.U16BE(p), kern.U16BE(p + 2)}] = kern.I16BE(p + 4);
                }
            }
            at += length;
        }
    }
    if (!byGlyph.empty()) {
        // The table names glyphs but callers want characters. One glyph may serve several, so a
        // pair with 2 characters on the left and 3 on the right yields 6 entries.
        std::multimap<uint16_t, char16_t> chars;  // glyph -> characters
        for (char32_t ch = 0x20; ch < 0xFFFF; ++ch) {
            // Surrogates are not characters by themselves. The loop stays in the basic plane
            // because a KERNINGPAIR here holds 16-bit characters.
            if (ch >= 0xD800 && ch < 0xE000) continue;
            if (uint32_t g = Glyph(ch); g != 0 && g < 0x10000)
                chars.emplace(static_cast<uint16_t>(g), static_cast<char16_t>(ch));
        }
        for (const auto& [glyphs, amount] : byGlyph) {
            auto [l0, l1] = chars.equal_range(glyphs.first);
            auto [r0, r1] = chars.equal_range(glyphs.second);
            for (auto l = l0; l != l1; ++l)
                for (auto r = r0; r != r1; ++r)
                    pairs.push_back(KERNINGPAIR{l->second, r->second, amount});
        }
        // byGlyph is ordered by glyph, so the order by character has to be made here.
        std::sort(pairs.begin(), pairs.end(), [](const KERNINGPAIR& a, const KERNINGPAIR& b) {
            return std::tie(a.wFirst, a.wSecond) < std::tie(b.wFirst, b.wSecond);
        });
    }
    std::lock_guard lock(mutex_);
    // Two threads may both have built the list; the first one stored wins. kerning_ does not
    // change afterwards, which keeps returned references valid.
    if (!kerningLoaded_) {
        kerning_ = std::move(pairs);
        kerningLoaded_ = true;
    }
    return kerning_;
}

// Half-width forms from U+FF61 on fall outside the ranges, as do Latin letters, so these are not
// upright.
bool IsUprightInVertical(char32_t ch) {
    return (ch >= 0x1100 && ch <= 0x115F) || (ch >= 0x2E80 && ch <= 0xA4CF && ch != 0x303F) ||
           (ch >= 0xAC00 && ch <= 0xD7A3) || (ch >= 0xF900 && ch <= 0xFAFF) ||
           (ch >= 0xFE30 && ch <= 0xFE4F) || (ch >= 0xFF00 && ch <= 0xFF60) ||
           (ch >= 0xFFE0 && ch <= 0xFFE6) || (ch >= 0x20000 && ch <= 0x3FFFD);
}

std::shared_ptr<const FontInstance> FontInstance::Get(const LOGFONTW& lf, double scaleX,
                                                      double scaleY) {
    struct Entry {
        LOGFONTW lf{};
        double sx = 0, sy = 0;
        std::shared_ptr<const FontInstance> instance;
    };
    // Per thread, as the faces they draw with.
    thread_local std::array<Entry, 64> cache;  // replaced round robin
    thread_local size_t next = 0;
    for (const Entry& e : cache) {
        // Scales must match exactly and LOGFONTW byte for byte, even past the zero of the face
        // name. A difference there only costs another instance.
        if (e.instance && e.sx == scaleX && e.sy == scaleY &&
            std::memcmp(&e.lf, &lf, sizeof lf) == 0)
            return e.instance;
    }
    auto instance = std::make_shared<const FontInstance>(lf, scaleX, scaleY);
    // The 65th distinct request overwrites the first entry; callers still holding that instance
    // keep it alive.
    cache[next] = Entry{lf, scaleX, scaleY, instance};
    next = (next + 1) % cache.size();
    return instance;
}

FontInstance::FontInstance(const LOGFONTW& lf, double scaleX, double scaleY) : logFont_(lf) {
    QString name = FaceNameOf(lf);
    // A leading "@" asks for vertical writing and is not part of the name to resolve.
    vertical_ = name.startsWith(u'@');
    if (vertical_) name.remove(0, 1);
    face_ = FontFace::Resolve(name, lf.lfWeight, lf.lfItalic != 0);

    // Signs are dropped, so a mirrored mapping gives the same metrics, and a zero scale counts as
    // 1.
    const double sx = std::abs(scaleX) > 0 ? std::abs(scaleX) : 1;
    const double sy = std::abs(scaleY) > 0 ? std::abs(scaleY) : 1;
    const double upem = face_->UnitsPerEm();
    const double cellUnits = face_->WinAscent() + face_->WinDescent();
    auto whole = [](double v) { return std::round(v); };
    if (lf.lfHeight <= 0) {
        // A negative height is the em; 0 asks for the classic default of about 12 pixels.
        ppem_ = lf.lfHeight == 0 ? whole(12 * sy)
                                 : std::max(whole(-static_cast<double>(lf.lfHeight) * sy), 1.0);
        ascent_ = whole(face_->WinAscent() * ppem_ / upem);
        descent_ = whole(face_->WinDescent() * ppem_ / upem);
    } else {
        // A positive height is the whole cell, ascent plus descent. With 1000 units per em, ascent
        // 900 and descent 300, a cell of 12 gives an em of 10, ascent 9 and descent 3. Taking
        // descent as the remainder makes the two add up to the cell despite rounding.
        const double cell = std::max(whole(lf.lfHeight * sy), 1.0);
        ppem_ = cell * upem / cellUnits;
        ascent_ = whole(face_->WinAscent() * cell / cellUnits);
        descent_ = cell - ascent_;
    }
    // No glyph is drawn larger than this; bigger requests from a file are cut down to it.
    ppem_ = std::min(ppem_, kMaxPixels);
    ascent_ = std::min(ascent_, kMaxPixels);
    descent_ = std::min(descent_, kMaxPixels);
    const double naturalAvg = face_->AvgCharWidth() * ppem_ / upem;
    if (lf.lfWidth != 0 && naturalAvg > 0) {
        avgWidth_ =
            std::clamp(whole(std::abs(static_cast<double>(lf.lfWidth)) * sx), 1.0, kMaxPixels);
        // A requested average of 9 pixels where 6 is natural stretches advances by 1.5; the cap
        // bounds extreme requests.
        widthScale_ = std::min(avgWidth_ / naturalAvg, 100.0);
    } else {
        avgWidth_ = whole(naturalAvg);
    }
    maxWidth_ = whole(face_->MaxAdvance() * ppem_ / upem * widthScale_);
}

const FontFace& FontInstance::FaceFor(char32_t ch) const {
    // When neither face has the character, the primary face is returned and its glyph 0 stands for
    // it.
    if (face_->Supports(ch) || !face_->Fallback()) return *face_;
    return face_->Fallback()->Supports(ch) ? *face_->Fallback() : *face_;
}

void FontInstance::Map(std::span<const char32_t> chars, std::vector<Char>& out) const {
    // Kept per thread so that their storage is reused from run to run.
    thread_local std::vector<FontFace::Mapped> mapped;
    thread_local std::vector<char32_t> missing;
    thread_local std::vector<FontFace::Mapped> fallbackMapped;
    mapped.resize(chars.size());
    face_->Map(chars, mapped.data());
    const FontFace* fallback = face_->Fallback().get();
    missing.clear();
    if (fallback) {
        for (size_t i = 0; i < chars.size(); ++i)
            if (mapped[i].glyph == 0) missing.push_back(chars[i]);
    }
    fallbackMapped.resize(missing.size());
    if (!missing.empty()) fallback->Map(missing, fallbackMapped.data());
    out.resize(chars.size());
    size_t nextMissing = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        const FontFace* face = face_.get();
        FontFace::Mapped m = mapped[i];
        if (m.glyph == 0 && fallback) {
            // The fallback's results are in the order the missing characters were collected, so
            // the index must move on for each one, found or not.
            const FontFace::Mapped& f = fallbackMapped[nextMissing++];
            if (f.glyph != 0) {
                face = fallback;
                m = f;
            }
        }
        // Divides by the units of the face chosen, as the fallback's may differ. An advance of
        // 1139 in 2048 units at an em of 12 is 6.67, giving 7. A character missing from both faces
        // has advance 0.
        out[i] = Char{face, m.glyph,
                      RoundHalfAway(m.advance * ppem_ / face->UnitsPerEm() * widthScale_)};
    }
}

double FontInstance::Advance(char32_t ch) const {
    const FontFace& face = FaceFor(ch);
    // The same formula as in Map; the two must agree, or text measured one way would not fit text
    // laid out the other.
    return RoundHalfAway(face.Advance(ch) * ppem_ / face.UnitsPerEm() * widthScale_);
}

const QRawFont& FontInstance::RawFont(const FontFace& face) const {
    std::lock_guard lock(rawMutex_);
    for (const auto& [f, raw] : raw_)
        if (f == &face) return *raw;
    // A copy, so the face's design font keeps its own pixel size. WidthScale is not applied to it.
    auto raw = std::make_unique<QRawFont>(face.Design());
    raw->setPixelSize(ppem_ > 0 ? ppem_ : 1);
    raw_.emplace_back(&face, std::move(raw));
    // Held by pointer, so references returned earlier survive the growth of raw_.
    return *raw_.back().second;
}

}  // namespace qv
