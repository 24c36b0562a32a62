// The option list of a driver dialog and the editing of one option in a block.

#include "platform/printing/DriverModel_p.h"
#include "platform/printing/DriverOptions.h"
#include "tests/support/PrintingFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qv {
namespace {

using testing::DescribedPrinters;

// Checks the option list that DriverOptions builds from a printer's settings block and the edits
// that SetDriverOption makes in such a block. The blocks come from DocumentPropertiesW as plain
// bytes, the public DEVMODEW first and the driver's private part behind it, and are passed on with
// their length. Options are found by keyword, and their values travel as text, often the decimal
// form of a DEVMODE constant. Reading tolerates a missing or damaged block, while editing refuses
// it and leaves the bytes alone.
const QString kLaser = QStringLiteral("QV Laser A4 720");
const QString kDot = QStringLiteral("QV DotMatrix 24");

// Called with mode 0 and no buffers, DocumentPropertiesW returns the bytes needed, private part
// included; sizeof(DEVMODEW) would be too little for a driver that has one. The second call fills
// the block with the defaults.
std::vector<uint8_t> DefaultBlockOf(const QString& printer) {
    const std::u16string name = testing::Wide(printer);
    std::vector<uint8_t> block(
        static_cast<std::size_t>(DocumentPropertiesW(0, 0, name.c_str(), nullptr, nullptr, 0)));
    EXPECT_EQ(DocumentPropertiesW(0, 0, name.c_str(), reinterpret_cast<DEVMODEW*>(block.data()),
                                  nullptr, DM_OUT_BUFFER),
              IDOK);
    return block;
}

// The result points into the given vector and lasts no longer than it. With a temporary list it
// must be used within the same expression, as the checks of Current below do.
const DriverOption* Find(const std::vector<DriverOption>& options, const QString& keyword) {
    for (const DriverOption& o : options) {
        if (o.Keyword == keyword) return &o;
    }
    return nullptr;
}

// Copies the public part out of the bytes, so fields can be read without casting the buffer. The
// block must hold at least a whole DEVMODEW.
DEVMODEW PublicPart(const std::vector<uint8_t>& block) {
    DEVMODEW dm{};
    std::memcpy(&dm, block.data(), sizeof dm);
    return dm;
}

using DriverOptionsTest = DescribedPrinters;

TEST_F(DriverOptionsTest, DeclaredFieldsWithTheirChoicesAndValues) {
    const std::vector<uint8_t> block = DefaultBlockOf(kLaser);
    const std::vector<DriverOption> options = DriverOptions(kLaser, block.data(), block.size());
    QStringList keywords;
    for (const DriverOption& o : options) keywords << o.Keyword;
    // The comparison covers the order as well as the set, so a new or moved option of the laser
    // shows up here.
    EXPECT_EQ(keywords, (QStringList{"PaperSize", "DefaultSource", "Orientation", "Color", "Duplex",
                                     "Copies", "Collate"}));
    const DriverOption* paper = Find(options, QStringLiteral("PaperSize"));
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->Field, DM_PAPERSIZE);
    // "9" is DMPAPER_A4 written as text, just as "13" below is the number of B5 (JIS).
    EXPECT_EQ(paper->Current, QStringLiteral("9"));
    EXPECT_EQ(paper->Choices.at(2),
              (DriverChoice{QStringLiteral("13"), QStringLiteral("B5 (JIS)")}));
    const DriverOption* bin = Find(options, QStringLiteral("DefaultSource"));
    ASSERT_NE(bin, nullptr);
    EXPECT_EQ(bin->Choices.front(),
              (DriverChoice{QStringLiteral("7"), QStringLiteral("Automatically Select")}));
    const DriverOption* copies = Find(options, QStringLiteral("Copies"));
    ASSERT_NE(copies, nullptr);
    EXPECT_EQ(copies->Kind, DriverOptionKind::Number);
    EXPECT_EQ(copies->Maximum, 999);

    // The dot-matrix printer: no colour, no duplex, its two resolutions.
    const std::vector<DriverOption> dot = DriverOptions(kDot, nullptr, 0);
    EXPECT_EQ(Find(dot, QStringLiteral("Color")), nullptr);
    const DriverOption* quality = Find(dot, QStringLiteral("PrintQuality"));
    ASSERT_NE(quality, nullptr);
    // The values of this option are names of resolutions, not numbers as for the paper. The
    // current one comes from the defaults, because no block was passed.
    EXPECT_EQ(quality->Current, QStringLiteral("360x180dpi"));
    EXPECT_EQ(quality->Choices.back().Keyword, QStringLiteral("180dpi"));
    EXPECT_TRUE(DriverOptions(QStringLiteral("No such printer"), nullptr, 0).empty());
}

TEST_F(DriverOptionsTest, SettingAnOptionEditsAndValidatesTheBlock) {
    // One block goes through all the cases, so the accepted edits add up and are checked together
    // after the loop.
    std::vector<uint8_t> block = DefaultBlockOf(kLaser);
    struct Case {
        const char* keyword;
        const char* value;
        bool taken;
    };
    // The order counts: Copies is set to 3 before Collate, since collation is refused while there
    // is a single copy. The refused cases are paper 70, one copy above the maximum of 999, a value
    // that is no number and an unknown keyword.
    const Case cases[] = {
        {"PaperSize", "8", true},    {"DefaultSource", "2", true}, {"Orientation", "2", true},
        {"Copies", "3", true},       {"Collate", "1", true},       {"Duplex", "3", true},
        {"Color", "1", true},        {"PaperSize", "70", false},   {"Copies", "1000", false},
        {"Orientation", "x", false}, {"Bogus", "1", false},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> before = block;
        EXPECT_EQ(SetDriverOption(kLaser, block.data(), block.size(),
                                  QString::fromLatin1(c.keyword), QString::fromLatin1(c.value)),
                  c.taken)
            << c.keyword << "=" << c.value;
        if (!c.taken) {
            EXPECT_EQ(block, before) << c.keyword;
        }
    }
    const DEVMODEW dm = PublicPart(block);
    // The texts of the table have become the fields' numbers: "8" is A3, "2" the lower bin and "3"
    // for Duplex is DMDUP_HORIZONTAL. The refused "70" came after "8" and did not replace it.
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_A3);
    EXPECT_EQ(dm.dmDefaultSource, DMBIN_LOWER);
    EXPECT_EQ(dm.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(dm.dmCopies, 3);
    EXPECT_EQ(dm.dmCollate, DMCOLLATE_TRUE);
    EXPECT_EQ(dm.dmDuplex, DMDUP_HORIZONTAL);
    EXPECT_EQ(dm.dmColor, DMCOLOR_MONOCHROME);
    EXPECT_EQ(
        Find(DriverOptions(kLaser, block.data(), block.size()), QStringLiteral("Copies"))->Current,
        QStringLiteral("3"));

    // One copy turns collation off; collation alone then is refused.
    ASSERT_TRUE(SetDriverOption(kLaser, block.data(), block.size(), QStringLiteral("Copies"),
                                QStringLiteral("1")));
    // Setting one option can change another, so a caller should read the list again after an edit.
    EXPECT_EQ(PublicPart(block).dmCollate, DMCOLLATE_FALSE);
    EXPECT_FALSE(SetDriverOption(kLaser, block.data(), block.size(), QStringLiteral("Collate"),
                                 QStringLiteral("1")));
}

TEST_F(DriverOptionsTest, RefusesABlockThatIsNotThePrinters) {
    std::vector<uint8_t> laser = DefaultBlockOf(kLaser);
    const std::vector<uint8_t> before = laser;
    // The dot-matrix printer has no private part: the laser's block does not fit it.
    EXPECT_FALSE(SetDriverOption(kDot, laser.data(), laser.size(), QStringLiteral("Copies"),
                                 QStringLiteral("2")));
    // One byte is held back from the length, so the block no longer has the size its printer needs
    // and is refused before any edit.
    EXPECT_FALSE(SetDriverOption(kLaser, laser.data(), laser.size() - 1, QStringLiteral("Copies"),
                                 QStringLiteral("2")));
    EXPECT_FALSE(
        SetDriverOption(kLaser, nullptr, 0, QStringLiteral("Copies"), QStringLiteral("2")));
    EXPECT_EQ(laser, before);
    // A short or damaged block still lists the options, with the driver's defaults.
    const uint8_t junk[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Eight bytes are less than the public part, so nothing is taken from them and the paper is
    // the default A4.
    EXPECT_EQ(Find(DriverOptions(kLaser, junk, sizeof junk), QStringLiteral("PaperSize"))->Current,
              QStringLiteral("9"));
}

}  // namespace
}  // namespace qv
