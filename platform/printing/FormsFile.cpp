// Reading and atomic writing of the user's paper forms file.
#include "platform/printing/FormsFile_p.h"

#include "platform/printing/DriverModel_p.h"
#include "platform/printing/Spooler_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <cstdio>

namespace qv {
namespace {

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
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    if (path == path_ && modified == modified_ && size == size_) return;
    path_ = path;
    modified_ = modified;
    size_ = size;
    forms_.clear();
    if (!info.exists()) return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Report(path, QStringLiteral("cannot be read; it is replaced on the next change"));
        return;
    }
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty() || lines.front() != kSignature) {
        Report(path, QStringLiteral("has no signature"));
    }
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
            form.Number = static_cast<uint16_t>(std::clamp(number, 0, 0xFFFF));
            ok = w && h && k && number == form.Number && SoundForm(form);
        }
        if (!ok) {
            Report(path, QStringLiteral("line %1 is damaged and left out").arg(n + 1));
            continue;
        }
        forms_[Unescaped(fields.at(0))].push_back(form);
    }
}

FormResult FormsFile::Save() {
    // A failed mkpath shows as a failed open below.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) return Unsaved();
    QByteArray text = kSignature + '\n';
    for (const auto& [printer, forms] : forms_) {
        for (const DescribedForm& f : forms) {
            text += Escaped(printer) + '\t' + Escaped(f.Name) + '\t' + QByteArray::number(f.Width) +
                    '\t' + QByteArray::number(f.Height) + '\t' + QByteArray::number(f.Number) +
                    '\n';
        }
    }
    file.write(text);  // a failed write makes commit() fail
    if (!file.commit()) return Unsaved();
    const QFileInfo info(path_);
    modified_ = info.lastModified();
    size_ = info.size();
    return FormResult::Done;
}

FormResult FormsFile::Unsaved() {
    path_.clear();
    return FormResult::CannotWrite;
}

std::vector<DescribedForm> FormsFile::Forms(const QString& printer) {
    Refresh();
    auto it = forms_.find(printer);
    return it == forms_.end() ? std::vector<DescribedForm>{} : it->second;
}

FormResult FormsFile::Add(const std::optional<PrinterDescription>& printer,
                          const DescribedForm& form) {
    if (!printer) return FormResult::NoSuchPrinter;
    Refresh();
    PrinterDescription desc = *printer;
    desc.Forms = forms_[printer->Name];
    if (driver::NameTaken(desc, form.Name)) return FormResult::NameTaken;
    DescribedForm added = form;
    added.Number = driver::FormNumber(desc, form);
    if (!SoundForm(added)) return FormResult::BadForm;
    forms_[printer->Name].push_back(added);
    return Save();
}

std::vector<DescribedForm>::iterator FormsFile::Find(const QString& printer, const QString& name) {
    std::vector<DescribedForm>& forms = forms_[printer];
    return std::find_if(forms.begin(), forms.end(),
                        [&](const DescribedForm& f) { return f.Name == name; });
}

FormResult FormsFile::Set(const std::optional<PrinterDescription>& printer, const QString& name,
                          const DescribedForm& form) {
    if (!printer) return FormResult::NoSuchPrinter;
    Refresh();
    auto it = Find(printer->Name, name);
    if (it == forms_[printer->Name].end()) return FormResult::NoSuchForm;
    it->Width = form.Width;
    it->Height = form.Height;
    return Save();
}

FormResult FormsFile::Delete(const std::optional<PrinterDescription>& printer,
                             const QString& name) {
    if (!printer) return FormResult::NoSuchPrinter;
    Refresh();
    auto it = Find(printer->Name, name);
    if (it == forms_[printer->Name].end()) return FormResult::NoSuchForm;
    forms_[printer->Name].erase(it);
    return Save();
}

FormsFile& UserFormsFile() {
    static FormsFile file;
    return file;
}

}  // namespace qv
