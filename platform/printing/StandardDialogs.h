#pragma once

// The standard print and printer set-up dialogs as components. They hold what the caller sets
// and reads; the window layer registers the driver that shows them, so code below it never
// links widgets. Without a driver (headless programs) every dialog answers Cancel.

#include "platform/core/Component.h"
#include "platform/graphics/GdiTypes.h"
#include "platform/printing/DevMode.h"

#include <QString>

#include <cstdint>
#include <span>

namespace qv {

enum TPrintDialogOption {
    poPrintToFile,
    poPageNums,
    poSelection,
    poWarning,
    poHelp,
    poDisablePrintToFile
};
using TPrintDialogOptions = TSmallSet<TPrintDialogOption>;

enum TPrintRange { prAllPages, prSelection, prPageNums };

// The print dialog: printer, page range and copies. On OK the chosen printer and its block
// are selected in the printer object.
class TPrintDialog : public TComponent {
    QV_COMPONENT(TPrintDialog, TComponent)
  public:
    static TPropList DeclareProperties();
    explicit TPrintDialog(TComponent* AOwner);

    // True on OK.
    bool Execute();

    TPrintDialogOptions Options() const { return FOptions; }
    void SetOptions(TPrintDialogOptions Value) { FOptions = Value; }
    TPrintRange PrintRange() const { return FPrintRange; }
    void SetPrintRange(TPrintRange Value) { FPrintRange = Value; }
    int32_t FromPage() const { return FFromPage; }
    void SetFromPage(int32_t Value) { FFromPage = Value; }
    int32_t ToPage() const { return FToPage; }
    void SetToPage(int32_t Value) { FToPage = Value; }
    int32_t MinPage() const { return FMinPage; }
    void SetMinPage(int32_t Value) { FMinPage = Value; }
    int32_t MaxPage() const { return FMaxPage; }
    void SetMaxPage(int32_t Value) { FMaxPage = Value; }
    // 0: the printer's own number of copies.
    int32_t Copies() const { return FCopies; }
    void SetCopies(int32_t Value) { FCopies = Value; }

  private:
    TPrintDialogOptions FOptions;
    TPrintRange FPrintRange = prAllPages;
    int32_t FFromPage = 0;
    int32_t FToPage = 0;
    int32_t FMinPage = 0;
    int32_t FMaxPage = 0;
    int32_t FCopies = 0;
};

// The printer set-up dialog: printer, paper, paper source and orientation. On OK the chosen
// printer and its edited block stay selected in the printer object. OnShow and OnClose get
// the dialog itself as Sender.
class TPrinterSetupDialog : public TComponent {
    QV_COMPONENT(TPrinterSetupDialog, TComponent)
  public:
    static TPropList DeclareProperties();
    explicit TPrinterSetupDialog(TComponent* AOwner);

    // True on OK.
    bool Execute();

    const TNotifyEvent& OnShow() const { return FOnShow; }
    void SetOnShow(TNotifyEvent Value) { FOnShow = std::move(Value); }
    const TNotifyEvent& OnClose() const { return FOnClose; }
    void SetOnClose(TNotifyEvent Value) { FOnClose = std::move(Value); }
    // Raised by the driver when the dialog appears and when it has closed.
    void DoShow();
    void DoClose();

  private:
    TNotifyEvent FOnShow;
    TNotifyEvent FOnClose;
};

// What the window layer supplies: the three modal dialogs.
class IStandardDialogDriver {
  public:
    virtual ~IStandardDialogDriver() = default;
    virtual bool ExecutePrintDialog(TPrintDialog& Dialog) = 0;
    virtual bool ExecutePrinterSetupDialog(TPrinterSetupDialog& Dialog) = 0;
    // The driver's document-properties dialog on Block (public and private part, as long as
    // the printer's block); edits it in place and answers IDOK or IDCANCEL.
    virtual int32_t DocumentPropertiesDialog(HWND Owner, const QString& Printer,
                                             std::span<uint8_t> Block) = 0;
    // Where a job of the built-in PDF printer goes: Path comes in as the suggestion (the
    // documents folder and the job's title, a name no file has) and goes out as the file
    // chosen, which is replaced (the dialog asked first). False: the user cancelled, and the
    // print is cancelled with nothing written. The default takes the suggestion.
    virtual bool ExecutePdfSaveDialog(QString& Path);
};

// Installs the window layer's driver (nullptr removes it); returns the previous one.
IStandardDialogDriver* SetStandardDialogDriver(IStandardDialogDriver* Driver);
IStandardDialogDriver* StandardDialogDriver();

}  // namespace qv
