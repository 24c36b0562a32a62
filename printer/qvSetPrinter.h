#pragma once

// TqvSetPrinter: one printer choice and its per-document settings (paper, bin, orientation,
// colour, duplex, collation, copies, user paper forms), stored with a form or in a file.

#include "platform/core/Component.h"
#include "platform/core/Strings.h"
#include "platform/printing/DevMode.h"
#include "platform/printing/GlobalMemory.h"
#include "platform/printing/Printer.h"
#include "printer/LockedDevMode.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace qv {

class TFiler;
class TReader;
class TStream;
class TWriter;

/// Printer property sheet; published as Properties but never created.
class TqvPrinterProperties;

/// The driver dialog closed: ID 1 on OK, 2 otherwise.
using TqvPrtDialogCloseEvent = TEvent<void(TComponent* Sender, int32_t ID)>;

/// One printer choice and one set of per-document printer settings, kept as a byte image of the
/// printer's device-mode block and put back in force on the shared printer object on demand.
class TqvSetPrinter : public TComponent {
    QV_COMPONENT(TqvSetPrinter, TComponent)
  public:
    /// A notification with the object that fired it (the component model's own).
    using TNotifyEvent = qv::TNotifyEvent;

    /// The stored settings: PrinterName and the published options.
    static TPropList DeclareProperties();

    /// Chooses the default printer and takes its settings; AOwner (may be null) frees it.
    explicit TqvSetPrinter(TComponent* AOwner);
    ~TqvSetPrinter() override;

    /// After loading: selects the stored printer (or, when it is missing here, the default one
    /// with the stored design values) and puts the stored settings image in force.
    void Loaded() override;
    /// Streams DevDataSize, ADevData and DesignValue after the published properties.
    void DefineProperties(TFiler& Filer) override;

    /// A settings file: this component in the binary component-stream form. SaveToFile answers
    /// false with no printer; a file that cannot be written raises EWriteError or
    /// EFCreateError and leaves the old file as it was. LoadFromFile answers false and keeps the
    /// settings when the file is missing or malformed.
    bool SaveToFile(const QString& AFile);
    bool LoadFromFile(const QString& AFile);

    /// @name Printer selection
    /// PrintersCount is the number of installed printers (0: none). SetPrinterName picks the
    /// printer whose name equals Value (ASCII case ignored), else the first that contains it, and
    /// takes its default settings; PrinterNumber is its position. dsPrinterName is the name the
    /// settings were designed for. GetPrinterInfo re-reads the printer object's selection;
    /// CallSetting puts this component's printer and settings in force on it.
    /// A name no printer has selects the system default printer instead (as a stored design
    /// value must still load); SelectInstalledPrinter is the strict form for program code.
    ///@{
    int32_t PrintersCount() const;
    QString PrinterName() const;
    void SetPrinterName(const QString& Value);
    /// Selects the printer that SetPrinterName would find for Name; raises EPrinter, and keeps
    /// the selection and settings as they were, when no installed printer matches Name.
    void SelectInstalledPrinter(const QString& Name);
    int32_t PrinterNumber() const { return FPrinterNumber; }
    void SetPrinterNumber(int32_t Value);
    const QString& dsPrinterName() const { return FdsPrinterName; }
    void SetdsPrinterName(const QString& Value) { FdsPrinterName = Value; }
    int32_t DriverVersion();
    /// Installed, non-hidden printer names, sorted; refilled on every call, owned by the component.
    TStringList* PrinterList();
    void GetPrinterInfo(bool GetFlag);
    void CallSetting();
    /// The name of this component's printer when that printer is no longer installed (its
    /// queue removed, its print server unreachable); none when it is there or none is chosen.
    std::optional<QString> MissingPrinter() const;
    /// Null: the component has the property but makes no object for it.
    TqvPrinterProperties* Properties() const { return FProperties; }
    ///@}

    /// The printer driver's document-properties dialog on this component's settings, and the
    /// standard printer set-up dialog; True on OK, when the result becomes the settings image.
    bool ShowDialog();
    bool ShowSetupDialog();

    /// The settings image as held (DevDataSize may differ from the image's length after a stored
    /// image that disagreed with its size; the image is then absent).
    int32_t DevDataSize() const { return DevSize; }
    QByteArray DevData() const;

    /// @name Paper, bin and print options
    ///@{
    /// Paper, bin and print options. Readers report the shared printer object's live block; each
    /// writer re-asserts this component's printer and image first. The Boolean writers answer
    /// whether the value reads back exactly as asked.
    int32_t PaperNumber();
    bool SetPaperNumber(uint16_t Index);
    QString PaperName();
    bool SetPaperName(const QString& PaperStr);
    TPrinterOrientation Orientation();
    bool SetOrientation(TPrinterOrientation Orient);
    int32_t BinNumber();
    void SetBinNumber(int32_t Value);
    QString BinName();
    bool SetBinName(const QString& BinStr);
    int32_t Color();
    void SetColor(int32_t Value);
    int32_t ColorBit();
    int32_t Collate();
    void SetCollate(int32_t Value);
    int32_t Copies();
    void SetCopies(int32_t Value);
    int32_t Duplex();
    void SetDuplex(int32_t Value);
    /// The paper and bin names of this component's printer, refilled on every call, owned by
    /// the component.
    TStringList* PaperList();
    TStringList* BinList();
    ///@}

    /// User paper forms. SetUserPaper registers (or updates) a form of CustomW x CustomH tenths of
    /// a millimetre in the printer's form list, selects it, and answers whether the sheet now
    /// measures that within 0.2 mm; names longer than 31 characters are refused. DeleteUserPaper
    /// removes a form the driver lists under that name.
    bool SetUserPaper(const QString& UserPaperName, int32_t CustomW, int32_t CustomH);
    bool DeleteUserPaper(const QString& UserPaperName);

    /// @name Device metrics
    ///@{
    /// Device metrics in printer pixels, from the shared printer object's device context.
    int32_t YResolution() { return GetDeviceMetric(1); }
    int32_t XResolution() { return GetDeviceMetric(2); }
    int32_t PaperWidth() { return GetDeviceMetric(3); }
    int32_t PaperHeight() { return GetDeviceMetric(4); }
    int32_t PageWidth() { return GetDeviceMetric(5); }
    int32_t PageHeight() { return GetDeviceMetric(6); }
    int32_t TopOffset() { return GetDeviceMetric(7); }
    int32_t BottomOffset() { return GetDeviceMetric(8); }
    int32_t LeftOffset() { return GetDeviceMetric(9); }
    int32_t RightOffset() { return GetDeviceMetric(10); }
    int32_t GetDeviceMetric(int32_t Index);
    ///@}

    /// @name Events
    /// OnPrinterChange after another printer was chosen by name or number; OnDialogClose after
    /// the driver dialog with ID 1 (OK) or 2; OnSetupDialogShow and OnSetupDialogClose with the
    /// set-up dialog as Sender.
    ///@{
    const TNotifyEvent& OnPrinterChange() const { return FOnPrinterChange; }
    void SetOnPrinterChange(TNotifyEvent Value) { FOnPrinterChange = std::move(Value); }
    const TqvPrtDialogCloseEvent& OnDialogClose() const { return FOnDialogClose; }
    void SetOnDialogClose(TqvPrtDialogCloseEvent Value) { FOnDialogClose = std::move(Value); }
    const TNotifyEvent& OnSetupDialogShow() const { return FOnSetupDialogShow; }
    void SetOnSetupDialogShow(TNotifyEvent Value) { FOnSetupDialogShow = std::move(Value); }
    const TNotifyEvent& OnSetupDialogClose() const { return FOnSetupDialogClose; }
    void SetOnSetupDialogClose(TNotifyEvent Value) { FOnSetupDialogClose = std::move(Value); }
    ///@}

    /// @cond INTERNAL
  protected:
    // One entry of a driver's paper or bin list.
    struct DriverListEntry {
        QString Name;
        uint16_t Number;
    };
    // One record of the system printer enumeration.
    struct EnumeratedPrinter {
        QString Name;
        bool Hidden;
    };
    // A printer found by name: its position in the full enumeration and its installed name.
    struct PrinterMatch {
        int32_t Index;
        QString Name;
    };

    // Printer enumeration and name search.
    std::optional<std::vector<EnumeratedPrinter>> EnumeratePrinters() const;
    std::optional<PrinterMatch> SearchPrinters(const QString& Text) const;
    QString MatchPrinterName(const QString& Text) const;
    int32_t FindPrinterIndex(const QString& Text) const;
    // The installed name of the printer the shared printer object has selected now.
    QString CurrentPrinterName() const;

    // Selection and the settings image.
    void SelectPrinter();
    void StoreSettings();
    void RestoreSettings();
    bool PutImageBack();
    void RebuildFromDefaults();
    // Lets the driver merge and validate Block, the locked live block, in place; then takes the
    // image from it.
    bool UpdateDevMode(DEVMODEW* Block);
    // Re-asserts this component's printer and image, then locks the live block.
    LockedDevMode LockDevMode();
    // GetPrinter into the name buffers and the live block's handle.
    void FetchPrinter();
    // SetPrinter with the name buffers and the live block's handle.
    void HandBackPrinter();

    // The edit protocol: re-assert, let Change edit the block (answering whether it changed
    // anything), validate, unlock, hand the block back.
    void EditDevMode(const std::function<bool(DEVMODEW&)>& Change);
    // Reads one field of the live block, or answers Fallback with no printer or no usable block.
    int32_t ReadDevModeField(int32_t Fallback, const std::function<int32_t(const DEVMODEW&)>& Read);

    // The driver dialog on the live block; the set-up dialog's show and close handlers.
    bool EditDocumentProperties();
    void SetupDialogShow(TComponent* Sender);
    void SetupDialogClose(TComponent* Sender);

    // Readers and writers of the extra stored properties.
    void WriteDevDataSize(TWriter& Writer) const;
    void ReadDevDataSize(TReader& Reader);
    void WriteDevData(TStream& Stream) const;
    void ReadDevData(TStream& Stream);
    void WriteDesignValue(TWriter& Writer) const;
    void ReadDesignValue(TReader& Reader);

    // Writers behind the Boolean functions.
    void WritePaperNumber(int32_t Value);
    void WritePaperName(const QString& Value);
    void WriteOrientation(TPrinterOrientation Value);
    void WriteBinName(const QString& Value);

    // Driver lists of the printer in the device buffer, in driver order.
    enum class DriverListKind { Papers, Bins };
    std::vector<QString> DriverNames(DriverListKind Kind) const;
    std::vector<DriverListEntry> DriverEntries(DriverListKind Kind) const;
    // The first entry called Name, or numbered Number.
    std::optional<uint16_t> DriverNumberOf(DriverListKind Kind, const QString& Name) const;
    QString DriverNameOf(DriverListKind Kind, int32_t Number) const;
    // Refills List with the driver's names after re-asserting this component's printer.
    TStringList* FillDriverList(TStringList& List, DriverListKind Kind);
    bool FindPaper(const QString& Name, int32_t& Number);

    // Adds or updates the form and selects it in the block; false when the driver refused it.
    bool DefineUserPaper(const QString& Name, int32_t W, int32_t H);
    // Whether the sheet the printer reports now is W x H (upright) within the tolerance.
    bool CheckUserPaperSize(int32_t W, int32_t H);

  private:
    char16_t ADevice[512] = {};
    char16_t ADriver[512] = {};
    char16_t APort[512] = {};
    DEVMODEW* ADevMode = nullptr;  // the live block while an edit holds it locked
    TqvPrinterProperties* FProperties = nullptr;
    QString FCustomPaperName;
    HGLOBAL hPrtHandle = 0;
    int32_t DevSize = 0;
    std::optional<std::vector<uint8_t>> ASettings;
    mutable int32_t FPrintersCount = 0;  // refreshed by every successful printer lookup
    QString FPrinterName;
    QString FdsPrinterName;
    int32_t FPrinterNumber = 0;
    TPrinterOrientation FOrientation = poPortrait;
    QString FPaperName;
    int32_t FPaperNumber = 0;
    int32_t FBinNumber = 0;
    int32_t FDriverVersion = 0;
    TStringList FPrinterList;
    TStringList FPaperList;
    TStringList FBinList;
    TqvPrtDialogCloseEvent FOnDialogClose;
    TNotifyEvent FOnPrinterChange;
    TNotifyEvent FOnSetupDialogShow;
    TNotifyEvent FOnSetupDialogClose;
    /// @endcond
};

}  // namespace qv
