// A bin the PPD constrains against the current paper: listed all the same, and choosing it
// makes the paper give way as libcups resolves it, in the component and in the job.
#include "tests/support/SetPrinterFixture.h"

#include "tests/integration/CupsPrint.h"
#include "tests/support/OnTestCupsd.h"

#include <cups/ppd.h>

// The queue's PPD is read the way its filters read it, through libcups's PPD interface.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

#include <memory>

namespace qv::test {
namespace {

const QString kLaserJet = QStringLiteral("QV_LaserJet");

struct PpdCloser {
    void operator()(ppd_file_t* ppd) const { ppdClose(ppd); }
};

struct PageSize {
    QString keyword, text;
};

// What libcups makes of PageSize=A4 with InputSlot=Envelope chosen.
PageSize PageSizeLibcupsResolves() {
    char path[1024] = "";
    time_t modified = 0;
    if (cupsGetPPD3(CUPS_HTTP_DEFAULT, kLaserJet.toUtf8().constData(), &modified, path,
                    sizeof path) != HTTP_STATUS_OK)
        return {};
    const std::unique_ptr<ppd_file_t, PpdCloser> ppd(ppdOpenFile(path));
    unlink(path);
    if (!ppd) return {};
    ppdMarkDefaults(ppd.get());
    cups_option_t* options = nullptr;
    int count = cupsAddOption("PageSize", "A4", 0, &options);
    count = cupsAddOption("InputSlot", "Envelope", count, &options);
    cupsMarkOptions(ppd.get(), count, options);
    PageSize resolved;
    if (cupsResolveConflicts(ppd.get(), "InputSlot", "Envelope", &count, &options) != 0) {
        const char* size = cupsGetOption("PageSize", count, options);
        const ppd_choice_t* choice =
            size ? ppdFindChoice(ppdFindOption(ppd.get(), "PageSize"), size) : nullptr;
        if (choice != nullptr)
            resolved = {QString::fromUtf8(choice->choice), QString::fromUtf8(choice->text)};
    }
    cupsFreeOptions(count, options);
    return resolved;
}

class CupsConflicts : public OnTestCupsd<> {};

TEST_F(CupsConflicts, EveryBinIsListedAndAConstrainedOneTakesItsPaper) {
    TqvSetPrinter printer(nullptr);
    printer.SetPrinterName(kLaserJet);
    ASSERT_EQ(printer.PrinterName(), kLaserJet) << "the queue is missing: sample.drv installed?";
    EXPECT_EQ(printer.BinList()->Text().split(u'\n', Qt::SkipEmptyParts),
              QStringList({"Printer Default", "Tray 1", "Tray 2", "Tray 3", "Tray 4", "Manual Feed",
                           "Envelope Feed"}));

    const PageSize resolved = PageSizeLibcupsResolves();
    ASSERT_FALSE(resolved.keyword.isEmpty());
    ASSERT_NE(resolved.keyword, QStringLiteral("A4"));
    ASSERT_TRUE(printer.SetPaperName(QStringLiteral("A4")));
    ASSERT_TRUE(printer.SetBinName(QStringLiteral("Envelope Feed")));
    EXPECT_EQ(printer.BinName(), QStringLiteral("Envelope Feed"));
    EXPECT_EQ(printer.PaperName(), resolved.text) << "the paper follows the bin chosen";

    // The job carries what the component reports.
    const std::map<std::string, std::string> job = PrintOnePage(printer);
    ASSERT_FALSE(job.empty()) << "the job did not complete";
    EXPECT_EQ(job.at("InputSlot"), "Envelope");
    EXPECT_EQ(job.at("PageSize"), resolved.keyword.toStdString());
}

}  // namespace
}  // namespace qv::test
