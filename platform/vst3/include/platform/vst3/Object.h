// Reference counting shared by every object we hand across the interface:
// a counted base over one or more interfaces, and Ptr, the holder of one
// reference.
#pragma once

#include <atomic>
#include <utility>

#include "platform/vst3/Vst3Base.h"

namespace platform::vst3 {

/// Implements FUnknown for the interfaces First, Rest...: queryInterface
/// answers each of their ids and FUnknown's (as First), after addRef. The
/// count starts at 1 (the creator's reference); the last release deletes.
/// A derived class answers further ids (base interfaces of First) by
/// overriding queryExtra.
template <class First, class... Rest> class Object : public First, public Rest... {
public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  tresult queryInterface(const TUID iid, void** obj) override {
    if (!obj) {
      return kInvalidArgument;
    }
    *obj = nullptr;
    if (FUnknown::iid.matches(iid) || First::iid.matches(iid)) {
      *obj = static_cast<First*>(this);
    } else if (!((Rest::iid.matches(iid) ? (*obj = static_cast<Rest*>(this), true) : false) || ...)) {
      *obj = queryExtra(iid);
    }
    if (!*obj) {
      return kNoInterface;
    }
    addRef();
    return kResultOk;
  }
  uint32_t addRef() override { return mRefs.fetch_add(1, std::memory_order_relaxed) + 1; }
  uint32_t release() override {
    const uint32_t left = mRefs.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) {
      delete this;
    }
    return left;
  }

protected:
  virtual ~Object() = default;
  /// Further ids this object answers; null for none. No addRef here.
  virtual void* queryExtra(const TUID /*iid*/) { return nullptr; }

private:
  std::atomic<uint32_t> mRefs{1};
};

/// Holds one reference to an interface object (null allowed).
template <class T> class Ptr {
public:
  Ptr() = default;
  /// Takes over a reference the caller owns (a creation or a query result).
  static Ptr adopt(T* object) {
    Ptr p;
    p.mObject = object;
    return p;
  }
  /// Adds a reference of its own.
  static Ptr share(T* object) {
    if (object) {
      object->addRef();
    }
    return adopt(object);
  }
  Ptr(const Ptr& other) : mObject(other.mObject) {
    if (mObject) {
      mObject->addRef();
    }
  }
  Ptr(Ptr&& other) noexcept : mObject(std::exchange(other.mObject, nullptr)) {}
  Ptr& operator=(Ptr other) noexcept {
    std::swap(mObject, other.mObject);
    return *this;
  }
  ~Ptr() { reset(); }

  void reset() {
    if (T* object = std::exchange(mObject, nullptr)) {
      object->release();
    }
  }
  T* get() const { return mObject; }
  T* operator->() const { return mObject; }
  explicit operator bool() const { return mObject != nullptr; }
  /// Gives up the reference to the caller.
  T* detach() { return std::exchange(mObject, nullptr); }

private:
  T* mObject = nullptr;
};

/// Asks object for interface I; null when it does not answer or answers ok
/// with a null object.
template <class I, class From> Ptr<I> queryInterfaceOf(From* object) {
  if (!object) {
    return {};
  }
  void* obj = nullptr;
  if (object->queryInterface(I::iid.tuid(), &obj) != kResultOk || !obj) {
    return {};
  }
  return Ptr<I>::adopt(static_cast<I*>(obj));
}

} // namespace platform::vst3
