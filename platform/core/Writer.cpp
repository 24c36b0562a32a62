// Writes components to the binary component stream.

#include "platform/core/Filer.h"
#include "platform/core/StreamFormat_p.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv {

using stream::ByteSink;

// Turns a component tree into tagged binary data, all of it gathered in one in-memory ByteSink
// before it reaches the stream. WriteDescendent sets the root, appends the signature, walks the
// tree and flushes at the end. Published properties go through the value methods (WriteInteger,
// WriteIdent and so on); custom ones come back in through DefineProperty, which relies on the
// counters here that those value methods update. Because nothing has left the sink yet, an empty
// or failed property can be cut off again, and properties can be compared with an ancestor's as
// plain bytes.
struct TWriter::Impl {
    ByteSink out;
    int listDepth = 0;       // lists open inside the value being written
    int topLevelValues = 0;  // values begun at depth 0 since the property name
    // Components open on the current walk, the root counting as 1.
    int componentDepth = 0;
    // While set, defined properties are collected here (name, bytes) instead of written.
    std::vector<std::pair<QString, QByteArray>>* definedValues = nullptr;

    // Counts a value begun at the property's own level (a list counts once).
    void BeginValue() {
        if (listDepth == 0) ++topLevelValues;
    }
};

namespace {

[[noreturn]] void WriteFail(const QString& what) { throw EWriteError(what); }

// Name path of Ref as seen from Root: "Name" for Root's own components, "Owner.Name" further
// down or for components of other roots; empty when some component on the way is unnamed.
QString ReferencePath(const TComponent* Ref, const TComponent* Root) {
    if (Ref == Root) return Root->Name();
    QStringList names;
    // Climbs the owner chain and prepends, so Edit1 owned by Panel1 owned by Root gives
    // "Panel1.Edit1". A component under another root never meets Root, so the climb ends at null
    // and that other root's name leads the path.
    for (const TComponent* c = Ref; c != nullptr && c != Root; c = c->Owner()) {
        if (c->Name().isEmpty()) return {};
        names.prepend(c->Name());
        // Too long a chain is treated like an unnamed component: the empty path makes the caller
        // handle the reference as unset.
        if (names.size() > stream::kMaxDepth) return {};
    }
    return names.join(u'.');
}

// Holds csWriting on a component for the length of a scope, so the flag is also cleared when
// writing throws. Copying is disabled because a copy's destructor would clear the flag too early.
class WritingState {
  public:
    explicit WritingState(const TComponent& c) : c_(const_cast<TComponent&>(c)) {
        c_.SetComponentStateItem(csWriting, true);
    }
    ~WritingState() { c_.SetComponentStateItem(csWriting, false); }
    WritingState(const WritingState&) = delete;
    WritingState& operator=(const WritingState&) = delete;

  private:
    TComponent& c_;  // the state flag is bookkeeping, not part of the component's value
};

}  // namespace

TWriter::TWriter(TStream& Stream) : TFiler(Stream), d(std::make_unique<Impl>()) {}

// Defined here because unique_ptr needs the complete Impl to destroy it.
TWriter::~TWriter() = default;

// Hands the gathered bytes to the stream. Values written directly, outside WriteDescendent, stay
// in memory until this is called. The sink is cleared only after WriteBuffer returns, so a
// throwing stream leaves the bytes in place.
void TWriter::FlushBuffer() {
    QByteArray& bytes = d->out.Bytes();
    if (bytes.isEmpty()) return;
    FStream.WriteBuffer(bytes.constData(), bytes.size());
    bytes.clear();
}

void TWriter::WriteListBegin() {
    // Must come before the depth goes up: the list then counts as one value at its own level, and
    // its items, written at a greater depth, count as none.
    d->BeginValue();
    if (d->listDepth >= stream::kMaxDepth) WriteFail(QStringLiteral("Lists nested too deeply"));
    d->out.Tag(TValueType::vaList);
    ++d->listDepth;
}

void TWriter::WriteListEnd() {
    if (d->listDepth == 0) WriteFail(QStringLiteral("List end without a list"));
    d->out.Tag(TValueType::vaNull);
    --d->listDepth;
}

void TWriter::WriteString(const QString& Value) {
    d->BeginValue();
    if (Value.size() > std::numeric_limits<uint32_t>::max())
        WriteFail(QStringLiteral("String too long"));
    d->out.String(Value);
}

void TWriter::WriteInteger(int64_t Value) {
    d->BeginValue();
    d->out.Integer(Value);
}

void TWriter::WriteBoolean(bool Value) {
    d->BeginValue();
    d->out.Tag(Value ? TValueType::vaTrue : TValueType::vaFalse);
}

void TWriter::WriteFloat(double Value) {
    if (!std::isfinite(Value)) WriteFail(QStringLiteral("Cannot store a float that is not finite"));
    d->BeginValue();
    d->out.Tag(TValueType::vaDouble);
    d->out.Fixed(Value);
}

void TWriter::WriteIdent(const QString& Value) {
    // Checked before the value is counted or any byte appended, so a rejected name leaves the sink
    // unchanged.
    if (!stream::IsValidDottedIdent(Value)) {
        WriteFail(QStringLiteral("'%1' is not a valid identifier").arg(Value));
    }
    d->BeginValue();
    d->out.Tag(TValueType::vaIdent);
    d->out.Ident(Value);
}

void TWriter::WriteBinary(const QByteArray& Value) {
    if (Value.size() > std::numeric_limits<uint32_t>::max())
        WriteFail(QStringLiteral("Binary value too long"));
    d->BeginValue();
    d->out.Binary(Value.constData(), Value.size());
}

void TWriter::WriteSet(const std::vector<QString>& Members) {
    // All members are checked first, so a bad one cannot leave half a set in the sink.
    for (const QString& m : Members) {
        if (!IsValidIdent(m) || m.size() > stream::kMaxIdentLength) {
            WriteFail(QStringLiteral("'%1' is not a valid set member").arg(m));
        }
    }
    d->BeginValue();
    d->out.Tag(TValueType::vaSet);
    for (const QString& m : Members) d->out.Ident(m);
    // The zero byte ends the member list; an empty set is just the tag and this byte.
    d->out.Byte(0);
}

void TWriter::WriteNil() {
    d->BeginValue();
    d->out.Tag(TValueType::vaNil);
}

namespace {

void WritePropertyName(ByteSink& out, const QString& name) {
    if (!stream::IsValidDottedIdent(name)) {
        throw EWriteError(QStringLiteral("'%1' is not a valid property name").arg(name));
    }
    out.Ident(name);
}

}  // namespace

// Writes the name, lets WriteData append the value through this writer, then checks that exactly
// one value was written. The counters are reset for the callback and restored afterwards, so the
// enclosing state is unaffected. A list holding two integers counts as 1 and is accepted; two bare
// integers count as 2 and raise EWriteError.
void TWriter::DefineProperty(const QString& Name, const TReaderProc& /*ReadData*/,
                             const TWriterProc& WriteData, bool HasData) {
    if (!HasData || !WriteData) return;
    QByteArray& bytes = d->out.Bytes();
    // Taken before the name is written, so cutting back to it removes name and value together.
    const qsizetype start = bytes.size();
    WritePropertyName(d->out, Name);
    const int savedDepth = d->listDepth;
    const int savedValues = d->topLevelValues;
    d->listDepth = 0;
    d->topLevelValues = 0;
    try {
        WriteData(*this);
    } catch (...) {
        // Drops the name and any partial value, so a caller that catches the exception finds the
        // sink as it was before the call.
        bytes.truncate(start);
        d->listDepth = savedDepth;
        d->topLevelValues = savedValues;
        throw;
    }
    // A writer that gave up half-way leaves its lists open: close them so the stream stays
    // well formed; one that wrote nothing loses its property instead of corrupting the next.
    while (d->listDepth > 0) WriteListEnd();
    // Read after the lists are closed and before the outer counters are restored, which would
    // overwrite it.
    const int written = d->topLevelValues;
    d->listDepth = savedDepth;
    d->topLevelValues = savedValues;
    if (written == 0) {
        bytes.truncate(start);
    } else if (written > 1) {
        bytes.truncate(start);
        throw EWriteError(
            QStringLiteral("Property %1 wrote %2 values instead of one").arg(Name).arg(written));
    } else {
        CollectDefined(Name, start);
    }
}

// While definedValues is set, moves the property just written, name included, out of the sink into
// that list. Otherwise the bytes stay where they are.
void TWriter::CollectDefined(const QString& Name, qsizetype Start) {
    if (d->definedValues == nullptr) return;
    QByteArray& bytes = d->out.Bytes();
    d->definedValues->emplace_back(Name, bytes.mid(Start));
    bytes.truncate(Start);
}

void TWriter::DefineBinaryProperty(const QString& Name, const TStreamProc& /*ReadData*/,
                                   const TStreamProc& WriteData, bool HasData) {
    if (!HasData || !WriteData) return;
    // The block is filled before the sink is touched: its size can be checked first, and an
    // exception from WriteData leaves no trace in the output. A block left empty is still written
    // as a property.
    TMemoryStream block;
    WriteData(block);
    if (block.Size() > std::numeric_limits<uint32_t>::max())
        WriteFail(QStringLiteral("Binary value too long"));
    const qsizetype start = d->out.Bytes().size();
    WritePropertyName(d->out, Name);
    d->out.Binary(block.Memory(), static_cast<qsizetype>(block.Size()));
    CollectDefined(Name, start);
}

namespace {

void WriteOrdinal(TWriter& w, const TPropInfo& p, int64_t v) {
    switch (p.Kind) {
        case TPropKind::Integer:
            w.WriteInteger(v);
            return;
        case TPropKind::Boolean:
            w.WriteBoolean(v != 0);
            return;
        case TPropKind::Enumeration:
            if (p.Enum == nullptr || v < 0 || v >= static_cast<int64_t>(p.Enum->Names.size())) {
                throw EWriteError(
                    QStringLiteral("Value %1 of %2 is out of range").arg(v).arg(p.Name));
            }
            w.WriteIdent(p.Enum->Names[static_cast<size_t>(v)]);
            return;
        case TPropKind::Set: {
            std::vector<QString> members;
            // Bit i stands for the i-th name, so the value 5 (bits 0 and 2) writes names[0] and
            // names[2]. Going through all 64 bits makes a bit beyond the names or beyond Bits an
            // error instead of silently losing it.
            const auto bits = static_cast<uint64_t>(v);
            const auto& names = p.SetInfo->Element->Names;
            for (size_t i = 0; i < 64; ++i) {
                if ((bits >> i & 1u) == 0) continue;
                if (i >= names.size() || static_cast<int>(i) >= p.SetInfo->Bits) {
                    throw EWriteError(QStringLiteral("Set %1 holds an unknown member").arg(p.Name));
                }
                members.push_back(names[i]);
            }
            w.WriteSet(members);
            return;
        }
        case TPropKind::Colour:
            // A colour with a known name is stored by that name, any other as its number.
            if (auto ident = ColorToIdent(static_cast<TColor>(v))) {
                w.WriteIdent(*ident);
            } else {
                w.WriteInteger(v);
            }
            return;
        default:
            return;
    }
}

}  // namespace

void TWriter::WriteRootComponent(const TComponent& Root) { WriteDescendent(Root, nullptr); }

namespace {

// The bytes appended to a sink by one call, taken out of the sink again.
template <class F>
QByteArray Captured(ByteSink& out, F&& write) {
    const qsizetype start = out.Bytes().size();
    write();
    QByteArray bytes = out.Bytes().mid(start);
    out.Bytes().truncate(start);
    return bytes;
}

}  // namespace

void TWriter::WriteDescendent(const TComponent& Root, const TComponent* Ancestor) {
    // Set before the walk, since ancestor lookup, reference paths and handler lookup all go
    // through Root().
    FRoot = const_cast<TComponent*>(&Root);
    d->out.Raw(stream::kSignature, sizeof stream::kSignature);

    struct Walker {
        TWriter& w;
        Impl& d;
        const TComponent* ancestorRoot;

        // The component of the ancestor that c descends from: the root, or the one of that name.
        const TComponent* AncestorOf(const TComponent& c) const {
            if (ancestorRoot == nullptr) return nullptr;
            if (&c == w.Root()) return ancestorRoot;
            // Only named components owned directly by the root are matched. Others get no ancestor
            // and are written like new ones, without the inherited flag.
            return c.Owner() == w.Root() && !c.Name().isEmpty()
                       ? ancestorRoot->FindComponent(c.Name())
                       : nullptr;
        }

        // Writes one component in a fixed order: optional inherited flag, class name, name,
        // properties, a zero byte, children, a zero byte. The two zero bytes end the property list
        // and the child list, so both are needed even when the lists are empty. The csWriting flag
        // stays set until the children are done.
        void Component(const TComponent& c) {
            if (++d.componentDepth > stream::kMaxDepth) {
                throw EWriteError(QStringLiteral("Components nested too deeply"));
            }
            WritingState writing(c);
            const QString className = c.ClassName();
            if (!IsValidIdent(className) || className.size() > stream::kMaxIdentLength) {
                throw EWriteError(QStringLiteral("'%1' is not a valid class name").arg(className));
            }
            if (c.Name().size() > stream::kMaxIdentLength) {
                throw EWriteError(QStringLiteral("Component name %1 is too long").arg(c.Name()));
            }
            const TComponent* ancestor = AncestorOf(c);
            if (ancestor != nullptr) d.out.Byte(stream::kInheritedFlag);
            d.out.Ident(className);
            d.out.Ident(c.Name());
            Properties(c, ancestor);
            d.out.Byte(0);
            for (const TComponent* child : c.StreamedChildren()) Component(*child);
            d.out.Byte(0);
            --d.componentDepth;
        }

        // Every stored value; below an ancestor only those that differ from the ancestor's.
        void Properties(const TComponent& c, const TComponent* ancestor) {
            for (const TPropInfo& p : c.PropertyTable()) {
                if (ancestor == nullptr) {
                    Property(c, p, false);
                    continue;
                }
                // Both sides are written with forced on, so a value set back to its default is
                // still seen as a difference. With a default of 50, an ancestor at 100 and this
                // component at 50, the 50 is written; unforced, it would vanish. If Stored rejects
                // the property here, mine is empty and nothing is added.
                const QByteArray mine = Captured(d.out, [&] { Property(c, p, true); });
                const QByteArray theirs = Captured(d.out, [&] { Property(*ancestor, p, true); });
                if (mine != theirs) d.out.Raw(mine.constData(), mine.size());
            }
            // Runs DefineProperties with collecting switched on, so the sink ends up unchanged.
            // The pointer must be reset before returning: it refers to a local vector, and later
            // properties would otherwise be collected instead of written.
            const auto defined = [&](const TComponent& of) {
                std::vector<std::pair<QString, QByteArray>> values;
                d.definedValues = &values;
                const_cast<TComponent&>(of).DefineProperties(w);
                d.definedValues = nullptr;
                return values;
            };
            if (ancestor == nullptr) {
                const_cast<TComponent&>(c).DefineProperties(w);
                return;
            }
            const auto theirs = defined(*ancestor);
            for (const auto& value : defined(c)) {
                // Name and bytes must both match for a value to be left out. A property that only
                // the ancestor defines produces no output.
                if (std::find(theirs.begin(), theirs.end(), value) == theirs.end())
                    d.out.Raw(value.second.constData(), value.second.size());
            }
        }

        // forced: also a default, empty or unset value (below an ancestor every difference counts).
        void Property(const TComponent& c, const TPropInfo& p, bool forced) {
            // Applies even when forced: a property that is not stored is left out in every case.
            if (p.Stored && !p.Stored(c)) return;
            switch (p.Kind) {
                case TPropKind::String: {
                    const QString s = p.GetStr(c);
                    if (s.isEmpty() && !forced) return;
                    WritePropertyName(d.out, p.Name);
                    w.WriteString(s);
                    return;
                }
                case TPropKind::Float: {
                    const double v = p.GetFloat(c);
                    // NaN is not equal to zero, so it gets past this test and WriteFloat raises
                    // EWriteError.
                    if (v == 0.0 && !forced) return;
                    WritePropertyName(d.out, p.Name);
                    w.WriteFloat(v);
                    return;
                }
                case TPropKind::Component: {
                    const TComponent* ref = p.GetRef(c);
                    const QString path = ref ? ReferencePath(ref, w.Root()) : QString();
                    if (path.isEmpty() && !forced) return;
                    WritePropertyName(d.out, p.Name);
                    path.isEmpty() ? w.WriteNil() : w.WriteIdent(path);
                    return;
                }
                case TPropKind::Event: {
                    // Only bindings to the root's own handlers: those are what a reader of
                    // this stream can resolve again.
                    QString name = p.GetHandlerName(c);
                    if (w.Root()->FindHandler(name) == nullptr) name.clear();
                    if (name.isEmpty() && !forced) return;
                    WritePropertyName(d.out, p.Name);
                    name.isEmpty() ? w.WriteNil() : w.WriteIdent(name);
                    return;
                }
                case TPropKind::Collection: {
                    const TCollectionBase& items = p.GetCollection(const_cast<TComponent&>(c));
                    if (items.Count() == 0 && !forced) return;
                    WritePropertyName(d.out, p.Name);
                    d.out.Tag(TValueType::vaCollection);
                    for (int i = 0; i < items.Count(); ++i) {
                        const TComponent& item = items.ItemAt(i);
                        d.out.Tag(TValueType::vaList);
                        // Items are written unforced, without their defaults. Below an ancestor
                        // the collection is compared as one block of bytes, so a change in one
                        // item writes the whole collection again.
                        for (const TPropInfo& ip : item.PropertyTable()) Property(item, ip, false);
                        d.out.Byte(0);
                    }
                    d.out.Byte(0);
                    return;
                }
                default: {
                    const int64_t v = p.GetOrd(c);
                    // A property without a declared default is written whatever its value, zero
                    // included.
                    if (p.Default && *p.Default == v && !forced) return;
                    WritePropertyName(d.out, p.Name);
                    WriteOrdinal(w, p, v);
                    return;
                }
            }
        }
    };
    Walker{*this, *d, Ancestor}.Component(Root);
    FlushBuffer();
}

}  // namespace qv
