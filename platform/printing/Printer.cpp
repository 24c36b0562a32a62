// The application's printer object: selection, device-mode block, device context, jobs.

#include "platform/printing/Printer.h"

#include "platform/core/Exception.h"
#include "platform/graphics/ApplicationStart.h"
#include "platform/graphics/dc/Canvas.h"
#include "platform/graphics/dc/Surfaces.h"
#include "platform/graphics/pdf/PdfDocument_p.h"
#include "platform/printing/DriverModel_p.h"
#include "platform/printing/PrintingSystem_p.h"
#include "platform/printing/Spooler_p.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryFile>
#include <QThread>

#include <algorithm>
#include <cstring>

namespace qv {
namespace {

// The public part at the head of a whole block.
DEVMODEW PublicOf(const std::vector<uint8_t>& block) {
    // The bytes are copied because a byte vector holds no DEVMODEW object to refer to. The block
    // must hold at least sizeof(DEVMODEW) bytes, which is not checked here.
    DEVMODEW dm{};
    std::memcpy(&dm, block.data(), sizeof dm);
    return dm;
}

// A null buffer means the caller does not want this text. Any other buffer must have room for
// PrinterNameBufferSize characters.
void CopyOut(const QString& text, char16_t* buffer) {
    if (buffer != nullptr) driver::CopyName(text, buffer, PrinterNameBufferSize);
}

QString FromBuffer(const char16_t* buffer) {
    return buffer == nullptr ? QString() : driver::NameFrom(buffer, PrinterNameBufferSize);
}

[[noreturn]] void RaiseWhilePrinting() {
    throw EPrinter(QStringLiteral("Cannot perform this operation while printing"));
}

struct Job {
    printing_internal::ResolvedPrinter printer;
    std::vector<uint8_t> block;
    std::unique_ptr<QTemporaryFile> file;
    std::unique_ptr<pdf::PdfDocument> document;
    std::unique_ptr<DC> pageDc;
    QSizeF sheet;        // points
    QTransform toSheet;  // device pixels -> points from the sheet's corner
};

// The file keeps the first failed write (a full disk) in its error state.
bool JobFileFailed(QTemporaryFile& file) {
    // Flushing pushes buffered data out first, so that a write that fails only at that point is
    // noticed as well.
    return !file.flush() || file.error() != QFileDevice::NoError;
}

[[noreturn]] void RaiseJobFileFailed(QTemporaryFile& file) {
    throw EPrinter(QStringLiteral("Cannot write the print job: %1").arg(file.errorString()));
}

// Runs a step of the job's writing; a write the file refused, or anything the document could
// not write, raises the printer's error.
template <typename Step>
void WriteJob(QTemporaryFile& file, Step step) {
    try {
        step();
    } catch (const EWriteError& e) {
        if (file.error() != QFileDevice::NoError) RaiseJobFileFailed(file);
        throw EPrinter(QStringLiteral("Cannot write the print job: %1").arg(e.Message()));
    }
}

}  // namespace

struct TPrinter::State {
    QStringList printers;
    QString selected;  // empty: the default printer
    // Owned here, although GetPrinter lets callers see the handle and they may free it, so its
    // size is checked before each use.
    HGLOBAL block = 0;
    std::unique_ptr<DC> infoDc;
    TCanvas canvas;
    HDC canvasDc = nullptr;
    QString title;

    std::unique_ptr<Job> job;
    bool aborted = false;
    int32_t pageNumber = 0;
    int32_t newPages = 0;
    int32_t lastPages = 0;
    int32_t lastNewPages = 0;
    HandedOverJob handedOver;

    void BindCanvas(HDC dc) {
        // Binding the same DC again does nothing. Code that needs a fresh binding to an unchanged
        // DC has to bind nullptr first, as NewPage does.
        if (canvasDc == dc) return;
        canvas.SetHandle(dc);
        canvasDc = dc;
    }

    void DropDc() {
        // The canvas is released before the information DC is destroyed, so it never keeps a
        // dangling handle. During a job it is bound to the page DC and stays there.
        if (!job) BindCanvas(nullptr);
        infoDc.reset();
    }

    // No printer to work with: the chosen one by name, or none at all.
    [[noreturn]] void RaiseNotAvailable() const {
        if (selected.isEmpty())
            throw EPrinter(QStringLiteral("There is no default printer currently selected"));
        throw EPrinter(QStringLiteral("The printer \"%1\" is not available").arg(selected));
    }

    void FreeBlock() {
        // If a caller has already freed the block, GlobalFree finds no entry and does nothing,
        // because handles are not reused.
        if (block != 0) GlobalFree(block);
        block = 0;
    }

    // The selected printer, or the default one when none was chosen. A chosen printer that
    // went away, or whose details cannot be read, is none: never another in its place.
    std::optional<printing_internal::ResolvedPrinter> Current() {
        if (!selected.isEmpty()) return printing_internal::Resolve(selected);
        const std::vector<printing_internal::PrinterRef> all = printing_internal::EnumerateAll();
        const int index = printing_internal::DefaultIndex(all);
        if (index < 0) return std::nullopt;
        return printing_internal::Describe(all[static_cast<std::size_t>(index)]);
    }

    // Position of the selected printer in `all`, else of the default one.
    int IndexIn(const std::vector<printing_internal::PrinterRef>& all) const {
        if (!selected.isEmpty()) {
            for (std::size_t i = 0; i < all.size(); ++i) {
                if (all[i].Identity.Name == selected) return static_cast<int>(i);
            }
        }
        return printing_internal::DefaultIndex(all);
    }

    // The live block, built from the driver's defaults when there is none (or it was freed).
    HGLOBAL EnsureBlock(const printing_internal::ResolvedPrinter& printer) {
        if (block != 0 && GlobalSize(block) >= sizeof(DEVMODEW)) return block;
        FreeBlock();
        const std::vector<uint8_t> defaults =
            driver::DefaultBlock(printer.Description, *printer.Backend);
        // When memory is short the handle is 0, the lock yields no data and nothing is copied.
        // ValidatedBlock then falls back to the driver's defaults.
        block = GlobalAlloc(GHND, defaults.size());
        GlobalLockGuard lock(block);
        if (lock.Data() != nullptr) std::memcpy(lock.Data(), defaults.data(), defaults.size());
        return block;
    }

    // A validated copy of the live block: metrics never rely on what a caller wrote into it.
    std::vector<uint8_t> ValidatedBlock(const printing_internal::ResolvedPrinter& printer) {
        EnsureBlock(printer);
        std::vector<uint8_t> result(driver::BlockSize(printer.Description));
        GlobalLockGuard lock(block);
        // The merge writes into a separate buffer, so the live block keeps whatever the caller put
        // there. If the merge refuses the block, the defaults take its place in the result.
        if (lock.Data() == nullptr || !driver::MergeBlock(printer.Description, *printer.Backend,
                                                          static_cast<const uint8_t*>(lock.Data()),
                                                          lock.Size(), result.data())) {
            result = driver::DefaultBlock(printer.Description, *printer.Backend);
        }
        return result;
    }

    // Changes the live block through the driver (so the result is valid) and drops the DC.
    void EditBlock(const std::function<void(DEVMODEW&)>& edit) {
        // A job works with its own copy of the block taken in BeginDoc, so a change made now could
        // not reach it.
        if (job) RaiseWhilePrinting();
        auto printer = Current();
        if (!printer) return;  // no printer: nothing to change, as the component expects
        std::vector<uint8_t> edited = ValidatedBlock(*printer);
        // Just the public part is edited. It is copied back over the head of the block, so the
        // driver's private data behind it is passed on to the merge.
        DEVMODEW dm = PublicOf(edited);
        edit(dm);
        std::memcpy(edited.data(), &dm, sizeof dm);
        std::vector<uint8_t> merged(edited.size());
        // `edited` is a whole validated block of this printer: the merge cannot refuse it.
        driver::MergeBlock(printer->Description, *printer->Backend, edited.data(), edited.size(),
                           merged.data());
        // With an unchanged size the block is rewritten in place, so a handle handed out by
        // GetPrinter stays valid and shows the new settings. Otherwise a new block with a new
        // handle replaces it.
        if (GlobalSize(block) != merged.size()) {
            FreeBlock();
            block = GlobalAlloc(GHND, merged.size());
        }
        GlobalLockGuard lock(block);
        if (lock.Data() != nullptr) std::memcpy(lock.Data(), merged.data(), merged.size());
        DropDc();
    }

    std::optional<DEVMODEW> PublicPart() {
        auto printer = Current();
        if (!printer) return std::nullopt;
        return PublicOf(ValidatedBlock(*printer));
    }

    DeviceCaps Metrics() {
        auto printer = Current();
        if (!printer) {
            // Without a printer the information DC measures nothing.
            return DeviceCaps{.LogPixelsX = 0, .LogPixelsY = 0, .BitsPixel = 1};
        }
        return driver::Metrics(printer->Description, PublicOf(ValidatedBlock(*printer)));
    }

    void FinishJob() {
        // The counts are saved before they are cleared, for aborted jobs too. The canvas lets go
        // of the page DC before the job that owns it is destroyed.
        lastPages = pageNumber;
        lastNewPages = newPages;
        BindCanvas(nullptr);
        job.reset();
        pageNumber = 0;
    }
};

TPrinter::TPrinter() : d_(std::make_unique<State>()) {}

TPrinter::~TPrinter() {
    // A running job is dropped without being submitted. The canvas is then unbound and the block
    // freed, since State has no destructor that would free a plain handle.
    Abort();
    d_->BindCanvas(nullptr);
    d_->FreeBlock();
}

const QStringList& TPrinter::Printers() {
    // The list is refreshed here, while PrinterIndex and SetPrinterIndex work on what EnumerateAll
    // returns without asking for a refresh. The returned reference is to a member that the next
    // call rewrites.
    PrintingSystem::RefreshPrinters();
    d_->printers.clear();
    for (const printing_internal::PrinterRef& r : printing_internal::EnumerateAll()) {
        d_->printers.append(r.Identity.Name);
    }
    return d_->printers;
}

int TPrinter::PrinterIndex() { return d_->IndexIn(printing_internal::EnumerateAll()); }

void TPrinter::SetPrinterIndex(int index) {
    if (d_->job) RaiseWhilePrinting();
    const std::vector<printing_internal::PrinterRef> all = printing_internal::EnumerateAll();
    // Index -1 selects the printer that is the default now and stores its name, so a later change
    // of the default does not move the selection.
    if (index == -1) {
        const int def = printing_internal::DefaultIndex(all);
        if (def < 0)
            throw EPrinter(QStringLiteral("There is no default printer currently selected"));
        d_->selected = all[static_cast<std::size_t>(def)].Identity.Name;
    } else {
        if (index < 0 || static_cast<std::size_t>(index) >= all.size()) {
            throw EPrinter(QStringLiteral("Printer selected is not valid"));
        }
        // Choosing the current printer again keeps its block and with it the settings made so far.
        // Without this test they would return to the driver's defaults.
        if (index == d_->IndexIn(all) && d_->block != 0) return;
        d_->selected = all[static_cast<std::size_t>(index)].Identity.Name;
    }
    // The block belongs to the previous printer. EnsureBlock builds a new one when it is next
    // needed.
    d_->FreeBlock();
    d_->DropDc();
}

void TPrinter::GetPrinter(char16_t* ADevice, char16_t* ADriver, char16_t* APort,
                          HGLOBAL& ADeviceMode) {
    auto printer = d_->Current();
    if (!printer) d_->RaiseNotAvailable();
    if (d_->selected.isEmpty()) d_->selected = printer->Description.Name;
    CopyOut(printer->Description.Name, ADevice);
    CopyOut(printer->Backend->DriverName(), ADriver);
    CopyOut(printer->Description.Port, APort);
    ADeviceMode = d_->EnsureBlock(*printer);
}

void TPrinter::SetPrinter(const char16_t* ADevice, const char16_t* /*ADriver*/,
                          const char16_t* /*APort*/, HGLOBAL ADeviceMode) {
    if (d_->job) RaiseWhilePrinting();
    // The name is resolved before anything changes, so an unknown printer leaves the selection and
    // block as they were, and the passed handle stays with the caller.
    auto printer = printing_internal::Resolve(FromBuffer(ADevice));
    if (!printer) throw EPrinter(QStringLiteral("Printer selected is not valid"));
    d_->selected = printer->Description.Name;
    // A usable handle passes into this object's ownership, and the previous block is freed. When
    // the caller hands back the same handle, freeing it would destroy the very block being set.
    if (ADeviceMode != d_->block) {
        d_->FreeBlock();
        // A handle that is not a live block counts as none: the driver's defaults.
        if (GlobalSize(ADeviceMode) >= sizeof(DEVMODEW)) d_->block = ADeviceMode;
    }
    d_->EnsureBlock(*printer);
    // This is needed even for the same handle, since the caller may have edited the block's
    // contents and the cached metrics would be out of date.
    d_->DropDc();
}

TPrinterOrientation TPrinter::Orientation() {
    const auto dm = d_->PublicPart();
    // Without any printer the answer is portrait.
    return dm && dm->dmOrientation == DMORIENT_LANDSCAPE ? poLandscape : poPortrait;
}

void TPrinter::SetOrientation(TPrinterOrientation value) {
    d_->EditBlock([&](DEVMODEW& dm) {
        dm.dmOrientation = value == poLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    });
}

int32_t TPrinter::Copies() {
    const auto dm = d_->PublicPart();
    return dm ? dm->dmCopies : 1;
}

void TPrinter::SetCopies(int32_t value) {
    d_->EditBlock([&](DEVMODEW& dm) {
        // The field is a signed 16-bit number, so 0 becomes 1 and 40000 becomes 32767 instead of
        // wrapping to a negative count.
        dm.dmCopies = static_cast<int16_t>(std::clamp<int32_t>(value, 1, INT16_MAX));
    });
}

HDC TPrinter::Handle() {
    if (d_->job) return d_->job->pageDc.get();
    // The information DC is cached until DropDc. Callers should not hold on to the handle across a
    // change of printer or settings, which destroys it.
    if (!d_->infoDc) d_->infoDc = CreateInformationDC(d_->Metrics());
    return d_->infoDc.get();
}

TCanvas& TPrinter::Canvas() {
    // Binding on each access picks up a DC that was rebuilt or replaced since the last call.
    d_->BindCanvas(Handle());
    return d_->canvas;
}

int32_t TPrinter::PageWidth() { return GetDeviceCaps(Handle(), HORZRES); }

int32_t TPrinter::PageHeight() { return GetDeviceCaps(Handle(), VERTRES); }

const QString& TPrinter::Title() const { return d_->title; }

void TPrinter::SetTitle(const QString& value) { d_->title = value; }

void TPrinter::BeginDoc() {
    if (d_->job) throw EPrinter(QStringLiteral("Printing in progress"));
    // A job for the printer chosen never goes to another one.
    auto printer = d_->Current();
    if (!printer) d_->RaiseNotAvailable();

    auto job = std::make_unique<Job>();
    job->printer = *printer;
    job->block = d_->ValidatedBlock(*printer);
    const DeviceCaps m = driver::Metrics(printer->Description, PublicOf(job->block));
    if (m.PhysicalWidth <= 0 || m.PhysicalHeight <= 0) {
        throw EPrinter(QStringLiteral("The printer \"%1\" reports no paper size")
                           .arg(printer->Description.Name));
    }

    job->file = std::make_unique<QTemporaryFile>();
    if (!job->file->open()) throw EPrinter(QStringLiteral("Cannot create the print job file"));
    // The sheet in points; each axis at its own resolution, the device origin at the
    // printable area's corner.
    const double toPointsX = 72.0 / m.LogPixelsX, toPointsY = 72.0 / m.LogPixelsY;
    job->sheet = QSizeF(m.PhysicalWidth * toPointsX, m.PhysicalHeight * toPointsY);
    job->toSheet = QTransform(toPointsX, 0, 0, toPointsY, m.PhysicalOffsetX * toPointsX,
                              m.PhysicalOffsetY * toPointsY);
    pdf::PdfDocumentInfo info{d_->title, QStringLiteral("qvPreview"), QDateTime::currentDateTime()};
    if (printer->Backend->CopiesInDocument()) info.copies = PublicOf(job->block).dmCopies;
    Job& started = *job;
    WriteJob(*job->file, [&] {
        started.document = std::make_unique<pdf::PdfDocument>(*started.file, info);
        started.document->BeginPage(started.sheet, started.toSheet);
    });
    job->pageDc = pdf::CreatePdfDC(*job->document, m);

    d_->DropDc();
    d_->job = std::move(job);
    d_->aborted = false;
    d_->pageNumber = 1;
    d_->newPages = 0;
    d_->BindCanvas(d_->job->pageDc.get());
}

void TPrinter::NewPage() {
    if (!d_->job) throw EPrinter(QStringLiteral("Printer is not currently printing"));
    Job& job = *d_->job;
    // A job that can no longer be written stops here rather than after all its pages.
    if (JobFileFailed(*job.file)) RaiseJobFileFailed(*job.file);
    d_->BindCanvas(nullptr);
    WriteJob(*job.file, [&] { job.document->BeginPage(job.sheet, job.toSheet); });
    job.pageDc->ResetState();
    d_->BindCanvas(job.pageDc.get());
    ++d_->pageNumber;
    ++d_->newPages;
}

void TPrinter::EndDoc() {
    if (!d_->job) throw EPrinter(QStringLiteral("Printer is not currently printing"));
    Job& j = *d_->job;
    d_->BindCanvas(nullptr);
    j.pageDc.reset();
    try {
        WriteJob(*j.file, [&] { j.document->Finish(); });
        j.document.reset();
        if (JobFileFailed(*j.file)) RaiseJobFileFailed(*j.file);
    } catch (const EPrinter&) {
        // Nothing of a job that could not be written reaches the printer.
        d_->aborted = true;
        d_->FinishJob();
        throw;
    }

    PrintJob submitted;
    submitted.Printer = j.printer.Description.Name;
    submitted.Title = d_->title;
    submitted.DevMode = QByteArray(reinterpret_cast<const char*>(j.block.data()),
                                   static_cast<qsizetype>(j.block.size()));
    submitted.PdfFile = j.file->fileName();
    submitted.Pages = d_->pageNumber;
    PrinterBackend* backend = j.printer.Backend;
    // The job is over whatever the backend answers; its failure reaches the caller.
    struct Finish {
        State& s;
        ~Finish() { s.FinishJob(); }
    } finish{*d_};
    backend->Submit(submitted);
    const bool toFile = backend == &printing_internal::PdfBackend();
    d_->handedOver = {d_->handedOver.Serial + 1, submitted.Printer,
                      toFile ? PrintingSystem::LastPdfPrinterFile() : QString(), submitted.Pages};
}

void TPrinter::Abort() {
    if (!d_->job) return;
    d_->BindCanvas(nullptr);
    d_->job->pageDc.reset();
    d_->aborted = true;
    d_->FinishJob();
}

bool TPrinter::Printing() const { return d_->job != nullptr; }

bool TPrinter::Aborted() const { return d_->aborted; }

// This is 0 when no job is running, and the first page counts as 1.
int32_t TPrinter::PageNumber() const { return d_->pageNumber; }

int32_t TPrinter::LastJobPageCount() const { return d_->lastPages; }

int32_t TPrinter::LastJobNewPageCount() const { return d_->lastNewPages; }

const TPrinter::HandedOverJob& TPrinter::LastHandedOverJob() const { return d_->handedOver; }

void TPrinter::Reset() {
    // Aborting comes first because it sets the aborted flag and the last page counts, which are
    // cleared below.
    Abort();
    d_->aborted = false;
    d_->selected.clear();
    d_->FreeBlock();
    d_->DropDc();
    d_->title.clear();
    d_->lastPages = 0;
    d_->lastNewPages = 0;
}

TPrinter& Printer() {
    EnsureGuiApplication();
    // A selection, a settings block and a job are one thread's work, so each thread has its
    // own printer object. The main thread's is never destroyed: it must outlive every
    // component and the statics of the libraries its device contexts use, whatever order they
    // were created in. A worker's goes with its thread.
    if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
        static TPrinter* const printer = new TPrinter;
        return *printer;
    }
    thread_local const std::unique_ptr<TPrinter> printer(new TPrinter);
    return *printer;
}

}  // namespace qv
