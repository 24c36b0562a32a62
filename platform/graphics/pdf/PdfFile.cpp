// Numbered objects, object streams and the cross-reference stream of a PDF file.

#include "platform/graphics/pdf/PdfFile_p.h"

#include "platform/core/Exception.h"
#include "platform/graphics/pdf/PdfDeflate_p.h"
#include "platform/graphics/pdf/PdfSyntax_p.h"

#include <QCryptographicHash>
#include <QDateTime>

namespace qv::pdf {
namespace {

// Objects per object stream: enough to pack a page's dictionaries, small enough that a
// reader finds one without inflating much.
constexpr size_t kObjectsPerStream = 200;

// At least one byte, even for 0. For 70000, shifts by 8 and 16 leave 273 and 1 and a shift by 24
// leaves 0, so the result is 3. The test for 8 comes first because shifting by 64 bits is
// undefined.
int BytesFor(uint64_t value) {
    int bytes = 1;
    while (bytes < 8 && (value >> (8 * bytes)) != 0) ++bytes;
    return bytes;
}

// Higher bytes that do not fit are dropped, so the caller must choose a sufficient width.
void AppendBigEndian(std::string& out, uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

PdfFile::PdfFile(QIODevice& out) : out_(out) {
    // The second line's bytes above 127 tell transfer programs that the file is binary.
    Write("%PDF-1.5\n%\xE2\xE3\xCF\xD3\n");
}

// The number is the index into entries_, so the first one is 1. Growing the vector can move the
// entries: do not hold an Entry reference across this call.
uint32_t PdfFile::Reserve() {
    entries_.emplace_back();
    return static_cast<uint32_t>(entries_.size() - 1);
}

PdfFile::Entry& PdfFile::EntryOf(uint32_t number) { return entries_.at(number); }

void PdfFile::Write(std::string_view bytes) {
    const qint64 size = static_cast<qint64>(bytes.size());
    if (out_.write(bytes.data(), size) != size) {
        throw EWriteError(QStringLiteral("Cannot write the PDF file: %1").arg(out_.errorString()));
    }
    // Counts the bytes written so far. The offsets in the cross-reference table come from it, so
    // all output has to pass through here.
    offset_ += bytes.size();
}

// Only collects the object. Its number and its offset within the bodies go to the index: after a
// first body of 20 bytes and its newline, the second starts at 21. The entry's where stays open
// until FlushObjects knows the stream's number.
void PdfFile::Object(uint32_t number, std::string body) {
    Entry& entry = EntryOf(number);
    entry.type = 2;
    entry.index = static_cast<uint32_t>(packed_.size());
    packed_.push_back(number);
    AppendInteger(packedIndex_, number);
    packedIndex_.push_back(' ');
    AppendInteger(packedIndex_, static_cast<int64_t>(packedBody_.size()));
    packedIndex_.push_back(' ');
    packedBody_ += body;
    packedBody_.push_back('\n');
    if (packed_.size() >= kObjectsPerStream) FlushObjects();
}

void PdfFile::Stream(uint32_t number, std::string_view entries, std::string_view data) {
    Entry& entry = EntryOf(number);
    entry.type = 1;
    // Taken before anything is written, so that it points at the object's number. /Length below
    // counts the data alone, without the newline before "endstream".
    entry.where = offset_;
    std::string head;
    AppendInteger(head, number);
    head += " 0 obj\n<<";
    head += entries;
    head += "/Length ";
    AppendInteger(head, static_cast<int64_t>(data.size()));
    head += ">>\nstream\n";
    Write(head);
    Write(data);
    Write("\nendstream\nendobj\n");
}

void PdfFile::DeflatedStream(uint32_t number, std::string_view entries, std::string_view data) {
    std::string withFilter(entries);
    withFilter += "/Filter/FlateDecode";
    Stream(number, withFilter, Deflate(data));
}

void PdfFile::FlushObjects() {
    if (packed_.empty()) return;
    const uint32_t number = Reserve();
    // For a packed object, where is the number of the stream that holds it, not an offset.
    for (uint32_t packed : packed_) EntryOf(packed).where = number;
    std::string entries = "/Type/ObjStm/N ";
    AppendInteger(entries, static_cast<int64_t>(packed_.size()));
    entries += "/First ";
    // The bodies begin right after the index, so its length is where the first one is found.
    AppendInteger(entries, static_cast<int64_t>(packedIndex_.size()));
    DeflatedStream(number, entries, packedIndex_ + packedBody_);
    packed_.clear();
    packedIndex_.clear();
    packedBody_.clear();
}

void PdfFile::Finish(uint32_t root, uint32_t info) {
    // Must come first: it can reserve a number and write a stream, and both have to be in the
    // table.
    FlushObjects();
    const uint32_t xref = Reserve();
    Entry& self = EntryOf(xref);
    self.type = 1;
    // The table lists its own stream too. Nothing is written between here and that stream, so the
    // offset holds.
    self.where = offset_;
    uint64_t largest = 0;
    for (const Entry& e : entries_) largest = std::max(largest, e.where);
    // One width serves offsets and stream numbers alike. With 3 bytes, each row takes 1 + 3 + 2 =
    // 6.
    const int width = BytesFor(largest);
    std::string table;
    table.reserve(entries_.size() * static_cast<size_t>(3 + width));
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        table.push_back(static_cast<char>(e.type));
        AppendBigEndian(table, e.where, width);
        // Object 0 carries generation 65535 as head of the free list. For the others this is the
        // position in the object stream, or generation 0; kObjectsPerStream keeps it well within
        // two bytes.
        AppendBigEndian(table, i == 0 ? 0xFFFF : e.index, 2);
    }
    QCryptographicHash id(QCryptographicHash::Md5);
    id.addData(QByteArray::number(QDateTime::currentMSecsSinceEpoch()));
    id.addData(QByteArray::number(static_cast<qulonglong>(offset_)));
    const QByteArray digest = id.result().toHex();
    std::string entries = "/Type/XRef/Size ";
    AppendInteger(entries, static_cast<int64_t>(entries_.size()));
    entries += "/W[1 ";
    AppendInteger(entries, width);
    entries += " 2]/Root ";
    AppendReference(entries, root);
    entries += "/Info ";
    AppendReference(entries, info);
    entries += "/ID[<" + digest.toStdString() + "><" + digest.toStdString() + ">]";
    const uint64_t at = offset_;
    DeflatedStream(xref, entries, table);
    std::string tail = "startxref\n";
    AppendInteger(tail, static_cast<int64_t>(at));
    tail += "\n%%EOF\n";
    Write(tail);
}

}  // namespace qv::pdf
