// Writes one small valid file of every picture format into a folder, as the fuzzer's first
// corpus: fuzz_pictures_seeds FOLDER.

#include "platform/graphics/metafiles/Metafile.h"
#include "tests/support/PictureFixtures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

// The fuzzer's first byte picks the extension, in its order.
void WriteSeed(const QDir& folder, char index, const QString& name, const QByteArray& bytes) {
    QFile file(folder.filePath(name));
    // A seed that can't be opened is left out and the others are still written.
    if (!file.open(QIODevice::WriteOnly)) return;
    // The fuzzer strips this byte before loading, so the stored file is not a plain picture:
    // seed.png begins with the byte 5, and the PNG data starts after it.
    file.write(QByteArray(1, index) + bytes);
}

QByteArray SampleEmf() {
    qv::TMetafile metafile;
    metafile.SetMMWidth(1000);
    metafile.SetMMHeight(800);
    {
        // The canvas is destroyed at the end of this block, before the metafile is saved.
        qv::TMetafileCanvas canvas(metafile, nullptr);
        canvas.Rectangle(1, 1, 30, 20);
        canvas.TextOut(2, 2, QStringLiteral("Ab日本"));
    }
    return metafile.SaveToBytes();
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_pictures_seeds FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    folder.mkpath(".");
    using qv::testing::EncodeImage;
    const QImage image = qv::testing::SampleImage(12, 9);
    // Each index must equal the extension's position in the fuzzer's kExtensions, or the bytes
    // would be loaded as another format: 5 % 7 = 5 selects "png". A reordered list there needs the
    // same change here.
    WriteSeed(folder, 0, "seed.bmp", EncodeImage(image, "BMP"));
    WriteSeed(folder, 1, "seed.ico", EncodeImage(image, "ICO"));
    WriteSeed(folder, 2, "seed.emf", SampleEmf());
    WriteSeed(folder, 3, "seed.wmf", qv::testing::SampleWmf(200, 100));
    WriteSeed(folder, 4, "seed.jpg", EncodeImage(image, "JPEG"));
    WriteSeed(folder, 5, "seed.png", EncodeImage(image, "PNG"));
    WriteSeed(folder, 6, "seed.gif", EncodeImage(image, "GIF"));
    return 0;
}
