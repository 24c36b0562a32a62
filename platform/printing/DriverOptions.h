#pragma once

// The settings a printer's driver dialog offers, in groups, and how each one reads and edits a
// device-mode block: public fields (paper, bin, orientation, ...) in the public part, and for a
// CUPS queue every other option of its PPD in the private part, validated against the queue.

#include <QMap>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace qv {

struct DriverChoice {
    QString Keyword;  // a public field's value as a number ("9", "600x600"), or a PPD choice
    QString Text;
};

enum class DriverOptionKind { Choice, Number };

struct DriverOption {
    QString Keyword;     // "Orientation", "PageSize", ... or the PPD option's keyword
    QString Text;        // label shown to the user
    uint32_t Field = 0;  // the DM_* field it edits; 0: an option of the private part
    DriverOptionKind Kind = DriverOptionKind::Choice;
    std::vector<DriverChoice> Choices;  // Choice
    int32_t Minimum = 1;                // Number
    int32_t Maximum = 1;
    QString Default;  // a private option's value when the block does not hold one
};

struct DriverOptionGroup {
    QString Keyword;
    QString Text;
    std::vector<DriverOption> Options;
};

// What the printer's driver dialog shows: a CUPS queue every option of its PPD in the PPD's
// groups, the PDF printer paper and orientation, a described printer its declared fields.
// Empty for an unknown printer.
std::vector<DriverOptionGroup> DriverOptions(const QString& Printer);
// The printer's declared public fields as options, in one group, whatever its driver.
DriverOptionGroup FieldOptions(const QString& Printer);
// The option of Group that edits Field; null when there is none.
const DriverOption* FindFieldOption(const DriverOptionGroup& Group, uint32_t Field);

// The option's value in Block (a whole block: public part, then private part): a choice's
// keyword, or the number as text.
QString DriverOptionValue(const DriverOption& Option, std::span<const uint8_t> Block);
// Sets the option in Block; false (Block unchanged) when the value is none the option offers
// or the block is too short to hold it.
bool SetDriverOptionValue(const DriverOption& Option, std::span<uint8_t> Block,
                          const QString& Value);

// The private part of a CUPS queue's block: "QVC1", a 16-bit length, then key=value lines in
// UTF-8. A part without that form reads as no options; options that do not fit are dropped
// whole.
namespace cups_private {
QMap<QString, QString> ReadPrivate(std::span<const uint8_t> Part);
void WritePrivate(std::span<uint8_t> Part, const QMap<QString, QString>& Options);
}  // namespace cups_private

}  // namespace qv
