#pragma once

// Files of the source tree that the metafile tests read: other programs' files, fuzz inputs.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace qv::test {

// path: from the top of the source tree.
inline QByteArray SourceFile(const QString& path) {
    QFile file(QStringLiteral(QV_SOURCE_DIR "/") + path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

}  // namespace qv::test
