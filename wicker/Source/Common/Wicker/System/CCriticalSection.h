#pragma once

#include <platform/os/CriticalSection.h>

#include "Wicker/Core/ILock.h"

namespace Wicker::System {

/// A recursive lock: the holding thread may lock again and unlocks once per
/// lock. Lock blocks; never fails. The framework's face of the platform's
/// re-entrant critical section.
class CCriticalSection : public virtual Core::ILock {
public:
  CCriticalSection() = default;
  CCriticalSection(const CCriticalSection&) = delete;
  CCriticalSection& operator=(const CCriticalSection&) = delete;

  void Lock() override { mSection.lock(); }
  void Unlock() override { mSection.unlock(); }
  /// Never blocks: true when taken (also when this thread already holds it);
  /// each true is paired with one Unlock.
  virtual bool TryLock() { return mSection.tryLock(); }

private:
  platform::os::CriticalSection mSection;
};

/// A boolean guarded by its own section; true after construction. Read and
/// change the value only while holding the lock.
class CLockableBool : public CCriticalSection {
public:
  bool GetValue() const { return mValue; }
  void SetValue(bool value) { mValue = value; }

private:
  bool mValue = true;
};

} // namespace Wicker::System
