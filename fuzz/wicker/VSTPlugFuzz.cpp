// The VST2 adapter over the stereo viriro fed what a host hands it: the
// first byte picks state chunks (setChunk), MIDI events (processEvents) or
// parameter values (setParameter); the block after them must stay finite.
#include "CStereoViriro.h"
#include "FuzzPluginPaths.h"

#include "WickerExt/VSTPlugin/CVSTPluginFactory.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace Wicker::Audio;

VstIntPtr Host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}


// The description receives the address of paths, so paths is a member that lives beside plug,
// while the description itself ends with the constructor. Rate and block size are set before
// resume, and 256 matches the frame count Block processes.
struct CRig {
  CFuzzPluginPaths paths{"wicker-vstplug-fuzz"};
  WickerExt::VSTPlugin::CVSTPlug* plug = nullptr;
  CRig() {
    WickerExt::VSTPlugin::CVSTPluginDescription d;
    d.core.filter = PluginsFilters::CreateViriroFilter();
    d.core.paths = &paths;
    d.core.options.runTimers = false;
    plug = WickerExt::VSTPlugin::CreatePluginInstance(&Host, 0x72303439, d);
    plug->setSampleRate(48000.0f);
    plug->setBlockSize(256);
    plug->resume();
  }
};

// One plug-in serves the whole process, so state, parameters and events left by one input are
// still there for the next.
CRig& Rig() {
  static CRig rig;
  return rig;
}

void Block(WickerExt::VSTPlugin::CVSTPlug& plug, const std::uint8_t* data, std::size_t size) {
  constexpr int n = 256;
  static std::vector<float> in[2] = {std::vector<float>(n), std::vector<float>(n)};
  static std::vector<float> out[2] = {std::vector<float>(n), std::vector<float>(n)};
  // The bytes repeat to fill the block, the second channel starting one byte later. Byte 0 becomes
  // -1, 128 becomes 0 and 255 about 0.992; with no bytes the input is silence.
  for (int c = 0; c < 2; ++c)
    for (int k = 0; k < n; ++k)
      in[c][k] = size > 0 ? (static_cast<float>(data[(k + c) % size]) - 128.0f) / 128.0f : 0.0f;
  float* i[2] = {in[0].data(), in[1].data()};
  float* o[2] = {out[0].data(), out[1].data()};
  plug.processReplacing(i, o, n);
  for (int c = 0; c < 2; ++c)
    for (float y : out[c])
      if (!std::isfinite(y))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  auto& plug = *Rig().plug;
  const std::uint8_t mode = data[0] % 3;
  const std::uint8_t* rest = data + 1;
  const std::size_t n = size - 1;
  if (mode == 0) {
    std::vector<char> chunk(rest, rest + n);
    plug.setChunk(chunk.data(), static_cast<VstInt32>(chunk.size()));
    void* out = nullptr;
    // A chunk that is handed back with a positive length must end in a zero byte.
    const VstInt32 length = plug.getChunk(&out);
    if (length > 0 && static_cast<const char*>(out)[length - 1] != 0)
      std::abort();
  } else if (mode == 1) {
    // Five bytes an event: four data bytes and the delta frames.
    const std::size_t count = n / 5;
    // Sized once, because the slots below hold pointers into it and growth would invalidate them.
    // Leftover bytes are dropped: 12 bytes give two events.
    std::vector<VstMidiEvent> records(count);
    std::vector<unsigned char> storage(sizeof(VstEvents) + sizeof(VstEvent*) * (count + 2));
    auto* events = reinterpret_cast<VstEvents*>(storage.data());
    events->numEvents = static_cast<VstInt32>(count);
    // The slots are reached by offset because the list runs beyond the array VstEvents declares.
    auto** slots = reinterpret_cast<VstEvent**>(storage.data() + offsetof(VstEvents, events));
    for (std::size_t i = 0; i < count; ++i) {
      records[i] = VstMidiEvent{};
      records[i].type = kVstMidiType;
      records[i].byteSize = sizeof(VstMidiEvent);
      std::memcpy(records[i].midiData, rest + 5 * i, 4);
      // One byte gives 0 to 255, which stays inside the 256-frame block.
      records[i].deltaFrames = rest[5 * i + 4];
      slots[i] = reinterpret_cast<VstEvent*>(&records[i]);
    }
    plug.processEvents(events);
  } else {
    // Five bytes a value: the index and a float.
    for (std::size_t i = 0; i + 5 <= n; i += 5) {
      float v;
      std::memcpy(&v, rest + i + 1, sizeof v);
      // The index runs from -8 to 247, so negative and large ones are tried too; the float is raw
      // bits and may be NaN or infinite. The automated call below keeps to 0 to 11.
      plug.setParameter(static_cast<VstInt32>(rest[i]) - 8, v);
      plug.setParameterAutomated(static_cast<VstInt32>(rest[i]) % 12, v);
    }
  }
  Block(plug, rest, n);
  return 0;
}
