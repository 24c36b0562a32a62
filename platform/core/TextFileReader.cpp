// Streaming the lines of a text file: the encoding is chosen as for a whole file, then the
// file is decoded block by block.

#include "platform/core/TextFileReader_p.h"

#include "platform/core/Strings.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace qv {
namespace {

constexpr int64_t kBlockBytes = 64 * 1024;

// Length of an incomplete UTF-8 sequence at the end of bytes (0 when the last one is whole).
qsizetype IncompleteTail(QByteArrayView bytes) {
    for (qsizetype back = 1; back <= std::min<qsizetype>(3, bytes.size()); ++back) {
        const auto b = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((b & 0xC0) == 0x80) continue;  // a continuation byte
        const qsizetype length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

}  // namespace

// UTF-8 read block by block as a whole file decodes it: each block up to its last whole
// sequence, the rest carried to the front of the next one; at the end of the file what is left
// decodes as a cut-off sequence (U+FFFD), as it does at the end of a whole file.
class Utf8Blocks {
  public:
    Utf8Blocks() : block_(kMaxTail + kBlockBytes, Qt::Uninitialized) {}

    // Reads the next block and appends its text at Out, which must have room for
    // MaxUnits(); answers the end of what was written, or null at the end of the stream.
    QChar* Next(TStream& stream, QChar* out) {
        if (done_) return nullptr;
        const int64_t n = stream.Read(block_.data() + carried_, kBlockBytes);
        const qsizetype size = carried_ + static_cast<qsizetype>(std::max<int64_t>(n, 0));
        const QByteArrayView bytes(block_.constData(), size);
        done_ = n <= 0;
        const qsizetype whole = done_ ? size : size - IncompleteTail(bytes);
        QChar* end = decoder_.appendToBuffer(out, bytes.first(whole));
        carried_ = size - whole;
        std::memmove(block_.data(), block_.constData() + whole, static_cast<size_t>(carried_));
        return done_ && end == out ? nullptr : end;
    }
    static constexpr qsizetype MaxUnits() { return kMaxTail + kBlockBytes; }
    bool HasError() const { return decoder_.hasError(); }

  private:
    static constexpr qsizetype kMaxTail = 3;
    QByteArray block_;
    qsizetype carried_ = 0;
    bool done_ = false;
    // A U+FEFF anywhere, also at a block's start, is text.
    QStringDecoder decoder_{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                      QStringDecoder::Flag::ConvertInitialBom};
};

namespace {

// Whether all of the stream from Offset is valid UTF-8. The buffers are reused, so a file of
// any size costs two blocks.
bool AllUtf8(TStream& stream, int64_t offset) {
    stream.SetPosition(offset);
    Utf8Blocks blocks;
    QString decoded(Utf8Blocks::MaxUnits(), Qt::Uninitialized);
    while (blocks.Next(stream, decoded.data()) != nullptr) {
        if (blocks.HasError()) return false;
    }
    return !blocks.HasError();
}

bool StartsWith(const QByteArray& head, std::initializer_list<unsigned char> bom) {
    if (head.size() < static_cast<qsizetype>(bom.size())) return false;
    qsizetype i = 0;
    for (unsigned char b : bom) {
        if (static_cast<unsigned char>(head[i++]) != b) return false;
    }
    return true;
}

}  // namespace

TTextFileReader::TTextFileReader(const QString& FileName)
    : file_(FileName, fmOpenRead | fmShareDenyNone), block_(kBlockBytes, Qt::Uninitialized) {
    QByteArray head(6, Qt::Uninitialized);
    head.resize(static_cast<qsizetype>(file_.Read(head.data(), 6)));
    int64_t start = 0;
    if (StartsWith(head, {0xEF, 0xBB, 0xBF})) {
        // A whole-file load drops a second mark right after the first one too.
        start = StartsWith(head, {0xEF, 0xBB, 0xBF, 0xEF, 0xBB, 0xBF}) ? 6 : 3;
        utf8_ = std::make_unique<Utf8Blocks>();
    } else if (StartsWith(head, {0xFF, 0xFE}) || StartsWith(head, {0xFE, 0xFF})) {
        start = 2;
        utf16_ = true;
        decoder_ =
            QStringDecoder(static_cast<unsigned char>(head[0]) == 0xFF ? QStringDecoder::Utf16LE
                                                                       : QStringDecoder::Utf16BE);
    } else if (AllUtf8(file_, 0)) {
        utf8_ = std::make_unique<Utf8Blocks>();
    } else {
        decoder_ = ShiftJisDecoder();
        if (!decoder_.isValid()) decoder_ = QStringDecoder(QStringDecoder::Utf8);
    }
    file_.SetPosition(start);
}

TTextFileReader::~TTextFileReader() = default;

bool TTextFileReader::Fill() {
    if (atEnd_) return false;
    if (pos_ > 0) {
        buffer_.remove(0, pos_);
        pos_ = 0;
    }
    if (utf8_) {
        const qsizetype kept = buffer_.size();
        buffer_.resize(kept + Utf8Blocks::MaxUnits());
        const QChar* end = utf8_->Next(file_, buffer_.data() + kept);
        buffer_.resize(end != nullptr ? end - buffer_.constData() : kept);
        atEnd_ = end == nullptr;
        return !atEnd_ || !buffer_.isEmpty();
    }
    const int64_t n = file_.Read(block_.data(), kBlockBytes);
    if (n <= 0) {
        atEnd_ = true;
        // A cut-off last unit, as a whole-file decoding gives it (which drops a lone byte).
        if (utf16_ && utf16Bytes_ % 2 != 0 && utf16Bytes_ > 1)
            buffer_ += QChar::ReplacementCharacter;
        return !buffer_.isEmpty();
    }
    utf16Bytes_ += n;
    // Decoded in place: the buffer keeps its memory from block to block.
    const QByteArrayView bytes(block_.constData(), static_cast<qsizetype>(n));
    const qsizetype kept = buffer_.size();
    buffer_.resize(kept + decoder_.requiredSpace(bytes.size()));
    const QChar* end = decoder_.appendToBuffer(buffer_.data() + kept, bytes);
    buffer_.resize(end - buffer_.constData());
    return true;
}

QString TTextFileReader::TakePiece() {
    // Enough text to see the piece's end, a line break and what follows a CR.
    while (!atEnd_ && buffer_.size() - pos_ <= PieceUnits) {
        if (!Fill()) break;
    }
    const qsizetype available = std::min(buffer_.size() - pos_, PieceUnits);
    qsizetype end = pos_;
    while (end < pos_ + available && buffer_[end] != u'\r' && buffer_[end] != u'\n') ++end;
    const bool lineEnds = end < pos_ + available || (atEnd_ && end == buffer_.size());
    // A pair is never split between pieces.
    if (!lineEnds && end - pos_ > 1 && buffer_[end - 1].isHighSurrogate()) --end;
    QString piece = buffer_.mid(pos_, end - pos_);
    for (qsizetype i = 0; i < piece.size(); ++i) {
        if (piece[i].isHighSurrogate() && i + 1 < piece.size() && piece[i + 1].isLowSurrogate()) {
            ++i;
        } else if (piece[i].isSurrogate()) {
            piece[i] = QChar::ReplacementCharacter;
        }
    }
    pos_ = end;
    if (lineEnds && pos_ < buffer_.size()) {
        const bool cr = buffer_[pos_] == u'\r';
        ++pos_;
        if (cr && pos_ < buffer_.size() && buffer_[pos_] == u'\n') ++pos_;
    }
    inLine_ = !lineEnds;
    return piece;
}

bool TTextFileReader::NextLine(QString& Piece) {
    QString skipped;
    while (MoreOfLine(skipped)) skipped.clear();
    // A block may decode to nothing yet (part of a character): read on until text or the end.
    while (pos_ >= buffer_.size()) {
        if (!Fill()) return false;
    }
    Piece = TakePiece();
    return true;
}

bool TTextFileReader::MoreOfLine(QString& Line) {
    if (!inLine_) return false;
    const QString piece = TakePiece();
    Line += piece;
    return !piece.isEmpty() || inLine_;
}

}  // namespace qv
