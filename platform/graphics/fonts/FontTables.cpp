// HarfBuzz faces over the tables of raw fonts.

#include "platform/graphics/fonts/FontTables_p.h"

#include <hb.h>

#include <map>
#include <mutex>

namespace qv {
namespace {

// Each table is read once and kept as long as the face: the subsetter goes on using a
// table's bytes after it let go of the blob it asked for.
struct Tables {
    const QRawFont* font;
    std::mutex mutex;
    std::map<hb_tag_t, hb_blob_t*> blobs;
    ~Tables() {
        for (const auto& [tag, blob] : blobs) hb_blob_destroy(blob);
    }
};

hb_blob_t* TableOf(hb_face_t*, hb_tag_t tag, void* user) {
    auto& tables = *static_cast<Tables*>(user);
    std::lock_guard lock(tables.mutex);
    hb_blob_t*& blob = tables.blobs[tag];
    if (blob == nullptr) {
        const char name[5] = {static_cast<char>(tag >> 24), static_cast<char>(tag >> 16),
                              static_cast<char>(tag >> 8), static_cast<char>(tag), 0};
        auto table = std::make_unique<QByteArray>(tables.font->fontTable(name));
        if (table->isEmpty()) {
            blob = hb_blob_get_empty();
        } else {
            // The blob keeps the table's bytes without a copy and frees them with itself.
            const char* data = table->constData();
            const auto size = static_cast<unsigned>(table->size());
            blob = hb_blob_create(data, size, HB_MEMORY_MODE_READONLY, table.release(),
                                  [](void* bytes) { delete static_cast<QByteArray*>(bytes); });
        }
    }
    return hb_blob_reference(blob);
}

}  // namespace

void HbFaceDeleter::operator()(hb_face_t* face) const { hb_face_destroy(face); }

HbFace MakeTableFace(const QRawFont& design) {
    auto tables = std::make_unique<Tables>();
    tables->font = &design;
    return HbFace(hb_face_create_for_tables(TableOf, tables.release(),
                                            [](void* user) { delete static_cast<Tables*>(user); }));
}

}  // namespace qv
