#pragma once

// Private to the toolkit: not installed and not part of its API.
// The generic "driver" behind every backend: default blocks, merge and validation, paper
// lists and device metrics, all derived from a printer's description.

#include "platform/graphics/dc/DC.h"
#include "platform/printing/DevMode.h"
#include "platform/printing/PrinterBackend.h"
#include "platform/printing/PrinterDescription.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv::driver {

// The sheet a block selects: size in 0.1 mm (portrait) and the listed paper, if any.
struct SelectedSheet {
    const DescribedPaper* Paper = nullptr;
    int32_t Width = 0;
    int32_t Height = 0;
    bool Custom = false;
};

// Listed papers followed by the user forms that the printer can take, as it sizes them.
std::vector<DescribedPaper> AllPapers(const PrinterDescription& desc);
// The listed resolutions; the printer's own one when it lists none.
std::vector<DescribedResolution> Resolutions(const PrinterDescription& desc);
// Whether a listed paper or a user form (one the printer cannot take included) has that name.
bool NameTaken(const PrinterDescription& desc, const QString& name);
// Number a new form gets: its own when set and free, else the first free from 257 on.
uint16_t FormNumber(const PrinterDescription& desc, const DescribedForm& form);

std::size_t BlockSize(const PrinterDescription& desc);
std::vector<uint8_t> DefaultBlock(const PrinterDescription& desc, PrinterBackend& backend);
// Merges the input block into the driver's defaults and validates the result into `out`
// (BlockSize bytes; it may be the input itself). `inBytes` is how much of the input is
// readable. False when the input is too short to be a block.
bool MergeBlock(const PrinterDescription& desc, PrinterBackend& backend, const uint8_t* in,
                std::size_t inBytes, uint8_t* out);

SelectedSheet Sheet(const PrinterDescription& desc, const std::vector<DescribedPaper>& papers,
                    const DEVMODEW& dm);
// Device capabilities of the sheet the block selects, turned for landscape.
DeviceCaps Metrics(const PrinterDescription& desc, const DEVMODEW& dm);

// Copies text into a fixed wide buffer, cut to capacity - 1 characters (never inside a
// surrogate pair) and zero-terminated.
void CopyName(const QString& text, char16_t* buffer, std::size_t capacity);
QString NameFrom(const char16_t* buffer, std::size_t capacity);

}  // namespace qv::driver
