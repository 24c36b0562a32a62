#pragma once

// The Qt application that fonts, images and PDF output need, made on first use when the
// program has none.

namespace qv {

// Makes a QGuiApplication when the program has no application object (on the offscreen
// platform when there is no display and QT_QPA_PLATFORM is unset). Raises Exception when
// the program made a QCoreApplication, which cannot carry fonts. An application object that
// the program creates after this one ends the program with a message saying so (Qt allows
// one): a program with its own QApplication creates it before any engine, printer or font.
// Raises Exception when called first on a thread other than the main one.
void EnsureGuiApplication();

}  // namespace qv
