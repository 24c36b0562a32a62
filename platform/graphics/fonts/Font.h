#pragma once

// TFont: the font of a canvas, with its logical font handle created on demand.

#include "platform/core/SmallSet.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/GdiTypes.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>

namespace qv {

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };

using TFontStyles = TSmallSet<TFontStyle>;

enum TFontPitch { fpDefault, fpVariable, fpFixed };
enum TFontQuality {
    fqDefault,
    fqDraft,
    fqProof,
    fqNonAntialiased,
    fqAntialiased,
    fqClearType,
    fqClearTypeNatural
};

class TFont {
  public:
    TFont();
    ~TFont();
    TFont(const TFont&) = delete;
    TFont& operator=(const TFont&) = delete;

    // Copies every attribute; between different PixelsPerInch the size in points is kept
    // (the height is converted), otherwise the height and the logical font are kept exactly.
    void Assign(const TFont& source);

    QString Name() const { return name_; }
    void SetName(const QString& value);
    int32_t Height() const { return height_; }
    void SetHeight(int32_t value);
    int32_t Size() const;  // points, from Height and PixelsPerInch
    void SetSize(int32_t value);
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles value);
    uint8_t Charset() const { return charset_; }
    void SetCharset(uint8_t value);
    TFontPitch Pitch() const { return pitch_; }
    void SetPitch(TFontPitch value);
    int32_t Orientation() const { return orientation_; }  // tenths of a degree
    void SetOrientation(int32_t value);
    TFontQuality Quality() const { return quality_; }
    void SetQuality(TFontQuality value);
    int32_t PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int32_t value);

    // The logical font these attributes describe (width 0 unless adopted from a handle).
    LOGFONTW LogFont() const;
    // The font's handle, created on first use; owned by the font.
    HFONT Handle() const;
    // Adopts value (the font takes ownership) and takes its attributes over.
    void SetHandle(HFONT value);

    std::function<void()> OnChange;

  private:
    void Changed();
    void ReleaseHandle() const;
    // Sets an attribute of the logical font: the handle and any adopted width go with it.
    template <typename T>
    void SetAttribute(T& field, const T& value) {
        if (field == value) return;
        field = value;
        width_ = 0;
        ReleaseHandle();
        Changed();
    }

    QString name_;
    int32_t height_;
    TColor color_ = clWindowText;
    TFontStyles style_;
    uint8_t charset_ = DEFAULT_CHARSET;
    TFontPitch pitch_ = fpDefault;
    int32_t orientation_ = 0;
    TFontQuality quality_ = fqDefault;
    int32_t pixelsPerInch_;
    int32_t width_ = 0;  // only from an adopted logical font
    mutable HFONT handle_ = nullptr;
};

}  // namespace qv
