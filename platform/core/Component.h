#pragma once

// Component model: named components owned by other components, notifications, states, a class
// registry and a per-class property table that component streaming walks.
//
// Declaring a streamable component:
//
//   enum TDrawType { dtNone, dtCont, dtStat };
//   inline const TEnumType DrawTypeInfo{"TDrawType", {"dtNone", "dtCont", "dtStat"}};
//
//   class TGauge : public TComponent {
//       QV_COMPONENT(TGauge, TComponent)
//   public:
//       explicit TGauge(TComponent* AOwner) : TComponent(AOwner) {}
//       int32_t Level() const { return FLevel; }
//       void SetLevel(int32_t v) { FLevel = v; }
//       ...
//       TEvent<void(TComponent* Sender)> OnChange;
//
//       static TPropList DeclareProperties() {      // own properties only, in stream order
//           using P = TProps<TGauge>;
//           return {
//               P::Int("Level", &TGauge::Level, &TGauge::SetLevel, 10),   // default 10
//               P::Bool("Shade", &TGauge::Shade, &TGauge::SetShade, true),
//               P::Enum("DrawType", DrawTypeInfo, &TGauge::DrawType, &TGauge::SetDrawType),
//               P::String("Title", &TGauge::Title, &TGauge::SetTitle),
//               P::Colour("Color", &TGauge::Color, &TGauge::SetColor, clBtnFace),
//               P::Ref<TGauge>("Buddy", &TGauge::Buddy, &TGauge::SetBuddy),
//               P::Event("OnChange", &TGauge::OnChange),
//           };
//       }
//       void DefineProperties(TFiler& Filer) override {   // custom stored values
//           TComponent::DefineProperties(Filer);
//           Filer.DefineProperty("Extra", [this](TReader& r) { FExtra = r.ReadString(); },
//                                [this](TWriter& w) { w.WriteString(FExtra); }, true);
//       }
//   };
//   RegisterClass<TGauge>("TGauge", "TComponent");   // once, before streams are read
//
// Getters and setters may be member functions or lambdas taking (const TGauge&) / (TGauge&, v).

#include "platform/core/Colors.h"
#include "platform/core/Exception.h"
#include "platform/core/SmallSet.h"

#include <QString>

#include <algorithm>
#include <any>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace qv {

class TFiler;
class TComponent;

// Errors of the component model itself (duplicate or invalid names, missing classes).
class EComponentError : public Exception {
  public:
    using Exception::Exception;
};

enum TComponentStateItem {
    csLoading,
    csReading,
    csWriting,
    csDestroying,
    csDesigning,
    csAncestor,
    csUpdating,
    csFixups,
};
using TComponentState = TSmallSet<TComponentStateItem>;

enum TOperation { opInsert, opRemove };

// An event field: a callback plus the name of the handler it was bound by, so streams can
// write the binding back.
template <class Fn>
class TEvent {
  public:
    using Signature = Fn;
    TEvent() = default;
    TEvent(std::function<Fn> handler, QString name = {})  // NOLINT: assignable from a callable
        : handler_(std::move(handler)), name_(std::move(name)) {}
    // Any callable of the signature (a lambda), bound without a handler name.
    template <class F>
    requires(std::is_constructible_v<std::function<Fn>, F> &&
             !std::is_same_v<std::remove_cvref_t<F>, TEvent> &&
             !std::is_same_v<std::remove_cvref_t<F>, std::function<Fn>>)
        TEvent(F&& handler)  // NOLINT: assignable from a callable
        : handler_(std::forward<F>(handler)) {}

    explicit operator bool() const { return static_cast<bool>(handler_); }
    template <class... A>
    decltype(auto) operator()(A&&... args) const {
        return handler_(std::forward<A>(args)...);
    }
    const std::function<Fn>& Handler() const { return handler_; }
    const QString& HandlerName() const { return name_; }
    void Bind(QString name, std::function<Fn> handler) {
        name_ = std::move(name);
        handler_ = std::move(handler);
    }
    void Clear() {
        name_.clear();
        handler_ = nullptr;
    }

  private:
    std::function<Fn> handler_;
    QString name_;
};

// The plain notification: which component fired it.
using TNotifyEvent = TEvent<void(TComponent* Sender)>;

// Names of an enumeration type's members in ordinal order.
struct TEnumType {
    QString Name;
    std::vector<QString> Names;
    std::optional<int32_t> ValueOf(const QString& ident) const;  // case-insensitive
};

// A set type: its element enumeration and its width in bits (8, 16 or 32).
struct TSetType {
    const TEnumType* Element = nullptr;
    int Bits = 16;
};

enum class TPropKind {
    Integer,
    Boolean,
    Enumeration,
    Set,
    String,
    Float,
    Colour,
    Component,
    Event,
    Collection
};

class TCollectionBase;

// One entry of a class's property table. Ordinal kinds (integer, Boolean, enumeration, set,
// colour) go through GetOrd/SetOrd; the others through their own accessors.
struct TPropInfo {
    QString Name;
    TPropKind Kind = TPropKind::Integer;
    const TEnumType* Enum = nullptr;    // enumeration kind
    const TSetType* SetInfo = nullptr;  // set kind
    int64_t MinValue = INT32_MIN;       // integer kind: range the setter accepts
    int64_t MaxValue = INT32_MAX;

    std::function<int64_t(const TComponent&)> GetOrd;
    std::function<void(TComponent&, int64_t)> SetOrd;
    std::function<QString(const TComponent&)> GetStr;
    std::function<void(TComponent&, const QString&)> SetStr;
    std::function<double(const TComponent&)> GetFloat;
    std::function<void(TComponent&, double)> SetFloat;
    std::function<TComponent*(const TComponent&)> GetRef;
    std::function<void(TComponent&, TComponent*)> SetRef;
    // Event kind: the bound handler's name (empty: unbound) and the binder, which receives the
    // handler found in the root's handler table (nullptr to unbind) and returns false when
    // that handler has the wrong type.
    std::function<QString(const TComponent&)> GetHandlerName;
    std::function<bool(TComponent&, const QString&, const std::any*)> SetHandler;

    // Collection kind: the collection of items (components without owner) it stands for.
    std::function<TCollectionBase&(TComponent&)> GetCollection;

    std::optional<int64_t> Default;  // ordinal kinds: not written when equal
    // Written only when this answers true (when set); for values that follow another setting.
    std::function<bool(const TComponent&)> Stored;
};
using TPropList = std::vector<TPropInfo>;

class TPersistent {
  public:
    TPersistent() = default;
    TPersistent(const TPersistent&) = delete;
    TPersistent& operator=(const TPersistent&) = delete;
    virtual ~TPersistent();

    // Copies Source into this object; the default asks Source (AssignTo) and raises
    // EConvertError when neither side knows the other.
    virtual void Assign(const TPersistent& Source);
    // Declares custom stored values (Filer.DefineProperty / DefineBinaryProperty).
    virtual void DefineProperties(TFiler& Filer);
    virtual QString ClassName() const;

  protected:
    virtual void AssignTo(TPersistent& Dest) const;
};

class TComponent : public TPersistent {
  public:
    static QString StaticClassName() { return QStringLiteral("TComponent"); }
    static const TPropList& StaticPropertyTable();
    static TPropList DeclareProperties() { return {}; }

    // The owner (may be null) takes ownership and frees this component with itself.
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    QString ClassName() const override { return StaticClassName(); }
    // Inherited entries first, then each class's own, in declaration order.
    virtual const TPropList& PropertyTable() const { return StaticPropertyTable(); }

    const QString& Name() const { return FName; }
    // Raises EComponentError for an invalid identifier or a name another component of the same
    // owner already has (names compare case-insensitively). Empty is allowed.
    virtual void SetName(const QString& NewName);

    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int Index) const;  // EListError when out of range
    int ComponentIndex() const;               // position in the owner's list, -1 without owner
    TComponent* FindComponent(const QString& AName) const;  // case-insensitive; null if none

    TComponentState ComponentState() const { return FComponentState; }
    void SetDesigning(bool Value);  // this component and everything it owns
    // Marks the component as being destroyed; the destructor calls it, derived destructors may
    // call it earlier so that notifications see csDestroying.
    void Destroying();

    // Takes AComponent over from its current owner and notifies with opInsert.
    void InsertComponent(TComponent* AComponent);
    // Gives AComponent up (it becomes unowned) and notifies with opRemove.
    void RemoveComponent(TComponent* AComponent);
    void DestroyComponents();  // frees owned components, last inserted first

    // Asks to be told (opRemove) when AComponent goes away, whoever owns it.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    // Named handlers that event bindings in a stream read into this root resolve against.
    // The stored value is a std::function of the event's exact signature.
    template <class Fn>
    void RegisterHandler(const QString& HandlerName, std::function<Fn> Handler) {
        RegisterHandlerAny(HandlerName, std::any(std::move(Handler)));
    }
    void RegisterHandlerAny(const QString& HandlerName, std::any Handler);
    const std::any* FindHandler(const QString& HandlerName) const;  // case-insensitive

    // Components written as nested objects of this one when it is the root of a stream.
    // Default: none; form-like containers return what they own.
    virtual std::vector<TComponent*> StreamedChildren() const { return {}; }

    // The component a stream nests this one in (a control's parent); the reader passes the
    // enclosing component of every component it creates. Default: none, and ignored.
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent* /*Parent*/) {}

    // Called once after the whole stream this component was read from has been read and every
    // reference resolved; csReading is already cleared and this clears csLoading.
    virtual void Loaded();
    // AComponent was inserted into or removed from this component's owner, or is going away
    // after FreeNotification. The default passes the news on to owned components.
    virtual void Notification(TComponent* AComponent, TOperation Operation);

    // Used by the stream reader.
    void SetComponentStateItem(TComponentStateItem Item, bool On);

  private:
    void NotifyAll(TComponent* AComponent, TOperation Operation);

    TComponent* FOwner = nullptr;
    QString FName;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    std::vector<std::pair<QString, std::any>> FHandlers;
    TComponentState FComponentState;
};

// True for a valid component identifier: a letter or '_' followed by letters, digits or '_'.
bool IsValidIdent(const QString& Ident);

// A list of items streamed as one collection value ("Panels = <item Width = 300 end>"). Items
// are components without owner, so their own property tables describe what is stored.
class TCollectionBase {
  public:
    virtual ~TCollectionBase();
    virtual int Count() const = 0;
    virtual TComponent& ItemAt(int Index) const = 0;  // EListError when out of range
    virtual TComponent& AddItem() = 0;
    virtual void Clear() = 0;
};

template <class Item>
class TCollection final : public TCollectionBase {
  public:
    // Called after every addition, removal and change of an item (items call Changed).
    std::function<void()> OnChange;

    int Count() const override { return static_cast<int>(FItems.size()); }
    Item& operator[](int Index) const { return static_cast<Item&>(ItemAt(Index)); }
    TComponent& ItemAt(int Index) const override {
        if (Index < 0 || Index >= Count())
            throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
        return *FItems[static_cast<size_t>(Index)];
    }
    Item& Add() {
        FItems.push_back(std::make_unique<Item>(*this));
        Changed();
        return *FItems.back();
    }
    TComponent& AddItem() override { return Add(); }
    void Delete(int Index) {
        ItemAt(Index);
        FItems.erase(FItems.begin() + Index);
        Changed();
    }
    void Clear() override {
        FItems.clear();
        Changed();
    }
    void Changed() const {
        if (OnChange) OnChange();
    }

  private:
    std::vector<std::unique_ptr<Item>> FItems;
};

// ---- class registry -------------------------------------------------------------------------

using TComponentFactory = std::function<TComponent*(TComponent* AOwner)>;

struct TClassInfo {
    QString Name;
    QString ParentName;  // the immediate base class
    TComponentFactory Create;
};

// Registers (or replaces) a class: its name, its immediate base class's name and a factory.
void RegisterClassInfo(TClassInfo Info);
const TClassInfo* FindClassInfo(const QString& ClassName);  // case-insensitive; null if unknown
// Creates a registered class with the given owner; EComponentError for an unknown class.
TComponent* CreateComponent(const QString& ClassName, TComponent* AOwner);
// Name of the immediate base class of a registered class; empty when unknown.
QString ClassParentName(const QString& ClassName);
// True when ClassName is AncestorName or derives from it through registered classes.
bool InheritsFrom(const QString& ClassName, const QString& AncestorName);

template <class T>
void RegisterClass(const QString& Name, const QString& ParentName) {
    RegisterClassInfo({Name, ParentName, [](TComponent* o) -> TComponent* { return new T(o); }});
}
template <class T>
void RegisterClass() {
    RegisterClass<T>(T::StaticClassName(), T::inherited::StaticClassName());
}

// ---- property tables ------------------------------------------------------------------------

template <class T, class Base>
const TPropList& PropertyTableOf() {
    static const TPropList table = [] {
        TPropList all = Base::StaticPropertyTable();
        if (&T::DeclareProperties != &Base::DeclareProperties) {
            TPropList own = T::DeclareProperties();
            all.insert(all.end(), std::make_move_iterator(own.begin()),
                       std::make_move_iterator(own.end()));
        }
        return all;
    }();
    return table;
}

// Place first in the class body of every streamable component; leaves access public.
#define QV_COMPONENT(Class, Base)                                       \
  public:                                                               \
    using inherited = Base;                                             \
    static QString StaticClassName() { return QStringLiteral(#Class); } \
    static const ::qv::TPropList& StaticPropertyTable() {               \
        return ::qv::PropertyTableOf<Class, Base>();                    \
    }                                                                   \
    QString ClassName() const override { return StaticClassName(); }    \
    const ::qv::TPropList& PropertyTable() const override { return StaticPropertyTable(); }

// Builders of property-table entries for class T. Get is callable as Get(const T&) (a const
// member function works), Set as Set(T&, value) (a member function taking the value works).
template <class T>
struct TProps {
    // The range the stream may set is that of the setter's parameter type (at most 32 bits).
    template <class G, class S>
    static TPropInfo Int(QString name, G get, S set, std::optional<int32_t> def = {}) {
        TPropInfo p = Ordinal(std::move(name), TPropKind::Integer, get, set);
        using Arg = SetterArg<S>;
        if constexpr (std::is_integral_v<Arg>) {
            p.MinValue = std::max<int64_t>(INT32_MIN, std::numeric_limits<Arg>::min());
            p.MaxValue =
                std::min<int64_t>(INT32_MAX, static_cast<int64_t>(std::min<uint64_t>(
                                                 INT64_MAX, std::numeric_limits<Arg>::max())));
        }
        if (def) p.Default = *def;
        return p;
    }
    template <class G, class S>
    static TPropInfo Int64(QString name, G get, S set, std::optional<int64_t> def = {}) {
        TPropInfo p = Ordinal(std::move(name), TPropKind::Integer, get, set);
        p.MinValue = INT64_MIN;
        p.MaxValue = INT64_MAX;
        p.Default = def;
        return p;
    }
    template <class G, class S>
    static TPropInfo Bool(QString name, G get, S set, std::optional<bool> def = {}) {
        TPropInfo p = Ordinal(std::move(name), TPropKind::Boolean, get, set);
        if (def) p.Default = *def ? 1 : 0;
        return p;
    }
    template <class E, class G, class S>
    static TPropInfo Enum(QString name, const TEnumType& type, G get, S set, E def) {
        TPropInfo p = Enum(std::move(name), type, get, set);
        p.Default = static_cast<int64_t>(def);
        return p;
    }
    template <class G, class S>
    static TPropInfo Enum(QString name, const TEnumType& type, G get, S set) {
        TPropInfo p = Ordinal(std::move(name), TPropKind::Enumeration, get, set);
        p.Enum = &type;
        return p;
    }
    // The getter returns a TSmallSet (or anything with Bits()) or an unsigned bit mask.
    template <class G, class S>
    static TPropInfo Set(QString name, const TSetType& type, G get, S set,
                         std::optional<uint32_t> defBits = {}) {
        TPropInfo p = Ordinal(std::move(name), TPropKind::Set, get, set);
        p.SetInfo = &type;
        if (defBits) p.Default = *defBits;
        return p;
    }
    template <class G, class S>
    static TPropInfo Colour(QString name, G get, S set, std::optional<TColor> def = {}) {
        TPropInfo p = Ordinal(std::move(name), TPropKind::Colour, get, set);
        if (def) p.Default = *def;
        return p;
    }
    // Empty strings are never written.
    template <class G, class S>
    static TPropInfo String(QString name, G get, S set) {
        TPropInfo p;
        p.Name = std::move(name);
        p.Kind = TPropKind::String;
        p.GetStr = [get](const TComponent& c) -> QString {
            return std::invoke(get, static_cast<const T&>(c));
        };
        p.SetStr = [set](TComponent& c, const QString& v) {
            std::invoke(set, static_cast<T&>(c), v);
        };
        return p;
    }
    // Zero is never written.
    template <class G, class S>
    static TPropInfo Float(QString name, G get, S set) {
        TPropInfo p;
        p.Name = std::move(name);
        p.Kind = TPropKind::Float;
        p.GetFloat = [get](const TComponent& c) -> double {
            return static_cast<double>(std::invoke(get, static_cast<const T&>(c)));
        };
        p.SetFloat = [set](TComponent& c, double v) { std::invoke(set, static_cast<T&>(c), v); };
        return p;
    }
    // A reference to another component, written as its name path ("qvPrev1.Default") and
    // resolved after the whole stream was read. Null is never written.
    template <class C, class G, class S>
    static TPropInfo Ref(QString name, G get, S set) {
        TPropInfo p;
        p.Name = std::move(name);
        p.Kind = TPropKind::Component;
        p.GetRef = [get](const TComponent& c) -> TComponent* {
            return std::invoke(get, static_cast<const T&>(c));
        };
        p.SetRef = [set](TComponent& c, TComponent* v) {
            std::invoke(set, static_cast<T&>(c), dynamic_cast<C*>(v));
        };
        return p;
    }
    // An event: a field of T or a base class, or one Get(T&) answers (for a component that
    // keeps its fields in a state object); written as the handler name when bound.
    template <class G>
    requires std::is_invocable_v<G, T&>
    static TPropInfo Event(QString name, G get) {
        using Fn = typename std::remove_cvref_t<std::invoke_result_t<G, T&>>::Signature;
        TPropInfo p;
        p.Name = std::move(name);
        p.Kind = TPropKind::Event;
        p.GetHandlerName = [get](const TComponent& c) {
            return std::invoke(get, static_cast<const T&>(c)).HandlerName();
        };
        p.SetHandler = [get](TComponent& c, const QString& handlerName, const std::any* h) {
            TEvent<Fn>& ev = std::invoke(get, static_cast<T&>(c));
            if (h == nullptr) {
                ev.Clear();
                return true;
            }
            const auto* fn = std::any_cast<std::function<Fn>>(h);
            if (fn == nullptr) return false;
            ev.Bind(handlerName, *fn);
            return true;
        };
        return p;
    }

    // A collection (a TCollectionBase member reached through Get(T&)).
    template <class G>
    static TPropInfo Collection(QString name, G get) {
        TPropInfo p;
        p.Name = std::move(name);
        p.Kind = TPropKind::Collection;
        p.GetCollection = [get](TComponent& c) -> TCollectionBase& {
            return std::invoke(get, static_cast<T&>(c));
        };
        return p;
    }
    // The same entry, written only when Stored(const T&) answers true.
    template <class S>
    static TPropInfo StoredWhen(TPropInfo p, S stored) {
        p.Stored = [stored](const TComponent& c) -> bool {
            return std::invoke(stored, static_cast<const T&>(c));
        };
        return p;
    }

  private:
    template <class G, class S>
    static TPropInfo Ordinal(QString name, TPropKind kind, G get, S set) {
        TPropInfo p;
        p.Name = std::move(name);
        p.Kind = kind;
        p.GetOrd = [get](const TComponent& c) -> int64_t {
            return ToOrd(std::invoke(get, static_cast<const T&>(c)));
        };
        p.SetOrd = [set](TComponent& c, int64_t v) {
            using Arg = SetterArg<S>;
            if constexpr (requires { Arg::FromBits(0u); }) {
                std::invoke(set, static_cast<T&>(c), Arg::FromBits(static_cast<uint32_t>(v)));
            } else {
                std::invoke(set, static_cast<T&>(c), static_cast<Arg>(v));
            }
        };
        return p;
    }
    template <class V>
    static int64_t ToOrd(const V& v) {
        if constexpr (requires { v.Bits(); }) {
            return static_cast<int64_t>(v.Bits());
        } else {
            return static_cast<int64_t>(v);
        }
    }
    template <class S>
    struct SetterArgOf;
    template <class R, class C, class A>
    struct SetterArgOf<R (C::*)(A)> {
        using type = std::remove_cvref_t<A>;
    };
    template <class F>
    struct LambdaArg;
    template <class R, class L, class Obj, class A>
    struct LambdaArg<R (L::*)(Obj, A) const> {
        using type = std::remove_cvref_t<A>;
    };
    template <class S>
    static auto SetterArgDeduce() {
        if constexpr (std::is_member_function_pointer_v<S>) {
            return std::type_identity<typename SetterArgOf<S>::type>{};
        } else {
            return std::type_identity<typename LambdaArg<decltype(&S::operator())>::type>{};
        }
    }
    template <class S>
    using SetterArg = typename decltype(SetterArgDeduce<S>())::type;
};

}  // namespace qv
