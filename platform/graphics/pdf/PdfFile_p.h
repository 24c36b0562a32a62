#pragma once

// Private to the toolkit: not installed and not part of its API.
// The file layer of a PDF: numbered objects, streams written as they come, the other objects
// packed into object streams, and a cross-reference stream at the end. Every write is checked;
// a failed one raises EWriteError and the file is not to be used.

#include <QIODevice>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv::pdf {

class PdfFile {
  public:
    // Writes the header at once.
    explicit PdfFile(QIODevice& out);
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    // A new object number, for an object written later.
    uint32_t Reserve();
    // An object other than a stream (its whole body, "<< ... >>" for a dictionary).
    void Object(uint32_t number, std::string body);
    // A stream: dictionary entries without the brackets and /Length, then the encoded data.
    void Stream(uint32_t number, std::string_view entries, std::string_view data);
    // A stream deflated here; entries as for Stream, without the filter.
    void DeflatedStream(uint32_t number, std::string_view entries, std::string_view data);
    // Writes what is left and the cross-reference stream naming root and info.
    void Finish(uint32_t root, uint32_t info);

  private:
    struct Entry {
        uint8_t type = 0;  // 0 free, 1 at an offset, 2 in an object stream
        uint64_t where = 0;
        uint32_t index = 0;
    };
    void Write(std::string_view bytes);
    void FlushObjects();
    Entry& EntryOf(uint32_t number);

    QIODevice& out_;
    uint64_t offset_ = 0;
    std::vector<Entry> entries_{Entry{}};  // object 0 is the head of the free list
    std::vector<uint32_t> packed_;         // numbers of the objects in packedBody_
    std::string packedIndex_;
    std::string packedBody_;
};

}  // namespace qv::pdf
