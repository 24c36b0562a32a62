// Settings carried from one printer to another when a dialog's printer changes.
#include "platform/ui/dialogs/CarriedSettings_p.h"

#include "platform/printing/DevMode.h"
#include "platform/printing/PrintingSystem_p.h"
#include "platform/printing/Spooler_p.h"

#include <cstdlib>
#include <cstring>
#include <optional>

namespace qv::dialogs {

namespace {

constexpr int32_t kSameSize = 10;  // 1 mm, in 0.1 mm

DEVMODEW PublicOf(std::span<const uint8_t> block) {
    DEVMODEW dm{};
    std::memcpy(&dm, block.data(), sizeof dm);
    return dm;
}

// The portrait paper a block prints on: its printer's paper, or the explicit size it holds.
std::optional<DescribedPaper> PaperOf(const DEVMODEW& dm, const PrinterDescription& printer) {
    for (const DescribedPaper& p : printer.Papers) {
        if (p.Number == static_cast<uint16_t>(dm.dmPaperSize)) return p;
    }
    if ((dm.dmFields & DM_PAPERWIDTH) != 0 && (dm.dmFields & DM_PAPERLENGTH) != 0 &&
        dm.dmPaperWidth > 0 && dm.dmPaperLength > 0) {
        DescribedPaper explicitSize;
        explicitSize.Width = dm.dmPaperWidth;
        explicitSize.Height = dm.dmPaperLength;
        return explicitSize;
    }
    return std::nullopt;
}

int32_t Distance(const DescribedPaper& a, const DescribedPaper& b) {
    return std::abs(a.Width - b.Width) + std::abs(a.Height - b.Height);
}

// The paper of papers that stands for wanted: the same size, else the same name, else the
// nearest size; Same tells whether it is the paper wanted.
struct Match {
    const DescribedPaper* Paper = nullptr;
    bool Same = false;
};

Match Matching(const std::vector<DescribedPaper>& papers, const DescribedPaper& wanted) {
    Match nearest;
    for (const DescribedPaper& p : papers) {
        if (std::abs(p.Width - wanted.Width) <= kSameSize &&
            std::abs(p.Height - wanted.Height) <= kSameSize)
            return {&p, true};
    }
    for (const DescribedPaper& p : papers) {
        if (!wanted.Name.isEmpty() && p.Name.compare(wanted.Name, Qt::CaseInsensitive) == 0)
            return {&p, true};
        if (nearest.Paper == nullptr || Distance(p, wanted) < Distance(*nearest.Paper, wanted))
            nearest.Paper = &p;
    }
    return nearest;
}

QString NameOf(const DescribedPaper& paper) {
    if (!paper.Name.isEmpty()) return paper.Name;
    return QStringLiteral("%1 x %2 mm").arg(paper.Width / 10.0).arg(paper.Height / 10.0);
}

}  // namespace

CarriedSettings CarryOver(const WorkingBlock& From, const PrinterEntry& Printer) {
    CarriedSettings result{WorkingBlock::Defaults(Printer), {}, {}};
    WorkingBlock& to = result.Block;
    const auto oldPrinter = printing_internal::Resolve(From.Printer().Name);
    const auto newPrinter = printing_internal::Resolve(Printer.Name);
    if (From.Empty() || to.Empty() || !oldPrinter || !newPrinter) return result;

    const DEVMODEW old = PublicOf(From.Bytes());
    DEVMODEW dm = PublicOf(to.Bytes());
    const std::optional<DescribedPaper> wanted = PaperOf(old, oldPrinter->Description);
    if (wanted && (dm.dmFields & DM_PAPERSIZE) != 0 && !newPrinter->Description.Papers.empty()) {
        const Match match = Matching(newPrinter->Description.Papers, *wanted);
        dm.dmPaperSize = static_cast<int16_t>(match.Paper->Number);
        // The number decides the sheet, not a length and width of the defaults.
        dm.dmFields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH);
        if (!match.Same) {
            result.MissingPaper = NameOf(*wanted);
            result.NearestPaper = NameOf(*match.Paper);
        }
    }
    if ((dm.dmFields & DM_ORIENTATION) != 0 && (old.dmFields & DM_ORIENTATION) != 0)
        dm.dmOrientation = old.dmOrientation;
    if ((dm.dmFields & DM_COPIES) != 0 && (old.dmFields & DM_COPIES) != 0)
        dm.dmCopies = old.dmCopies;
    if ((dm.dmFields & DM_DUPLEX) != 0 && (old.dmFields & DM_DUPLEX) != 0)
        dm.dmDuplex = old.dmDuplex;

    // The driver makes the result one of its own blocks (copies within its limit, ...).
    std::vector<uint8_t> edited(to.Bytes().begin(), to.Bytes().end());
    std::memcpy(edited.data(), &dm, sizeof dm);
    const std::u16string name = Printer.Name.toStdU16String();
    DocumentPropertiesW(0, 0, name.c_str(), reinterpret_cast<DEVMODEW*>(to.Bytes().data()),
                        reinterpret_cast<const DEVMODEW*>(edited.data()),
                        DM_IN_BUFFER | DM_OUT_BUFFER);
    return result;
}

}  // namespace qv::dialogs
