// One load of one VST2 module in a process of its own, as a host brings a
// plug-in up: dlopen (bound at once, local, as the hosts of this tree open
// modules), the entry, effOpen, the sample rate and block size, then
// effMainsChanged(1). Prints the monotonic clock at each step, in
// nanoseconds from just before dlopen:
//   <dlopen> <entry> <open> <setup> <mains on>
// then switches the plug-in off, closes and unloads it (not timed). The
// process must not have loaded the module, nor anything it brings, before:
// dlopen keeps a library mapped for the rest of a process, so a second load
// in the same process would time nothing but the bookkeeping.
//   module_load_probe <module.so>
// Exit code 0 after a full run, 1 when a step fails (its message on stderr).
#include "platform/os/Clock.h"
#include "platform/os/SharedLibrary.h"
#include "platform/vst2/Vst2Abi.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// What a host answers when it knows nothing else: the interface version,
// 0 to everything else (the same as the test host's unbound callback).
VstIntPtr probeHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

constexpr float kRate = 48000.0f;
constexpr VstIntPtr kBlock = 512;

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <module.so>\n", argv[0]);
    return 1;
  }
  using platform::os::performanceCounter;
  const std::int64_t start = performanceCounter();
  platform::os::SharedLibrary library;
  std::string error;
  if (!library.open(argv[1], error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const std::int64_t loaded = performanceCounter();
  auto entry = reinterpret_cast<VstPluginMainProc>(library.symbol("VSTPluginMain"));
  if (entry == nullptr)
    entry = reinterpret_cast<VstPluginMainProc>(library.symbol("main"));
  if (entry == nullptr) {
    std::fprintf(stderr, "%s exports no VST2 entry\n", argv[1]);
    return 1;
  }
  AEffect* effect = entry(&probeHost);
  if (effect == nullptr || effect->magic != kEffectMagic) {
    std::fprintf(stderr, "%s gave no plug-in\n", argv[1]);
    return 1;
  }
  const std::int64_t entered = performanceCounter();
  effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.0f);
  const std::int64_t opened = performanceCounter();
  effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, kRate);
  effect->dispatcher(effect, effSetBlockSize, 0, kBlock, nullptr, 0.0f);
  const std::int64_t setUp = performanceCounter();
  effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
  const std::int64_t on = performanceCounter();
  std::printf("%lld %lld %lld %lld %lld\n", static_cast<long long>(loaded - start),
              static_cast<long long>(entered - start), static_cast<long long>(opened - start),
              static_cast<long long>(setUp - start), static_cast<long long>(on - start));
  std::fflush(stdout);
  effect->dispatcher(effect, effMainsChanged, 0, 0, nullptr, 0.0f);
  effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
  library.close();
  return 0;
}
