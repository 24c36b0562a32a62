#pragma once

// A metafile played onto a white image, as a test compares what it draws.

#include "platform/graphics/dc/Surfaces.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "tests/graphics/Pixels.h"

#include <gtest/gtest.h>

namespace qv::test {

// Played into the whole of a size.cx x size.cy image.
inline QImage Played(const TMetafile& metafile, SIZE size) {
    QImage image = WhiteImage(size.cx, size.cy);
    auto dc = CreateImageDC(image);
    const RECT all{0, 0, size.cx, size.cy};
    EXPECT_TRUE(PlayEnhMetaFile(dc.get(), metafile.Handle(), &all));
    dc.reset();
    return image;
}

// Played at the size of its reference device.
inline QImage Played(const TMetafile& metafile) {
    return Played(metafile, SIZE{metafile.Width(), metafile.Height()});
}

}  // namespace qv::test
