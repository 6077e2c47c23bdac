#pragma once
// nrv's own small lock wrappers over std:: primitives.
#include "Core/CCheckedObject.h"

#include <mutex>

namespace nrv {

/// Re-entrant lock (the framework's locks may be entered again by their owner).
/// enter() may block; tryEnter() never does.
class CCriticalSection : public CCheckedObject {
public:
    void enter() { mMutex.lock(); }
    bool tryEnter() { return mMutex.try_lock(); }
    void leave() { mMutex.unlock(); }

private:
    std::recursive_mutex mMutex;
};

/// Scoped enter/leave of a CCriticalSection.
class CCriticalSectionLock : public CCheckedObject {
public:
    explicit CCriticalSectionLock(CCriticalSection& section) : mSection(section) { mSection.enter(); }
    ~CCriticalSectionLock() { mSection.leave(); }
    CCriticalSectionLock(const CCriticalSectionLock&) = delete;
    CCriticalSectionLock& operator=(const CCriticalSectionLock&) = delete;

private:
    CCriticalSection& mSection;
};

} // namespace nrv
