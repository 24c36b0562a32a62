#pragma once

// Private to the toolkit: not installed and not part of its API.
// A text file read line by line in pieces, so that only a bounded part of it is in memory.

#include "platform/core/Streams.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <memory>

namespace qv {

class Utf8Blocks;

// Gives the lines TStrings::LoadFromFile would give (the same encoding rules, line breaks and
// replacement of unpaired surrogates), each in pieces of at most PieceUnits UTF-16 units that
// never split a surrogate pair.
class TTextFileReader {
  public:
    static constexpr qsizetype PieceUnits = 4096;

    // Raises EFOpenError when the file cannot be opened.
    explicit TTextFileReader(const QString& FileName);
    ~TTextFileReader();

    // Starts the next line (skipping what is left of the current one) and gives its first
    // piece, empty for an empty line; false when the file has no more lines.
    bool NextLine(QString& Piece);
    // Appends the next piece of the current line to Line; false when the line has no more.
    bool MoreOfLine(QString& Line);

  private:
    // Decodes the next block of the file into buffer_; false at the end of the file.
    bool Fill();
    // Without a mark: decides the encoding at the block's first byte beyond ASCII, if it has
    // one; answers how many bytes before it are ASCII.
    qsizetype Decide(QByteArrayView Block);
    // The piece at pos_ up to the line's end or PieceUnits; sets inLine_.
    QString TakePiece();

    TFileStream file_;
    std::unique_ptr<Utf8Blocks> utf8_;  // set for UTF-8; otherwise decoder_ decodes
    bool undecided_ = false;            // no mark, and only ASCII so far
    QByteArray block_;
    QStringDecoder decoder_;
    bool utf16_ = false;
    int64_t utf16Bytes_ = 0;
    bool atEnd_ = false;
    QString buffer_;
    qsizetype pos_ = 0;
    bool inLine_ = false;
};

}  // namespace qv
