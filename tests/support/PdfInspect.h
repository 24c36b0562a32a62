#pragma once

// Reads page count, page sizes and pixels of a PDF with the poppler tools.

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace qv::testing {

struct PdfPage {
    double width = 0;  // points
    double height = 0;
};

inline QString PdfInfo(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Page sizes in points, one per page; empty when the file is not a valid PDF.
inline std::vector<PdfPage> PdfPages(const QString& file) {
    const QString first = PdfInfo({file});
    const QRegularExpressionMatch count =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(first);
    if (!count.hasMatch()) return {};
    const QString all = PdfInfo(
        {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), count.captured(1), file});
    std::vector<PdfPage> pages;
    QRegularExpression size(QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    for (auto it = size.globalMatch(all); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        pages.push_back({m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return pages;
}

// Page 1 rendered at `dpi`.
inline QImage PdfFirstPage(const QString& file, int dpi) {
    QTemporaryDir dir;
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QStringLiteral("1"),
             QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), file, dir.filePath(QStringLiteral("page"))});
    p.waitForFinished(30000);
    return QImage(dir.filePath(QStringLiteral("page.png")));
}

}  // namespace qv::testing
