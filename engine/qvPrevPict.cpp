// Pictures on the page: picture files at their own size or fitted into a box, and bitmaps and
// metafiles the application holds, stretched into a rectangle.

#include "engine/qvPrevPict_p.h"

#include "engine/AsciiCase_p.h"
#include "engine/qvPrev.h"
#include "engine/qvPrevDrawLayout_p.h"
#include "engine/qvPrev_p.h"
#include "platform/core/Application.h"
#include "platform/graphics/images/Picture.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "platform/printing/Printer.h"

#include <cmath>
#include <vector>

namespace qv {
namespace {

// The extension with its dot: from the last dot of the name part, empty without one.
QString ExtractFileExt(const QString& FileName) {
    const qsizetype dot = FileName.lastIndexOf(u'.');
    if (dot < 0 || FileName.indexOf(u'/', dot) >= 0) return {};
    return FileName.mid(dot);
}

int32_t CeilToInt32(double X) {
    return drawlayout::ClampToInt32(static_cast<int64_t>(std::ceil(X)));
}

}  // namespace

bool PictureTakesJpegRoad(const QString& FileName) {
    return AsciiUpperCase(ExtractFileExt(FileName)) == u".JPG";
}

namespace {

// Reads the picture file by one of the two roads; the loader's error passes on.
void LoadPictureFile(TPicture& Picture, const QString& FileName) {
    if (!PictureTakesJpegRoad(FileName)) {
        Picture.LoadFromFile(FileName);
        return;
    }
    TJPEGImage Jpeg;
    Jpeg.LoadFromFile(FileName);
    Jpeg.DIBNeeded();
    Picture.Assign(&Jpeg);
}

}  // namespace

std::optional<TRect> KeptProportionRect(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2,
                                        int32_t PictWidth, int32_t PictHeight) {
    const double BoxW = static_cast<double>(X2) - X1;
    const double BoxH = static_cast<double>(Y2) - Y1;
    if (BoxW == 0 || BoxH == 0 || PictWidth <= 0 || PictHeight <= 0) return std::nullopt;
    const double BoxRatio = std::fabs(BoxH / BoxW);
    const double PictRatio = static_cast<double>(PictHeight) / PictWidth;
    if (PictRatio < BoxRatio) {
        // The picture is wider than the box in proportion: its width fills the box.
        const int32_t NewH = TCustomqvPrev::Roundoff(std::fabs(BoxW) * PictRatio);
        const int32_t T = CeilToInt32((static_cast<double>(Y1) + Y2) / 2 - NewH / 2.0);
        return Rect(X1, T, X2, drawlayout::ClampToInt32(int64_t{T} + NewH));
    }
    const int32_t NewW = TCustomqvPrev::Roundoff(std::fabs(BoxH) / PictRatio);
    const int32_t L = CeilToInt32((static_cast<double>(X1) + X2) / 2 - NewW / 2.0);
    return Rect(L, Y1, drawlayout::ClampToInt32(int64_t{L} + NewW), Y2);
}

void TCustomqvPrev::DrawPict(int32_t X1, int32_t Y1, const QString& FileName) {
    TPicture Picture;
    LoadPictureFile(Picture, FileName);
    if (FState->FCanvas) {
        SetBkMode(FState->FCanvas->Handle(), TRANSPARENT);
        // One page unit per picture pixel.
        FState->FCanvas->Draw(X1, Y1, *Picture.Graphic());
    }
    Application().ProcessMessages();
}

void TCustomqvPrev::StretchDrawPict(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2, bool IsFit,
                                    const QString& FileName) {
    TPicture Picture;
    Application().ProcessMessages();
    LoadPictureFile(Picture, FileName);
    Application().ProcessMessages();
    const std::optional<TRect> Target =
        IsFit ? Rect(X1, Y1, X2, Y2)
              : KeptProportionRect(X1, X2, Y1, Y2, Picture.Width(), Picture.Height());
    if (Target && FState->FCanvas) {
        SetBkMode(FState->FCanvas->Handle(), TRANSPARENT);
        if (const TBitmap* Bitmap = Picture.Bitmap())
            StretchDrawBitmap(*Target, Bitmap);
        else if (const TMetafile* Metafile = Picture.Metafile())
            StretchDrawMetaFile(*Target, Metafile);
        else
            FState->FCanvas->StretchDraw(*Target, *Picture.Graphic());
    }
    Application().ProcessMessages();
}

void TCustomqvPrev::StretchDrawBitmap(const TRect& ARect, const TBitmap* Pict) {
    if (!Pict) return;
    uint32_t InfoSize = 0;
    uint32_t ImageSize = 0;
    GetDIBSizes(*Pict, InfoSize, ImageSize);
    std::vector<uint8_t> Info(InfoSize);
    std::vector<uint8_t> Bits(ImageSize);
    if (!GetDIB(*Pict, Info.data(), Bits.data())) return;
    // While a job runs the bitmap goes straight to the printer, mapped to page units there.
    TCanvas* Target = FState->FPrinting ? &Printer().Canvas() : FState->FCanvas.get();
    if (!Target) return;
    const auto* Header = reinterpret_cast<const BITMAPINFO*>(Info.data());
    using drawlayout::ClampToInt32;
    StretchDIBits(Target->Handle(), ARect.left, ARect.top,
                  ClampToInt32(int64_t{ARect.right} - ARect.left),
                  ClampToInt32(int64_t{ARect.bottom} - ARect.top), 0, 0, Header->bmiHeader.biWidth,
                  Header->bmiHeader.biHeight, Bits.data(), Header, DIB_RGB_COLORS, SRCCOPY);
}

void TCustomqvPrev::StretchDrawMetaFile(const TRect& ARect, const TMetafile* Pict) {
    if (!Pict || !FState->FCanvas) return;
    PlayEnhMetaFile(FState->FCanvas->Handle(), Pict->Handle(), &ARect);
}

}  // namespace qv
