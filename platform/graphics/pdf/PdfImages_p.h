#pragma once

// Private to the toolkit: not installed and not part of its API.
// The pictures of a PDF document as image objects: a JPEG file stored as it is, other pixels
// deflated once, and every picture kept once however often the pages draw it.

#include <QByteArray>
#include <QImage>
#include <QRect>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace qv::pdf {

class PdfFile;

class PdfImages {
  public:
    explicit PdfImages(PdfFile& file) : file_(file) {}

    struct Resource {
        std::string name;  // in a page's /XObject dictionary
        uint32_t object = 0;
    };
    // The image object of the source part of image.
    Resource ImageOf(const QImage& image, const QRect& source);
    // Writes the images first drawn since the last call.
    void WritePending();

  private:
    struct Pending {
        uint32_t object = 0;
        QImage pixels;    // empty for a JPEG file
        QByteArray jpeg;  // the file, stored as it is
        int width = 0, height = 0, components = 0;
    };
    Resource Add(Pending pending);
    void Write(const Pending& image);
    // Grey (Grayscale8, Alpha8) or RGB888 samples, deflated after prediction; extra entries
    // go into the image's dictionary.
    void WriteSamples(uint32_t object, const std::string& extra, const QImage& samples);

    PdfFile& file_;
    std::map<std::tuple<qint64, int, int, int, int>, Resource> byImage_;
    std::map<QByteArray, Resource> byContent_;
    std::vector<Pending> pending_;
};

}  // namespace qv::pdf
