#pragma once

// What the EMF and WMF readers share: a checked frame and a recording context with the
// file's object table.

#include "platform/graphics/MetafileRecorder.h"

#include <map>
#include <memory>

namespace qv {

struct ImportFrame {
    int32_t mmWidth = 0, mmHeight = 0, pixelWidth = 0, pixelHeight = 0;
    DeviceCaps caps;
    // False for sizes no picture has (empty, negative, beyond 100 m or 1,000,000 pixels).
    bool Set(int64_t mmW, int64_t mmH, int32_t dpiX, int32_t dpiY, int32_t devW, int32_t devH);
};

class ImportContext {
  public:
    explicit ImportContext(const ImportFrame& frame);
    ~ImportContext();
    ImportContext(const ImportContext&) = delete;
    ImportContext& operator=(const ImportContext&) = delete;

    DC& Dc() { return dc_; }
    // Moves the picture so that the device point (x, y) becomes its corner.
    void Origin(int32_t x, int32_t y);
    void ViewportOrg(int32_t x, int32_t y);
    void Save();
    void Restore(int32_t relative);

    // Object table; an index beyond the table's bound is refused (and the object deleted).
    void Create(uint32_t index, HGDIOBJ object);
    // The lowest free index (the old-style metafile's rule); object may be null (a kind this
    // toolkit does not draw still takes its slot).
    void CreateNext(HGDIOBJ object);
    void Select(uint32_t index);
    void Delete(uint32_t index);

    std::shared_ptr<const MetafileData> Finish();

  private:
    MetafileRecorder recorder_;
    DC dc_;
    POINT origin_;
    int depth_ = 0;
    std::map<uint32_t, HGDIOBJ> objects_;
};

}  // namespace qv
