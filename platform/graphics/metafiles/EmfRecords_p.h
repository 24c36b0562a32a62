/*
 * Holds the pieces an enhanced metafile is built from: the numbers that tell records apart, the
 * packed header and a growing byte buffer. A record is appended as its type, its size in bytes and
 * then its fields; the buffer checks neither size nor order, so callers must get both right. The
 * header's totals are known only at the end, so WriteEmf reserves its bytes as zeros, appends the
 * records and then copies the filled header over the start.
 */
#pragma once

// Private to the toolkit: not installed and not part of its API.
// Record types, the file header and the record writer of the enhanced metafile format.

#include "platform/graphics/GdiTypes.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qv::emf {

// The format fixes these values, so the gaps must stay; the underlying type is as wide as a
// record's type field.
enum : uint32_t {
    EMR_HEADER = 1,
    EMR_POLYBEZIER = 2,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_POLYBEZIERTO = 5,
    EMR_POLYLINETO = 6,
    EMR_POLYPOLYLINE = 7,
    EMR_POLYPOLYGON = 8,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_EOF = 14,
    EMR_SETPIXELV = 15,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20,
    EMR_SETSTRETCHBLTMODE = 21,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_OFFSETCLIPRGN = 26,
    EMR_MOVETOEX = 27,
    EMR_EXCLUDECLIPRECT = 29,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SCALEVIEWPORTEXTEX = 31,
    EMR_SCALEWINDOWEXTEX = 32,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SETWORLDTRANSFORM = 35,
    EMR_MODIFYWORLDTRANSFORM = 36,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ANGLEARC = 41,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_ARC = 45,
    EMR_CHORD = 46,
    EMR_PIE = 47,
    EMR_LINETO = 54,
    EMR_ARCTO = 55,
    EMR_POLYDRAW = 56,
    EMR_SETARCDIRECTION = 57,
    EMR_SETMITERLIMIT = 58,
    EMR_BEGINPATH = 59,
    EMR_ENDPATH = 60,
    EMR_CLOSEFIGURE = 61,
    EMR_FILLPATH = 62,
    EMR_STROKEANDFILLPATH = 63,
    EMR_STROKEPATH = 64,
    EMR_FLATTENPATH = 65,
    EMR_WIDENPATH = 66,
    EMR_SELECTCLIPPATH = 67,
    EMR_ABORTPATH = 68,
    EMR_GDICOMMENT = 70,
    EMR_FILLRGN = 71,
    EMR_FRAMERGN = 72,
    EMR_INVERTRGN = 73,
    EMR_PAINTRGN = 74,
    EMR_EXTSELECTCLIPRGN = 75,
    EMR_BITBLT = 76,
    EMR_STRETCHBLT = 77,
    EMR_SETDIBITSTODEVICE = 80,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTA = 83,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYBEZIER16 = 85,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYBEZIERTO16 = 88,
    EMR_POLYLINETO16 = 89,
    EMR_POLYPOLYLINE16 = 90,
    EMR_POLYPOLYGON16 = 91,
    EMR_POLYDRAW16 = 92,
    EMR_CREATEMONOBRUSH = 93,
    EMR_CREATEDIBPATTERNBRUSHPT = 94,
    EMR_EXTCREATEPEN = 95,
    EMR_SMALLTEXTOUT = 108,
    EMR_ALPHABLEND = 114,
    EMR_GRADIENTFILL = 118,
};

constexpr uint32_t kSignature = 0x464D4520;  // " EMF"
// Marks an object index as a stock object instead of a slot in the file's handle table: with
// BLACK_PEN (7) it gives 0x80000007.
constexpr uint32_t kStockObject = 0x80000000;
constexpr uint32_t kHeaderSize = 108;

class Writer {
  public:
    // Numbers go out as they lie in memory, which is the format's little-endian order only on a
    // little-endian host.
    void U32(uint32_t v) { Raw(&v, 4); }
    void I32(int32_t v) { Raw(&v, 4); }
    void U16(uint16_t v) { Raw(&v, 2); }
    void F32(float v) { Raw(&v, 4); }
    void Raw(const void* p, size_t n) {
        bytes_.append(static_cast<const char*>(p), static_cast<qsizetype>(n));
    }
    // Counts from the start of the buffer, so a record must itself start on a multiple of four:
    // three UTF-16 characters take 6 bytes and get 2 zeros.
    void Pad4() {
        while (bytes_.size() % 4) bytes_.append('\0');
    }
    qsizetype Size() const { return bytes_.size(); }
    QByteArray& Bytes() { return bytes_; }

  private:
    QByteArray bytes_;
};

// The fixed header every file starts with (ENHMETAHEADER). Files of the first version end it
// after szlMillimeters (88 bytes); later ones add the pixel format and szlMicrometers.
#pragma pack(push, 1)
struct Header {
    uint32_t iType = 0;
    uint32_t nSize = 0;
    RECT rclBounds;
    RECT rclFrame;  // 0.01 mm, inclusive
    uint32_t dSignature = 0;
    uint32_t nVersion = 0;
    uint32_t nBytes = 0;
    // Counts the header and the end record too.
    uint32_t nRecords = 0;
    // Includes the reserved index 0, so object slots 1 to 3 make it 4.
    uint16_t nHandles = 0;
    uint16_t sReserved = 0;
    uint32_t nDescription = 0;
    uint32_t offDescription = 0;
    uint32_t nPalEntries = 0;
    SIZE szlDevice;
    SIZE szlMillimeters;
    uint32_t cbPixelFormat = 0;
    uint32_t offPixelFormat = 0;
    uint32_t bOpenGL = 0;
    // Finer than whole millimetres: 1000 pixels at 96 per inch are 265 mm but 264583 micrometres.
    SIZE szlMicrometers;
};
#pragma pack(pop)
static_assert(sizeof(Header) == kHeaderSize);
constexpr uint32_t kFirstHeaderSize = offsetof(Header, cbPixelFormat);

}  // namespace qv::emf
