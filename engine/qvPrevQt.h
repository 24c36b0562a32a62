#pragma once

// Qt bridges for an engine's pages: a page as a QImage, painted onto any QPainter, and a whole
// document exported as PDF, PNG or EMF files in one call.

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>

class QPainter;

namespace qv {

class TCustomqvPrev;

/// @file
/// Every function here takes the page as the preview shows it (paper colour, tractor holes,
/// the OnBeforeView overlay). A recorded document (BeginDoc ... EndDoc) serves its stored
/// pages; an on-demand document (PageCount and ProcName) calls ProcName once per page, which
/// leaves the engine's PageNumber at that page, as the preview window does. Pages are numbered
/// from 1. While a page is still being recorded no page can be rendered.

/// Renders page @p Page at @p Dpi dots per inch (the image records that resolution).
/// @return a null QImage when the page does not exist or Dpi is not positive.
QImage RenderPage(TCustomqvPrev& Prev, int32_t Page, double Dpi);

/// Renders page @p Page stretched to exactly @p Size pixels (pass a size with the paper's
/// proportions, ViewWidth : ViewHeight, to keep them).
/// @return a null QImage when the page does not exist or Size is empty.
QImage RenderPage(TCustomqvPrev& Prev, int32_t Page, const QSize& Size);

/// Paints page @p Page as vectors into @p Target (in the painter's coordinates) on an active
/// painter: a widget in its paintEvent, a QPrinter, a QPdfWriter, a QSvgGenerator. The
/// painter's state is the same afterwards.
/// @return false when the page does not exist.
bool PaintPage(TCustomqvPrev& Prev, int32_t Page, QPainter& Painter, const QRectF& Target);

/// Writes every page into one PDF file, each page on a sheet of the engine's paper size, text
/// embedded as real fonts. An existing file is replaced.
/// @throws EInvalidOperation while recording (before EndDoc) or without a document;
/// nothing is written.
/// @throws EFCreateError when the file cannot be written.
void ExportPdf(TCustomqvPrev& Prev, const QString& FileName);

/// Writes every page as a PNG file at @p Dpi. @p FileNamePattern holds "%1", which becomes the
/// page number ("page-%1.png").
/// @return the files written, in page order.
/// @throws EInvalidOperation while recording (before EndDoc) or without a document, and
/// EInvalidArgument when the pattern lacks "%1" or Dpi is not positive; nothing is written.
/// @throws EFCreateError when a file cannot be written; the files before it stay.
QStringList ExportPng(TCustomqvPrev& Prev, const QString& FileNamePattern, double Dpi = 150);

/// Writes every page as an enhanced metafile (EMF), the form the clipboard gets a page in. @p
/// FileNamePattern holds "%1" for the page number.
/// @return the files written, in page order.
/// @throws EInvalidOperation while recording (before EndDoc) or without a document, and
/// EInvalidArgument when the pattern lacks "%1"; nothing is written.
/// @throws EFCreateError when a file cannot be written; the files before it stay.
QStringList ExportEmf(TCustomqvPrev& Prev, const QString& FileNamePattern);

}  // namespace qv
