// Default, merged and validated device-mode blocks and the metrics of a described printer.

#include "platform/printing/DriverModel_p.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

namespace qv::driver {
namespace {

// Builds and checks device-mode blocks for a described printer and works out its metrics from
// them. A block is a DEVMODEW followed directly by the driver's private bytes, which the backend
// fills and validates. DefaultBlock makes a complete block, and MergeBlock lays an input over it
// and puts unusable values back to the defaults. Metrics then lets Sheet pick the paper and turns
// its size, in tenths of a millimetre, into pixels. Both sides use AllPapers, so a form accepted
// in a block is also found when measuring.
constexpr uint32_t kExplicitSize = DM_PAPERLENGTH | DM_PAPERWIDTH;
// A4 in tenths of a millimetre, the last resort of Sheet when the printer has no paper at all.
constexpr int32_t kDefaultA4Width = 2100;
constexpr int32_t kDefaultA4Height = 2970;

// Saturates instead of wrapping: 40000 becomes 32767, not a negative length.
int16_t Narrow(int32_t v) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}

// Block fields are signed but paper numbers are not, so the cast lets a stored -5536 match paper
// 60000. The result points into papers and lives no longer than that vector.
const DescribedPaper* FindPaper(const std::vector<DescribedPaper>& papers, int16_t number) {
    for (const DescribedPaper& p : papers) {
        if (p.Number == static_cast<uint16_t>(number)) return &p;
    }
    return nullptr;
}

bool HasBin(const PrinterDescription& desc, int16_t number) {
    return std::any_of(desc.Bins.begin(), desc.Bins.end(), [&](const DescribedBin& b) {
        return b.Number == static_cast<uint16_t>(number);
    });
}

// The declared default counts only if it is in the list; otherwise the first paper is used, or 0
// when there is none.
int16_t DefaultPaperNumber(const PrinterDescription& desc,
                           const std::vector<DescribedPaper>& papers) {
    if (desc.DefaultPaper != 0 && FindPaper(papers, desc.DefaultPaper)) return desc.DefaultPaper;
    return papers.empty() ? int16_t{0} : static_cast<int16_t>(papers.front().Number);
}

int16_t DefaultBinNumber(const PrinterDescription& desc) {
    if (desc.DefaultBin != 0 && HasBin(desc, desc.DefaultBin)) return desc.DefaultBin;
    return desc.Bins.empty() ? int16_t{0} : static_cast<int16_t>(desc.Bins.front().Number);
}

bool Has(uint32_t fields, uint32_t bit) { return (fields & bit) != 0; }

// Pixels at `res` for a length given in pixels at `base`.
int32_t Rescale(int32_t pixels, int32_t res, int32_t base) {
    // A base of zero or less cannot be divided by, so the pixels come back unscaled.
    if (base <= 0 || res == base) return pixels;
    return static_cast<int32_t>(int64_t{pixels} * res / base);
}

// An explicit sheet length as the driver makes it.
int32_t RoundedUp(const PrinterDescription& desc, int32_t tenths) {
    // A rounding of 0 counts as 1, which avoids dividing by zero. With a step of 10, 2101 becomes
    // 2110 and 2100 stays.
    const int32_t step = std::max(1, desc.FormRounding);
    return (tenths + step - 1) / step * step;
}

int32_t TenthsToPixels(int32_t tenths, int32_t res) {
    // An inch has 254 tenths of a millimetre. The fraction is dropped: 2100 at 600 dpi gives 4960.
    // The 64-bit product keeps large sheets from overflowing.
    return static_cast<int32_t>(int64_t{tenths} * res / 254);
}

}  // namespace

void CopyName(const QString& text, char16_t* buffer, std::size_t capacity) {
    // Without this exit, capacity - 1 would wrap around to a huge count.
    if (capacity == 0) return;
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(text.size()), capacity - 1);
    // A cut between the halves of a surrogate pair would leave a broken character, so the first
    // half is dropped too.
    if (n > 0 && n < static_cast<std::size_t>(text.size()) &&
        QChar::isHighSurrogate(text.at(static_cast<qsizetype>(n - 1)).unicode())) {
        --n;
    }
    std::memcpy(buffer, text.utf16(), n * sizeof(char16_t));
    // At least one unit is left for the terminator, and clearing the rest leaves no old text
    // behind it.
    std::fill(buffer + n, buffer + capacity, u'\0');
}

// Stops at capacity, so a name that fills the buffer without a terminator is still read correctly.
QString NameFrom(const char16_t* buffer, std::size_t capacity) {
    std::size_t n = 0;
    while (n < capacity && buffer[n] != u'\0') ++n;
    return QString::fromUtf16(buffer, static_cast<qsizetype>(n));
}

std::vector<DescribedPaper> AllPapers(const PrinterDescription& desc) {
    std::vector<DescribedPaper> papers = desc.Papers;
    // Forms are offered only when the driver takes both an explicit length and an explicit width.
    if (!desc.Forms || (desc.Fields & kExplicitSize) != kExplicitSize) return papers;
    auto rounded = [&desc](int32_t thousandths) {
        // Form sizes are in thousandths of a millimetre and go up to the next tenth before the
        // driver's rounding: 209950 becomes 2100.
        return RoundedUp(desc, (thousandths + 99) / 100);
    };
    for (const DescribedForm& f : *desc.Forms) {
        DescribedPaper p;
        p.Number = f.Number;
        p.Name = f.Name;
        p.Width = rounded(f.Width);
        p.Height = rounded(f.Height);
        // The range is checked on the rounded size, as that is the sheet the driver would get.
        if (p.Width < desc.MinExtentWidth || p.Width > desc.MaxExtentWidth ||
            p.Height < desc.MinExtentHeight || p.Height > desc.MaxExtentHeight) {
            continue;  // a sheet the driver cannot take
        }
        papers.push_back(p);
    }
    return papers;
}

std::vector<DescribedResolution> Resolutions(const PrinterDescription& desc) {
    if (!desc.Resolutions.empty()) return desc.Resolutions;
    return {{desc.XResolution, desc.YResolution}};
}

namespace {

// Forms the printer cannot take count too: they are still in its list.
template <typename Match>
bool AnyPaperOrForm(const PrinterDescription& desc, Match match) {
    const auto& papers = desc.Papers;
    if (std::any_of(papers.begin(), papers.end(),
                    [&](const DescribedPaper& p) { return match(p.Name, p.Number); }))
        return true;
    return desc.Forms &&
           std::any_of(desc.Forms->begin(), desc.Forms->end(),
                       [&](const DescribedForm& f) { return match(f.Name, f.Number); });
}

}  // namespace

bool NameTaken(const PrinterDescription& desc, const QString& name) {
    return AnyPaperOrForm(desc, [&](const QString& n, uint16_t) { return n == name; });
}

// Keeps the form's own number if it is not 0 and still free. The form must not be in desc yet, or
// its own number counts as taken.
uint16_t FormNumber(const PrinterDescription& desc, const DescribedForm& form) {
    auto taken = [&](uint16_t number) {
        return AnyPaperOrForm(desc, [&](const QString&, uint16_t n) { return n == number; });
    };
    if (form.Number != 0 && !taken(form.Number)) return form.Number;
    // DMPAPER_USER is 256, so the search for a free number starts at 257.
    uint16_t n = static_cast<uint16_t>(DMPAPER_USER + 1);
    while (taken(n)) ++n;
    return n;
}

// The out buffer of MergeBlock must hold at least this many bytes.
std::size_t BlockSize(const PrinterDescription& desc) {
    return sizeof(DEVMODEW) + desc.PrivateSize;
}

std::vector<uint8_t> DefaultBlock(const PrinterDescription& desc, PrinterBackend& backend) {
    std::vector<uint8_t> block(BlockSize(desc), 0);
    DEVMODEW dm{};
    const std::vector<DescribedPaper> papers = AllPapers(desc);
    CopyName(desc.Name, dm.dmDeviceName, 32);
    dm.dmSpecVersion = DM_SPECVERSION;
    dm.dmDriverVersion = desc.DriverVersion;
    dm.dmSize = sizeof(DEVMODEW);
    dm.dmDriverExtra = desc.PrivateSize;
    dm.dmFields = desc.Fields;
    // Anything but landscape, including an undeclared 0, becomes portrait.
    dm.dmOrientation =
        desc.DefaultOrientation == DMORIENT_LANDSCAPE ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    dm.dmPaperSize = DefaultPaperNumber(desc, papers);
    // Without any paper, width and length stay 0 and Sheet later falls back to A4.
    if (const DescribedPaper* p = FindPaper(papers, dm.dmPaperSize)) {
        dm.dmPaperWidth = Narrow(p->Width);
        dm.dmPaperLength = Narrow(p->Height);
        if (Has(desc.Fields, DM_FORMNAME)) CopyName(p->Name, dm.dmFormName, 32);
    }
    dm.dmScale = 100;
    dm.dmCopies = std::max<int16_t>(1, desc.DefaultCopies);
    dm.dmDefaultSource = DefaultBinNumber(desc);
    dm.dmPrintQuality = Narrow(desc.XResolution);
    dm.dmYResolution = Narrow(desc.YResolution);
    dm.dmColor =
        desc.ColorDevice && desc.DefaultColor == DMCOLOR_COLOR ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
    dm.dmDuplex = desc.DuplexDevice ? desc.DefaultDuplex : DMDUP_SIMPLEX;
    dm.dmCollate = desc.DefaultCollate == DMCOLLATE_TRUE ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    // The structure is filled as a local and copied in, so the byte buffer needs no particular
    // alignment.
    std::memcpy(block.data(), &dm, sizeof dm);
    backend.DefaultPrivate(desc.Name,
                           std::span<uint8_t>(block.data() + sizeof dm, desc.PrivateSize));
    return block;
}

// Returns false, with out untouched, when the input is null or ends before dmFields. out is
// written only after the last read of in, so both may be the same buffer.
bool MergeBlock(const PrinterDescription& desc, PrinterBackend& backend, const uint8_t* in,
                std::size_t inBytes, uint8_t* out) {
    // Without dmFields there is no telling which values the input marks, so anything shorter is
    // refused.
    constexpr std::size_t kMinimum = offsetof(DEVMODEW, dmFields) + sizeof(uint32_t);
    if (in == nullptr || inBytes < kMinimum) return false;

    // The input as far as it goes; a shorter (older) public part keeps the defaults after it.
    std::vector<uint8_t> base = DefaultBlock(desc, backend);
    DEVMODEW def{};
    std::memcpy(&def, base.data(), sizeof def);
    DEVMODEW src = def;
    uint16_t inSize = 0;
    uint16_t inExtra = 0;
    std::memcpy(&inSize, in + offsetof(DEVMODEW, dmSize), sizeof inSize);
    std::memcpy(&inExtra, in + offsetof(DEVMODEW, dmDriverExtra), sizeof inExtra);
    // The least of the claimed size, the known structure and the bytes present. An input that
    // claims 500 bytes but brings 100 has 100 copied.
    const std::size_t publicBytes = std::min<std::size_t>({inSize, sizeof(DEVMODEW), inBytes});
    // A long buffer can still claim a small dmSize, so the minimum is checked again.
    if (publicBytes < kMinimum) return false;
    std::memcpy(&src, in, publicBytes);

    std::vector<uint8_t> privatePart(base.begin() + sizeof(DEVMODEW), base.end());
    // Private bytes are taken over only when public size, private size and driver version all
    // match and the bytes are really there. Otherwise their layout could differ, and the defaults
    // stay.
    if (inSize == sizeof(DEVMODEW) && inExtra == desc.PrivateSize &&
        src.dmDriverVersion == desc.DriverVersion && inBytes >= sizeof(DEVMODEW) + inExtra &&
        inExtra > 0) {
        std::memcpy(privatePart.data(), in + sizeof(DEVMODEW), inExtra);
    }

    DEVMODEW dm = src;
    const uint32_t given = src.dmFields;
    const uint32_t declared = desc.Fields;
    const std::vector<DescribedPaper> papers = AllPapers(desc);
    // A declared field the input does not mark takes the driver's default.
    auto take = [&](uint32_t bit, int16_t& field, int16_t defaultValue) {
        if (Has(declared, bit) && !Has(given, bit)) field = defaultValue;
    };

    // The identity comes from this printer, so a block made for another one leaves here as this
    // printer's.
    std::memcpy(dm.dmDeviceName, def.dmDeviceName, sizeof dm.dmDeviceName);
    dm.dmSpecVersion = DM_SPECVERSION;
    dm.dmDriverVersion = desc.DriverVersion;
    dm.dmSize = sizeof(DEVMODEW);
    dm.dmDriverExtra = desc.PrivateSize;

    take(DM_ORIENTATION, dm.dmOrientation, def.dmOrientation);
    if (Has(declared, DM_ORIENTATION) && dm.dmOrientation != DMORIENT_PORTRAIT &&
        dm.dmOrientation != DMORIENT_LANDSCAPE) {
        dm.dmOrientation = def.dmOrientation;
    }

    // Length and width count only as a pair; one marked without the other is ignored.
    const bool explicitSize =
        (declared & kExplicitSize) == kExplicitSize && (given & kExplicitSize) == kExplicitSize;
    take(DM_PAPERSIZE, dm.dmPaperSize, def.dmPaperSize);
    // DMPAPER_USER needs no entry in the list, but only when the explicit size says what the sheet
    // is.
    if (Has(declared, DM_PAPERSIZE) && !FindPaper(papers, dm.dmPaperSize) &&
        !(explicitSize && dm.dmPaperSize == DMPAPER_USER)) {
        dm.dmPaperSize = def.dmPaperSize;
    }
    if (explicitSize) {
        // Rounding comes before clamping, so the limit wins: with a step of 100 and a maximum of
        // 2970, 2965 goes to 3000 and back to 2970.
        dm.dmPaperWidth = Narrow(std::clamp<int32_t>(RoundedUp(desc, dm.dmPaperWidth),
                                                     desc.MinExtentWidth, desc.MaxExtentWidth));
        dm.dmPaperLength = Narrow(std::clamp<int32_t>(RoundedUp(desc, dm.dmPaperLength),
                                                      desc.MinExtentHeight, desc.MaxExtentHeight));
    }

    take(DM_SCALE, dm.dmScale, def.dmScale);
    if (Has(declared, DM_SCALE)) dm.dmScale = Narrow(std::clamp<int32_t>(dm.dmScale, 10, 400));

    take(DM_COPIES, dm.dmCopies, def.dmCopies);
    if (Has(declared, DM_COPIES)) {
        // A MaxCopies below 1 counts as 1, which keeps the bounds of the clamp in order.
        dm.dmCopies =
            Narrow(std::clamp<int32_t>(dm.dmCopies, 1, std::max<int16_t>(1, desc.MaxCopies)));
    }

    take(DM_DEFAULTSOURCE, dm.dmDefaultSource, def.dmDefaultSource);
    // A printer that lists no bins has nothing to check against, so the input's source passes
    // through.
    if (Has(declared, DM_DEFAULTSOURCE) && !desc.Bins.empty() &&
        !HasBin(desc, dm.dmDefaultSource)) {
        dm.dmDefaultSource = def.dmDefaultSource;
    }

    take(DM_PRINTQUALITY, dm.dmPrintQuality, def.dmPrintQuality);
    take(DM_YRESOLUTION, dm.dmYResolution, def.dmYResolution);
    if (Has(declared, DM_PRINTQUALITY) || Has(declared, DM_YRESOLUTION)) {
        const std::vector<DescribedResolution> list = Resolutions(desc);
        const int32_t x = Has(declared, DM_PRINTQUALITY) ? dm.dmPrintQuality : desc.XResolution;
        // Without a declared Y resolution, only X is compared with the list.
        const int32_t y = Has(declared, DM_YRESOLUTION) ? dm.dmYResolution : x;
        const bool listed = std::any_of(list.begin(), list.end(), [&](const auto& r) {
            return r.X == x && (r.Y == y || !Has(declared, DM_YRESOLUTION));
        });
        // Resolutions are checked as pairs and fall back together. With only 600x600 and 1200x600
        // listed, 1200x1200 is refused although both numbers occur.
        if (!listed) {
            if (Has(declared, DM_PRINTQUALITY)) dm.dmPrintQuality = def.dmPrintQuality;
            if (Has(declared, DM_YRESOLUTION)) dm.dmYResolution = def.dmYResolution;
        }
    }

    take(DM_COLOR, dm.dmColor, def.dmColor);
    // Monochrome is accepted on any device, colour only on a colour device.
    if (Has(declared, DM_COLOR) &&
        !(dm.dmColor == DMCOLOR_MONOCHROME || (dm.dmColor == DMCOLOR_COLOR && desc.ColorDevice))) {
        dm.dmColor = def.dmColor;
    }

    take(DM_DUPLEX, dm.dmDuplex, def.dmDuplex);
    if (Has(declared, DM_DUPLEX) && !(dm.dmDuplex == DMDUP_SIMPLEX ||
                                      (desc.DuplexDevice && (dm.dmDuplex == DMDUP_VERTICAL ||
                                                             dm.dmDuplex == DMDUP_HORIZONTAL)))) {
        dm.dmDuplex = def.dmDuplex;
    }

    take(DM_COLLATE, dm.dmCollate, def.dmCollate);
    if (Has(declared, DM_COLLATE) && dm.dmCollate != DMCOLLATE_FALSE &&
        dm.dmCollate != DMCOLLATE_TRUE) {
        dm.dmCollate = def.dmCollate;
    }

    // The name follows the paper number just settled, not the name in the input. With an explicit
    // size the input's name is kept.
    if (Has(declared, DM_FORMNAME) && !explicitSize) {
        if (const DescribedPaper* p = FindPaper(papers, dm.dmPaperSize)) {
            CopyName(p->Name, dm.dmFormName, 32);
        }
    }
    // The input may fill all 32 units, so the terminator is set here.
    dm.dmFormName[31] = u'\0';

    // Explicit length and width stay in force only while the input marks them.
    dm.dmFields = (declared & ~kExplicitSize) | (explicitSize ? kExplicitSize : 0u);

    backend.ValidatePrivate(desc.Name, privatePart);
    std::memcpy(out, &dm, sizeof dm);
    if (!privatePart.empty()) std::memcpy(out + sizeof dm, privatePart.data(), privatePart.size());
    return true;
}

// Tries the explicit size, the block's paper, the default paper and then A4. The result points
// into papers, which must outlive it.
SelectedSheet Sheet(const PrinterDescription& desc, const std::vector<DescribedPaper>& papers,
                    const DEVMODEW& dm) {
    SelectedSheet s;
    const uint32_t f = dm.dmFields & desc.Fields;
    if ((f & kExplicitSize) == kExplicitSize && dm.dmPaperWidth > 0 && dm.dmPaperLength > 0) {
        s.Paper = FindPaper(papers, dm.dmPaperSize);
        s.Width = dm.dmPaperWidth;
        s.Height = dm.dmPaperLength;
        // An explicit size equal to the selected paper is not custom, so that paper's own pixels
        // and margins still apply.
        s.Custom = !(s.Paper && s.Paper->Width == s.Width && s.Paper->Height == s.Height);
        return s;
    }
    const int16_t number =
        Has(desc.Fields, DM_PAPERSIZE) ? dm.dmPaperSize : DefaultPaperNumber(desc, papers);
    s.Paper = FindPaper(papers, number);
    if (s.Paper == nullptr) s.Paper = FindPaper(papers, DefaultPaperNumber(desc, papers));
    if (s.Paper != nullptr) {
        s.Width = s.Paper->Width;
        s.Height = s.Paper->Height;
    } else {
        s.Width = kDefaultA4Width;
        s.Height = kDefaultA4Height;
    }
    return s;
}

DeviceCaps Metrics(const PrinterDescription& desc, const DEVMODEW& dm) {
    int32_t resX = std::max(1, desc.XResolution);
    int32_t resY = std::max(1, desc.YResolution);
    // Negative values are the DMRES_* quality levels, not dpi, and leave the description's
    // resolution in force.
    if (Has(desc.Fields, DM_PRINTQUALITY) && dm.dmPrintQuality > 0) resX = dm.dmPrintQuality;
    // Without a usable Y value the block's quality serves both axes: 300 on a 600x600 printer
    // gives 300x300.
    if (Has(desc.Fields, DM_YRESOLUTION) && dm.dmYResolution > 0)
        resY = dm.dmYResolution;
    else if (Has(desc.Fields, DM_PRINTQUALITY) && dm.dmPrintQuality > 0)
        resY = resX;

    // Held in a local because sheet.Paper points into it.
    const std::vector<DescribedPaper> papers = AllPapers(desc);
    const SelectedSheet sheet = Sheet(desc, papers, dm);
    int32_t width = TenthsToPixels(sheet.Width, resX);
    int32_t height = TenthsToPixels(sheet.Height, resY);
    // A paper's declared pixel size takes precedence over the computed one. It is given at the
    // description's resolution: 4958 at 600 dpi becomes 2479 at 300.
    if (!sheet.Custom && sheet.Paper != nullptr && sheet.Paper->PixelWidth > 0 &&
        sheet.Paper->PixelHeight > 0) {
        width = Rescale(sheet.Paper->PixelWidth, resX, desc.XResolution);
        height = Rescale(sheet.Paper->PixelHeight, resY, desc.YResolution);
    }
    // A custom sheet has no margins of its own and takes the printer's.
    PrinterMargins mg = (!sheet.Custom && sheet.Paper && sheet.Paper->Margins)
                            ? *sheet.Paper->Margins
                            : desc.Margins;
    mg.Left = Rescale(mg.Left, resX, desc.XResolution);
    mg.Right = Rescale(mg.Right, resX, desc.XResolution);
    mg.Top = Rescale(mg.Top, resY, desc.YResolution);
    mg.Bottom = Rescale(mg.Bottom, resY, desc.YResolution);
    mg.Left = std::clamp(mg.Left, 0, width);
    // The right margin gets only what the left one leaves, so the printable width cannot go
    // negative. On a width of 100, margins of 80 and 50 become 80 and 20.
    mg.Right = std::clamp(mg.Right, 0, width - mg.Left);
    mg.Top = std::clamp(mg.Top, 0, height);
    mg.Bottom = std::clamp(mg.Bottom, 0, height - mg.Top);

    const int32_t bits =
        desc.ColorDevice && dm.dmColor == DMCOLOR_COLOR ? std::max(1, desc.BitsPerPixel) : 1;

    // Landscape turns the sheet a quarter turn counter-clockwise: the portrait's left edge
    // becomes the top, its bottom edge the left.
    if (Has(desc.Fields, DM_ORIENTATION) && dm.dmOrientation == DMORIENT_LANDSCAPE) {
        std::swap(resX, resY);
        std::swap(width, height);
        // Margins left 10, top 20, right 30, bottom 40 become left 40, top 10, right 20, bottom
        // 30. The new value is built completely before mg is overwritten.
        mg = PrinterMargins{.Left = mg.Bottom, .Top = mg.Left, .Right = mg.Top, .Bottom = mg.Right};
    }
    // HorzRes and VertRes are the printable area: a width of 4960 with margins of 100 on each side
    // gives 4760.
    return DeviceCaps{.LogPixelsX = resX,
                      .LogPixelsY = resY,
                      .HorzRes = width - mg.Left - mg.Right,
                      .VertRes = height - mg.Top - mg.Bottom,
                      .PhysicalWidth = width,
                      .PhysicalHeight = height,
                      .PhysicalOffsetX = mg.Left,
                      .PhysicalOffsetY = mg.Top,
                      .BitsPixel = bits,
                      .Planes = 1};
}

}  // namespace qv::driver
