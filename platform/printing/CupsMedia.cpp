// The media collection of a job on a driverless queue.
#include "platform/printing/CupsMedia.h"

namespace qv::cups {

QString MediaCollection(const driver::SelectedSheet& sheet, const DescribedBin* bin) {
    QStringList members;
    if (sheet.Width > 0 && sheet.Height > 0) {
        members << QStringLiteral("media-size={x-dimension=%1 y-dimension=%2}")
                       .arg(sheet.Width * 10)
                       .arg(sheet.Height * 10);
        if (!sheet.Custom && sheet.Paper != nullptr && sheet.Paper->Margins &&
            *sheet.Paper->Margins == PrinterMargins{}) {
            members << QStringLiteral(
                "media-bottom-margin=0 media-left-margin=0 media-right-margin=0 "
                "media-top-margin=0");
        }
    }
    if (bin != nullptr && !bin->Keyword.isEmpty()) {
        members << QStringLiteral("media-source=") + bin->Keyword;
    }
    if (members.isEmpty()) return {};
    return u'{' + members.join(u' ') + u'}';
}

}  // namespace qv::cups
