#pragma once

// Private to the toolkit: not installed and not part of its API.
// A HarfBuzz face over the tables of a raw font, for shaping lookups and for subsetting.

#include <QRawFont>

#include <memory>

struct hb_face_t;

namespace qv {

struct HbFaceDeleter {
    void operator()(hb_face_t* face) const;
};
using HbFace = std::unique_ptr<hb_face_t, HbFaceDeleter>;

// Reads the tables of design, which must outlive the face, as HarfBuzz asks for them.
HbFace MakeTableFace(const QRawFont& design);

}  // namespace qv
