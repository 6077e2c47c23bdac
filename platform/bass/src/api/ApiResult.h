// The one way every bass.h-family call in this folder ends: it sets the
// calling thread's error code (BASS_ErrorGetCode) and returns the BOOL result.
// Each call starts with an ApiCall (detail/ApiCall.h).
#pragma once

#include "bass.h"
#include "detail/ApiCall.h"
#include "detail/Engine.h"

namespace platform::bass::detail {

inline BOOL fail(int code) {
  setError(code);
  return FALSE;
}

inline BOOL ok() {
  setError(BASS_OK);
  return TRUE;
}

}  // namespace platform::bass::detail
