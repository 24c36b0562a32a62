// Reads components from the binary component stream.

#include "platform/core/Application.h"
#include "platform/core/Filer.h"
#include "platform/core/StreamFormat_p.h"

#include <algorithm>

namespace qv {

using stream::ByteCursor;

namespace {

// A component reference or event handler that can be resolved only after the whole tree is read,
// since it may name something that comes later in the stream. Prop points into a property table,
// so that table must stay put until Fixups has run.
struct RefFixup {
    TComponent* Instance;
    const TPropInfo* Prop;
    QString Path;
    // Where the property's name starts, so a failed lookup is reported at the property that asked
    // for it.
    int64_t Pos;
};

}  // namespace

struct TReader::Impl {
    // The cursor is built from the member, not from the parameter that was just moved from; bytes
    // must therefore stay declared before in.
    Impl(TStream& s, int64_t start, QByteArray b)
        : stream(s), startPos(start), bytes(std::move(b)), in(bytes, start) {}

    TStream& stream;
    int64_t startPos;
    QByteArray bytes;
    ByteCursor in;

    TComponent* root = nullptr;
    // The root's name as the stream has it. The root may be given another name, while references
    // in the stream still use this one.
    QString storedRootName;
    QString pendingProp;  // the defined property DefineProperties is asked about
    bool pendingHandled = false;
    std::vector<RefFixup> refs;
    std::vector<RefFixup> events;
    // Holds a component once even if the stream comes back to it, and sets the order of the Loaded
    // calls.
    std::vector<TComponent*> readOrder;
    // The nested components this read made itself; those that already existed are not listed, so a
    // failed read leaves them alive.
    std::vector<TComponent*> created;
    // Shared by components and collections, so a mix of both counts against the one limit.
    int depth = 0;
};

// Takes the rest of the stream into memory and rewinds it. Value calls then move just the cursor;
// the stream catches up when a root read ends or the reader is destroyed.
TReader::TReader(TStream& Stream) : TFiler(Stream) {
    const int64_t start = Stream.Position();
    d = std::make_unique<Impl>(Stream, start, Stream.ReadAll());
    Stream.SetPosition(start);
}

TReader::~TReader() {
    // Leave the stream just past what was consumed, as if it had been read value by value.
    try {
        // The cursor counts from the start of the buffer: a reader opened at 100 that consumed 40
        // bytes leaves the stream at 140.
        d->stream.SetPosition(d->startPos + d->in.Pos());
    } catch (const Exception&) {
        // a stream that cannot seek back keeps its position; destructors do not throw
    }
}

int64_t TReader::Position() const { return d->in.Offset(); }

// ---- values ----

TValueType TReader::NextValue() { return d->in.PeekTag(); }

// Consumes nothing, so a loop that stops here must still call ReadListEnd to get past the mark.
bool TReader::EndOfList() { return NextValue() == TValueType::vaNull; }

void TReader::ReadListBegin() {
    // Tag() has already stepped over the tag byte, hence Pos() - 1 to report the tag itself. The
    // other typed reads do the same.
    if (d->in.Tag() != TValueType::vaList)
        d->in.FailAt(d->in.Pos() - 1, QStringLiteral("List expected"));
}

void TReader::ReadListEnd() {
    if (d->in.Tag() != TValueType::vaNull)
        d->in.FailAt(d->in.Pos() - 1, QStringLiteral("List end expected"));
}

QString TReader::ReadString() {
    if (d->in.Tag() != TValueType::vaString)
        d->in.FailAt(d->in.Pos() - 1, QStringLiteral("String expected"));
    return d->in.StringPayload();
}

int64_t TReader::ReadInt64() { return d->in.IntPayload(d->in.Tag()); }

int32_t TReader::ReadInteger() {
    const int64_t at = d->in.Pos();
    const int64_t v = ReadInt64();
    // The value is tested, not its stored width: 5 passes even as vaInt64, while 2147483648 fails.
    // The error points at the tag, because the position was taken before it was read.
    if (v < INT32_MIN || v > INT32_MAX) d->in.FailAt(at, QStringLiteral("Integer out of range"));
    return static_cast<int32_t>(v);
}

bool TReader::ReadBoolean() {
    const TValueType t = d->in.Tag();
    if (t == TValueType::vaTrue) return true;
    if (t == TValueType::vaFalse) return false;
    d->in.FailAt(d->in.Pos() - 1, QStringLiteral("Boolean expected"));
}

double TReader::ReadFloat() { return d->in.NumberPayload(d->in.Tag()); }

QString TReader::ReadIdent() {
    if (d->in.Tag() != TValueType::vaIdent)
        d->in.FailAt(d->in.Pos() - 1, QStringLiteral("Identifier expected"));
    return d->in.Ident(false, true);
}

QByteArray TReader::ReadBinary() {
    if (d->in.Tag() != TValueType::vaBinary)
        d->in.FailAt(d->in.Pos() - 1, QStringLiteral("Binary value expected"));
    return d->in.BinaryPayload();
}

std::vector<QString> TReader::ReadSet() {
    if (d->in.Tag() != TValueType::vaSet)
        d->in.FailAt(d->in.Pos() - 1, QStringLiteral("Set expected"));
    std::vector<QString> members;
    // An empty identifier, a lone zero length byte, closes the set, so an empty set ends the loop
    // at once.
    for (QString m = d->in.Ident(true, false); !m.isEmpty(); m = d->in.Ident(true, false)) {
        members.push_back(std::move(m));
    }
    return members;
}

void TReader::SkipValue() { d->in.SkipValue(d->in.Tag(), 0); }

// ---- defined properties ----

void TReader::DefineProperty(const QString& Name, const TReaderProc& ReadData,
                             const TWriterProc& /*WriteData*/, bool /*HasData*/) {
    // The component offers its defined properties in turn for the one stored name now pending.
    // Others pass by untouched, and once one has taken the value a second definition of the same
    // name is ignored, as the cursor is already past it.
    if (d->pendingHandled || Name.compare(d->pendingProp, Qt::CaseInsensitive) != 0) return;
    d->pendingHandled = true;
    const int64_t start = d->in.Pos();
    SkipValue();  // the value must be well formed, and its end is where reading resumes
    const int64_t end = d->in.Pos();
    // With no ReadData the value is dropped, yet counts as handled, so the property is not
    // reported as unknown.
    if (!ReadData) return;
    // Back to the tag for ReadData. If the value spans 50 to 80 and ReadData stops at 62, reading
    // still resumes at 80.
    d->in.SetPos(start);
    ReadData(*this);
    // A reader that stopped early (and swallowed its failure) must not derail the stream.
    d->in.SetPos(end);
}

void TReader::DefineBinaryProperty(const QString& Name, const TStreamProc& ReadData,
                                   const TStreamProc& /*WriteData*/, bool /*HasData*/) {
    if (d->pendingHandled || Name.compare(d->pendingProp, Qt::CaseInsensitive) != 0) return;
    d->pendingHandled = true;
    // The whole block is consumed before the callback runs, so however much of it the callback
    // reads, the cursor is right for the next property.
    TMemoryStream block(ReadBinary());
    if (ReadData) ReadData(block);
}

// ---- components ----

namespace {

// Null is no error here: the caller then tries the component's defined properties.
const TPropInfo* FindProp(const TComponent& c, const QString& name) {
    for (const TPropInfo& p : c.PropertyTable()) {
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0) return &p;
    }
    return nullptr;
}

TComponent* FindGlobal(const QString& name, const TComponent* except) {
    for (TComponent* c : Application().Components()) {
        if (c != except && c->Name().compare(name, Qt::CaseInsensitive) == 0) return c;
    }
    return nullptr;
}

// The stored name, or with "_1", "_2"... appended while a form or data module of the
// application (or another component of the same owner) already bears it.
QString UniqueRootName(const QString& stored, const TComponent& root) {
    if (stored.isEmpty()) return stored;
    // The root itself does not count as a bearer of the name, so reading a component back into
    // itself does not rename it.
    const auto taken = [&](const QString& n) {
        if (FindGlobal(n, &root) != nullptr) return true;
        const TComponent* sibling = root.Owner() ? root.Owner()->FindComponent(n) : nullptr;
        return sibling != nullptr && sibling != &root;
    };
    QString name = stored;
    // The number is added to the stored name, not to the last try: with Form1 and Form1_1 taken
    // the result is Form1_2.
    for (int i = 1; taken(name); ++i) name = stored + u'_' + QString::number(i);
    return name;
}

}  // namespace

// Recursive descent over one root component. Root starts it, Component handles a header with its
// properties and children, and Property hands each value to Value or to DefineProperties. Value
// applies plain values at once and queues references and handlers for Fixups. Progress is kept in
// the reader's Impl, so callbacks that use the reader move the same cursor.
struct ComponentReading {
    TReader& reader;
    TReader::Impl& d;

    [[noreturn]] void Fail(int64_t at, const QString& what) { d.in.FailAt(at, what); }

    QString item;  // the collection item being read, as "Owner.Property[index]"
    // How messages name a component: collection items by their place.
    QString Who(const TComponent& c) const {
        return c.Name().isEmpty() && !item.isEmpty() ? item : c.Name();
    }

    // Turns a refused name into a read error that carries the position of the name in the stream.
    void SetNameChecked(TComponent& c, const QString& name, int64_t at) {
        try {
            c.SetName(name);
        } catch (const EComponentError& e) {
            Fail(at, e.Message());
        }
    }

    void Begin(TComponent& c) {
        // Without this check a component met twice would get Loaded twice.
        if (std::find(d.readOrder.begin(), d.readOrder.end(), &c) == d.readOrder.end()) {
            d.readOrder.push_back(&c);
        }
        c.SetComponentStateItem(csReading, true);
        c.SetComponentStateItem(csLoading, true);
    }

    // One component: header, properties, nested components.
    void Component(TComponent* rootInstance, TComponent* parent) {
        if (++d.depth > stream::kMaxDepth)
            Fail(d.in.Pos(), QStringLiteral("Components nested too deeply"));
        const stream::ComponentHeader h = d.in.Header();
        const QString& className = h.ClassName;
        const QString& name = h.Name;

        TComponent* instance = rootInstance;
        if (instance != nullptr) {
            // A form reads the definitions of its ancestor classes into itself first.
            if (className.compare(instance->ClassName(), Qt::CaseInsensitive) != 0 &&
                !InheritsFrom(instance->ClassName(), className)) {
                Fail(h.At, QStringLiteral("Stream holds a %1, not a %2")
                               .arg(className, instance->ClassName()));
            }
            // Kept before the renaming below, so that Resolve still recognises the root by its old
            // name.
            d.storedRootName = name;
            SetNameChecked(*instance, UniqueRootName(name, *instance), h.NameAt);
        } else {
            // Looked up in the root, not in the parent: nested components are created with the
            // root as owner, whatever their depth. One found here is updated in place and keeps
            // its parent.
            instance = d.root->FindComponent(name);
            if (instance != nullptr) {
                if (className.compare(instance->ClassName(), Qt::CaseInsensitive) != 0) {
                    Fail(h.At, QStringLiteral("Component %1 is a %2, not a %3")
                                   .arg(name, instance->ClassName(), className));
                }
            } else if (h.Inherited) {
                Fail(h.At, QStringLiteral("Ancestor component %1 not found").arg(name));
            } else {
                const TClassInfo* info = FindClassInfo(className);
                if (info == nullptr || !info->Create)
                    Fail(h.At,
                         QStringLiteral("Class %1 not found (component %2)").arg(className, name));
                instance = info->Create(d.root);
                // Recorded before naming and parenting, either of which can fail, so that the new
                // instance is still freed.
                d.created.push_back(instance);
                SetNameChecked(*instance, name, h.NameAt);
                try {
                    instance->SetParentComponent(parent);
                } catch (const EReadError&) {
                    // A read error already carries its position; other errors get one below.
                    throw;
                } catch (const Exception& e) {
                    Fail(h.At, e.Message());
                }
            }
        }
        // Both states must be on before the first property is applied, so that setters can tell a
        // load from an ordinary change.
        Begin(*instance);
        while (d.in.PeekByte() != 0) Property(*instance);
        // The zero that ends the properties. It cannot be mistaken for one, as a property name has
        // at least one character; the same holds for the class name that starts a child.
        d.in.Byte();
        while (d.in.PeekByte() != 0) Component(nullptr, instance);
        d.in.Byte();
        --d.depth;
    }

    void Property(TComponent& c) {
        const int64_t at = d.in.Pos();
        const QString name = d.in.Ident(false, true);
        if (const TPropInfo* p = FindProp(c, name)) {
            try {
                Value(c, *p, at);
            } catch (const EReadError&) {
                throw;
            } catch (const Exception& e) {
                Fail(at, QStringLiteral("Error reading %1.%2: %3").arg(Who(c), name, e.Message()));
            }
            return;
        }
        // Names the property that the DefineProperty calls made from DefineProperties are to
        // match.
        d.pendingProp = name;
        d.pendingHandled = false;
        try {
            c.DefineProperties(reader);
        } catch (const EReadError&) {
            throw;
        } catch (const Exception& e) {
            Fail(at, QStringLiteral("Error reading %1.%2: %3").arg(Who(c), name, e.Message()));
        }
        const bool handled = d.pendingHandled;
        d.pendingProp.clear();
        d.pendingHandled = false;
        // An unknown property stops the read; its value is not skipped.
        if (!handled) Fail(at, QStringLiteral("Property %1.%2 does not exist").arg(Who(c), name));
    }

    void Value(TComponent& c, const TPropInfo& p, int64_t at) {
        const int64_t valueAt = d.in.Pos();
        const TValueType tag = d.in.Tag();
        const auto invalid = [&]() {
            Fail(valueAt,
                 QStringLiteral("Invalid value for property %1 of %2").arg(p.Name, Who(c)));
        };
        switch (p.Kind) {
            case TPropKind::Integer: {
                // Relies on the integer tags being consecutive, vaInt8 (2) to vaInt64 (5).
                if (tag < TValueType::vaInt8 || tag > TValueType::vaInt64) invalid();
                const int64_t v = d.in.IntPayload(tag);
                if (v < p.MinValue || v > p.MaxValue)
                    Fail(valueAt, QStringLiteral("Value of %1 out of range").arg(p.Name));
                p.SetOrd(c, v);
                return;
            }
            case TPropKind::Boolean:
                if (tag != TValueType::vaTrue && tag != TValueType::vaFalse) invalid();
                p.SetOrd(c, tag == TValueType::vaTrue ? 1 : 0);
                return;
            case TPropKind::Enumeration: {
                if (tag != TValueType::vaIdent) invalid();
                const auto v = p.Enum->ValueOf(d.in.Ident(false, true));
                if (!v) invalid();
                p.SetOrd(c, *v);
                return;
            }
            case TPropKind::Set: {
                if (tag != TValueType::vaSet) invalid();
                uint64_t bits = 0;
                for (QString m = d.in.Ident(true, false); !m.isEmpty();
                     m = d.in.Ident(true, false)) {
                    const auto v = p.SetInfo->Element->ValueOf(m);
                    // The bound also keeps the shift below within the set's width.
                    if (!v || *v >= p.SetInfo->Bits) invalid();
                    // Ordinals 0 and 2 give 1 | 4 = 5; a repeated member changes nothing.
                    bits |= uint64_t{1} << *v;
                }
                p.SetOrd(c, static_cast<int64_t>(bits));
                return;
            }
            case TPropKind::Colour: {
                if (tag == TValueType::vaIdent) {
                    const auto v = IdentToColor(d.in.Ident(false, true));
                    if (!v) invalid();
                    p.SetOrd(c, *v);
                    return;
                }
                const int64_t v = d.in.IntPayload(tag);
                // A colour number must fit a signed 32-bit value, so 4294967295 is refused.
                if (v < INT32_MIN || v > INT32_MAX) invalid();
                p.SetOrd(c, v);
                return;
            }
            case TPropKind::String:
                if (tag != TValueType::vaString) invalid();
                p.SetStr(c, d.in.StringPayload());
                return;
            case TPropKind::Float:
                p.SetFloat(c, d.in.NumberPayload(tag));
                return;
            case TPropKind::Component:
                if (tag == TValueType::vaNil) {
                    p.SetRef(c, nullptr);
                } else if (tag == TValueType::vaIdent) {
                    // The target may not have been read yet, so the name waits for Fixups; nil
                    // needs no lookup and is applied at once.
                    d.refs.push_back({&c, &p, d.in.Ident(false, true), at});
                } else {
                    invalid();
                }
                return;
            case TPropKind::Collection:
                if (tag != TValueType::vaCollection) invalid();
                Collection(c, p);
                return;
            case TPropKind::Event:
                if (tag == TValueType::vaNil) {
                    p.SetHandler(c, QString(), nullptr);
                } else if (tag == TValueType::vaIdent) {
                    d.events.push_back({&c, &p, d.in.Ident(false, true), at});
                } else {
                    invalid();
                }
                return;
        }
    }

    // Items replace what the collection held; each item's values are read like a component's.
    void Collection(TComponent& c, const TPropInfo& p) {
        TCollectionBase& items = p.GetCollection(c);
        // Happens before the first item is read, so a failure further on does not bring the old
        // items back.
        items.Clear();
        if (++d.depth > stream::kMaxDepth)
            Fail(d.in.Pos(), QStringLiteral("Collections nested too deeply"));
        for (;;) {
            const int64_t at = d.in.Pos();
            const TValueType tag = d.in.Tag();
            if (tag == TValueType::vaNull) break;
            if (tag != TValueType::vaList) Fail(at, QStringLiteral("Collection item expected"));
            const QString outer = item;
            // Taken before AddItem, so Count() is the new item's index. An unnamed item owning a
            // collection extends the path, as in Report.Bands[1].Cells[0]; outer restores it
            // afterwards.
            item = QStringLiteral("%1.%2[%3]").arg(Who(c), p.Name).arg(items.Count());
            // Items do not go through Begin: they get no reading states and no Loaded call from
            // here.
            TComponent& added = items.AddItem();
            while (d.in.PeekByte() != 0) Property(added);
            d.in.Byte();
            item = outer;
        }
        --d.depth;
    }

    // Follows a dotted path; a missing part gives null. If the stored root Form1 became Form1_1,
    // the path Form1.Edit1 still starts at this root.
    TComponent* Resolve(const QString& path) {
        const QStringList parts = path.split(u'.');
        const QString& first = parts.front();
        TComponent* c = nullptr;
        if (first.compare(d.storedRootName, Qt::CaseInsensitive) == 0 ||
            first.compare(d.root->Name(), Qt::CaseInsensitive) == 0 ||
            first.compare(u"Owner", Qt::CaseInsensitive) == 0) {
            c = d.root;
        } else {
            c = d.root->FindComponent(first);
            // The root's own components come first; the application's are a fallback.
            if (c == nullptr) c = FindGlobal(first, nullptr);
        }
        for (qsizetype i = 1; c != nullptr && i < parts.size(); ++i) c = c->FindComponent(parts[i]);
        return c;
    }

    void Fixups() {
        for (const RefFixup& f : d.refs) {
            TComponent* target = Resolve(f.Path);
            if (target == nullptr)
                Fail(f.Pos, QStringLiteral("Unresolved reference to %1").arg(f.Path));
            f.Prop->SetRef(*f.Instance, target);
        }
        for (const RefFixup& f : d.events) {
            // Handlers are looked up in the root, whichever component has the event.
            const std::any* handler = d.root->FindHandler(f.Path);
            if (handler == nullptr) {
                Fail(f.Pos, QStringLiteral("Handler %1 not found (%2.%3)")
                                .arg(f.Path, f.Instance->Name(), f.Prop->Name));
            }
            if (!f.Prop->SetHandler(*f.Instance, f.Path, handler)) {
                Fail(f.Pos, QStringLiteral("Handler %1 does not fit %2").arg(f.Path, f.Prop->Name));
            }
        }
    }

    void Root(TComponent& root) {
        d.root = &root;
        d.in.Signature();
        try {
            Component(&root, nullptr);
            Fixups();
        } catch (...) {
            // The states must be cleared before the deletion below, since this list also holds the
            // created components.
            for (TComponent* c : d.readOrder) {
                c->SetComponentStateItem(csReading, false);
                c->SetComponentStateItem(csLoading, false);
            }
            // Newest first, so nested components go before those they were created under. The root
            // is never in this list; it stays with the caller.
            for (auto it = d.created.rbegin(); it != d.created.rend(); ++it) delete *it;
            d.stream.SetPosition(d.startPos + d.in.Pos());
            throw;
        }
        d.stream.SetPosition(d.startPos + d.in.Pos());
        // Reading ends for the whole tree before the first Loaded call, so Loaded finds no
        // component of this read still in that state. csLoading goes one by one, each after its
        // own Loaded.
        for (TComponent* c : d.readOrder) c->SetComponentStateItem(csReading, false);
        for (TComponent* c : d.readOrder) {
            c->Loaded();
            c->SetComponentStateItem(csLoading, false);
        }
    }
};

void TReader::ReadRootComponent(TComponent& Root) {
    // Lets DefineProperties code ask the filer for Root() during the read.
    FRoot = &Root;
    ComponentReading{*this, *d, {}}.Root(Root);
}

TComponent* TReader::ReadNewRootComponent(TComponent* Owner) {
    // Peek at the class name to create the right instance first.
    const int64_t start = d->in.Pos();
    d->in.Signature();
    const stream::ComponentHeader h = d->in.Header();
    // ReadRootComponent parses the signature and header again, so the cursor must go back.
    d->in.SetPos(start);
    const TClassInfo* info = FindClassInfo(h.ClassName);
    if (info == nullptr || !info->Create)
        d->in.FailAt(h.At, QStringLiteral("Class %1 not found").arg(h.ClassName));
    std::unique_ptr<TComponent> instance(info->Create(Owner));  // freed again on failure
    ReadRootComponent(*instance);
    return instance.release();
}

}  // namespace qv
