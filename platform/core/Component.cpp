// Persistent objects, collections and components: ownership, names, states and notifications.

#include "platform/core/Component.h"

#include <algorithm>

namespace qv {

// Maintains trees of components in which an owner deletes what it owns, and carries news of
// insertions and removals down those trees. Ownership is held on both sides, in the owner's list
// and the child's owner pointer, and the two must change together. Free-notification links are
// likewise stored at both ends, so either component can die first without leaving its pointer in
// the other. Destruction cuts these links, then deletes the children, then leaves the owner.
TPersistent::~TPersistent() = default;

void TPersistent::Assign(const TPersistent& Source) { Source.AssignTo(*this); }

void TPersistent::AssignTo(TPersistent& Dest) const {
    throw EConvertError(
        QStringLiteral("Cannot assign a %1 to a %2").arg(ClassName(), Dest.ClassName()));
}

TCollectionBase::~TCollectionBase() = default;

void TPersistent::DefineProperties(TFiler& /*Filer*/) {}

QString TPersistent::ClassName() const { return QStringLiteral("TPersistent"); }

std::optional<int32_t> TEnumType::ValueOf(const QString& ident) const {
    for (size_t i = 0; i < Names.size(); ++i) {
        // The ordinal is the position in Names: with {"dtNone", "dtCont"}, "DTCONT" gives 1.
        if (Names[i].compare(ident, Qt::CaseInsensitive) == 0) return static_cast<int32_t>(i);
    }
    return std::nullopt;
}

bool IsValidIdent(const QString& Ident) {
    if (Ident.isEmpty()) return false;
    for (qsizetype i = 0; i < Ident.size(); ++i) {
        const char16_t c = Ident[i].unicode();
        const bool alpha = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        // Only ASCII counts, and a digit may not come first: "a1" passes, "1a" fails at i = 0.
        if (!(alpha || (i > 0 && digit))) return false;
    }
    return true;
}

const TPropList& TComponent::StaticPropertyTable() {
    // Ends the chain in which PropertyTableOf copies each base class's table before adding its own
    // entries.
    static const TPropList empty;
    return empty;
}

TComponent::TComponent(TComponent* AOwner) {
    // The owner's opInsert goes out while derived constructors have yet to run, so handlers see a
    // bare, unnamed TComponent here. With no name yet, it cannot clash.
    if (AOwner != nullptr) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    Destroying();
    // Tell everyone who asked that this component goes away.
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        // Both ends of the link go before the call, so the other component keeps no pointer to
        // this one, and a handler that changes the list does not upset the loop.
        auto& theirs = other->FFreeNotifies;
        theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
        other->Notification(this, opRemove);
    }
    DestroyComponents();
    // An owner that is itself deleting its children has already cleared FOwner, so this runs only
    // when a component is deleted on its own.
    if (FOwner != nullptr) FOwner->RemoveComponent(this);
}

void TComponent::Destroying() { FComponentState.Include(csDestroying); }

void TComponent::SetName(const QString& NewName) {
    if (NewName == FName) return;
    if (!NewName.isEmpty() && !IsValidIdent(NewName)) {
        throw EComponentError(QStringLiteral("'%1' is not a valid component name").arg(NewName));
    }
    if (FOwner != nullptr && !NewName.isEmpty()) {
        TComponent* other = FOwner->FindComponent(NewName);
        // Finding itself is allowed, so a change of case alone, "gauge1" to "Gauge1", goes
        // through.
        if (other != nullptr && other != this) {
            throw EComponentError(
                QStringLiteral("A component named %1 already exists").arg(NewName));
        }
    }
    FName = NewName;
}

TComponent* TComponent::Components(int Index) const {
    if (Index < 0 || Index >= ComponentCount()) {
        throw EListError(QStringLiteral("Component index out of bounds (%1)").arg(Index));
    }
    return FComponents[static_cast<size_t>(Index)];
}

int TComponent::ComponentIndex() const {
    if (FOwner == nullptr) return -1;
    const auto& list = FOwner->FComponents;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

TComponent* TComponent::FindComponent(const QString& AName) const {
    // Several components may be unnamed, so an empty name must not match the first of them.
    if (AName.isEmpty()) return nullptr;
    for (TComponent* c : FComponents) {
        if (c->FName.compare(AName, Qt::CaseInsensitive) == 0) return c;
    }
    return nullptr;
}

void TComponent::SetDesigning(bool Value) {
    SetComponentStateItem(csDesigning, Value);
    // Reaches only what is owned now; InsertComponent does not pass the state on to later
    // arrivals.
    for (TComponent* c : FComponents) c->SetDesigning(Value);
}

void TComponent::SetComponentStateItem(TComponentStateItem Item, bool On) {
    if (On) {
        FComponentState.Include(Item);
    } else {
        FComponentState.Exclude(Item);
    }
}

void TComponent::InsertComponent(TComponent* AComponent) {
    if (AComponent == nullptr || AComponent->FOwner == this) return;
    if (!AComponent->FName.isEmpty()) {
        // Checked before the old owner lets go, so a name clash throws with ownership unchanged.
        TComponent* other = FindComponent(AComponent->FName);
        if (other != nullptr) {
            throw EComponentError(
                QStringLiteral("A component named %1 already exists").arg(AComponent->FName));
        }
    }
    if (AComponent->FOwner != nullptr) AComponent->FOwner->RemoveComponent(AComponent);
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    auto it = std::find(FComponents.begin(), FComponents.end(), AComponent);
    if (it == FComponents.end()) return;
    // Sent while AComponent is still listed and owned, so handlers can look at its place.
    // AComponent is not deleted; whoever removes it must see to its lifetime.
    Notification(AComponent, opRemove);
    // The notification may have changed the list.
    it = std::find(FComponents.begin(), FComponents.end(), AComponent);
    if (it != FComponents.end()) FComponents.erase(it);
    AComponent->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
    // Detached without telling the siblings, which go the same way; components that asked
    // for free notification still hear of it from the destructor.
    while (!FComponents.empty()) {
        TComponent* last = FComponents.back();
        FComponents.pop_back();
        // With no owner set, the child's destructor skips RemoveComponent. Taking the last entry
        // afresh each round also copes with a child whose destructor deletes a sibling.
        last->FOwner = nullptr;
        delete last;
    }
}

void TComponent::FreeNotification(TComponent* AComponent) {
    if (AComponent == nullptr || AComponent == this) return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
        FFreeNotifies.push_back(AComponent);
    }
    // The link is mutual: AComponent will also be told when this component goes away.
    auto& theirs = AComponent->FFreeNotifies;
    if (std::find(theirs.begin(), theirs.end(), this) == theirs.end()) theirs.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    if (AComponent == nullptr) return;
    // Cuts both directions, so a request AComponent made about this component is cancelled too.
    FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent),
                        FFreeNotifies.end());
    auto& theirs = AComponent->FFreeNotifies;
    theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
}

void TComponent::RegisterHandlerAny(const QString& HandlerName, std::any Handler) {
    for (auto& [name, handler] : FHandlers) {
        if (name.compare(HandlerName, Qt::CaseInsensitive) == 0) {
            // Replacing keeps one entry per name. Events bound earlier hold a copy of the old
            // function and keep calling it.
            handler = std::move(Handler);
            return;
        }
    }
    FHandlers.emplace_back(HandlerName, std::move(Handler));
}

const std::any* TComponent::FindHandler(const QString& HandlerName) const {
    for (const auto& [name, handler] : FHandlers) {
        // The pointer leads into the handler list, and a later registration may move or overwrite
        // what it points to.
        if (name.compare(HandlerName, Qt::CaseInsensitive) == 0) return &handler;
    }
    return nullptr;
}

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    // An opRemove may mean only a change of owner, and it still drops the link. Overrides need to
    // call this base version, or the link stays and owned components hear nothing.
    if (Operation == opRemove && AComponent != nullptr) RemoveFreeNotification(AComponent);
    NotifyAll(AComponent, Operation);
}

void TComponent::NotifyAll(TComponent* AComponent, TOperation Operation) {
    // Last first, re-checking the bound because a handler may free components.
    for (size_t i = FComponents.size(); i > 0; --i) {
        // If three are owned and the first call frees two, i = 2 exceeds the size of 1 and is
        // skipped, then i = 1 is visited.
        if (i > FComponents.size()) continue;
        TComponent* c = FComponents[i - 1];
        if (c != AComponent) c->Notification(AComponent, Operation);
    }
}

}  // namespace qv
