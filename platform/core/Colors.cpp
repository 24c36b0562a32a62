// Colour names and values, both ways, for the component stream.

#include "platform/core/Colors.h"

#include <array>

namespace qv {

namespace {

// Translates between colour values and their identifiers by scanning one constant table in either
// direction. Both lookups return an empty optional when nothing matches, which leaves it to the
// caller to handle a colour without a name or an identifier that is not a colour.
struct ColorName {
    TColor Value;
    const char* Name;
};

// Order matters if two entries share a value: the scan from value to name stops at the first, so
// the earlier name is the one given out, while both names still read back. A new colour needs just
// one entry here, since the array takes its size from the list.
constexpr std::array kColorNames{
    ColorName{clBlack, "clBlack"},
    ColorName{clMaroon, "clMaroon"},
    ColorName{clGreen, "clGreen"},
    ColorName{clOlive, "clOlive"},
    ColorName{clNavy, "clNavy"},
    ColorName{clPurple, "clPurple"},
    ColorName{clTeal, "clTeal"},
    ColorName{clGray, "clGray"},
    ColorName{clSilver, "clSilver"},
    ColorName{clRed, "clRed"},
    ColorName{clLime, "clLime"},
    ColorName{clYellow, "clYellow"},
    ColorName{clBlue, "clBlue"},
    ColorName{clFuchsia, "clFuchsia"},
    ColorName{clAqua, "clAqua"},
    ColorName{clWhite, "clWhite"},
    ColorName{clNone, "clNone"},
    ColorName{clDefault, "clDefault"},
    ColorName{clScrollBar, "clScrollBar"},
    ColorName{clBackground, "clBackground"},
    ColorName{clActiveCaption, "clActiveCaption"},
    ColorName{clInactiveCaption, "clInactiveCaption"},
    ColorName{clMenu, "clMenu"},
    ColorName{clWindow, "clWindow"},
    ColorName{clWindowFrame, "clWindowFrame"},
    ColorName{clMenuText, "clMenuText"},
    ColorName{clWindowText, "clWindowText"},
    ColorName{clCaptionText, "clCaptionText"},
    ColorName{clActiveBorder, "clActiveBorder"},
    ColorName{clInactiveBorder, "clInactiveBorder"},
    ColorName{clAppWorkSpace, "clAppWorkSpace"},
    ColorName{clHighlight, "clHighlight"},
    ColorName{clHighlightText, "clHighlightText"},
    ColorName{clBtnFace, "clBtnFace"},
    ColorName{clBtnShadow, "clBtnShadow"},
    ColorName{clGrayText, "clGrayText"},
    ColorName{clBtnText, "clBtnText"},
    ColorName{clInactiveCaptionText, "clInactiveCaptionText"},
    ColorName{clBtnHighlight, "clBtnHighlight"},
    ColorName{cl3DDkShadow, "cl3DDkShadow"},
    ColorName{cl3DLight, "cl3DLight"},
    ColorName{clInfoText, "clInfoText"},
    ColorName{clInfoBk, "clInfoBk"},
};

}  // namespace

std::optional<QString> ColorToIdent(TColor color) {
    for (const auto& c : kColorNames) {
        // The whole value must be equal; a near colour is not rounded to a named one.
        if (c.Value == color) return QString::fromLatin1(c.Name);
    }
    return std::nullopt;
}

std::optional<TColor> IdentToColor(const QString& ident) {
    for (const auto& c : kColorNames) {
        // Case is ignored, so "CLBTNFACE" gives clBtnFace, but the "cl" prefix is required:
        // "BtnFace" finds nothing.
        if (ident.compare(QLatin1StringView(c.Name), Qt::CaseInsensitive) == 0) return c.Value;
    }
    return std::nullopt;
}

}  // namespace qv
