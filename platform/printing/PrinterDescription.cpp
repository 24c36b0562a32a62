// Standard paper numbers and sizes, and checks of printer descriptions.

#include "platform/printing/PrinterDescription.h"

#include <array>
#include <cstdlib>

namespace qv {
namespace {

// Looks up standard papers in one constant table, by number or by size, and hands out a hit as a
// new DescribedPaper. Both lookups scan from the top and stop at the first match, so where several
// papers share a size, the table's ascending order decides which one is found. A miss raises
// nothing: it gives a default paper whose Number is 0, a number that no entry has. The table is
// the only shared data and never changes, so calls may come in any order.
struct StandardEntry {
    int16_t number;
    const char* name;
    int32_t width;
    int32_t height;
};

// Every standard paper number with its size in 0.1 mm as the number defines it (the "Rotated"
// ones are landscape-shaped).
constexpr std::array<StandardEntry, 116> kStandardPapers{{
    {1, "Letter", 2159, 2794},
    {2, "Letter Small", 2159, 2794},
    {3, "Tabloid", 2794, 4318},
    {4, "Ledger", 4318, 2794},
    {5, "Legal", 2159, 3556},
    {6, "Statement", 1397, 2159},
    {7, "Executive", 1842, 2667},
    {8, "A3", 2970, 4200},
    {9, "A4", 2100, 2970},
    {10, "A4 Small", 2100, 2970},
    {11, "A5", 1480, 2100},
    {12, "B4 (JIS)", 2570, 3640},
    {13, "B5 (JIS)", 1820, 2570},
    {14, "Folio", 2159, 3302},
    {15, "Quarto", 2150, 2750},
    {16, "10x14", 2540, 3556},
    {17, "11x17", 2794, 4318},
    {18, "Note", 2159, 2794},
    {19, "Envelope #9", 984, 2254},
    {20, "Envelope #10", 1048, 2413},
    {21, "Envelope #11", 1143, 2635},
    {22, "Envelope #12", 1207, 2794},
    {23, "Envelope #14", 1270, 2921},
    {24, "C size sheet", 4318, 5588},
    {25, "D size sheet", 5588, 8636},
    {26, "E size sheet", 8636, 11176},
    {27, "Envelope DL", 1100, 2200},
    {28, "Envelope C5", 1620, 2290},
    {29, "Envelope C3", 3240, 4580},
    {30, "Envelope C4", 2290, 3240},
    {31, "Envelope C6", 1140, 1620},
    {32, "Envelope C65", 1140, 2290},
    {33, "Envelope B4", 2500, 3530},
    {34, "Envelope B5", 1760, 2500},
    {35, "Envelope B6", 1760, 1250},
    {36, "Envelope Italy", 1100, 2300},
    {37, "Envelope Monarch", 984, 1905},
    {38, "6 3/4 Envelope", 921, 1651},
    {39, "US Std Fanfold", 3778, 2794},
    {40, "German Std Fanfold", 2159, 3048},
    {41, "German Legal Fanfold", 2159, 3302},
    {42, "B4 (ISO)", 2500, 3530},
    {43, "Japanese Postcard", 1000, 1480},
    {44, "9x11", 2286, 2794},
    {45, "10x11", 2540, 2794},
    {46, "15x11", 3810, 2794},
    {47, "Envelope Invite", 2200, 2200},
    {50, "Letter Extra", 2413, 3048},
    {51, "Legal Extra", 2413, 3810},
    {52, "Tabloid Extra", 2969, 4572},
    {53, "A4 Extra", 2354, 3223},
    {54, "Letter Transverse", 2159, 2794},
    {55, "A4 Transverse", 2100, 2970},
    {56, "Letter Extra Transverse", 2413, 3048},
    {57, "Super A", 2270, 3560},
    {58, "Super B", 3050, 4870},
    {59, "Letter Plus", 2159, 3223},
    {60, "A4 Plus", 2100, 3300},
    {61, "A5 Transverse", 1480, 2100},
    {62, "B5 (JIS) Transverse", 1820, 2570},
    {63, "A3 Extra", 3220, 4450},
    {64, "A5 Extra", 1740, 2350},
    {65, "B5 (ISO) Extra", 2010, 2760},
    {66, "A2", 4200, 5940},
    {67, "A3 Transverse", 2970, 4200},
    {68, "A3 Extra Transverse", 3220, 4450},
    {69, "Double Japan Postcard", 2000, 1480},
    {70, "A6", 1050, 1480},
    {71, "Japanese Envelope Kaku #2", 2400, 3320},
    {72, "Japanese Envelope Kaku #3", 2160, 2770},
    {73, "Japanese Envelope Chou #3", 1200, 2350},
    {74, "Japanese Envelope Chou #4", 900, 2050},
    {75, "Letter Rotated", 2794, 2159},
    {76, "A3 Rotated", 4200, 2970},
    {77, "A4 Rotated", 2970, 2100},
    {78, "A5 Rotated", 2100, 1480},
    {79, "B4 (JIS) Rotated", 3640, 2570},
    {80, "B5 (JIS) Rotated", 2570, 1820},
    {81, "Japanese Postcard Rotated", 1480, 1000},
    {82, "Double Japan Postcard Rotated", 1480, 2000},
    {83, "A6 Rotated", 1480, 1050},
    {84, "Japanese Envelope Kaku #2 Rotated", 3320, 2400},
    {85, "Japanese Envelope Kaku #3 Rotated", 2770, 2160},
    {86, "Japanese Envelope Chou #3 Rotated", 2350, 1200},
    {87, "Japanese Envelope Chou #4 Rotated", 2050, 900},
    {88, "B6 (JIS)", 1280, 1820},
    {89, "B6 (JIS) Rotated", 1820, 1280},
    {90, "12x11", 3048, 2794},
    {91, "Japanese Envelope You #4", 1050, 2350},
    {92, "Japanese Envelope You #4 Rotated", 2350, 1050},
    {93, "PRC 16K", 1460, 2150},
    {94, "PRC 32K", 970, 1510},
    {95, "PRC 32K(Big)", 970, 1510},
    {96, "PRC Envelope #1", 1020, 1650},
    {97, "PRC Envelope #2", 1020, 1760},
    {98, "PRC Envelope #3", 1250, 1760},
    {99, "PRC Envelope #4", 1100, 2080},
    {100, "PRC Envelope #5", 1100, 2200},
    {101, "PRC Envelope #6", 1200, 2300},
    {102, "PRC Envelope #7", 1600, 2300},
    {103, "PRC Envelope #8", 1200, 3090},
    {104, "PRC Envelope #9", 2290, 3240},
    {105, "PRC Envelope #10", 3240, 4580},
    {106, "PRC 16K Rotated", 2150, 1460},
    {107, "PRC 32K Rotated", 1510, 970},
    {108, "PRC 32K(Big) Rotated", 1510, 970},
    {109, "PRC Envelope #1 Rotated", 1650, 1020},
    {110, "PRC Envelope #2 Rotated", 1760, 1020},
    {111, "PRC Envelope #3 Rotated", 1760, 1250},
    {112, "PRC Envelope #4 Rotated", 2080, 1100},
    {113, "PRC Envelope #5 Rotated", 2200, 1100},
    {114, "PRC Envelope #6 Rotated", 2300, 1200},
    {115, "PRC Envelope #7 Rotated", 2300, 1600},
    {116, "PRC Envelope #8 Rotated", 3090, 1200},
    {117, "PRC Envelope #9 Rotated", 3240, 2290},
    {118, "PRC Envelope #10 Rotated", 4580, 3240},
}};

// Fills only number, name and size. PixelWidth, PixelHeight and Margins stay unset, which by the
// rules of DescribedPaper means that the sheet is computed from its size and the printer's margins
// apply: A4 at 300 dpi is 2100 x 300 / 254 = 2480 by 2970 x 300 / 254 = 3507 pixels, both cut.
DescribedPaper PaperFrom(const StandardEntry& e) {
    DescribedPaper p;
    // The table's numbers run from 1 to 118, so the change to unsigned loses nothing.
    p.Number = static_cast<uint16_t>(e.number);
    p.Name = QString::fromLatin1(e.name);
    p.Width = e.width;
    p.Height = e.height;
    return p;
}

}  // namespace

// The numbers 48 and 49 have no entry, so they give the empty paper just as 0, negative numbers
// and those above 118 do. Test Number before using the size, which is 0 x 0 on a miss.
DescribedPaper StandardPaper(int16_t number) {
    for (const StandardEntry& e : kStandardPapers) {
        if (e.number == number) return PaperFrom(e);
    }
    return {};
}

// Takes the first entry within the tolerance, not the closest one. For 2100 x 2970 that is 9 (A4),
// never 10 or 55, which have the same size. The result keeps the table's own shape even when it
// was found turned, so a caller that needs the orientation must compare the returned Width and
// Height with what it passed.
DescribedPaper StandardPaperForSize(int32_t width, int32_t height) {
    // Within 1 mm; a sheet of the same shape first, then the same sheet turned.
    constexpr int32_t kTolerance = 10;
    auto near = [](const StandardEntry& e, int32_t w, int32_t h) {
        // Both sides must fit, and a difference of exactly 10 still counts: A4 covers widths 2090
        // to 2110 with heights 2960 to 2980.
        return std::abs(e.width - w) <= kTolerance && std::abs(e.height - h) <= kTolerance;
    };
    // This pass must finish before the turned one starts. With both tests in one loop, 2794 x 2159
    // would stop at 1 (Letter, turned) and never reach 75 (Letter Rotated), which has exactly that
    // shape.
    for (const StandardEntry& e : kStandardPapers) {
        if (near(e, width, height)) return PaperFrom(e);
    }
    // Here the wanted sides are swapped, not the entry's. 3556 x 2159 has no entry of its own
    // shape, so it is found as 5 (Legal) and comes back as 2159 x 3556.
    for (const StandardEntry& e : kStandardPapers) {
        if (near(e, height, width)) return PaperFrom(e);
    }
    // A size of 0 x 0 ends here too, because the shortest side in the table is 900.
    return {};
}

}  // namespace qv
