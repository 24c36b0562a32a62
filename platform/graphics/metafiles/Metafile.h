#pragma once

// TMetafile: an immutable list of drawing records in logical units, with a frame in 0.01 mm and
// the capabilities of the reference device it was recorded against. Copies share the record
// list, so copying is cheap and exact. TMetafileCanvas records every drawing call on a
// metafile; destroying it replaces the metafile's picture with what was drawn.

#include "platform/graphics/dc/Canvas.h"
#include "platform/graphics/dc/DC.h"
#include "platform/graphics/images/Graphic.h"

#include <QByteArray>

#include <memory>

namespace qv {

class MetafileData;

class TMetafile final : public TGraphic {
  public:
    TMetafile();
    ~TMetafile() override;

    // Exact copy of source's picture, frame and reference device (shares the records).
    void Assign(const TMetafile& source);
    std::unique_ptr<TGraphic> Clone() const override;
    void Clear();

    // Size in pixels of the reference device (from the frame).
    int32_t Width() const override;
    int32_t Height() const override;
    void SetWidth(int32_t value);
    void SetHeight(int32_t value);
    // Frame in 0.01 mm.
    int32_t MMWidth() const { return mmWidth_; }
    int32_t MMHeight() const { return mmHeight_; }
    void SetMMWidth(int32_t value) { mmWidth_ = value; }
    void SetMMHeight(int32_t value) { mmHeight_ = value; }
    const DeviceCaps& ReferenceDevice() const { return reference_; }
    bool Enhanced() const { return enhanced_; }
    void SetEnhanced(bool value) { enhanced_ = value; }
    bool Empty() const override;

    // Plays the picture stretched into rect.
    void Draw(TCanvas& canvas, const RECT& rect) const override;
    // The picture for PlayEnhMetaFile; valid while this metafile keeps it.
    HENHMETAFILE Handle() const;
    std::shared_ptr<const MetafileData> Data() const { return data_; }
    void SetData(std::shared_ptr<const MetafileData> data);

    // EMF or WMF (placeable or plain) in; EMF out. Bad input raises EInvalidGraphic and leaves
    // the metafile as it was.
    void LoadFromBytes(const QByteArray& data) override;
    QByteArray SaveToBytes() const override;

    // Bytes the picture occupies in memory (records and their texts, advances and objects).
    size_t ByteSize() const;

  private:
    std::shared_ptr<const MetafileData> data_;
    int32_t mmWidth_ = 0;
    int32_t mmHeight_ = 0;
    DeviceCaps reference_;  // until a canvas or a file gives one: a 96 dpi screen
    bool enhanced_ = true;
};

class TMetafileCanvas final : public TCanvas {
  public:
    // referenceDevice null: the screen. The frame is the metafile's MMWidth x MMHeight, or the
    // reference device's sheet when the metafile has none.
    TMetafileCanvas(TMetafile& metafile, HDC referenceDevice);
    ~TMetafileCanvas() override;

  private:
    TMetafile& metafile_;
    std::unique_ptr<MetafileRecorder> recorder_;
};

}  // namespace qv
