// The picture base class: loading from and saving to files.

#include "platform/graphics/images/Graphic.h"

#include "platform/core/Streams.h"

namespace qv {

TGraphic::~TGraphic() = default;

void TGraphic::LoadFromFile(const QString& fileName) {
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromBytes(file.ReadAll());
}

void TGraphic::SaveToFile(const QString& fileName) const {
    const QByteArray bytes = SaveToBytes();
    TFileStream file(fileName, fmCreate);
    file.WriteBuffer(bytes.constData(), bytes.size());
}

}  // namespace qv
