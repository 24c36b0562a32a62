// The metafile picture, and the canvas that records into one.

#include "platform/graphics/metafiles/Metafile.h"

#include "platform/core/Exception.h"
#include "platform/graphics/dc/PaintTarget_p.h"
#include "platform/graphics/dc/Surfaces.h"
#include "platform/graphics/metafiles/EmfFormat_p.h"
#include "platform/graphics/metafiles/MetafileRecorder_p.h"

#include <cmath>

namespace qv {
namespace {

int32_t ToPixels(int32_t hundredthsMm, int32_t dpi) {
    return static_cast<int32_t>(std::lround(static_cast<double>(hundredthsMm) * dpi / 2540.0));
}

int32_t ToHundredthsMm(int32_t pixels, int32_t dpi) {
    return dpi > 0 ? static_cast<int32_t>(std::lround(static_cast<double>(pixels) * 2540.0 / dpi))
                   : 0;
}

}  // namespace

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

void TMetafile::Clear() {
    data_.reset();
    mmWidth_ = mmHeight_ = 0;
}

int32_t TMetafile::Width() const { return ToPixels(mmWidth_, reference_.LogPixelsX); }
int32_t TMetafile::Height() const { return ToPixels(mmHeight_, reference_.LogPixelsY); }
void TMetafile::SetWidth(int32_t value) { mmWidth_ = ToHundredthsMm(value, reference_.LogPixelsX); }
void TMetafile::SetHeight(int32_t value) {
    mmHeight_ = ToHundredthsMm(value, reference_.LogPixelsY);
}

bool TMetafile::Empty() const { return !data_; }

void TMetafile::Draw(TCanvas& canvas, const RECT& rect) const {
    if (data_) PlayEnhMetaFile(canvas.Handle(), data_.get(), &rect);
}

HENHMETAFILE TMetafile::Handle() const { return data_.get(); }

void TMetafile::SetData(std::shared_ptr<const MetafileData> data) {
    data_ = std::move(data);
    if (!data_) return;
    mmWidth_ = data_->mmWidth;
    mmHeight_ = data_->mmHeight;
    reference_ = data_->reference;
}

void TMetafile::LoadFromBytes(const QByteArray& bytes) {
    const bool emf = LooksLikeEmf(bytes);
    SetData(emf ? ReadEmf(bytes) : ReadWmf(bytes));
    enhanced_ = emf;
    // An old-style file counts in units of its own and names no device: its pixels are those
    // of a 96 dpi screen, as when it is converted there; its records keep the finer units.
    if (!emf) reference_ = DeviceCaps{};
}

QByteArray TMetafile::SaveToBytes() const {
    if (!data_) throw EInvalidGraphic(QStringLiteral("Cannot save an empty metafile"));
    // The file's pixels are those the picture's size counts in: of the device it was recorded
    // on, or of the screen for an old-style file.
    const MetafileData& data = *data_;
    const SIZE pixels = reference_ == data.reference
                            ? SIZE{data.pixelWidth, data.pixelHeight}
                            : SIZE{ToPixels(data.mmWidth, reference_.LogPixelsX),
                                   ToPixels(data.mmHeight, reference_.LogPixelsY)};
    return WriteEmf(data, reference_, pixels);
}

size_t TMetafile::ByteSize() const { return data_ ? data_->ByteSize() : 0; }

TMetafileCanvas::TMetafileCanvas(TMetafile& metafile, HDC referenceDevice) : metafile_(metafile) {
    const DeviceCaps caps = referenceDevice ? referenceDevice->Caps() : ScreenCaps();
    int32_t mmWidth = metafile.MMWidth(), mmHeight = metafile.MMHeight();
    if (mmWidth <= 0 || mmHeight <= 0) {
        mmWidth = ToHundredthsMm(caps.PhysicalWidth > 0 ? caps.PhysicalWidth : caps.HorzRes,
                                 caps.LogPixelsX);
        mmHeight = ToHundredthsMm(caps.PhysicalHeight > 0 ? caps.PhysicalHeight : caps.VertRes,
                                  caps.LogPixelsY);
    }
    recorder_ =
        std::make_unique<MetafileRecorder>(mmWidth, mmHeight, ToPixels(mmWidth, caps.LogPixelsX),
                                           ToPixels(mmHeight, caps.LogPixelsY), caps);
    Font().SetPixelsPerInch(caps.LogPixelsY);
    AdoptHandle(std::make_unique<DC>(caps, nullptr, recorder_.get()));
}

TMetafileCanvas::~TMetafileCanvas() {
    ReleaseOwnedHandle();
    metafile_.SetData(recorder_->Finish());
}

}  // namespace qv
