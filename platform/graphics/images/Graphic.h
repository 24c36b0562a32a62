#pragma once

// TGraphic: the base of every picture a canvas can draw (metafiles in metafiles/Metafile.h;
// the raster kinds and the by-extension loader in their own headers).

#include "platform/graphics/GdiTypes.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace qv {

class TCanvas;

class TGraphic {
  public:
    virtual ~TGraphic();
    TGraphic(const TGraphic&) = delete;
    TGraphic& operator=(const TGraphic&) = delete;

    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    virtual bool Empty() const { return Width() == 0 || Height() == 0; }
    // Draws stretched into rect (logical units of the canvas).
    virtual void Draw(TCanvas& canvas, const RECT& rect) const = 0;
    // Raise EFOpenError when the file cannot be opened, EInvalidGraphic when the content is not
    // a valid picture of this kind; the picture is unchanged on error.
    void LoadFromFile(const QString& fileName);
    void SaveToFile(const QString& fileName) const;
    virtual void LoadFromBytes(const QByteArray& data) = 0;
    virtual QByteArray SaveToBytes() const = 0;
    virtual std::unique_ptr<TGraphic> Clone() const = 0;

  protected:
    TGraphic() = default;
};

}  // namespace qv
