// Logical fonts: their description and the metrics of the face they resolve to.

#include "platform/graphics/fonts/Font.h"

#include "platform/graphics/dc/DC.h"
#include "platform/graphics/dc/GdiObjects.h"
#include "platform/graphics/dc/Surfaces.h"
#include "platform/graphics/fonts/FontFace_p.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

// Keeps a font's attributes and a lazily created handle in step. A setter that changes an
// attribute of the logical font drops the handle, and the next Handle() builds a new one from
// LogFont(); SetHandle goes the other way and reads the attributes out of an adopted handle. Sizes
// in points and heights in pixels are converted through PixelsPerInch, rounding halves away from
// zero, so 2.5 gives 3 and -2.5 gives -3.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return 0;
    const double v = static_cast<double>(a) * b / c;
    return static_cast<int32_t>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

// Indexed by TFontQuality, so the order must follow that enum. SetHandle searches it backwards,
// from value to index.
constexpr uint8_t kQualities[] = {DEFAULT_QUALITY,
                                  DRAFT_QUALITY,
                                  PROOF_QUALITY,
                                  NONANTIALIASED_QUALITY,
                                  ANTIALIASED_QUALITY,
                                  CLEARTYPE_QUALITY,
                                  6};

}  // namespace

TFont::TFont() : name_(QStringLiteral("ＭＳ Ｐゴシック")), pixelsPerInch_(ScreenCaps().LogPixelsY) {
    // Set in the body because height_ is declared ahead of pixelsPerInch_ and needs it. At 96 dpi,
    // 9 points give a height of -12.
    height_ = -MulDiv(9, pixelsPerInch_, 72);
}

TFont::~TFont() { ReleaseHandle(); }

void TFont::ReleaseHandle() const {
    if (handle_) DeleteObject(handle_);
    handle_ = nullptr;
}

void TFont::Changed() {
    if (OnChange) OnChange();
}

void TFont::Assign(const TFont& source) {
    if (&source == this) return;
    name_ = source.name_;
    color_ = source.color_;
    style_ = source.style_;
    charset_ = source.charset_;
    pitch_ = source.pitch_;
    orientation_ = source.orientation_;
    quality_ = source.quality_;
    // This font keeps its own resolution. A source of height -12 at 96 dpi is 9 points, which
    // becomes -24 here at 192 dpi.
    if (source.pixelsPerInch_ != pixelsPerInch_) {
        height_ = -MulDiv(source.Size(), pixelsPerInch_, 72);
        width_ = 0;
    } else {
        height_ = source.height_;
        width_ = source.width_;
    }
    ReleaseHandle();
    Changed();
}

void TFont::SetName(const QString& value) { SetAttribute(name_, value); }
void TFont::SetHeight(int32_t value) { SetAttribute(height_, value); }
void TFont::SetStyle(TFontStyles value) { SetAttribute(style_, value); }
void TFont::SetCharset(uint8_t value) { SetAttribute(charset_, value); }
void TFont::SetPitch(TFontPitch value) { SetAttribute(pitch_, value); }
void TFont::SetOrientation(int32_t value) { SetAttribute(orientation_, value); }
void TFont::SetQuality(TFontQuality value) { SetAttribute(quality_, value); }

void TFont::SetColor(TColor value) {
    // Colour is not part of LOGFONTW, so the handle and any adopted width stay.
    if (color_ == value) return;
    color_ = value;
    Changed();
}

int32_t TFont::Size() const { return -MulDiv(height_, 72, pixelsPerInch_); }

void TFont::SetSize(int32_t value) { SetHeight(-MulDiv(value, pixelsPerInch_, 72)); }

void TFont::SetPixelsPerInch(int32_t value) {
    // Height stays as it is and OnChange is not called, so Size() changes instead: height -12 is 9
    // points at 96 dpi but 5 at 192.
    if (value > 0) pixelsPerInch_ = value;
}

LOGFONTW TFont::LogFont() const {
    LOGFONTW lf;
    lf.lfHeight = height_;
    lf.lfWidth = width_;
    lf.lfEscapement = orientation_;
    lf.lfOrientation = orientation_;
    lf.lfWeight = style_.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = style_.Contains(fsItalic) ? 1 : 0;
    lf.lfUnderline = style_.Contains(fsUnderline) ? 1 : 0;
    lf.lfStrikeOut = style_.Contains(fsStrikeOut) ? 1 : 0;
    lf.lfCharSet = charset_;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = kQualities[quality_];
    lf.lfPitchAndFamily = pitch_ == fpFixed      ? FIXED_PITCH
                          : pitch_ == fpVariable ? VARIABLE_PITCH
                                                 : DEFAULT_PITCH;
    // A longer name is cut, leaving the last place for the terminating zero.
    const qsizetype n = std::min<qsizetype>(name_.size(), LF_FACESIZE - 1);
    std::copy_n(name_.utf16(), n, lf.lfFaceName);
    return lf;
}

HFONT TFont::Handle() const {
    if (!handle_) {
        const LOGFONTW lf = LogFont();
        handle_ = CreateFontIndirectW(&lf);
    }
    return handle_;
}

void TFont::SetHandle(HFONT value) {
    if (value == handle_) return;
    LOGFONTW lf;
    // On null or a handle that does not describe a LOGFONTW, nothing changes and value is not
    // taken over.
    if (!value || GetObjectW(value, sizeof lf, &lf) != sizeof lf) return;
    ReleaseHandle();
    handle_ = value;
    height_ = lf.lfHeight;
    width_ = lf.lfWidth;
    orientation_ = lf.lfEscapement;
    TFontStyles style;
    // A weight of 600 reads as not bold, yet the adopted handle keeps it until a setter drops that
    // handle.
    if (lf.lfWeight >= FW_BOLD) style.Include(fsBold);
    if (lf.lfItalic) style.Include(fsItalic);
    if (lf.lfUnderline) style.Include(fsUnderline);
    if (lf.lfStrikeOut) style.Include(fsStrikeOut);
    style_ = style;
    charset_ = lf.lfCharSet;
    pitch_ = (lf.lfPitchAndFamily & 3) == FIXED_PITCH      ? fpFixed
             : (lf.lfPitchAndFamily & 3) == VARIABLE_PITCH ? fpVariable
                                                           : fpDefault;
    // Stays the default when lfQuality matches no entry.
    quality_ = fqDefault;
    for (size_t i = 0; i < std::size(kQualities); ++i)
        if (kQualities[i] == lf.lfQuality) quality_ = static_cast<TFontQuality>(i);
    name_ = FaceNameOf(lf);
    Changed();
}

}  // namespace qv
