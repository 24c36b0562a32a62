#pragma once

// The Qt application that fonts, images and PDF output need, made on first use when the
// program has none.

namespace qv {

// Makes a QGuiApplication when the program has no application object (on the offscreen
// platform when there is no display and QT_QPA_PLATFORM is unset). Raises Exception when
// the program made a QCoreApplication, which cannot carry fonts.
void EnsureGuiApplication();

}  // namespace qv
