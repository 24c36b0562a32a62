#!/usr/bin/env python3
"""Writes the two stored sample engines as text-form component streams.

Each engine carries its design-time paper values and, as printer data, a nested binary stream of
its printer-settings component "Default" with a device-mode image: a 220-byte public part as the
sample printer's driver left it, then the driver's private bytes (a fixed pattern here).

Run from anywhere: python3 tests/data/persist/make_fixtures.py
"""

import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent

DM_ORIENTATION, DM_PAPERSIZE, DM_SCALE, DM_COPIES = 0x1, 0x2, 0x10, 0x100
DM_DEFAULTSOURCE, DM_PRINTQUALITY, DM_COLOR, DM_DUPLEX = 0x200, 0x400, 0x800, 0x1000
DM_YRESOLUTION, DM_COLLATE, DM_FORMNAME = 0x2000, 0x8000, 0x10000
COMMON_FIELDS = (DM_ORIENTATION | DM_PAPERSIZE | DM_SCALE | DM_COPIES | DM_DEFAULTSOURCE
                 | DM_PRINTQUALITY | DM_COLOR | DM_YRESOLUTION | DM_COLLATE)


def wide(text, units):
    data = text.encode("utf-16-le")
    assert len(data) < units * 2
    return data.ljust(units * 2, b"\0")


def devmode(name, fields, dpi, color, collate, form, private):
    public = struct.pack(
        "<64sHHHHI13h64sH13I",
        wide(name, 32), 0x0401, 0x0100, 220, private, fields,
        1,      # portrait
        9,      # A4
        2970,   # paper length, 0.1 mm
        2100,   # paper width, 0.1 mm
        100,    # scale
        1,      # copies
        7,      # automatic bin
        dpi,    # print quality
        color,
        1,      # one-sided
        dpi,    # vertical resolution
        0,      # TrueType option
        collate,
        wide(form, 32), 0, *([0] * 13))
    assert len(public) == 220
    return public + bytes((i * 7 + 3) & 0xFF for i in range(private))


# Binary component stream values.
def ident(text):
    data = text.encode("ascii")
    return bytes([len(data)]) + data


def integer(value):
    for tag, fmt in ((2, "<b"), (3, "<h"), (4, "<i")):
        try:
            return bytes([tag]) + struct.pack(fmt, value)
        except struct.error:
            pass
    raise ValueError(value)


def string(text):
    data = text.encode("utf-16-le")
    return b"\x07" + struct.pack("<I", len(data) // 2) + data


def binary(data):
    return b"\x0b" + struct.pack("<I", len(data)) + data


def values(*items):
    return b"\x01" + b"".join(items) + b"\x00"


def settings_stream(printer, image):
    return (b"QVC1" + ident("TqvSetPrinter") + ident("Default")
            + ident("PrinterName") + string(printer)
            + ident("DevDataSize") + integer(len(image))
            + ident("ADevData") + binary(image)
            + ident("DesignValue")
            + values(string(printer), integer(0), string(""), integer(9), integer(7), integer(0))
            + b"\x00\x00")


# Text form.
def quoted(text):
    return "'" + text.replace("'", "''") + "'"


def hex_block(data, indent):
    lines = ["{"]
    for i in range(0, len(data), 32):
        lines.append("\n" + " " * indent + data[i:i + 32].hex().upper())
    return "".join(lines) + "}"


def engine_text(settings, design, image):
    texts, numbers = design[:3], design[3:]
    design_value = "(" + ", ".join([quoted(t) for t in texts] + [str(n) for n in numbers]) + ")"
    lines = ["object qvPrev1: TqvPrev", "  qvSetPrinter = qvPrev1.Default"]
    lines += ["  %s = %s" % item for item in settings]
    lines.append("  DesignPaperValue = " + design_value)
    lines.append("  PrinterData = " + hex_block(settings_stream(design[0], image), 4))
    lines.append("end")
    return "\n".join(lines) + "\n"


MARGINS = [("LeftMargin", 47), ("TopMargin", 47), ("RightMargin", 46), ("BottomMargin", 139)]
BUTTONS = ("boPrintBtn, boFirstPageBtn, boPriorPageBtn, boNextPageBtn, boLastPageBtn, "
           "boZoomDownBtn, boZoomUpBtn, boPageWholeBtn, boPageWidthBtn")
TITLE = quoted("印刷プレビュー[Halvorn]")

SAMPLES = {
    "engine_pm3300c.txt": (
        MARGINS + [("BtnOptions", "[" + BUTTONS + ", boCloseBtn]"), ("Title", TITLE),
                   ("Cursor", -11), ("FormWidth", 1280), ("FormHeight", 800)],
        ["EPSON PM-3300C", "A4 210 x 297 mm", "ｵｰﾄｼｰﾄﾌｨｰﾀﾞ",
         2099, 2969, 720, 720, 0, 30, 2070, 30, 2830, 9],
        devmode("EPSON PM-3300C", COMMON_FIELDS | DM_DUPLEX, 720, 2, 0, "", 358)),
    "engine_vp880.txt": (
        MARGINS + [("BtnOptions", "[" + BUTTONS + "]"), ("Title", TITLE), ("Cursor", 0),
                   ("FormWidth", 1920), ("FormHeight", 1536),
                   ("FormName", quoted("qvPrevForm1")), ("FormBorderStyle", "bsNone"),
                   ("FormStatusBar", "False")],
        ["EPSON VP-880", "A4", "", 2569, 1818, 180, 180, 0, 43, 2527, 29, 1787, 9],
        devmode("EPSON VP-880", COMMON_FIELDS | DM_FORMNAME, 180, 1, 1, "A4", 824)),
}

for file_name, (settings, design, image) in SAMPLES.items():
    (HERE / file_name).write_text(engine_text(settings, design, image), encoding="utf-8")
