#include "platform/core/Exception.h"
#include "platform/graphics/EmfFormat.h"

namespace qv {

std::shared_ptr<const MetafileData> ReadWmf(const QByteArray&) {
    throw EInvalidGraphic(QStringLiteral("Invalid metafile"));
}

}  // namespace qv
