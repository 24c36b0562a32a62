#pragma once

// Private to the toolkit: not installed and not part of its API.
// The spooler calls the printer component is written against (open a printer, enumerate, device
// properties and capabilities, forms), in their classic shape: handles, caller-owned buffers,
// boolean or count results and a per-thread last error. This shim exists so that code written
// to that interface runs unchanged on our backends. Only this face speaks in return values and
// last-error codes; the printing code below it answers with exceptions and optional results
// (form changes still pass an error code through, see PrinterBackend.h).

#include "platform/core/Application.h"   // IDOK, IDCANCEL
#include "platform/graphics/GdiTypes.h"  // HWND
#include "platform/printing/DevMode.h"

#include <QString>

#include <cstdint>

namespace qv {

using HANDLE = std::uintptr_t;  // an opened printer; 0 = none

// Thread's last error of a spooler call.
uint32_t GetLastError();
void SetLastError(uint32_t code);

inline constexpr uint32_t ERROR_SUCCESS = 0;
inline constexpr uint32_t ERROR_ACCESS_DENIED = 5;
inline constexpr uint32_t ERROR_INVALID_HANDLE = 6;
inline constexpr uint32_t ERROR_NOT_SUPPORTED = 50;
inline constexpr uint32_t ERROR_FILE_EXISTS = 80;
inline constexpr uint32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr uint32_t ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr uint32_t ERROR_INVALID_LEVEL = 124;
inline constexpr uint32_t ERROR_INVALID_PRINTER_NAME = 1801;
inline constexpr uint32_t ERROR_INVALID_FORM_NAME = 1902;
inline constexpr uint32_t ERROR_INVALID_FORM_SIZE = 1903;

// ---- enumeration -------------------------------------------------------------------------

inline constexpr uint32_t PRINTER_ENUM_DEFAULT = 0x00000001;
inline constexpr uint32_t PRINTER_ENUM_LOCAL = 0x00000002;
inline constexpr uint32_t PRINTER_ENUM_CONNECTIONS = 0x00000004;
inline constexpr uint32_t PRINTER_ATTRIBUTE_DEFAULT = 0x00000004;
inline constexpr uint32_t PRINTER_ATTRIBUTE_HIDDEN = 0x00000020;
inline constexpr uint32_t PRINTER_ATTRIBUTE_LOCAL = 0x00000040;
inline constexpr uint32_t PRINTER_ATTRIBUTE_NETWORK = 0x00000010;

struct PRINTER_INFO_4W {
    char16_t* pPrinterName;
    char16_t* pServerName;
    uint32_t Attributes;
};

// Level 4 only. Records first, their strings after them in the same buffer. A call whose
// buffer is too small (or absent) stores the bytes needed, fails with
// ERROR_INSUFFICIENT_BUFFER; with no printers it succeeds with 0 bytes and 0 records.
bool EnumPrintersW(uint32_t Flags, const char16_t* Name, uint32_t Level, uint8_t* pPrinterEnum,
                   uint32_t cbBuf, uint32_t* pcbNeeded, uint32_t* pcReturned);

// ---- opening ----------------------------------------------------------------------------

inline constexpr uint32_t PRINTER_ACCESS_ADMINISTER = 0x00000004;
inline constexpr uint32_t PRINTER_ACCESS_USE = 0x00000008;
inline constexpr uint32_t STANDARD_RIGHTS_REQUIRED = 0x000F0000;
inline constexpr uint32_t PRINTER_ALL_ACCESS =
    STANDARD_RIGHTS_REQUIRED | PRINTER_ACCESS_ADMINISTER | PRINTER_ACCESS_USE;

struct PRINTER_DEFAULTSW {
    const char16_t* pDatatype;
    const DEVMODEW* pDevMode;
    uint32_t DesiredAccess;
};

// Access PRINTER_ACCESS_USE when pDefault is null or asks for nothing.
bool OpenPrinterW(const char16_t* pPrinterName, HANDLE* phPrinter,
                  const PRINTER_DEFAULTSW* pDefault);
bool ClosePrinter(HANDLE hPrinter);

// ---- driver document properties --------------------------------------------------------

// fMode 0: the full size of the printer's block (public + private part).
// DM_OUT_BUFFER: the driver's default block (or, with DM_IN_BUFFER, the input merged into
// it and validated) is written to pDevModeOutput; pDevModeOutput may be pDevModeInput.
// DM_IN_PROMPT: the driver dialog (the hook set with SetDriverDialogHook, else the dialog of
// the registered standard-dialog driver);
// answers IDOK or IDCANCEL. Errors: a negative value.
// The printer is taken from hPrinter when it is an open handle, else from pDeviceName.
int32_t DocumentPropertiesW(HWND hWnd, HANDLE hPrinter, const char16_t* pDeviceName,
                            DEVMODEW* pDevModeOutput, const DEVMODEW* pDevModeInput,
                            uint32_t fMode);

// ---- device capabilities -----------------------------------------------------------------

inline constexpr uint16_t DC_FIELDS = 1;
inline constexpr uint16_t DC_PAPERS = 2;     // uint16_t each
inline constexpr uint16_t DC_PAPERSIZE = 3;  // two int32_t each (width, height), 0.1 mm
inline constexpr uint16_t DC_MINEXTENT = 4;  // (width << 16 | height), 0.1 mm
inline constexpr uint16_t DC_MAXEXTENT = 5;
inline constexpr uint16_t DC_BINS = 6;              // uint16_t each
inline constexpr uint16_t DC_DUPLEX = 7;            // 1 when supported
inline constexpr uint16_t DC_SIZE = 8;              // dmSize
inline constexpr uint16_t DC_EXTRA = 9;             // dmDriverExtra
inline constexpr uint16_t DC_VERSION = 10;          // dmSpecVersion
inline constexpr uint16_t DC_DRIVER = 11;           // dmDriverVersion
inline constexpr uint16_t DC_BINNAMES = 12;         // 24 wide characters each
inline constexpr uint16_t DC_ENUMRESOLUTIONS = 13;  // two int32_t each (x, y)
inline constexpr uint16_t DC_PAPERNAMES = 16;       // 64 wide characters each
inline constexpr uint16_t DC_ORIENTATION = 17;      // 90 when landscape turns counter-clockwise
inline constexpr uint16_t DC_COPIES = 18;           // maximum copies
inline constexpr uint16_t DC_COLLATE = 22;          // 1 when supported
inline constexpr uint16_t DC_COLORDEVICE = 32;      // 1 for a colour printer

inline constexpr int32_t CCHPAPERNAME = 64;
inline constexpr int32_t CCHBINNAME = 24;
inline constexpr int32_t CCHFORMNAME = 32;

// Count of entries (or the value) for the capability; with pOutput, fills it too. -1 when the
// printer or capability is unknown. The lists do not depend on the settings, so pDevMode and
// pPort are not used.
int32_t DeviceCapabilitiesW(const char16_t* pDevice, const char16_t* pPort, uint16_t fwCapability,
                            void* pOutput, const DEVMODEW* pDevMode);

// ---- forms -------------------------------------------------------------------------------

inline constexpr uint32_t FORM_USER = 0x00000000;
inline constexpr uint32_t FORM_BUILTIN = 0x00000001;
inline constexpr uint32_t FORM_PRINTER = 0x00000002;

struct SIZEL {
    int32_t cx;
    int32_t cy;
};

struct RECTL {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

struct FORM_INFO_1W {
    uint32_t Flags;
    char16_t* pName;
    SIZEL Size;           // 0.001 mm
    RECTL ImageableArea;  // 0.001 mm
};

// Level 1 only. A printer whose backend keeps no form list fails with ERROR_NOT_SUPPORTED.
// Changes need PRINTER_ACCESS_ADMINISTER on the handle.
bool AddFormW(HANDLE hPrinter, uint32_t Level, const FORM_INFO_1W* pForm);
bool SetFormW(HANDLE hPrinter, const char16_t* pFormName, uint32_t Level,
              const FORM_INFO_1W* pForm);
bool DeleteFormW(HANDLE hPrinter, const char16_t* pFormName);
bool GetFormW(HANDLE hPrinter, const char16_t* pFormName, uint32_t Level, uint8_t* pForm,
              uint32_t cbBuf, uint32_t* pcbNeeded);
bool EnumFormsW(HANDLE hPrinter, uint32_t Level, uint8_t* pForm, uint32_t cbBuf,
                uint32_t* pcbNeeded, uint32_t* pcReturned);

// The user chose the paper (DM_PAPERSIZE) or the bin (DM_DEFAULTSOURCE) of a block of printer:
// a setting the printer constrains against it gives way (PrinterBackend::ResolveChoice).
void ResolveDevModeChoice(const QString& printer, DEVMODEW& publicPart, uint32_t chosen);

}  // namespace qv
