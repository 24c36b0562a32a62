#pragma once

// A picture control.

#include "platform/graphics/images/Picture.h"
#include "platform/ui/Control.h"

#include <memory>

namespace qv {

class PlayedRows;

// A picture stretched to the control's bounds (or drawn at its size). A metafile is played back
// at the control's size times the device pixel ratio, the rows as they are shown, and kept until
// the size or the picture changes.
class TImage : public TGraphicControl {
    QV_COMPONENT(TImage, TGraphicControl)
  public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;

    TPicture& Picture() { return FPicture; }
    // Takes a copy of Graphic (shared records for a metafile); null empties the picture.
    void SetGraphic(const TGraphic* Graphic);
    // Call after changing the graphic held by Picture() in place.
    void PictureChanged();
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);
    bool Center() const { return FCenter; }
    void SetCenter(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);

    // Playbacks of the metafile so far (each size change or new picture makes one).
    int PlaybackCount() const { return FPlaybacks; }

    void Paint(QPainter& Painter) override;
    static TPropList DeclareProperties();

  private:
    QRect DestRect() const;
    TPicture FPicture;
    bool FStretch = false;
    bool FCenter = false;
    bool FTransparent = false;
    std::unique_ptr<PlayedRows> FCache;
    bool FCacheValid = false;
    QSize FCacheSize;
    qreal FCacheRatio = 0;
    int FPlaybacks = 0;
};

}  // namespace qv
