// The scope at the entry of every exported call: a call that sets no code
// leaves BASS_ERROR_UNKNOWN instead of what an earlier call left, a code set
// by the call (or by an API call made inside it) stands, and a scope over
// another library's slot leaves the core's alone.
#include "bass.h"
#include "detail/ApiCall.h"
#include "detail/Engine.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::bass::detail;

// A call with a path that forgot to say what happened.
void silentCall() {
  ApiCall call;
}

void failingCall(int code) {
  ApiCall call;
  setError(code);
}

// An outer call that passes on the code of a call made inside it.
void passingOn(int inner) {
  ApiCall call;
  failingCall(inner);
}

TEST(ApiCall, ACallThatSetsNoCodeLeavesUnknownNotAnEarlierCode) {
  setError(BASS_ERROR_REINIT);
  silentCall();
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_UNKNOWN);
}

TEST(ApiCall, TheCodeACallSetsStands) {
  for (int code : {BASS_OK, BASS_ERROR_HANDLE, BASS_ERROR_REINIT}) {
    setError(BASS_ERROR_ILLPARAM);
    failingCall(code);
    EXPECT_EQ(BASS_ErrorGetCode(), code);
  }
}

TEST(ApiCall, ACodeSetByANestedCallIsPassedOn) {
  setError(BASS_OK);
  passingOn(BASS_ERROR_DECODE);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DECODE);
  // The same code again still counts as said.
  passingOn(BASS_ERROR_DECODE);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DECODE);
}

TEST(ApiCall, AScopeOverAnotherSlotLeavesTheCoresCode) {
  ErrorSlot other;
  setError(BASS_ERROR_START);
  { ErrorScope call(other); }
  EXPECT_EQ(other.code, BASS_ERROR_UNKNOWN);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_START);
}

} // namespace
