#pragma once

// Component streams. Binary form:
//   stream    := "QVC1" component
//   component := [0xF1 when inherited] ident(class) ident(name) { ident(property) value } 0
//                { component } 0
//   value     := tag payload (see TValueType); integers little-endian, in the smallest width
//                that holds them; strings UTF-16LE with a 32-bit unit count; idents 1..127
//                ASCII bytes after a length byte (0 for an unnamed component).
// Text form:
//   object Name: TClass      (or "inherited Name: TClass")
//     Count = 12
//     Title = 'It''s'#13#10'text'      quoted, non-ASCII as UTF-8, control codes as #n
//     Flags = [boPrintBtn, boCloseBtn]
//     Values = ('A4', 2099, 2969)
//     Data = {
//       0A0B0C...}
//     object Child: TClass
//     end
//   end

#include "platform/core/Component.h"
#include "platform/core/Streams.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qv {

class TReader;
class TWriter;
struct ComponentReading;

enum class TValueType : uint8_t {
    vaNull = 0,  // end of a list, set or collection
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaInt64 = 5,
    vaDouble = 6,
    vaString = 7,
    vaIdent = 8,
    vaFalse = 9,
    vaTrue = 10,
    vaBinary = 11,
    vaSet = 12,
    vaNil = 13,
    vaCollection = 14,
};

using TReaderProc = std::function<void(TReader&)>;
using TWriterProc = std::function<void(TWriter&)>;
using TStreamProc = std::function<void(TStream&)>;

// What DefineProperties talks to: the reader or the writer of the stream in progress.
class TFiler {
  public:
    explicit TFiler(TStream& Stream) : FStream(Stream) {}
    TFiler(const TFiler&) = delete;
    TFiler& operator=(const TFiler&) = delete;
    virtual ~TFiler();

    // A custom value written by WriteData (exactly one value: a list counts as one) and read
    // back by ReadData. Written only when HasData.
    virtual void DefineProperty(const QString& Name, const TReaderProc& ReadData,
                                const TWriterProc& WriteData, bool HasData) = 0;
    // A custom binary block: WriteData fills a stream, ReadData gets a stream holding the block.
    virtual void DefineBinaryProperty(const QString& Name, const TStreamProc& ReadData,
                                      const TStreamProc& WriteData, bool HasData) = 0;

    TComponent* Root() const { return FRoot; }

  protected:
    TStream& FStream;
    TComponent* FRoot = nullptr;
};

// Reads the stream from its position; the destructor (and every whole-component read) leaves
// the stream just past what was consumed.
class TReader : public TFiler {
  public:
    explicit TReader(TStream& Stream);
    ~TReader() override;

    void DefineProperty(const QString& Name, const TReaderProc& ReadData,
                        const TWriterProc& WriteData, bool HasData) override;
    void DefineBinaryProperty(const QString& Name, const TStreamProc& ReadData,
                              const TStreamProc& WriteData, bool HasData) override;

    // Value calls; each raises EReadError (with the byte offset) on a value of another kind.
    TValueType NextValue();  // the next tag, not consumed
    bool EndOfList();        // the next value is the end mark of a list
    void ReadListBegin();
    void ReadListEnd();
    QString ReadString();
    int32_t ReadInteger();  // any integer width holding a 32-bit value
    int64_t ReadInt64();
    bool ReadBoolean();
    double ReadFloat();  // a float or an integer
    QString ReadIdent();
    QByteArray ReadBinary();
    std::vector<QString> ReadSet();
    void SkipValue();

    // Reads signature and component into Root: states, setters, fix-ups, then Loaded for every
    // component read, in reading order. On failure the components created by this read are
    // freed, Root keeps the values applied so far, its reading states are cleared and Loaded
    // is not called.
    void ReadRootComponent(TComponent& Root);
    // Creates the stream's component through the class registry, owned by Owner.
    TComponent* ReadNewRootComponent(TComponent* Owner);

    int64_t Position() const;  // offset within the stream, for messages

  private:
    friend struct ComponentReading;
    struct Impl;
    std::unique_ptr<Impl> d;
};

class TWriter : public TFiler {
  public:
    explicit TWriter(TStream& Stream);
    ~TWriter() override;  // does not flush: call FlushBuffer (WriteRootComponent does)

    void DefineProperty(const QString& Name, const TReaderProc& ReadData,
                        const TWriterProc& WriteData, bool HasData) override;
    void DefineBinaryProperty(const QString& Name, const TStreamProc& ReadData,
                              const TStreamProc& WriteData, bool HasData) override;

    void WriteListBegin();
    void WriteListEnd();
    void WriteString(const QString& Value);
    void WriteInteger(int64_t Value);  // smallest width that holds Value
    void WriteBoolean(bool Value);
    void WriteFloat(double Value);          // EWriteError for infinities and NaN
    void WriteIdent(const QString& Value);  // EWriteError for an invalid identifier
    void WriteBinary(const QByteArray& Value);
    void WriteSet(const std::vector<QString>& Members);
    void WriteNil();

    void WriteRootComponent(const TComponent& Root);  // signature, component, flush
    // The same for a component built from Ancestor's definition and then its own: Root and
    // the components Ancestor has too are marked inherited and carry only the values that
    // differ from Ancestor's (null Ancestor: WriteRootComponent).
    void WriteDescendent(const TComponent& Root, const TComponent* Ancestor);
    void FlushBuffer();

  private:
    void CollectDefined(const QString& Name, qsizetype Start);
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Whole-component streaming.
void WriteComponent(TStream& Stream, const TComponent& Instance);
void ReadComponent(TStream& Stream, TComponent& Into);
TComponent* ReadNewComponent(TStream& Stream, TComponent* Owner);

// Conversion between the two forms; EReadError (binary offset, or text line and column) for
// malformed input. Binary -> text -> binary gives back the same bytes.
void ObjectBinaryToText(TStream& In, TStream& Out);
void ObjectTextToBinary(TStream& In, TStream& Out);

// The text form of a component, and reading one back from it.
QString ComponentToText(const TComponent& Instance);
void ComponentFromText(const QString& Text, TComponent& Into);

}  // namespace qv
