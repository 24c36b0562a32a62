// The registry of component classes that streaming creates by name.

#include "platform/core/Component.h"

#include <deque>
#include <mutex>

namespace qv {

namespace {

// Keeps a process-wide table of classes, keyed by name without regard to case, from which
// components are created and ancestry is followed. One mutex guards each search and insertion.
// Parents are stored as names, so a class may be registered before its base.
struct Registry {
    std::mutex lock;
    std::deque<TClassInfo> classes;  // stable addresses for FindClassInfo
};

Registry& TheRegistry() {
    static Registry r;
    return r;
}

TClassInfo* FindLocked(Registry& r, const QString& name) {
    for (TClassInfo& info : r.classes) {
        if (info.Name.compare(name, Qt::CaseInsensitive) == 0) return &info;
    }
    return nullptr;
}

}  // namespace

void RegisterClassInfo(TClassInfo Info) {
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    // A known name is overwritten in place, so pointers handed out earlier show the new entry.
    if (TClassInfo* existing = FindLocked(r, Info.Name)) {
        *existing = std::move(Info);
    } else {
        r.classes.push_back(std::move(Info));
    }
}

const TClassInfo* FindClassInfo(const QString& ClassName) {
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    return FindLocked(r, ClassName);
}

TComponent* CreateComponent(const QString& ClassName, TComponent* AOwner) {
    const TClassInfo* info = FindClassInfo(ClassName);
    if (info == nullptr || !info->Create) {
        throw EComponentError(QStringLiteral("Class %1 not found").arg(ClassName));
    }
    // The factory runs with the lock released; the mutex is not recursive, so a constructor that
    // looks up classes would otherwise deadlock.
    return info->Create(AOwner);
}

QString ClassParentName(const QString& ClassName) {
    const TClassInfo* info = FindClassInfo(ClassName);
    return info != nullptr ? info->ParentName : QString();
}

bool InheritsFrom(const QString& ClassName, const QString& AncestorName) {
    QString current = ClassName;
    // Bounded walk: a registry with a cycle must not hang.
    for (int depth = 0; depth < 64 && !current.isEmpty(); ++depth) {
        // The name itself is compared first, so even an unregistered class inherits from itself.
        if (current.compare(AncestorName, Qt::CaseInsensitive) == 0) return true;
        current = ClassParentName(current);
    }
    return false;
}

}  // namespace qv
