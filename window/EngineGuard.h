#pragma once

// A weak link to an engine for the widgets that show it without owning it.

#include <functional>
#include <memory>

namespace qv {

class TCustomqvPrev;

/// Watches an engine that something else owns: Engine() turns null the moment the engine is
/// destroyed, and OnGone runs then. Either may be destroyed first.
class EngineGuard {
  public:
    explicit EngineGuard(TCustomqvPrev* Engine = nullptr);
    ~EngineGuard();
    EngineGuard(const EngineGuard&) = delete;
    EngineGuard& operator=(const EngineGuard&) = delete;

    /// The engine watched; null once it was destroyed or when none was given.
    TCustomqvPrev* Engine() const;
    /// Watches Engine instead (null: none).
    void Reset(TCustomqvPrev* Engine);

    /// Runs when the watched engine is destroyed, after Engine() turned null.
    std::function<void()> OnGone;

  private:
    class Link;
    std::unique_ptr<Link> FLink;
};

}  // namespace qv
