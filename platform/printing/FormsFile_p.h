#pragma once

// Private to the toolkit: not installed and not part of its API.
// The user paper forms of the CUPS queues and the PDF printer, kept per user and printer in one
// file under the user's configuration folder.

#include "platform/printing/FormResult.h"
#include "platform/printing/PrinterDescription.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace qv {

class FormsFile {
  public:
    // $XDG_CONFIG_HOME/qvpreview/paper-forms (or ~/.config/...), asked afresh on every use so
    // that a changed environment takes effect.
    static QString DefaultPath();

    std::vector<DescribedForm> Forms(const QString& printer);
    // `printer` is the printer's description (its listed papers and forms decide names and
    // numbers); none: the printer does not exist.
    FormResult Add(const std::optional<PrinterDescription>& printer, const DescribedForm& form);
    FormResult Set(const std::optional<PrinterDescription>& printer, const QString& name,
                   const DescribedForm& form);
    FormResult Delete(const std::optional<PrinterDescription>& printer, const QString& name);

  private:
    // Reads the file again when its path, time or size changed. A damaged line is reported on
    // stderr and left out; the next change writes the file anew with every sound entry.
    void Refresh();
    // Written whole to a temporary file that then replaces the old one.
    FormResult Save();
    // A change that could not be saved is dropped: the file is read again on the next use.
    FormResult Unsaved();
    // The printer's user form of that name, or the end of its list.
    std::vector<DescribedForm>::iterator Find(const QString& printer, const QString& name);

    QString path_;
    QDateTime modified_;
    qint64 size_ = -1;
    std::map<QString, std::vector<DescribedForm>> forms_;  // by printer
};

// The one forms file of the process.
FormsFile& UserFormsFile();

}  // namespace qv
