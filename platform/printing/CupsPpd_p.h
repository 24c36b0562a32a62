#pragma once

// Private to the toolkit: not installed and not part of its API.
// What a CUPS queue's PPD says about papers, bins, duplex, colour and resolution, and the PPD
// options a job must carry so that the device gets the block's choices.

#include "platform/printing/DevMode.h"
#include "platform/printing/DriverOptions.h"
#include "platform/printing/PrinterDescription.h"

#include <cups/ppd.h>

#include <QString>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace qv::cups {

struct PpdDeleter {
    void operator()(ppd_file_t* p) const;
};
using PpdPtr = std::unique_ptr<ppd_file_t, PpdDeleter>;

// The PPD options that the public fields of the block drive, with the choice for each value.
struct PpdMapping {
    QString colorOption;  // empty: the PPD has none
    QString colorChoice;
    QString monoChoice;
    QString duplexOption;
    std::map<int16_t, QString> duplexChoices;  // DMDUP_* -> choice
    std::set<QString> publicOptions;           // left out of the private part
};

// Reads papers, bins, duplex, colour, resolutions and the custom-size range into desc.
PpdMapping ReadPpd(ppd_file_t* ppd, PrinterDescription& desc);

// The driver's own options by group; installable ones read-only with the queue's value.
std::vector<DriverOption> PpdOptions(ppd_file_t* ppd, const std::set<QString>& publicOptions);

// What the block selects, in PPD terms.
struct PpdChoices {
    QString pageSize;    // a size name or "Custom.WxHmm"
    QString inputSlot;   // empty: the PPD's default
    QString resolution;  // empty: the PPD's default
    int16_t color = 0;   // DMCOLOR_*, 0: not declared
    int16_t duplex = 0;  // DMDUP_*, 0: not declared
};

// Marks the private options, then the block's choices, in the PPD and resolves conflicts as
// CUPS does; answers every marked choice of an option that is not an installable one, as the
// job options that carry them.
std::vector<std::pair<QString, QString>> MarkJob(ppd_file_t* ppd, const PpdMapping& mapping,
                                                 const PpdChoices& choices,
                                                 const std::map<QString, QString>& privateOptions);

// The page size and input slot that libcups makes of pageSize and inputSlot when the option
// chosen (one of the two) is to stay: cupsResolveConflicts with the PPD's defaults marked. The
// two come back as given when they do not conflict or the conflict cannot be resolved.
std::pair<QString, QString> ResolveSizeAndSlot(ppd_file_t* ppd, const QString& pageSize,
                                               const QString& inputSlot, const char* chosen);

// Papers without a standard number get one of 257 to 30256 that stays the same across runs
// (from the keyword); past the 30,000 such numbers a paper is left out. A name that repeats
// gets its keyword added.
void NumberAndNamePapers(std::vector<DescribedPaper>& papers, std::set<uint16_t>& taken);
void UniqueBinNames(std::vector<DescribedBin>& bins);

// DMBIN_* number of a bin keyword or name (0 when it is not a standard bin).
int16_t StandardBinNumber(const QString& keyword);

}  // namespace qv::cups
