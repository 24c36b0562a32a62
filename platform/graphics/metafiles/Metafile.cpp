// The metafile picture, and the canvas that records into one.

#include "platform/graphics/metafiles/Metafile.h"

#include "platform/core/Exception.h"
#include "platform/graphics/dc/DeviceMath_p.h"
#include "platform/graphics/dc/PaintTarget_p.h"
#include "platform/graphics/dc/Surfaces.h"
#include "platform/graphics/metafiles/EmfFormat_p.h"
#include "platform/graphics/metafiles/MetafileRecorder_p.h"

#include <cmath>

namespace qv {
// Holds a picture as a shared, read-only record list beside its own frame, reference device and
// format flag, so size changes touch the frame and leave the records alone. Pictures arrive
// through SetData, either from parsed bytes or from a TMetafileCanvas, which hands over its
// recording when destroyed. The metafile must therefore outlive its canvas, and shows its previous
// picture until then.
TMetafile::TMetafile() = default;
TMetafile::~TMetafile() = default;

void TMetafile::Assign(const TMetafile& source) {
    if (&source == this) return;
    data_ = source.data_;
    mmWidth_ = source.mmWidth_;
    mmHeight_ = source.mmHeight_;
    reference_ = source.reference_;
    enhanced_ = source.enhanced_;
}

std::unique_ptr<TGraphic> TMetafile::Clone() const {
    auto copy = std::make_unique<TMetafile>();
    copy->Assign(*this);
    return copy;
}

// Keeps reference_ and enhanced_; the zero frame makes a later canvas fall back to its device's
// sheet size.
void TMetafile::Clear() {
    data_.reset();
    mmWidth_ = mmHeight_ = 0;
}

// The frame is in 0.01 mm, so 2540 (one inch) at 96 dpi gives 96 pixels.
int32_t TMetafile::Width() const { return HundredthsMmToPixels(mmWidth_, reference_.LogPixelsX); }
int32_t TMetafile::Height() const { return HundredthsMmToPixels(mmHeight_, reference_.LogPixelsY); }
void TMetafile::SetWidth(int32_t value) {
    mmWidth_ = PixelsToHundredthsMm(value, reference_.LogPixelsX);
}
void TMetafile::SetHeight(int32_t value) {
    mmHeight_ = PixelsToHundredthsMm(value, reference_.LogPixelsY);
}

bool TMetafile::Empty() const { return !data_; }

void TMetafile::Draw(TCanvas& canvas, const RECT& rect) const {
    if (data_) PlayEnhMetaFile(canvas.Handle(), data_.get(), &rect);
}

HENHMETAFILE TMetafile::Handle() const { return data_.get(); }

void TMetafile::SetData(std::shared_ptr<const MetafileData> data) {
    data_ = std::move(data);
    // Null data empties the picture but leaves the last frame and reference device in place.
    if (!data_) return;
    mmWidth_ = data_->mmWidth;
    mmHeight_ = data_->mmHeight;
    reference_ = data_->reference;
}

void TMetafile::LoadFromBytes(const QByteArray& bytes) {
    const bool emf = LooksLikeEmf(bytes);
    // Parsing comes before any member changes, so a reader that throws leaves the old picture and
    // flag intact.
    SetData(emf ? ReadEmf(bytes) : ReadWmf(bytes));
    enhanced_ = emf;
    // An old-style file counts in units of its own and names no device: its pixels are those
    // of a 96 dpi screen, as when it is converted there; its records keep the finer units.
    if (!emf) reference_ = DeviceCaps{};
}

QByteArray TMetafile::SaveToBytes() const {
    if (!data_) throw EInvalidGraphic(QStringLiteral("Cannot save an empty metafile"));
    return WriteEmf(*data_, reference_);
}

size_t TMetafile::ByteSize() const { return data_ ? data_->ByteSize() : 0; }

TMetafileCanvas::TMetafileCanvas(TMetafile& metafile, HDC referenceDevice) : metafile_(metafile) {
    const DeviceCaps caps = referenceDevice ? referenceDevice->Caps() : ScreenCaps();
    int32_t mmWidth = metafile.MMWidth(), mmHeight = metafile.MMHeight();
    // One missing dimension discards both: a frame of 5000 x 0 takes the whole sheet size.
    if (mmWidth <= 0 || mmHeight <= 0) {
        mmWidth = PixelsToHundredthsMm(caps.PhysicalWidth > 0 ? caps.PhysicalWidth : caps.HorzRes,
                                       caps.LogPixelsX);
        mmHeight = PixelsToHundredthsMm(
            caps.PhysicalHeight > 0 ? caps.PhysicalHeight : caps.VertRes, caps.LogPixelsY);
    }
    recorder_ = std::make_unique<MetafileRecorder>(
        mmWidth, mmHeight, HundredthsMmToPixels(mmWidth, caps.LogPixelsX),
        HundredthsMmToPixels(mmHeight, caps.LogPixelsY), caps);
    Font().SetPixelsPerInch(caps.LogPixelsY);
    AdoptHandle(std::make_unique<DC>(caps, nullptr, recorder_.get()));
}

TMetafileCanvas::~TMetafileCanvas() {
    // The DC holds a raw pointer to the recorder, so it must go before Finish and before recorder_
    // is destroyed.
    ReleaseOwnedHandle();
    metafile_.SetData(recorder_->Finish());
}

}  // namespace qv
