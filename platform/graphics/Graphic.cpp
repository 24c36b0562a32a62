/*
 * Moves a graphic between a file and memory in one piece, leaving the format to LoadFromBytes and
 * SaveToBytes, and turns file errors into exceptions.
 */
#include "platform/graphics/Graphic.h"

#include "platform/core/Exception.h"

#include <QFile>

namespace qv {

TGraphic::~TGraphic() = default;

void TGraphic::LoadFromFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    LoadFromBytes(file.readAll());
}

void TGraphic::SaveToFile(const QString& fileName) const {
    // Encoded before the file is opened: opening truncates it, so an exception here leaves an
    // existing file as it was.
    const QByteArray bytes = SaveToBytes();
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFCreateError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
    if (file.write(bytes) != bytes.size()) throw EWriteError(QStringLiteral("Stream write error"));
}

}  // namespace qv
