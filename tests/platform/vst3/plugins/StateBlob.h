// The test module's state blobs.
//   component: "LMXC", int32 version 1, double gain, int32 program, uint8 bypass (21 bytes)
//   controller: "LMXE", int32 version 1, int32 knob mode, int32 view width, int32 view height (20 bytes)
#pragma once

#include <cstring>
#include <vector>

#include "platform/vst3/Vst3Base.h"

namespace lmx::vst3test {

struct ComponentState {
  double gain = 0.5; ///< normalised
  int32_t program = 0;
  bool bypass = false;
};

struct ControllerState {
  int32_t knobMode = 0;
  int32_t viewWidth = 0;
  int32_t viewHeight = 0;
};

constexpr int32_t kComponentStateSize = 21;
constexpr int32_t kControllerStateSize = 20;

// Fields are copied one at a time, so struct padding stays out of the blob: 4 + 4 + 8 + 4 + 1
// gives the 21 bytes. Numbers keep the machine's own byte order.
inline std::vector<uint8_t> encode(const ComponentState& s) {
  std::vector<uint8_t> b(kComponentStateSize);
  const int32_t version = 1;
  std::memcpy(b.data(), "LMXC", 4);
  std::memcpy(b.data() + 4, &version, 4);
  std::memcpy(b.data() + 8, &s.gain, 8);
  std::memcpy(b.data() + 16, &s.program, 4);
  b[20] = s.bypass ? 1 : 0;
  return b;
}

inline bool decode(const std::vector<uint8_t>& b, ComponentState& s) {
  int32_t version = 0;
  // The size test comes first, so neither the tag comparison nor the copies below can read past
  // the end. A blob of 20 or 22 bytes is refused.
  if (b.size() != kComponentStateSize || std::memcmp(b.data(), "LMXC", 4) != 0) {
    return false;
  }
  std::memcpy(&version, b.data() + 4, 4);
  if (version != 1) {
    return false;
  }
  // The caller's struct is written only from here on, after the checks have passed, so a refusal
  // leaves it as it was.
  std::memcpy(&s.gain, b.data() + 8, 8);
  std::memcpy(&s.program, b.data() + 16, 4);
  s.bypass = b[20] != 0;
  return true;
}

inline std::vector<uint8_t> encode(const ControllerState& s) {
  std::vector<uint8_t> b(kControllerStateSize);
  const int32_t version = 1;
  std::memcpy(b.data(), "LMXE", 4);
  std::memcpy(b.data() + 4, &version, 4);
  std::memcpy(b.data() + 8, &s.knobMode, 4);
  std::memcpy(b.data() + 12, &s.viewWidth, 4);
  std::memcpy(b.data() + 16, &s.viewHeight, 4);
  return b;
}

inline bool decode(const std::vector<uint8_t>& b, ControllerState& s) {
  int32_t version = 0;
  // The tag differs from the component's, so a processor blob handed to the controller is refused.
  if (b.size() != kControllerStateSize || std::memcmp(b.data(), "LMXE", 4) != 0) {
    return false;
  }
  std::memcpy(&version, b.data() + 4, 4);
  if (version != 1) {
    return false;
  }
  std::memcpy(&s.knobMode, b.data() + 8, 4);
  std::memcpy(&s.viewWidth, b.data() + 12, 4);
  std::memcpy(&s.viewHeight, b.data() + 16, 4);
  return true;
}

/// Everything left in the stream, at most limit bytes (a longer state is
/// not ours and is cut, so decode refuses it).
inline std::vector<uint8_t> readRest(platform::vst3::IBStream* stream, int32_t limit = 4096) {
  std::vector<uint8_t> bytes(static_cast<std::size_t>(limit));
  int32_t total = 0;
  while (stream && total < limit) {
    int32_t got = 0;
    // A stream may hand over fewer bytes than asked, so reading goes on until an error or an empty
    // read: pieces of 10 and 11 bytes still make 21. A null stream gives an empty vector, which
    // decode refuses.
    if (stream->read(bytes.data() + total, limit - total, &got) != platform::vst3::kResultOk || got <= 0) {
      break;
    }
    total += got;
  }
  bytes.resize(static_cast<std::size_t>(total));
  return bytes;
}

// Succeeds only when the stream took the whole blob; a short write or a null stream gives false.
inline bool writeAll(platform::vst3::IBStream* stream, std::vector<uint8_t> bytes) {
  int32_t written = 0;
  return stream &&
         stream->write(bytes.data(), static_cast<int32_t>(bytes.size()), &written) == platform::vst3::kResultOk &&
         written == static_cast<int32_t>(bytes.size());
}

} // namespace lmx::vst3test
