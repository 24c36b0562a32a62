#pragma once

// Ordered lists of strings, with their text and stream form.

#include "platform/core/Exception.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <deque>

namespace qv {

class TStream;

// An ordered list of strings. Indexes out of range raise EListError.
class TStrings {
  public:
    TStrings() = default;
    TStrings(const TStrings&) = default;
    TStrings& operator=(const TStrings&) = default;
    virtual ~TStrings();

    virtual int Count() const = 0;
    virtual QString Strings(int Index) const = 0;
    virtual void Put(int Index, const QString& S) = 0;
    virtual void Insert(int Index, const QString& S) = 0;
    virtual void Delete(int Index) = 0;
    virtual void Clear() = 0;
    virtual int Add(const QString& S);            // returns the index the string got
    virtual int IndexOf(const QString& S) const;  // case-insensitive; -1 when absent

    void AddStrings(const TStrings& Other);
    // Lines joined with LF after each; SetText splits at CR, LF and CRLF.
    QString Text() const;
    void SetText(const QString& Value);
    // A byte-order mark selects UTF-8 or UTF-16 (LE/BE); without one the bytes are UTF-8 when
    // the 64 KiB from the first byte beyond ASCII are valid UTF-8 (a later invalid sequence
    // reads as U+FFFD), otherwise Shift_JIS (CP932).
    void LoadFromFile(const QString& FileName);  // EFOpenError
    void LoadFromStream(TStream& Stream);
    void SaveToFile(const QString& FileName) const;  // UTF-8, LF; EFCreateError
};

enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList : public TStrings {
  public:
    TStringList() = default;

    int Count() const override { return static_cast<int>(FItems.size()); }
    QString Strings(int Index) const override;
    void Put(int Index, const QString& S) override;     // EListError on a sorted list
    void Insert(int Index, const QString& S) override;  // EListError on a sorted list
    void Delete(int Index) override;
    // Deletes the first Count strings at once (all of them when Count exceeds the list).
    void DeleteFirst(int Count);
    void Clear() override { FItems.clear(); }
    int Add(const QString& S) override;  // sorted: at its place, obeying Duplicates
    int IndexOf(const QString& S) const override;

    // Case-insensitive locale order (a stable sort).
    void Sort();
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
    // Binary search of a sorted list: true when found; Index is the match or insertion point.
    bool Find(const QString& S, int& Index) const;

    const QString& operator[](int Index) const;

  private:
    void CheckIndex(int Index, int Limit) const;
    // A deque: flowing text deletes the first line again and again.
    std::deque<QString> FItems;
    bool FSorted = false;
    TDuplicates FDuplicates = TDuplicates::dupIgnore;
};

// Case-insensitive locale comparison used by sorted string lists (<0, 0, >0).
int CompareText(const QString& A, const QString& B);
// Decodes a text file's bytes by the rules of TStrings::LoadFromFile.
QString DecodeText(const QByteArray& Bytes);
// The decoder of text files that are not UTF-8: Shift_JIS (CP932); invalid without one.
QStringDecoder ShiftJisDecoder();

}  // namespace qv
