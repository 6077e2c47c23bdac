#pragma once

namespace Wicker::Core {

/// A lock shared between threads. Lock may block; each Lock is paired with
/// one Unlock on the same thread.
class ILock {
public:
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  virtual ~ILock() = default;
};

/// Holds a lock for a scope; a null lock is no lock.
class CScopedLock {
public:
  explicit CScopedLock(ILock* lock) : mLock(lock) {
    if (mLock != nullptr)
      mLock->Lock();
  }
  ~CScopedLock() {
    if (mLock != nullptr)
      mLock->Unlock();
  }
  CScopedLock(const CScopedLock&) = delete;
  CScopedLock& operator=(const CScopedLock&) = delete;

private:
  ILock* mLock;
};

} // namespace Wicker::Core
