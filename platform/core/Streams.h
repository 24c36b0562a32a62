#pragma once

// Byte streams with a position: memory, string and file streams.

#include "platform/core/Exception.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>

namespace qv {

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

// A byte stream with a position. Read and Write move as many bytes as they can and return the
// count; ReadBuffer and WriteBuffer move all of them or raise EReadError / EWriteError.
class TStream {
  public:
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;
    virtual ~TStream();

    virtual int64_t Read(void* Buffer, int64_t Count) = 0;
    virtual int64_t Write(const void* Buffer, int64_t Count) = 0;
    // Returns the new position; a position before the start raises EReadError.
    virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;
    virtual int64_t Size() const = 0;
    virtual void SetSize(int64_t NewSize) = 0;

    virtual int64_t Position() const = 0;
    void SetPosition(int64_t Pos) { Seek(Pos, TSeekOrigin::soBeginning); }

    void ReadBuffer(void* Buffer, int64_t Count);
    void WriteBuffer(const void* Buffer, int64_t Count);
    // Copies Count bytes from Source's position (Count 0: from its start, all of it).
    int64_t CopyFrom(TStream& Source, int64_t Count);
    // The bytes from the position to the end.
    QByteArray ReadAll();
};

// A growable in-memory stream.
class TMemoryStream : public TStream {
  public:
    TMemoryStream() = default;
    explicit TMemoryStream(QByteArray Initial) : data_(std::move(Initial)), size_(data_.size()) {}

    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    int64_t Size() const override { return size_; }
    void SetSize(int64_t NewSize) override;
    int64_t Position() const override { return pos_; }

    const char* Memory() const { return data_.constData(); }
    QByteArray Bytes() const { return data_.left(size_); }  // a copy of the contents
    void Clear();
    void LoadFromStream(TStream& Source);
    void LoadFromFile(const QString& FileName);  // EFOpenError
    void SaveToStream(TStream& Dest) const;
    void SaveToFile(const QString& FileName) const;  // EFCreateError

  private:
    QByteArray data_;  // capacity; bytes past size_ are unused
    int64_t size_ = 0;
    int64_t pos_ = 0;
};

// A memory stream whose bytes are UTF-8 text.
class TStringStream : public TMemoryStream {
  public:
    TStringStream() = default;
    explicit TStringStream(const QString& Text) : TMemoryStream(Text.toUtf8()) {}
    QString DataString() const { return QString::fromUtf8(Memory(), Size()); }
};

constexpr uint16_t fmCreate = 0xFF00;
constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmOpenWrite = 0x0001;
constexpr uint16_t fmOpenReadWrite = 0x0002;
constexpr uint16_t fmShareCompat = 0x0000;
constexpr uint16_t fmShareExclusive = 0x0010;
constexpr uint16_t fmShareDenyWrite = 0x0020;
constexpr uint16_t fmShareDenyRead = 0x0030;
constexpr uint16_t fmShareDenyNone = 0x0040;

// A file opened for the stream's lifetime. fmCreate creates or truncates (EFCreateError on
// failure); the open modes need an existing file (EFOpenError). Share flags are accepted and
// not enforced.
class TFileStream : public TStream {
  public:
    TFileStream(const QString& FileName, uint16_t Mode);
    ~TFileStream() override;

    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    int64_t Size() const override;
    void SetSize(int64_t NewSize) override;
    int64_t Position() const override;

    const QString& FileName() const { return fileName_; }

  private:
    QString fileName_;
    QFile file_;
};

}  // namespace qv
