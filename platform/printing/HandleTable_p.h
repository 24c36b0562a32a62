#pragma once

// Private to the toolkit: not installed and not part of its API.
// A thread-safe table of the numeric handles the spooler shim hands out for its objects.

#include <map>
#include <mutex>
#include <utility>

namespace qv::printing_internal {

// Handles start at 1 and are never reused, so a stale handle finds nothing instead of another
// object. Every access runs under the table's lock.
template <class Handle, class Entry>
class HandleTable {
  public:
    Handle Add(Entry entry) {
        std::lock_guard lock(mutex_);
        const Handle h = next_++;
        entries_.emplace(h, std::move(entry));
        return h;
    }
    bool Remove(Handle h) {
        std::lock_guard lock(mutex_);
        return entries_.erase(h) == 1;
    }
    // f(entry) for the entry of h, or missing when there is none.
    template <class Result, class F>
    Result With(Handle h, Result missing, F&& f) {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(h);
        return it == entries_.end() ? missing : std::forward<F>(f)(it->second);
    }
    // f(handle, entry) for every entry, in handle order.
    template <class F>
    void ForEach(F&& f) {
        std::lock_guard lock(mutex_);
        for (auto& [h, entry] : entries_) f(h, entry);
    }

  private:
    std::mutex mutex_;
    std::map<Handle, Entry> entries_;
    Handle next_ = 1;
};

}  // namespace qv::printing_internal
