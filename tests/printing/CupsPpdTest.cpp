// What a queue's PPD gives (papers, duplex, options) and the marking of a job, read from small
// PPD files without a server; hostile files are read to an end with what can be used of them.

#include "platform/printing/CupsPpd_p.h"
#include "tests/support/TempFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

// ppdOpenFile is deprecated in libcups, but it is how a queue's PPD is read.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace qv {
namespace {

using cups::PpdPtr;

const QByteArray kHeader = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "TEST.PPD"
*Manufacturer: "QV"
*Product: "(QV Test)"
*ModelName: "QV Test"
*ShortNickName: "QV Test"
*NickName: "QV Test"
)ppd";

const QByteArray kA4 = R"ppd(*OpenUI *PageSize: PickOne
*DefaultPageSize: A4
*PageSize A4/A4: "a4"
*CloseUI: *PageSize
*ImageableArea A4: "12 12 583 830"
*PaperDimension A4: "595 842"
)ppd";

struct Read {
    PpdPtr ppd;
    PrinterDescription desc;
    cups::PpdMapping mapping;
};

Read ReadBody(const QByteArray& body) {
    QTemporaryDir dir;
    const QString path = WriteTempFile(dir, QStringLiteral("test.ppd"), kHeader + body);
    Read r;
    r.ppd.reset(ppdOpenFile(path.toLocal8Bit().constData()));
    EXPECT_NE(r.ppd, nullptr);
    if (!r.ppd) return r;
    r.desc.XResolution = r.desc.YResolution = 600;
    r.mapping = cups::ReadPpd(r.ppd.get(), r.desc);
    return r;
}

const DescribedPaper* Paper(const PrinterDescription& desc, const QString& keyword) {
    const auto it = std::find_if(desc.Papers.begin(), desc.Papers.end(),
                                 [&](const DescribedPaper& p) { return p.Keyword == keyword; });
    return it == desc.Papers.end() ? nullptr : &*it;
}

TEST(CupsPpd, DuplexWithoutAShortEdgeChoiceOrAValidDefault) {
    Read r = ReadBody(kA4 + R"ppd(*OpenUI *Duplex: PickOne
*DefaultDuplex: Nonsense
*Duplex None/Off: "n"
*Duplex DuplexNoTumble/Long Edge: "l"
*CloseUI: *Duplex
)ppd");
    ASSERT_TRUE(r.ppd);
    EXPECT_EQ(r.mapping.duplexOption, "Duplex");
    EXPECT_EQ(
        r.mapping.duplexChoices,
        (std::map<int16_t, QString>{{DMDUP_SIMPLEX, "None"}, {DMDUP_VERTICAL, "DuplexNoTumble"}}));
    EXPECT_TRUE(r.desc.DuplexDevice);
    // Short-edge binding has no choice: the job carries the option's other markings only.
    for (const int16_t duplex : {DMDUP_HORIZONTAL, DMDUP_VERTICAL}) {
        const auto options = cups::MarkJob(r.ppd.get(), r.mapping, {"A4", {}, {}, 0, duplex}, {});
        const bool marked = std::count(options.begin(), options.end(),
                                       std::pair<QString, QString>{"Duplex", "DuplexNoTumble"});
        EXPECT_EQ(marked, duplex == DMDUP_VERTICAL);
    }
}

TEST(CupsPpd, SizesNoSheetCanHaveAreLeftOut) {
    const struct {
        const char* dimension;
        const char* area;
    } refused[] = {
        {"729 1e39", "12 12 717 1000"},  {"inf 842", "12 12 583 830"},
        {"nan 842", "12 12 583 830"},    {"-595 842", "12 12 583 830"},
        {"0 842", "0 0 0 830"},          {"0.1 842", "0 0 0.1 830"},
        {"40000 842", "12 12 583 830"},  {"595 842", "12 12 583 1e39"},
        {"595 842", "-1e39 12 583 830"}, {"595 842", "12 12 nan 830"},
        {"595 842", "583 12 12 830"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(std::string(c.dimension) + " / " + c.area);
        Read r = ReadBody(QByteArray(R"ppd(*OpenUI *PageSize: PickOne
*DefaultPageSize: A4
*PageSize A4/A4: "a4"
*PageSize Odd/Odd: "odd"
*CloseUI: *PageSize
*ImageableArea A4: "12 12 583 830"
*PaperDimension A4: "595 842"
*ImageableArea Odd: ")ppd") +
                          c.area + "\"\n*PaperDimension Odd: \"" + c.dimension + "\"\n");
        ASSERT_TRUE(r.ppd);
        EXPECT_EQ(Paper(r.desc, "Odd"), nullptr);
        const DescribedPaper* a4 = Paper(r.desc, "A4");
        ASSERT_NE(a4, nullptr);
        EXPECT_EQ(a4->Number, DMPAPER_A4);
        EXPECT_EQ(a4->Width, 2099);
        EXPECT_EQ(a4->Height, 2970);
        EXPECT_EQ(a4->Margins, (PrinterMargins{100, 100, 100, 100}));
    }
}

// A bound past any sheet is that sheet's length; a bound that is no number is no range.
TEST(CupsPpd, CustomRangeBounds) {
    const struct {
        const char* maxWidth;
        int32_t extent;  // 0: no custom sizes
    } cases[] = {{"842", 2970}, {"1e30", 32767}, {"1e39", 0}, {"nan", 0}, {"-5", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxWidth);
        const QByteArray max(c.maxWidth);
        Read r = ReadBody(kA4 + "*VariablePaperSize: True\n*MaxMediaWidth: \"" + max +
                          "\"\n*MaxMediaHeight: \"1191\"\n*CustomPageSize True: \"c\"\n" +
                          "*ParamCustomPageSize Width: 1 points 72 " + max +
                          "\n*ParamCustomPageSize Height: 2 points 72 1191\n"
                          "*ParamCustomPageSize WidthOffset: 3 points 0 0\n"
                          "*ParamCustomPageSize HeightOffset: 4 points 0 0\n"
                          "*ParamCustomPageSize Orientation: 5 int 0 0\n");
        ASSERT_TRUE(r.ppd);
        EXPECT_NE(Paper(r.desc, "A4"), nullptr);
        EXPECT_EQ(r.desc.Fields & (DM_PAPERWIDTH | DM_PAPERLENGTH),
                  c.extent != 0 ? DM_PAPERWIDTH | DM_PAPERLENGTH : 0u);
        if (c.extent == 0) continue;
        EXPECT_EQ(r.desc.MaxExtentWidth, c.extent);
        EXPECT_EQ(r.desc.MaxExtentHeight, 4202);
        EXPECT_EQ(r.desc.MinExtentWidth, 254);
    }
}

// libcups' own option iterator goes back to the start whenever an option is looked up by
// keyword; a keyword in two groups made a walk through it cycle for ever.
TEST(CupsPpd, AKeywordInTwoGroupsIsReadOnce) {
    Read r = ReadBody(kA4 + R"ppd(*OpenGroup: One/One
*OpenUI *Tone/Tone: PickOne
*DefaultTone: Gray
*Tone Gray/Grayscale: "g"
*Tone Color/Colour: "c"
*CloseUI: *Tone
*CloseGroup: One
*OpenGroup: Two/Two
*OpenUI *Tone/Tone again: PickOne
*DefaultTone: Gray
*Tone Gray/Grayscale: "g"
*Tone Color/Colour: "c"
*CloseUI: *Tone
*CloseGroup: Two
)ppd");
    ASSERT_TRUE(r.ppd);
    EXPECT_EQ(r.mapping.colorOption, "Tone");
    EXPECT_EQ(r.desc.DefaultColor, DMCOLOR_MONOCHROME);
    const auto options = cups::PpdOptions(r.ppd.get(), {});
    EXPECT_EQ(std::count_if(options.begin(), options.end(),
                            [](const DriverOption& o) { return o.Keyword == "Tone"; }),
              1);
    const auto marked = cups::MarkJob(r.ppd.get(), r.mapping, {"A4", {}, {}, DMCOLOR_COLOR, 0}, {});
    EXPECT_EQ(
        std::count(marked.begin(), marked.end(), std::pair<QString, QString>{"Tone", "Color"}), 1);
}

TEST(CupsPpd, PaperNamesAreMadeUnique) {
    std::vector<DescribedPaper> papers(4);
    const char* names[][2] = {{"Sheet", "S"}, {"Sheet", "S"}, {"Sheet (S)", "T"}, {"Sheet", "S"}};
    for (std::size_t k = 0; k < papers.size(); ++k) {
        papers[k].Name = QString::fromLatin1(names[k][0]);
        papers[k].Keyword = QString::fromLatin1(names[k][1]);
    }
    std::set<uint16_t> taken;
    cups::NumberAndNamePapers(papers, taken);
    QStringList shown;
    for (const DescribedPaper& p : papers) shown << p.Name;
    EXPECT_EQ(shown, (QStringList{"Sheet", "Sheet (S)", "Sheet (S) (T)", "Sheet (S) 2"}));
}

// A file with more sizes than numbers (libcups itself takes a minute to read one under the
// sanitizers, so the numbering is given the papers directly).
TEST(CupsPpd, MoreNonStandardSizesThanNumbers) {
    std::vector<DescribedPaper> papers(30'010);
    for (std::size_t k = 0; k < papers.size(); ++k) {
        papers[k].Keyword = QStringLiteral("S%1").arg(k);
        papers[k].Name = papers[k].Keyword;
    }
    papers[5].Number = DMPAPER_A4;
    std::set<uint16_t> taken{DMPAPER_A4, 300};
    cups::NumberAndNamePapers(papers, taken);
    ASSERT_EQ(papers.size(), 29'999u + 1);  // 300 was taken already; A4 keeps its number
    EXPECT_EQ(papers[5].Keyword, "S5");
    EXPECT_EQ(papers[5].Number, DMPAPER_A4);
    std::set<uint16_t> numbers;
    for (const DescribedPaper& p : papers) {
        if (p.Number == DMPAPER_A4) continue;
        EXPECT_GE(p.Number, 257);
        EXPECT_LE(p.Number, 30'256);
        EXPECT_NE(p.Number, 300);
        numbers.insert(p.Number);
    }
    EXPECT_EQ(numbers.size(), 29'999u);
    EXPECT_EQ(taken.size(), 30'001u);
}

}  // namespace
}  // namespace qv
