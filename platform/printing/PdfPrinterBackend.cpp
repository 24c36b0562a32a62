// The built-in printer that writes each job as a PDF file.

#include "platform/printing/PdfPrinterBackend_p.h"

#include "platform/core/Exception.h"
#include "platform/core/FileReplace_p.h"
#include "platform/printing/FormsFile_p.h"
#include "platform/printing/Spooler_p.h"
#include "platform/printing/StandardDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextBoundaryFinder>

namespace qv {
namespace {

// Describes a single built-in printer with fixed capabilities and turns each submitted job into a
// new PDF file. Submit reads the finished job file, adds the number of copies through WithCopies
// if the job's block asks for more than one, and writes the result under a name from TargetFile
// that is not yet taken. The form calls pass a fresh Describe result to the shared forms file,
// which is also where Describe gets the user's forms.
constexpr int32_t kPdfResolution = 600;

// Characters that would make a name read otherwise than it is: controls (C0, DEL, C1) and the
// bidirectional embeddings, overrides and isolates.
bool Hidden(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

QString SafeFileName(const QString& title) {
    QString name;
    for (char32_t c : title.toUcs4()) {
        if (Hidden(c)) continue;
        if (c == u'/' || c == u'\\' || c == u':') c = u'_';
        name += QString::fromUcs4(&c, 1);
    }
    name = name.trimmed();
    if (name.isEmpty() || name.startsWith(u'.')) name.prepend(QStringLiteral("document"));
    return name;
}

// base + suffix as a file name the file system takes (at most NAME_MAX bytes), base shortened
// at a character boundary when it is too long.
QString FittedName(QString base, const QString& suffix) {
    constexpr qsizetype kNameMax = 255;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, base);
    characters.toEnd();
    while (QFile::encodeName(base + suffix).size() > kNameMax &&
           characters.toPreviousBoundary() > 0)
        base.truncate(characters.position());
    return base + suffix;
}

// A name is taken by whatever stands there, also a symbolic link to nothing (a new file cannot
// be made through it).
bool Taken(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

}  // namespace

QString PdfPrinterBackend::PrinterName() { return QStringLiteral("qvPreview PDF"); }

QString PdfPrinterBackend::DriverName() const { return QStringLiteral("PDF"); }

std::vector<PrinterDescription> PdfPrinterBackend::Enumerate() {
    // Describe answers nullopt only for a foreign name, so the result can be dereferenced here.
    return {*Describe(PrinterName())};
}

std::optional<PrinterDescription> PdfPrinterBackend::Describe(const QString& printer) {
    if (printer != PrinterName()) return std::nullopt;
    PrinterDescription d;
    d.Name = PrinterName();
    d.Port = QStringLiteral("FILE:");
    d.IsDefault = true;
    d.Fields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES |
               DM_COLOR | DM_PRINTQUALITY | DM_YRESOLUTION | DM_FORMNAME;
    for (int16_t n : {DMPAPER_A3, DMPAPER_A4, DMPAPER_A5, DMPAPER_A6, DMPAPER_B4, DMPAPER_B5,
                      DMPAPER_B6_JIS, DMPAPER_JAPANESE_POSTCARD, DMPAPER_LETTER, DMPAPER_LEGAL,
                      DMPAPER_EXECUTIVE, DMPAPER_TABLOID}) {
        d.Papers.push_back(StandardPaper(n));
    }
    d.DefaultPaper = DMPAPER_A4;
    d.XResolution = kPdfResolution;
    d.YResolution = kPdfResolution;
    d.Resolutions = {{300, 300}, {600, 600}, {1200, 1200}};
    d.ColorDevice = true;
    d.DefaultColor = DMCOLOR_COLOR;
    d.BitsPerPixel = 24;
    d.MinExtentWidth = 1;
    d.MinExtentHeight = 1;
    d.MaxExtentWidth = INT16_MAX;
    d.MaxExtentHeight = INT16_MAX;
    d.Forms = UserFormsFile().Forms(d);
    return d;
}

FormResult PdfPrinterBackend::AddForm(const QString& printer, const DescribedForm& form) {
    // For an unknown printer Describe gives nullopt, which the forms file answers with
    // NoSuchPrinter.
    return UserFormsFile().Add(Describe(printer), form);
}

FormResult PdfPrinterBackend::SetForm(const QString& printer, const QString& name,
                                      const DescribedForm& form) {
    return UserFormsFile().Set(Describe(printer), name, form);
}

FormResult PdfPrinterBackend::DeleteForm(const QString& printer, const QString& name) {
    return UserFormsFile().Delete(Describe(printer), name);
}

QString PdfPrinterBackend::TargetFile(const QString& title) const {
    QString folder;
    QString base;
    if (outputPath_.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        const QFileInfo info(outputPath_);
        folder = info.absolutePath();
        base = info.completeBaseName();
    } else {
        folder = outputPath_;
        if (folder.isEmpty()) {
            // The documents folder is made when missing, but never a home folder that is.
            if (!QFileInfo(QDir::homePath()).isDir()) {
                throw EPrinter(
                    QStringLiteral("The home folder \"%1\" does not exist").arg(QDir::homePath()));
            }
            folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        }
        if (folder.isEmpty()) folder = QDir::homePath();
        base = SafeFileName(title);
    }
    const QDir dir(folder);
    QString candidate = dir.filePath(FittedName(base, QStringLiteral(".pdf")));
    for (int n = 2; Taken(candidate); ++n) {
        candidate = dir.filePath(FittedName(base, QStringLiteral(" (%1).pdf").arg(n)));
    }
    return candidate;
}

void PdfPrinterBackend::Submit(const PrintJob& job) {
    QFile in(job.PdfFile);
    if (!in.open(QIODevice::ReadOnly)) throw EPrinter(QStringLiteral("Cannot read the print job"));
    const QByteArray pdf = in.readAll();
    QString target = TargetFile(job.Title);
    // Where no program named the file, a program with a display asks the user.
    IStandardDialogDriver* dialogs = StandardDialogDriver();
    if (outputPath_.isEmpty() && dialogs != nullptr) {
        if (!dialogs->ExecutePdfSaveDialog(target))
            throw EPrintCancelled(QStringLiteral("The print was cancelled"));
        if (QFileInfo::exists(target)) {
            // The user agreed to replace it: a failed save leaves the old file as it was.
            ReplaceFile(target, pdf);
            lastFile_ = target;
            return;
        }
    }
    QDir().mkpath(QFileInfo(target).absolutePath());
    // NewOnly: a file that appeared meanwhile is never overwritten either.
    // Unbuffered: a failed write shows here, and closing has nothing left to fail on.
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        throw EPrinter(QStringLiteral("Cannot create the PDF file \"%1\"").arg(target));
    }
    if (out.write(pdf) != pdf.size() || !out.flush()) {
        const QString why = out.errorString();
        out.close();
        QFile::remove(target);  // the write error raised below is the one to report
        throw EPrinter(QStringLiteral("Cannot write the PDF file \"%1\": %2").arg(target, why));
    }
    lastFile_ = target;
}

}  // namespace qv
