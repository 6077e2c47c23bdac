// The entry of every exported call of the BASS family (core, mixer, effects,
// device libraries, plug-in DSPs, encoders): whatever path a call takes, the
// calling thread's error code says what this call did when it returns
// (BASS_OK after a success, the failure's code otherwise), never what an
// earlier call or a failed internal call left behind.
//
// Each call sets its code explicitly on every path; the scope below is the
// backstop. It is declared first in the call, so it ends after every other
// local (locks, pins, budgets): a path that returned without saying anything
// leaves BASS_ERROR_UNKNOWN, which a test sees, instead of a stale code, which
// looks like an answer. An API call made inside another (a plug-in DSP asking
// the core for its channel's format, an encoder removing its tap) sets the
// slot itself; its code stands when the outer call passes it on.
#pragma once

#include <cstdint>

namespace platform::bass::detail {

/// One thread's error code and a count of the codes set on it (so a scope can
/// tell whether anything was said while it ran, whatever the value).
struct ErrorSlot {
  int code = 0;
  uint32_t serial = 0;
  void set(int c) {
    code = c;
    ++serial;
  }
};

/// The calling thread's slot of the core (BASS_ErrorGetCode), which every
/// library but bassasio shares. Defined in the `bass` library.
ErrorSlot& errorSlot();

/// Scoped at the entry of a call: see the file comment.
class ErrorScope {
public:
  explicit ErrorScope(ErrorSlot& slot) : mSlot(slot), mSerial(slot.serial) {}
  ~ErrorScope() {
    if (mSlot.serial == mSerial) mSlot.set(kUnknown);
  }
  ErrorScope(const ErrorScope&) = delete;
  ErrorScope& operator=(const ErrorScope&) = delete;

private:
  static constexpr int kUnknown = -1;  // BASS_ERROR_UNKNOWN
  ErrorSlot& mSlot;
  uint32_t mSerial;
};

/// The scope over the core's slot of the calling thread.
class ApiCall : public ErrorScope {
public:
  ApiCall() : ErrorScope(errorSlot()) {}
};

}  // namespace platform::bass::detail
