// The engine guard: a component that asks the engine for its free notification.
#include "window/EngineGuard.h"

#include "engine/qvPrev.h"

namespace qv {

class EngineGuard::Link : public TComponent {
  public:
    explicit Link(EngineGuard& Guard) : TComponent(nullptr), FGuard(Guard) {}

    void Watch(TCustomqvPrev* Engine) {
        if (FEngine != nullptr) {
            // Both sides forget the link, or the one destroyed later would call the other.
            FEngine->RemoveFreeNotification(this);
            RemoveFreeNotification(FEngine);
        }
        FEngine = Engine;
        if (FEngine != nullptr) FEngine->FreeNotification(this);
    }

    TCustomqvPrev* Engine() const { return FEngine; }

    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation != opRemove || AComponent != FEngine) return;
        FEngine = nullptr;
        if (FGuard.OnGone) FGuard.OnGone();
    }

  private:
    EngineGuard& FGuard;
    TCustomqvPrev* FEngine = nullptr;
};

EngineGuard::EngineGuard(TCustomqvPrev* Engine) : FLink(std::make_unique<Link>(*this)) {
    FLink->Watch(Engine);
}

EngineGuard::~EngineGuard() = default;

TCustomqvPrev* EngineGuard::Engine() const { return FLink->Engine(); }

void EngineGuard::Reset(TCustomqvPrev* Engine) { FLink->Watch(Engine); }

}  // namespace qv
