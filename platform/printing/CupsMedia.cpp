// The media collection of a job on a driverless queue, and the names of media sources.
#include "platform/printing/CupsMedia_p.h"

namespace qv::cups {

QString MediaCollection(const driver::SelectedSheet& sheet, const DescribedBin* bin) {
    QStringList members;
    if (sheet.Width > 0 && sheet.Height > 0) {
        // The sheet is in tenths of a millimetre and the collection in hundredths, so a width of
        // 2100 goes out as 21000.
        members << QStringLiteral("media-size={x-dimension=%1 y-dimension=%2}")
                       .arg(sheet.Width * 10)
                       .arg(sheet.Height * 10);
        // Margins that are unknown or not all zero add no margin members; only a listed paper with
        // four zeros does.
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

QString MediaSourceName(const QString& keyword) {
    // Split into words, these two keywords would read "Auto" and "By Pass Tray".
    if (keyword == u"auto") return QStringLiteral("Automatic");
    if (keyword == u"by-pass-tray") return QStringLiteral("Multipurpose Tray");
    // Skipping empty parts keeps word[0] valid below: "tray--1" still gives "Tray 1", and an empty
    // keyword gives an empty name.
    QStringList words = keyword.split(u'-', Qt::SkipEmptyParts);
    for (QString& word : words) word[0] = word[0].toUpper();
    return words.join(u' ');
}

}  // namespace qv::cups
