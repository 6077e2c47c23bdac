#pragma once

#include <mutex>

#include "Wicker/Core/ILock.h"

namespace Wicker::System {

/// A recursive lock: the holding thread may lock again and unlocks once per
/// lock. Lock blocks; never fails.
class CCriticalSection : public virtual Core::ILock {
public:
  CCriticalSection() = default;
  CCriticalSection(const CCriticalSection&) = delete;
  CCriticalSection& operator=(const CCriticalSection&) = delete;

  void Lock() override { mMutex.lock(); }
  void Unlock() override { mMutex.unlock(); }
  /// Never blocks: true when taken (also when this thread already holds it);
  /// each true is paired with one Unlock.
  virtual bool TryLock() { return mMutex.try_lock(); }

private:
  std::recursive_mutex mMutex;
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
