// Streaming the lines of a text file: the encoding is chosen as for a whole file, from the
// same bounded part of it, and the file is decoded block by block.

#include "platform/core/TextFileReader_p.h"

#include "platform/core/Strings.h"
#include "platform/core/TextEncoding_p.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace qv {
namespace {

constexpr int64_t kBlockBytes = 64 * 1024;

bool StartsWith(const QByteArray& head, std::initializer_list<unsigned char> bom) {
    if (head.size() < static_cast<qsizetype>(bom.size())) return false;
    qsizetype i = 0;
    for (unsigned char b : bom) {
        if (static_cast<unsigned char>(head[i++]) != b) return false;
    }
    return true;
}

}  // namespace

// UTF-8 read block by block as a whole file decodes it: each block up to its last whole
// sequence, the rest carried to the front of the next one; at the end of the file what is left
// decodes as a cut-off sequence (U+FFFD), as it does at the end of a whole file.
class Utf8Blocks {
  public:
    // Appends the text of the next bytes at Out, which has room for Room(Bytes.size()) units;
    // no bytes: the end of the file. Answers the end of what was written.
    QChar* Append(QByteArrayView Bytes, QChar* Out) {
        QByteArray joined = carried_;
        joined.append(Bytes);
        const qsizetype whole =
            Bytes.isEmpty() ? joined.size() : joined.size() - IncompleteUtf8Tail(joined);
        QChar* end = decoder_.appendToBuffer(Out, QByteArrayView(joined).first(whole));
        carried_ = joined.sliced(whole);
        return end;
    }
    static qsizetype Room(qsizetype Bytes) { return Bytes + 3; }

  private:
    QByteArray carried_;
    // A U+FEFF anywhere, also at a block's start, is text.
    QStringDecoder decoder_{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                      QStringDecoder::Flag::ConvertInitialBom};
};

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
    } else {
        undecided_ = true;  // until the first byte beyond ASCII
    }
    file_.SetPosition(start);
}

TTextFileReader::~TTextFileReader() = default;

qsizetype TTextFileReader::Decide(QByteArrayView Block) {
    const qsizetype first = FirstBeyondAscii(Block);
    if (first < 0) return Block.size();
    // The window may reach past this block: read ahead, then go back to where the block ends.
    QByteArray window =
        Block.sliced(first).first(std::min(EncodingWindow, Block.size() - first)).toByteArray();
    if (window.size() < EncodingWindow) {
        const int64_t resume = file_.Position();
        const qsizetype had = window.size();
        window.resize(EncodingWindow);
        const int64_t more = file_.Read(window.data() + had, EncodingWindow - had);
        window.resize(had + static_cast<qsizetype>(std::max<int64_t>(more, 0)));
        file_.SetPosition(resume);
    }
    undecided_ = false;
    if (!WindowIsUtf8(window)) decoder_ = ShiftJisDecoder();
    // UTF-8 also when there is no Shift_JIS converter, as for a whole file.
    if (!decoder_.isValid()) utf8_ = std::make_unique<Utf8Blocks>();
    return first;
}

bool TTextFileReader::Fill() {
    if (atEnd_) return false;
    if (pos_ > 0) {
        buffer_.remove(0, pos_);
        pos_ = 0;
    }
    const int64_t n = file_.Read(block_.data(), kBlockBytes);
    QByteArrayView bytes(block_.constData(), static_cast<qsizetype>(std::max<int64_t>(n, 0)));
    if (undecided_) {
        // ASCII reads the same in either encoding.
        const qsizetype ascii = Decide(bytes);
        buffer_ += QLatin1StringView(bytes.first(ascii));
        bytes = bytes.sliced(ascii);
        if (undecided_) {
            atEnd_ = n <= 0;
            return !atEnd_ || !buffer_.isEmpty();
        }
    }
    if (utf8_) {
        const qsizetype kept = buffer_.size();
        buffer_.resize(kept + Utf8Blocks::Room(bytes.size()));
        const QChar* end = utf8_->Append(n > 0 ? bytes : QByteArrayView(), buffer_.data() + kept);
        buffer_.resize(end - buffer_.constData());
        atEnd_ = n <= 0;
        return !atEnd_ || !buffer_.isEmpty();
    }
    if (n <= 0) {
        atEnd_ = true;
        // A cut-off last unit, as a whole-file decoding gives it (which drops a lone byte).
        if (utf16_ && utf16Bytes_ % 2 != 0 && utf16Bytes_ > 1)
            buffer_ += QChar::ReplacementCharacter;
        return !buffer_.isEmpty();
    }
    utf16Bytes_ += n;
    // Decoded in place: the buffer keeps its memory from block to block.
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
