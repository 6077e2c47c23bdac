// The core's per-thread error code (BASS_ErrorGetCode), set by this family's
// calls so that callers read one code whichever library failed. Defined in the
// `bass` library.
#pragma once

namespace platform::bass::detail {
void setError(int code);
}

namespace platform::bass::enc {
/// Sets the calling thread's error code and returns `result` (for one-line failures).
template <typename T>
T fail(int code, T result) {
  detail::setError(code);
  return result;
}
}  // namespace platform::bass::enc
