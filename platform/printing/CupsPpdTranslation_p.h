#pragma once

// Private to the toolkit: not installed and not part of its API.
// A PPD's own translations of its option, choice and group texts.

#include "platform/printing/DriverOptions.h"

#include <cups/ppd.h>

#include <QLocale>

#include <vector>

namespace qv::cups {

// Gives `options` (read from `ppd`) the texts the PPD has for `locale`: its
// "*ll_CC.Translation" or "*ll.Translation" lines for option and group names and its
// "*ll.Keyword Choice" lines for choices. A text the PPD does not translate stays as it is.
// libcups keeps only the lines of the process's language (LANG, LC_ALL) when it opens a PPD,
// so another locale finds none: the locale is asked rather than libcups' process-wide one, so
// that the texts never disagree with the dialog's own words.
void TranslateOptions(ppd_file_t* ppd, const QLocale& locale, std::vector<DriverOption>& options);

}  // namespace qv::cups
