#pragma once

// Reads page count, page sizes, pixels, fonts, text and structure of a PDF with the poppler
// tools and qpdf.

#include <QByteArray>
#include <QFile>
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

// What program writes on its standard output (and, with errors, its error output).
inline QString ToolOutput(const QString& program, const QStringList& args, bool errors = false) {
    QProcess p;
    if (errors) p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString PdfInfo(const QStringList& args) {
    return ToolOutput(QStringLiteral("pdfinfo"), args);
}

// qpdf's verdict on the file's structure: "" when it finds nothing wrong, else its report.
inline QString PdfCheckProblems(const QString& file) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), file});
    p.waitForFinished(30000);
    const QString report = QString::fromUtf8(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 &&
                   report.contains(QStringLiteral("No syntax or stream encoding errors"))
               ? QString()
               : report;
}

// The file with every object written out uncompressed, one dictionary entry a line (qpdf's
// QDF form), so that its objects can be read as text.
inline QByteArray PdfUncompressed(const QString& file) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("qdf.pdf"));
    QProcess p;
    p.start(QStringLiteral("qpdf"),
            {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), file, out});
    p.waitForFinished(30000);
    QFile result(out);
    return result.open(QIODevice::ReadOnly) ? result.readAll() : QByteArray();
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

// Page 1 rendered at `dpi`; without antialiasing, shapes are filled as a raster device fills
// them (pixels whose centre is inside).
inline QImage PdfFirstPage(const QString& file, int dpi, bool antialias = true) {
    QTemporaryDir dir;
    QProcess p;
    QStringList args{QStringLiteral("-r"),   QString::number(dpi),         QStringLiteral("-f"),
                     QStringLiteral("1"),    QStringLiteral("-l"),         QStringLiteral("1"),
                     QStringLiteral("-png"), QStringLiteral("-singlefile")};
    if (!antialias)
        args << QStringLiteral("-aa") << QStringLiteral("no") << QStringLiteral("-aaVector")
             << QStringLiteral("no");
    p.start(QStringLiteral("pdftoppm"), args << file << dir.filePath(QStringLiteral("page")));
    p.waitForFinished(30000);
    return QImage(dir.filePath(QStringLiteral("page.png")));
}

}  // namespace qv::testing
