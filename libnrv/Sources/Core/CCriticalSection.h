#pragma once
// nrv's lock wrappers over the platform's re-entrant critical section.
#include "Core/CCheckedObject.h"

#include <platform/os/CriticalSection.h>

#include <cstdint>

namespace nrv {

/// Re-entrant lock (the framework's locks may be entered again by their owner).
/// enter() may block after spinning `spinCount` tries; tryEnter() never does.
class CCriticalSection : public CCheckedObject {
public:
    explicit CCriticalSection(std::uint32_t spinCount = 0) : mSection(spinCount) {}
    ~CCriticalSection() { CTeardownProbe::report(CTeardownProbe::Step::Lock, this); }
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;
    void enter() { mSection.lock(); }
    bool tryEnter() { return mSection.tryLock(); }
    void leave() { mSection.unlock(); }

private:
    platform::os::CriticalSection mSection;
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
