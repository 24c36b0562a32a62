#pragma once

// The shared printer object as the tests see it: its live block and its selected printer.

#include "platform/printing/DevMode.h"
#include "platform/printing/GlobalMemory.h"
#include "platform/printing/Printer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstring>

namespace qv::test {

// The shared printer object's live block, byte for byte.
inline QByteArray LiveBlock() {
    HGLOBAL handle = 0;
    Printer().GetPrinter(nullptr, nullptr, nullptr, handle);
    const GlobalLockGuard lock(handle);
    return QByteArray(static_cast<const char*>(lock.Data()), static_cast<qsizetype>(lock.Size()));
}

// The public part of a block; fields past the end of a short block read zero.
inline DEVMODEW PublicPart(const QByteArray& block) {
    DEVMODEW devMode{};
    std::memcpy(&devMode, block.constData(),
                std::min(sizeof devMode, static_cast<std::size_t>(block.size())));
    return devMode;
}

inline DEVMODEW LiveDevMode() { return PublicPart(LiveBlock()); }

// The name of the printer the shared printer object has selected; empty when none is.
inline QString SelectedPrinter() {
    const QStringList& printers = Printer().Printers();
    const int index = Printer().PrinterIndex();
    return index >= 0 && index < printers.size() ? printers.at(index) : QString();
}

}  // namespace qv::test
