// Writes a few device-mode blocks into a folder, as the device-mode fuzzer's first corpus:
// fuzz_printing_devmode_seeds FOLDER. The first byte of each picks the printer as the fuzzer
// reads it (bit 7: through an opened handle).

#include "fuzz/core/FuzzApplication.h"
#include "fuzz/printing/FuzzPrinters.h"
#include "platform/printing/DevMode.h"
#include "platform/printing/Spooler_p.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace qv;

std::vector<uint8_t> DefaultBlock(const QString& printer) {
    const std::u16string name(reinterpret_cast<const char16_t*>(printer.utf16()),
                              static_cast<std::size_t>(printer.size()));
    const int32_t size = DocumentPropertiesW(0, 0, name.c_str(), nullptr, nullptr, 0);
    std::vector<uint8_t> block(static_cast<std::size_t>(size));
    DocumentPropertiesW(0, 0, name.c_str(), reinterpret_cast<DEVMODEW*>(block.data()), nullptr,
                        DM_OUT_BUFFER);
    return block;
}

// The printer's default block, edited, cut to `keep` bytes (0: whole).
void WriteSeed(const QDir& folder, const QString& file, uint8_t selector,
               const std::function<void(DEVMODEW&)>& edit, std::size_t keep = 0) {
    const auto& names = qv::fuzz::PrinterNames();
    std::vector<uint8_t> block = DefaultBlock(names[(selector & 0x7F) % names.size()]);
    DEVMODEW dm{};
    std::memcpy(&dm, block.data(), sizeof dm);
    edit(dm);
    std::memcpy(block.data(), &dm, sizeof dm);
    if (keep != 0) block.resize(keep);
    QFile out(folder.filePath(file));
    if (!out.open(QIODevice::WriteOnly)) return;
    out.write(QByteArray(1, static_cast<char>(selector)));
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_printing_devmode_seeds FOLDER\n");
        return 2;
    }
    qv::fuzz::StartApplication(&argc, &argv);
    qv::fuzz::InstallSamplePrinters();
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const auto unchanged = [](DEVMODEW&) {};
    WriteSeed(folder, QStringLiteral("laser-default"), 0, unchanged);
    WriteSeed(folder, QStringLiteral("hidden-default-opened"), 0x81, unchanged);
    WriteSeed(folder, QStringLiteral("dotmatrix-default"), 2, unchanged);
    WriteSeed(folder, QStringLiteral("plain-default-opened"), 0x83, unchanged);
    WriteSeed(folder, QStringLiteral("laser-a3-landscape-duplex"), 0, [](DEVMODEW& dm) {
        dm.dmOrientation = DMORIENT_LANDSCAPE;
        dm.dmPaperSize = DMPAPER_A3;
        dm.dmDuplex = DMDUP_VERTICAL;
        dm.dmCopies = 5;
    });
    WriteSeed(folder, QStringLiteral("laser-user-size"), 0, [](DEVMODEW& dm) {
        dm.dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
        dm.dmPaperSize = DMPAPER_USER;
        dm.dmPaperWidth = 1000;
        dm.dmPaperLength = 1480;
    });
    // An older, shorter public part with no private part.
    WriteSeed(
        folder, QStringLiteral("dotmatrix-short-public"), 2,
        [](DEVMODEW& dm) {
            dm.dmSize = offsetof(DEVMODEW, dmFormName);
            dm.dmDriverExtra = 0;
        },
        offsetof(DEVMODEW, dmFormName));
    // A header that claims more than the block holds.
    WriteSeed(
        folder, QStringLiteral("laser-overclaiming"), 0,
        [](DEVMODEW& dm) { dm.dmDriverExtra = 4000; }, sizeof(DEVMODEW) + 8);
    return 0;
}
