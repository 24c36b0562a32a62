// The media collection a driverless queue gets, as libcups encodes it into the job request, and
// the names of media sources that the printer does not localise.

#include "platform/printing/CupsMedia_p.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace qv {
namespace {

struct IppDeleter {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};

// A job request with the media-col option encoded as libcups sends it.
std::unique_ptr<ipp_t, IppDeleter> Encoded(const QString& collection) {
    std::unique_ptr<ipp_t, IppDeleter> request(ippNew());
    cups_option_t* options = nullptr;
    const QByteArray value = collection.toUtf8();
    const int count = cupsAddOption("media-col", value.constData(), 0, &options);
    cupsEncodeOptions2(request.get(), count, options, IPP_TAG_JOB);
    cupsFreeOptions(count, options);
    return request;
}

// An integer member of the request by its path; -1 when absent.
int Member(ipp_t* request, const char* path) {
    ipp_attribute_t* a = ippFindAttribute(request, path, IPP_TAG_ZERO);
    return a != nullptr ? ippGetInteger(a, 0) : -1;
}

TEST(CupsMedia, SheetAndTrayOfADriverlessJob) {
    DescribedPaper a4 = StandardPaper(DMPAPER_A4);
    a4.Margins = PrinterMargins{50, 50, 50, 50};
    DescribedPaper borderless = a4;
    borderless.Margins = PrinterMargins{};
    const DescribedBin tray{DMBIN_LOWER, QStringLiteral("Tray 2"), QStringLiteral("tray-2")};

    const auto bordered = Encoded(cups::MediaCollection({&a4, 2100, 2970, false}, &tray));
    EXPECT_EQ(Member(bordered.get(), "media-col/media-size/x-dimension"), 21000);
    EXPECT_EQ(Member(bordered.get(), "media-col/media-size/y-dimension"), 29700);
    ipp_attribute_t* source =
        ippFindAttribute(bordered.get(), "media-col/media-source", IPP_TAG_ZERO);
    ASSERT_NE(source, nullptr);
    EXPECT_STREQ(ippGetString(source, 0, nullptr), "tray-2");
    EXPECT_EQ(Member(bordered.get(), "media-col/media-top-margin"), -1);

    const auto edge = Encoded(cups::MediaCollection({&borderless, 2100, 2970, false}, nullptr));
    EXPECT_EQ(Member(edge.get(), "media-col/media-top-margin"), 0);
    EXPECT_EQ(Member(edge.get(), "media-col/media-left-margin"), 0);
    EXPECT_EQ(ippFindAttribute(edge.get(), "media-col/media-source", IPP_TAG_ZERO), nullptr);

    // A custom sheet (a user form) by its size alone, never by its name.
    const auto custom = Encoded(cups::MediaCollection({nullptr, 1000, 1500, true}, nullptr));
    EXPECT_EQ(Member(custom.get(), "media-col/media-size/x-dimension"), 10000);
    EXPECT_EQ(Member(custom.get(), "media-col/media-size/y-dimension"), 15000);

    EXPECT_TRUE(cups::MediaCollection({nullptr, 0, 0, false}, nullptr).isEmpty());
}

TEST(CupsMediaSource, KeywordsReadAsNames) {
    const std::pair<const char*, const char*> names[] = {{"auto", "Automatic"},
                                                         {"by-pass-tray", "Multipurpose Tray"},
                                                         {"tray-1", "Tray 1"},
                                                         {"tray-10", "Tray 10"},
                                                         {"manual", "Manual"},
                                                         {"large-capacity", "Large Capacity"},
                                                         {"main-roll", "Main Roll"},
                                                         {"x--y-", "X Y"},
                                                         {"", ""}};
    for (const auto& [keyword, name] : names) {
        EXPECT_EQ(cups::MediaSourceName(QString::fromLatin1(keyword)), QString::fromLatin1(name))
            << keyword;
    }
}

}  // namespace
}  // namespace qv
