// Byte streams: memory, string and file streams.

#include "platform/core/Streams.h"

#include <algorithm>
#include <cstring>

namespace qv {

// Moves bytes to and from memory and files through one interface. The derived classes supply the
// raw reads, writes, seeks and sizes, and the base class builds its whole-count and copying calls
// on those. A raw read or write may stop short and tells of it through its count; ReadBuffer and
// WriteBuffer turn a short count into an exception. Reading and writing share one position, so
// reading back what was just written needs a seek first.
TStream::~TStream() = default;

// A short Read has already moved the position, so the message names the place where the bytes ran
// out: 16 bytes wanted at offset 4 of a 10-byte memory stream reports offset 10.
void TStream::ReadBuffer(void* Buffer, int64_t Count) {
    if (Count < 0 || Read(Buffer, Count) != Count) {
        throw EReadError(QStringLiteral("Stream read error: %1 bytes wanted at offset %2")
                             .arg(Count)
                             .arg(Position()));
    }
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count) {
    if (Count < 0 || Write(Buffer, Count) != Count) {
        throw EWriteError(QStringLiteral("Stream write error at offset %1").arg(Position()));
    }
}

int64_t TStream::CopyFrom(TStream& Source, int64_t Count) {
    if (Count == 0) {
        Source.SetPosition(0);
        Count = Source.Size();
    }
    char chunk[65536];
    int64_t left = Count;
    while (left > 0) {
        // The last chunk is cut to what is left, because ReadBuffer raises on a short count.
        // Chunks copied before a failure stay in the destination.
        const int64_t n = std::min<int64_t>(left, sizeof chunk);
        Source.ReadBuffer(chunk, n);
        WriteBuffer(chunk, n);
        left -= n;
    }
    return Count;
}

QByteArray TStream::ReadAll() {
    // A seek may leave the position past the end; the clamp then gives an empty array instead of a
    // negative size.
    const int64_t left = std::max<int64_t>(0, Size() - Position());
    QByteArray bytes(static_cast<qsizetype>(left), Qt::Uninitialized);
    ReadBuffer(bytes.data(), left);
    return bytes;
}

// ---- TMemoryStream ----

int64_t TMemoryStream::Read(void* Buffer, int64_t Count) {
    if (Count <= 0 || pos_ >= size_) return 0;
    const int64_t n = std::min(Count, size_ - pos_);
    std::memcpy(Buffer, data_.constData() + pos_, static_cast<size_t>(n));
    pos_ += n;
    return n;
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count) {
    if (Count <= 0) return 0;
    const int64_t end = pos_ + Count;
    // data_.size() is the capacity and size_ the length. A first write of 10 bytes allocates 64,
    // and needing a 65th makes it 192.
    if (end > data_.size()) {
        // Grow geometrically so many small writes stay linear.
        data_.resize(static_cast<qsizetype>(std::max<int64_t>(end, data_.size() * 2 + 64)));
    }
    // A write past the end leaves zeros in the gap, not stale or uninitialised bytes.
    if (pos_ > size_) std::memset(data_.data() + size_, 0, static_cast<size_t>(pos_ - size_));
    std::memcpy(data_.data() + pos_, Buffer, static_cast<size_t>(Count));
    pos_ = end;
    size_ = std::max(size_, end);
    return Count;
}

int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
    int64_t base = 0;
    if (Origin == TSeekOrigin::soCurrent) base = pos_;
    if (Origin == TSeekOrigin::soEnd) base = size_;
    const int64_t target = base + Offset;
    if (target < 0) throw EReadError(QStringLiteral("Seek before the start of a stream"));
    // A target past the end is accepted: a read there gives 0, and the next write fills the gap.
    pos_ = target;
    return pos_;
}

void TMemoryStream::SetSize(int64_t NewSize) {
    if (NewSize < 0) throw EWriteError(QStringLiteral("Negative stream size"));
    if (NewSize > data_.size()) data_.resize(static_cast<qsizetype>(NewSize));
    if (NewSize > size_) {
        // An earlier shrink keeps its old bytes in data_, so growing again must clear them before
        // they count as contents.
        std::memset(data_.data() + size_, 0, static_cast<size_t>(NewSize - size_));
    }
    size_ = NewSize;
    pos_ = std::min(pos_, size_);
}

void TMemoryStream::Clear() {
    data_.clear();
    size_ = 0;
    pos_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& Source) {
    // The rewind takes the whole source wherever it stood, and ReadAll leaves it at its end.
    Source.SetPosition(0);
    data_ = Source.ReadAll();
    size_ = data_.size();
    pos_ = 0;
}

void TMemoryStream::LoadFromFile(const QString& FileName) {
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(file);
}

void TMemoryStream::SaveToStream(TStream& Dest) const {
    // The count is size_ because data_ may hold spare capacity behind the contents; pos_ plays no
    // part.
    Dest.WriteBuffer(data_.constData(), size_);
}

void TMemoryStream::SaveToFile(const QString& FileName) const {
    TFileStream file(FileName, fmCreate);
    SaveToStream(file);
}

// ---- TFileStream ----

TFileStream::TFileStream(const QString& FileName, uint16_t Mode)
    : fileName_(FileName), file_(FileName) {
    if ((Mode & fmCreate) == fmCreate) {
        // Unbuffered, so that a write that fails (a full disk) fails in Write itself and not
        // unseen in a flush at the close.
        if (!file_.open(QIODevice::ReadWrite | QIODevice::Truncate | QIODevice::Unbuffered)) {
            throw EFCreateError(
                QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, file_.errorString()));
        }
        return;
    }
    QIODevice::OpenMode mode = QIODevice::ReadOnly;
    // The low two bits choose the access and the share flags lie above them, so 0x0022 still masks
    // to 2, read-write.
    if ((Mode & 3) == fmOpenWrite) mode = QIODevice::WriteOnly | QIODevice::Unbuffered;
    if ((Mode & 3) == fmOpenReadWrite) mode = QIODevice::ReadWrite | QIODevice::Unbuffered;
    // Opening for writing must not create a missing file.
    if (!file_.open(mode | QIODevice::ExistingOnly)) {
        throw EFOpenError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file_.errorString()));
    }
}

TFileStream::~TFileStream() = default;

int64_t TFileStream::Read(void* Buffer, int64_t Count) {
    if (Count <= 0 || !file_.isReadable()) return 0;
    const qint64 n = file_.read(static_cast<char*>(Buffer), Count);
    // A QFile error becomes a count of 0, which ReadBuffer then raises as a short read.
    return n < 0 ? 0 : n;
}

int64_t TFileStream::Write(const void* Buffer, int64_t Count) {
    if (Count <= 0 || !file_.isWritable()) return 0;
    const qint64 n = file_.write(static_cast<const char*>(Buffer), Count);
    return n < 0 ? 0 : n;
}

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin) {
    int64_t base = 0;
    if (Origin == TSeekOrigin::soCurrent) base = file_.pos();
    // With soEnd, an Offset of -4 in a 10-byte file gives position 6.
    if (Origin == TSeekOrigin::soEnd) base = file_.size();
    const int64_t target = base + Offset;
    if (target < 0 || !file_.seek(target)) {
        throw EReadError(QStringLiteral("Cannot seek in \"%1\"").arg(fileName_));
    }
    return target;
}

int64_t TFileStream::Size() const { return file_.size(); }

void TFileStream::SetSize(int64_t NewSize) {
    if (NewSize < 0 || !file_.resize(NewSize)) {
        throw EWriteError(QStringLiteral("Cannot resize \"%1\"").arg(fileName_));
    }
}

int64_t TFileStream::Position() const { return file_.pos(); }

}  // namespace qv
