// wrenfold.so unloaded by a host that never closed its instances: the
// module's threads must not outlive its code, so the host keeps running.
#include "platform/vst2/Vst2Abi.h"
#include "platform/vst2/Vst2Opcodes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <thread>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

VstIntPtr QuietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? kVstVersion : 0;
}

/// How far the host went with its instances before it unloaded the module.
struct UnloadCase {
  const char* name;
  int instances;
  bool opened;  ///< effOpen sent
  bool resumed; ///< set up, resumed and a few blocks processed
};

/// In the child: loads the module, leaves its instances open, unloads it and
/// lives on for a while (the module's timers run at 50 Hz); exits 0 when
/// nothing of the module ran after its code went.
[[noreturn]] void UnloadWithInstancesOpen(const UnloadCase& c) {
  void* module = dlopen(WRENFOLD_MODULE, RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr)
    _exit(2);
  using Entry = AEffect* (*)(audioMasterCallback);
  auto entry = reinterpret_cast<Entry>(dlsym(module, "VSTPluginMain"));
  if (entry == nullptr)
    _exit(3);
  constexpr int kBlock = 256;
  std::vector<float> in0(kBlock, 0.25f), in1(kBlock, -0.25f), out0(kBlock), out1(kBlock);
  float* ins[] = {in0.data(), in1.data()};
  float* outs[] = {out0.data(), out1.data()};
  for (int i = 0; i < c.instances; ++i) {
    AEffect* e = entry(&QuietHost);
    if (e == nullptr)
      _exit(4);
    if (c.opened)
      e->dispatcher(e, effOpen, 0, 0, nullptr, 0.0f);
    if (c.resumed) {
      e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, 48000.0f);
      e->dispatcher(e, effSetBlockSize, 0, kBlock, nullptr, 0.0f);
      e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);
      for (int b = 0; b < 8; ++b)
        e->processReplacing(e, ins, outs, kBlock);
    }
  }
  dlclose(module);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  // _exit: the leaked instances are the host's fault, not a leak to report.
  _exit(0);
}

class WrenfoldUnload : public ::testing::TestWithParam<UnloadCase> {};

TEST_P(WrenfoldUnload, TheHostSurvivesUnloadingTheModuleWithInstancesOpen) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(UnloadWithInstancesOpen(GetParam()), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(HostStates, WrenfoldUnload,
                         ::testing::Values(UnloadCase{"Created", 1, false, false}, UnloadCase{"Opened", 1, true, false},
                                           UnloadCase{"Resumed", 1, true, true},
                                           UnloadCase{"TwoResumed", 2, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
