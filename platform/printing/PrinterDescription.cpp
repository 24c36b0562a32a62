#include "platform/printing/PrinterDescription.h"

#include <array>
#include <cstdlib>

namespace qv {
namespace {

struct StandardEntry {
    int16_t number;
    const char* name;
    int32_t width;
    int32_t height;
};

// Sizes in 0.1 mm, portrait.
constexpr std::array<StandardEntry, 24> kStandardPapers{{
    {DMPAPER_LETTER, "Letter", 2159, 2794},
    {DMPAPER_TABLOID, "Tabloid", 2794, 4318},
    {DMPAPER_LEGAL, "Legal", 2159, 3556},
    {DMPAPER_EXECUTIVE, "Executive", 1842, 2667},
    {DMPAPER_A3, "A3", 2970, 4200},
    {DMPAPER_A4, "A4", 2100, 2970},
    {DMPAPER_A5, "A5", 1480, 2100},
    {DMPAPER_B4, "B4 (JIS)", 2570, 3640},
    {DMPAPER_B5, "B5 (JIS)", 1820, 2570},
    {DMPAPER_ENV_10, "Envelope #10", 1048, 2413},
    {DMPAPER_ENV_DL, "Envelope DL", 1100, 2200},
    {DMPAPER_ENV_C5, "Envelope C5", 1620, 2290},
    {DMPAPER_FANFOLD_US, "US Std Fanfold", 3778, 2794},
    {DMPAPER_FANFOLD_STD_GERMAN, "German Std Fanfold", 2159, 3048},
    {DMPAPER_FANFOLD_LGL_GERMAN, "German Legal Fanfold", 2159, 3302},
    {DMPAPER_ISO_B4, "B4 (ISO)", 2500, 3530},
    {DMPAPER_JAPANESE_POSTCARD, "Japanese Postcard", 1000, 1480},
    {DMPAPER_A2, "A2", 4200, 5940},
    {DMPAPER_DBL_JAPANESE_POSTCARD, "Double Japan Postcard", 2000, 1480},
    {DMPAPER_A6, "A6", 1050, 1480},
    {DMPAPER_JENV_KAKU2, "Japanese Envelope Kaku #2", 2400, 3320},
    {DMPAPER_JENV_CHOU3, "Japanese Envelope Chou #3", 1200, 2350},
    {DMPAPER_JENV_CHOU4, "Japanese Envelope Chou #4", 900, 2050},
    {DMPAPER_B6_JIS, "B6 (JIS)", 1280, 1820},
}};

DescribedPaper PaperFrom(const StandardEntry& e) {
    DescribedPaper p;
    p.Number = static_cast<uint16_t>(e.number);
    p.Name = QString::fromLatin1(e.name);
    p.Width = e.width;
    p.Height = e.height;
    return p;
}

}  // namespace

DescribedPaper StandardPaper(int16_t number) {
    for (const StandardEntry& e : kStandardPapers) {
        if (e.number == number) return PaperFrom(e);
    }
    return {};
}

DescribedPaper StandardPaperForSize(int32_t width, int32_t height) {
    constexpr int32_t kTolerance = 5;
    for (const StandardEntry& e : kStandardPapers) {
        if (std::abs(e.width - width) <= kTolerance && std::abs(e.height - height) <= kTolerance) {
            return PaperFrom(e);
        }
    }
    return {};
}

}  // namespace qv
