// Host requests are outside data for a plug-in: drives the base classes'
// dispatcher and the fixture plug-in's readers (chunk, names, parameters)
// with arbitrary opcodes, arguments and payloads.
//
// Input: records of 12 bytes plus a payload:
//   opcode u8 | index i16 | value i32 | opt f32 | payload length u8 | payload
// Opcodes 0..89 go to the dispatcher; 200 sets a parameter (index, opt);
// 201 processes a block of the payload's samples. effClose, effEditOpen and
// the two opcodes that pass a pointer in value are left out: their
// arguments are addresses, not data.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FixtureGain.h"

namespace {

struct Reader {
  const uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool take(void* out, std::size_t n) {
    if (size - at < n) return false;
    std::memcpy(out, data + at, n);
    at += n;
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto* plugin = new lmx::fixture::FixtureGain(nullptr);
  AEffect* e = plugin->getAeffect();
  Reader in{data, size};
  alignas(16) uint8_t buffer[4096];
  uint8_t opcode = 0, length = 0;
  int16_t index = 0;
  int32_t value = 0;
  float opt = 0.0f;
  while (in.take(&opcode, 1) && in.take(&index, 2) && in.take(&value, 4) && in.take(&opt, 4) &&
         in.take(&length, 1)) {
    std::memset(buffer, 0, sizeof buffer);
    if (!in.take(buffer, length)) break;
    if (opcode == 200) {
      e->setParameter(e, index, opt);
      (void)e->getParameter(e, index);
      continue;
    }
    if (opcode == 201) {
      constexpr int kFrames = 32;
      float samples[4][kFrames];
      std::memcpy(samples, buffer, sizeof samples);
      float* inputs[2] = {samples[0], samples[1]};
      float* outputs[2] = {samples[2], samples[3]};
      e->processReplacing(e, inputs, outputs, kFrames);
      continue;
    }
    if (opcode >= 90 || opcode == effClose || opcode == effEditOpen ||
        opcode == effSetSpeakerArrangement || opcode == effGetSpeakerArrangement)
      continue;
    VstIntPtr v = value;
    // A chunk's size must not exceed the bytes behind ptr: that is the
    // host's promise, not something the plug-in can check.
    if (opcode == effSetChunk) v = value < 0 ? value : value % (length + 1);
    e->dispatcher(e, opcode, index, v, buffer, opt);
  }
  e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
  return 0;
}
