#pragma once

// The user paper forms of the CUPS queues and the PDF printer, kept per user and printer in one
// file under the user's configuration folder.

#include "platform/printing/PrinterDescription.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace qv {

class FormsFile {
  public:
    // $XDG_CONFIG_HOME/qvpreview/paper-forms (or ~/.config/...), asked afresh on every use so
    // that a changed environment takes effect.
    static QString DefaultPath();

    std::vector<DescribedForm> Forms(const QString& printer);
    // 0 or an ERROR_* code, as the spooler's form calls answer. `printer` is the printer's
    // description (its listed papers and forms decide names and numbers).
    uint32_t Add(const PrinterDescription& printer, const DescribedForm& form);
    uint32_t Set(const PrinterDescription& printer, const QString& name, const DescribedForm& form);
    uint32_t Delete(const PrinterDescription& printer, const QString& name);

  private:
    // Reads the file again when its path, time or size changed. A damaged line is reported on
    // stderr and left out; the next change writes the file anew with every sound entry.
    void Refresh();
    // Written whole to a temporary file that then replaces the old one.
    uint32_t Save();

    QString path_;
    QDateTime modified_;
    qint64 size_ = -1;
    std::map<QString, std::vector<DescribedForm>> forms_;  // by printer
};

// The one forms file of the process.
FormsFile& UserFormsFile();

}  // namespace qv
