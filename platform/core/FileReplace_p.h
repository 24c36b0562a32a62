#pragma once

// Private to the toolkit: not installed and not part of its API.
// Replacing a file as a whole: the old contents stay until the new ones are safely on disk.

#include <QByteArray>
#include <QString>

namespace qv {

// Writes bytes to a temporary file beside path (every write, the sync and the rename checked)
// and then puts it in path's place. Raises EFCreateError when the temporary file cannot be
// created or path cannot be replaced, EWriteError when the bytes cannot be written; path is
// then as it was and no temporary file is left. Temporary files of earlier saves to path that
// were interrupted (no live process holds them) are removed first.
void ReplaceFile(const QString& path, const QByteArray& bytes);

}  // namespace qv
