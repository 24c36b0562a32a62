#pragma once

// The application's printer object.

#include "platform/graphics/GdiTypes.h"
#include "platform/printing/GlobalMemory.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace qv {

class TCanvas;

enum TPrinterOrientation { poPortrait = 0, poLandscape = 1 };

// Size of the name buffers of GetPrinter / SetPrinter, in wide characters with the zero.
inline constexpr int32_t PrinterNameBufferSize = 512;

// The application's printer: one selected printer, its live device-mode block, a device
// context whose metrics follow that block, and print jobs rendered to PDF.
class TPrinter {
  public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // Printer names in enumeration order (hidden ones included); refreshed on every call.
    const QStringList& Printers();
    // The selected printer's position; the default printer when none was chosen; -1 when
    // no printer exists.
    int PrinterIndex();
    // -1: the default printer with a fresh default block; another position: that printer
    // with a fresh default block; the selected position: nothing. Raises EPrinter for an
    // invalid position or while printing.
    void SetPrinterIndex(int index);

    // Copies device, driver and port names (buffers of 512 wide characters, each may be
    // null) and gives the live block's handle, built from the driver's defaults if needed.
    void GetPrinter(char16_t* ADevice, char16_t* ADriver, char16_t* APort, HGLOBAL& ADeviceMode);
    // Selects the printer named ADevice. Same handle as the live block: re-read it;
    // another handle: adopt it and free the old one; 0: the driver's default block.
    // The device context is dropped in every case. Raises EPrinter for an unknown printer
    // (the handle is then not adopted) or while printing.
    void SetPrinter(const char16_t* ADevice, const char16_t* ADriver, const char16_t* APort,
                    HGLOBAL ADeviceMode);

    TPrinterOrientation Orientation();
    void SetOrientation(TPrinterOrientation value);
    int32_t Copies();
    void SetCopies(int32_t value);

    // Information DC built from the live block (during a job: the page's DC).
    HDC Handle();
    // Canvas of the current page during a job; an information canvas otherwise.
    TCanvas& Canvas();
    // Printable area in device pixels.
    int32_t PageWidth();
    int32_t PageHeight();

    const QString& Title() const;
    void SetTitle(const QString& value);

    void BeginDoc();
    void NewPage();
    void EndDoc();
    void Abort();
    bool Printing() const;
    bool Aborted() const;
    int32_t PageNumber() const;

    // Counters of the last finished or aborted job, for tests.
    int32_t LastJobPageCount() const;
    int32_t LastJobNewPageCount() const;

    // A job the printer's backend accepted: where it went. Serial counts the jobs handed over
    // in this process, so a caller can tell whether its own job reached one.
    struct HandedOverJob {
        uint64_t Serial = 0;
        QString Printer;
        QString File;  // the file it became, for a printer that writes files
        int32_t Pages = 0;
    };
    const HandedOverJob& LastHandedOverJob() const;

    // Drops the selection, the live block and the device context (the next call starts
    // from the default printer), for tests and after backends changed.
    void Reset();

  private:
    struct State;
    std::unique_ptr<State> d_;
};

// The printer object of the calling thread, shared by every component used on it: each thread
// selects, sets up and prints on its own. The main thread's lives as long as the program, a
// worker thread's until the thread ends.
TPrinter& Printer();

}  // namespace qv
