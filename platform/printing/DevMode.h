/*
 * Defines the memory image through which printer settings travel as raw bytes, together with the
 * values its members take. The struct covers the public part and the driver's private bytes follow
 * at once, so a whole block is dmSize plus dmDriverExtra bytes long. dmFields says which members
 * are in force, and a member whose bit is clear should not be relied on. The static asserts pin
 * the layout, because blocks are copied in and out with memcpy and read at fixed offsets.
 */
#pragma once

// The device-mode block: its public part and field flags.

#include <bit>
#include <cstddef>
#include <cstdint>

namespace qv {

static_assert(std::endian::native == std::endian::little,
              "the device-mode block is stored little-endian, byte for byte");

// The public part of a printer's device-mode block, laid out as the published DEVMODEW.
// It is followed in memory by dmDriverExtra private bytes that belong to the driver.
struct DEVMODEW {
    // Holds 31 UTF-16 units and a terminator; longer printer names are cut, so this is no reliable
    // key for finding a printer.
    char16_t dmDeviceName[32];
    uint16_t dmSpecVersion;
    uint16_t dmDriverVersion;
    // Size of the public part only. An older, shorter block carries a smaller value here, and the
    // private bytes start after that many bytes, not after sizeof(DEVMODEW).
    uint16_t dmSize;
    uint16_t dmDriverExtra;
    uint32_t dmFields;
    int16_t dmOrientation;
    int16_t dmPaperSize;
    // Length and width are in tenths of a millimetre for the upright sheet, whatever dmOrientation
    // says: A4 is 2970 by 2100. As int16_t they end at 32767, about 3.28 metres.
    int16_t dmPaperLength;
    int16_t dmPaperWidth;
    int16_t dmScale;
    int16_t dmCopies;
    int16_t dmDefaultSource;
    // Horizontal resolution in dots per inch when positive; dmYResolution then holds the vertical
    // one.
    int16_t dmPrintQuality;
    int16_t dmColor;
    int16_t dmDuplex;
    int16_t dmYResolution;
    int16_t dmTTOption;
    int16_t dmCollate;
    char16_t dmFormName[32];
    uint16_t dmLogPixels;
    uint32_t dmBitsPerPel;
    uint32_t dmPelsWidth;
    uint32_t dmPelsHeight;
    uint32_t dmDisplayFlags;  // dmNup for printers
    uint32_t dmDisplayFrequency;
    uint32_t dmICMMethod;
    uint32_t dmICMIntent;
    uint32_t dmMediaType;
    uint32_t dmDitherType;
    uint32_t dmReserved1;
    uint32_t dmReserved2;
    uint32_t dmPanningWidth;
    uint32_t dmPanningHeight;
};
// The sum leaves no padding: 72 bytes precede dmFields, 4 + 13 * 2 lead to dmFormName at 102, its
// 64 bytes end at 166, dmLogPixels fills up to 168, and thirteen 32-bit members end at 220.
// Inserting or widening a member breaks this.
static_assert(sizeof(DEVMODEW) == 220);
static_assert(offsetof(DEVMODEW, dmFields) == 72);
static_assert(offsetof(DEVMODEW, dmFormName) == 102);
static_assert(offsetof(DEVMODEW, dmLogPixels) == 166);
static_assert(offsetof(DEVMODEW, dmBitsPerPel) == 168);

inline constexpr uint16_t DM_SPECVERSION = 0x0401;

// dmFields bits
inline constexpr uint32_t DM_ORIENTATION = 0x00000001;
inline constexpr uint32_t DM_PAPERSIZE = 0x00000002;
// The driver model honours length and width as a pair; one bit without the other does not select
// an explicit size.
inline constexpr uint32_t DM_PAPERLENGTH = 0x00000004;
inline constexpr uint32_t DM_PAPERWIDTH = 0x00000008;
inline constexpr uint32_t DM_SCALE = 0x00000010;
inline constexpr uint32_t DM_COPIES = 0x00000100;
inline constexpr uint32_t DM_DEFAULTSOURCE = 0x00000200;
inline constexpr uint32_t DM_PRINTQUALITY = 0x00000400;
inline constexpr uint32_t DM_COLOR = 0x00000800;
inline constexpr uint32_t DM_DUPLEX = 0x00001000;
inline constexpr uint32_t DM_YRESOLUTION = 0x00002000;
inline constexpr uint32_t DM_TTOPTION = 0x00004000;
inline constexpr uint32_t DM_COLLATE = 0x00008000;
inline constexpr uint32_t DM_FORMNAME = 0x00010000;

inline constexpr int16_t DMORIENT_PORTRAIT = 1;
inline constexpr int16_t DMORIENT_LANDSCAPE = 2;

// Paper numbers (dmPaperSize)
inline constexpr int16_t DMPAPER_LETTER = 1;
inline constexpr int16_t DMPAPER_LETTERSMALL = 2;
inline constexpr int16_t DMPAPER_TABLOID = 3;
inline constexpr int16_t DMPAPER_LEDGER = 4;
inline constexpr int16_t DMPAPER_LEGAL = 5;
inline constexpr int16_t DMPAPER_STATEMENT = 6;
inline constexpr int16_t DMPAPER_EXECUTIVE = 7;
inline constexpr int16_t DMPAPER_A3 = 8;
inline constexpr int16_t DMPAPER_A4 = 9;
inline constexpr int16_t DMPAPER_A4SMALL = 10;
inline constexpr int16_t DMPAPER_A5 = 11;
inline constexpr int16_t DMPAPER_B4 = 12;  // JIS B4
inline constexpr int16_t DMPAPER_B5 = 13;  // JIS B5
inline constexpr int16_t DMPAPER_FOLIO = 14;
inline constexpr int16_t DMPAPER_ENV_10 = 20;
inline constexpr int16_t DMPAPER_ENV_DL = 27;
inline constexpr int16_t DMPAPER_ENV_C5 = 28;
inline constexpr int16_t DMPAPER_FANFOLD_US = 39;
inline constexpr int16_t DMPAPER_FANFOLD_STD_GERMAN = 40;
inline constexpr int16_t DMPAPER_FANFOLD_LGL_GERMAN = 41;
inline constexpr int16_t DMPAPER_ISO_B4 = 42;
inline constexpr int16_t DMPAPER_JAPANESE_POSTCARD = 43;
inline constexpr int16_t DMPAPER_A4_PLUS = 60;
inline constexpr int16_t DMPAPER_A3_EXTRA = 63;
inline constexpr int16_t DMPAPER_A2 = 66;
inline constexpr int16_t DMPAPER_DBL_JAPANESE_POSTCARD = 69;
inline constexpr int16_t DMPAPER_A6 = 70;
inline constexpr int16_t DMPAPER_JENV_KAKU2 = 71;
inline constexpr int16_t DMPAPER_JENV_CHOU3 = 73;
inline constexpr int16_t DMPAPER_JENV_CHOU4 = 74;
inline constexpr int16_t DMPAPER_B6_JIS = 88;
// Marks a sheet given by its own length and width. Numbers for new user forms are searched from
// one above it, 257.
inline constexpr int16_t DMPAPER_USER = 256;

// Input bins (dmDefaultSource)
inline constexpr int16_t DMBIN_UPPER = 1;
// Same value as DMBIN_UPPER, so the two cannot both be case labels in one switch.
inline constexpr int16_t DMBIN_ONLYONE = 1;
inline constexpr int16_t DMBIN_LOWER = 2;
inline constexpr int16_t DMBIN_MIDDLE = 3;
inline constexpr int16_t DMBIN_MANUAL = 4;
inline constexpr int16_t DMBIN_ENVELOPE = 5;
inline constexpr int16_t DMBIN_ENVMANUAL = 6;
inline constexpr int16_t DMBIN_AUTO = 7;
inline constexpr int16_t DMBIN_TRACTOR = 8;
inline constexpr int16_t DMBIN_SMALLFMT = 9;
inline constexpr int16_t DMBIN_LARGEFMT = 10;
inline constexpr int16_t DMBIN_LARGECAPACITY = 11;
inline constexpr int16_t DMBIN_CASSETTE = 14;
inline constexpr int16_t DMBIN_FORMSOURCE = 15;
inline constexpr int16_t DMBIN_USER = 256;

inline constexpr int16_t DMCOLOR_MONOCHROME = 1;
inline constexpr int16_t DMCOLOR_COLOR = 2;

inline constexpr int16_t DMDUP_SIMPLEX = 1;
inline constexpr int16_t DMDUP_VERTICAL = 2;
inline constexpr int16_t DMDUP_HORIZONTAL = 3;

inline constexpr int16_t DMCOLLATE_FALSE = 0;
inline constexpr int16_t DMCOLLATE_TRUE = 1;

// DocumentPropertiesW modes
inline constexpr uint32_t DM_OUT_DEFAULT = 1;  // DM_UPDATE
inline constexpr uint32_t DM_OUT_BUFFER = 2;   // DM_COPY
inline constexpr uint32_t DM_IN_PROMPT = 4;    // DM_PROMPT
inline constexpr uint32_t DM_IN_BUFFER = 8;    // DM_MODIFY

}  // namespace qv
