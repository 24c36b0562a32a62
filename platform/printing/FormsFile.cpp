// Reading and atomic writing of the user's paper forms file.
#include "platform/printing/FormsFile_p.h"

#include "platform/core/Exception.h"
#include "platform/core/FileReplace_p.h"
#include "platform/printing/DriverModel_p.h"
#include "platform/printing/Spooler_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <cstdio>

namespace qv {
namespace {

// Keeps paper forms in memory by printer and mirrors them in a text file, one line per form with
// tabs between printer, name, width, height and number. The public calls that use the lists run
// Refresh first, which reads the file again if it has changed, so references and iterators into
// the lists must be taken after it. A change is made in memory and then saved with the whole file;
// if saving fails, Unsaved makes the next Refresh discard it. Forms that clash with a printer's
// own papers stay stored but are hidden from callers.
const QByteArray kSignature = "# qvpreview paper forms 1";
constexpr int32_t kMaxSide = 10'000'000;  // 10 m in 0.001 mm

// Names are stored percent-encoded: a tab, a newline or any other character stays data.
QByteArray Escaped(const QString& text) { return QUrl::toPercentEncoding(text); }
QString Unescaped(const QByteArray& text) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

void Report(const QString& path, const QString& what) {
    std::fprintf(stderr, "qvpreview: paper forms file %s: %s\n", qPrintable(path),
                 qPrintable(what));
}

bool SameName(const DescribedForm& a, const DescribedForm& b) { return a.Name == b.Name; }
bool SameNumber(const DescribedForm& a, const DescribedForm& b) { return a.Number == b.Number; }

// A paper the printer lists under the form's name or number: the form would hide it.
bool Shadows(const PrinterDescription& printer, const DescribedForm& form) {
    return std::any_of(printer.Papers.begin(), printer.Papers.end(), [&](const DescribedPaper& p) {
        return p.Name == form.Name || p.Number == form.Number;
    });
}

// The name must be shorter than CCHFORMNAME so that a terminating zero still fits a buffer of that
// size. Each side may be 1 to 10,000,000, and the number must lie above DMPAPER_USER, so 257 is
// the lowest.
bool SoundForm(const DescribedForm& f) {
    return !f.Name.isEmpty() && f.Name.size() < CCHFORMNAME && f.Width > 0 && f.Height > 0 &&
           f.Width <= kMaxSide && f.Height <= kMaxSide && f.Number > DMPAPER_USER;
}

}  // namespace

QString FormsFile::DefaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/qvpreview/paper-forms");
}

void FormsFile::Refresh() {
    const QString path = DefaultPath();
    const QFileInfo info(path);
    // A missing file is recorded as an invalid time and size -1, so its later appearance counts as
    // a change.
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    if (path == path_ && modified == modified_ && size == size_) return;
    // Remembered before the file is opened, so an unreadable file is reported once and not on
    // every call. Drop also needs path_ for its message.
    path_ = path;
    modified_ = modified;
    size_ = size;
    forms_.clear();
    dropped_.clear();
    shadowed_.clear();
    if (!info.exists()) return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Drop(QStringLiteral("cannot be read; it is replaced on the next change"));
        return;
    }
    const QList<QByteArray> lines = file.readAll().split('\n');
    // A missing signature is reported on stderr but does not stop the reading, and it is not
    // listed by Dropped().
    if (lines.isEmpty() || lines.front() != kSignature) {
        Report(path, QStringLiteral("has no signature"));
    }
    // Starts at the very first line, which the test for # skips when it is the signature, so that
    // n + 1 is the line's number in the file.
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QByteArray& line = lines.at(n);
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QList<QByteArray> fields = line.split('\t');
        DescribedForm form;
        bool ok = fields.size() == 5;
        if (ok) {
            bool w = false, h = false, k = false;
            form.Name = Unescaped(fields.at(1));
            form.Width = fields.at(2).toInt(&w);
            form.Height = fields.at(3).toInt(&h);
            const int number = fields.at(4).toInt(&k);
            // The clamp keeps the narrowing from wrapping round: 70000 becomes 65535, which
            // differs from number, so the line is refused below instead of passing as 4464.
            form.Number = static_cast<uint16_t>(std::clamp(number, 0, 0xFFFF));
            ok = w && h && k && number == form.Number && SoundForm(form);
        }
        if (!ok) {
            Drop(QStringLiteral("line %1 is damaged and left out").arg(n + 1));
            continue;
        }
        // The first entry of a name or a number is the printer's form; a later one is left out.
        std::vector<DescribedForm>& forms = forms_[Unescaped(fields.at(0))];
        const auto same = [&](bool (*match)(const DescribedForm&, const DescribedForm&)) {
            return std::any_of(forms.begin(), forms.end(),
                               [&](const DescribedForm& f) { return match(f, form); });
        };
        if (same(SameName) || same(SameNumber)) {
            Drop(QStringLiteral("line %1 repeats the name or number of another form of its "
                                "printer and is left out")
                     .arg(n + 1));
            continue;
        }
        forms.push_back(form);
    }
}

void FormsFile::Drop(const QString& what) {
    Report(path_, what);
    dropped_.push_back(what);
}

FormResult FormsFile::Save() {
    // A failed mkpath shows as a failed save below.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    // Rebuilt from the lists alone, so comments, damaged lines and repeats in the old file
    // disappear. Hidden forms are still in forms_ and are written too.
    QByteArray text = kSignature + '\n';
    for (const auto& [printer, forms] : forms_) {
        for (const DescribedForm& f : forms) {
            text += Escaped(printer) + '\t' + Escaped(f.Name) + '\t' + QByteArray::number(f.Width) +
                    '\t' + QByteArray::number(f.Height) + '\t' + QByteArray::number(f.Number) +
                    '\n';
        }
    }
    try {
        // Replaced whole, and a symbolic link in the file's place is replaced, not followed.
        ReplaceFile(path_, text);
    } catch (const EStreamError&) {
        return Unsaved();
    }
    // Recording the new file's time and size keeps the next Refresh from reading back what is
    // already in memory.
    const QFileInfo info(path_);
    modified_ = info.lastModified();
    size_ = info.size();
    return FormResult::Done;
}

FormResult FormsFile::Unsaved() {
    // DefaultPath never returns an empty string, so the next Refresh sees a different path and
    // reads the file even if its time and size are unchanged.
    path_.clear();
    return FormResult::CannotWrite;
}

std::vector<DescribedForm> FormsFile::Forms(const PrinterDescription& printer) {
    // Has to come before the reference below is taken, because it may clear shadowed_ and leave
    // that reference dangling.
    Refresh();
    std::vector<DescribedForm> forms;
    std::vector<QString>& shadowed = shadowed_[printer.Name];
    // Started afresh on each call, so repeated calls do not pile up the same messages.
    shadowed.clear();
    for (const DescribedForm& f : forms_[printer.Name]) {
        // A hidden form is not removed from forms_; it shows up again once the printer no longer
        // lists the paper it clashes with.
        if (Shadows(printer, f)) {
            shadowed.push_back(QStringLiteral("the form \"%1\" of %2 has the name or number of "
                                              "one of the printer's own papers and is left out")
                                   .arg(f.Name, printer.Name));
        } else {
            forms.push_back(f);
        }
    }
    return forms;
}

std::vector<QString> FormsFile::Dropped() {
    Refresh();
    // A copy, so the messages about hidden forms are not added to dropped_ again on each call.
    std::vector<QString> dropped = dropped_;
    for (const auto& [printer, forms] : shadowed_)
        dropped.insert(dropped.end(), forms.begin(), forms.end());
    return dropped;
}

FormResult FormsFile::Add(const std::optional<PrinterDescription>& printer,
                          const DescribedForm& form) {
    if (!printer) return FormResult::NoSuchPrinter;
    Refresh();
    PrinterDescription desc = *printer;
    // The stored list is used because it includes hidden forms. A new form that repeated the name
    // or number of one would be left out at the next reading.
    desc.Forms = forms_[printer->Name];
    if (driver::NameTaken(desc, form.Name)) return FormResult::NameTaken;
    DescribedForm added = form;
    // Numbered before the check, which tests the number too: a form that comes with 0 gets the
    // first free one, such as 257.
    added.Number = driver::FormNumber(desc, form);
    if (!SoundForm(added)) return FormResult::BadForm;
    forms_[printer->Name].push_back(added);
    return Save();
}

std::vector<DescribedForm>::iterator FormsFile::Find(const PrinterDescription& printer,
                                                     const QString& name) {
    std::vector<DescribedForm>& forms = forms_[printer.Name];
    return std::find_if(forms.begin(), forms.end(), [&](const DescribedForm& f) {
        // Hidden forms are passed over, so Set and Delete answer NoSuchForm for a form that
        // Forms() does not show.
        return f.Name == name && !Shadows(printer, f);
    });
}

FormResult FormsFile::Set(const std::optional<PrinterDescription>& printer, const QString& name,
                          const DescribedForm& form) {
    if (!printer) return FormResult::NoSuchPrinter;
    Refresh();
    auto it = Find(*printer, name);
    if (it == forms_[printer->Name].end()) return FormResult::NoSuchForm;
    // Only the two sides are taken from form; the stored name and number stay, so the change
    // cannot clash with another form.
    it->Width = form.Width;
    it->Height = form.Height;
    return Save();
}

FormResult FormsFile::Delete(const std::optional<PrinterDescription>& printer,
                             const QString& name) {
    if (!printer) return FormResult::NoSuchPrinter;
    Refresh();
    auto it = Find(*printer, name);
    if (it == forms_[printer->Name].end()) return FormResult::NoSuchForm;
    // The iterator points into this same list, and nothing has changed the list since Find.
    forms_[printer->Name].erase(it);
    return Save();
}

FormsFile& UserFormsFile() {
    // Made on the first call and shared from then on, so that callers see the same lists and the
    // same record of the file's state.
    static FormsFile file;
    return file;
}

}  // namespace qv
