#pragma once

// The language of the toolkit's own texts.

#include <QLocale>

namespace qv {

// Installs the translations of our own texts that `Locale` reads: ours are written in
// Japanese, so every other locale gets them in English; the driver's public words ("Paper
// size") are English and read Japanese under a Japanese locale. Replaces what an earlier call
// installed. Needs a QCoreApplication.
void UseOwnTexts(const QLocale& Locale);

}  // namespace qv
