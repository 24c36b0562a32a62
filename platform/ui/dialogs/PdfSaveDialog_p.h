#pragma once

// Private to the toolkit: not installed and not part of its API.
// The save dialog of the built-in PDF printer: where a job's file goes.

#include <QString>

class QWidget;

namespace qv::dialogs {

// Asks for a PDF file, starting at Path (folder and name); Path becomes the file chosen. False
// when the user cancelled. The dialog asks before it replaces a file.
bool AskPdfFile(QWidget* Owner, QString& Path);

}  // namespace qv::dialogs
