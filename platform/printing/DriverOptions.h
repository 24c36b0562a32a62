#pragma once

// A printer's driver options as a document-properties dialog shows them, and the editing of
// one option in a device-mode block, validated against the printer as the driver does it.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv {

enum class DriverOptionKind {
    Choice,  // one of Choices
    Number,  // a whole number from Minimum to Maximum
};

struct DriverChoice {
    QString Keyword;  // the value as the driver knows it ("True", "Tray1", "9")
    QString Text;     // what to show
    friend bool operator==(const DriverChoice&, const DriverChoice&) = default;
};

// One option. Public fields of the block have Field set to their dmFields bit and keywords
// named after the field ("Orientation", "PaperSize", "DefaultSource", "PrintQuality",
// "Color", "Duplex", "Copies", "Collate"); the driver's own options (a CUPS queue's PPD
// options or IPP job attributes) keep their own keywords and have Field 0.
struct DriverOption {
    QString Group;    // what to show as the group ("General", "Installable Options")
    QString Keyword;  // identifies the option for SetDriverOption
    QString Text;     // what to show as the option's name
    DriverOptionKind Kind = DriverOptionKind::Choice;
    std::vector<DriverChoice> Choices;
    int32_t Minimum = 0;
    int32_t Maximum = 0;
    QString Current;  // the block's value: a choice keyword, or the number in decimal
    QString Default;  // the driver's default, in the same form
    uint32_t Field = 0;
    // What the queue has installed (a duplexer, extra trays): shown, never set in a block.
    bool ReadOnly = false;
};

// The options of `printer` with the values of `block` (`bytes` readable; null or too short:
// the driver's defaults). Public fields first, then the driver's own options in its order.
// Empty when the printer is unknown.
std::vector<DriverOption> DriverOptions(const QString& printer, const uint8_t* block,
                                        std::size_t bytes);

// Sets one option in `block` (a whole block of the printer: `bytes` at least its size), then
// merges and validates the block as DocumentPropertiesW does. False, with the block unchanged,
// when the printer is unknown, the block is not one of the printer's, or the option is
// unknown, read-only or not offered with that value.
bool SetDriverOption(const QString& printer, uint8_t* block, std::size_t bytes,
                     const QString& keyword, const QString& value);

}  // namespace qv
