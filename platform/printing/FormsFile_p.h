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

    // The printer's forms, without one that has the name or number of a paper the printer
    // lists (it would hide that paper).
    std::vector<DescribedForm> Forms(const PrinterDescription& printer);
    // What was left out at the file's last reading, and the forms Forms() left out since then,
    // each saying which and why.
    std::vector<QString> Dropped();
    // `printer` is the printer's description (its listed papers and forms decide names and
    // numbers); none: the printer does not exist.
    FormResult Add(const std::optional<PrinterDescription>& printer, const DescribedForm& form);
    FormResult Set(const std::optional<PrinterDescription>& printer, const QString& name,
                   const DescribedForm& form);
    FormResult Delete(const std::optional<PrinterDescription>& printer, const QString& name);

  private:
    // Reads the file again when its path, time or size changed. A damaged line, or one that
    // repeats the name or number of an earlier form of its printer, is reported (on stderr and
    // through Dropped()) and left out; the next change writes the file anew without it.
    void Refresh();
    void Drop(const QString& what);
    // Written whole to a temporary file that then replaces the old one.
    FormResult Save();
    // A change that could not be saved is dropped: the file is read again on the next use.
    FormResult Unsaved();
    // The printer's user form of that name, or the end of its list; a form that hides one of
    // the printer's papers is not found.
    std::vector<DescribedForm>::iterator Find(const PrinterDescription& printer,
                                              const QString& name);

    QString path_;
    QDateTime modified_;
    qint64 size_ = -1;
    std::map<QString, std::vector<DescribedForm>> forms_;  // by printer
    std::vector<QString> dropped_;                         // at the last reading
    std::map<QString, std::vector<QString>> shadowed_;     // by printer, at its last Forms()
};

// The one forms file of the process.
FormsFile& UserFormsFile();

}  // namespace qv
