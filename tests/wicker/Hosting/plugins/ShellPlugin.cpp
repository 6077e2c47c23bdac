// A VST2 shell for the hosting tests: three sub-plug-ins listed through
// effShellGetNextPlugin; the entry makes the one whose id the host answers
// to audioMasterCurrentId, or the shell itself for 0. The ids the plug-in
// saw during the entry and during effOpen are logged.
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "FixtureLog.h"
#include "platform/vst2/Vst2Abi.h"

#define LMX_FIXTURE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using lmx::hosting_fixture::Log;

struct Sub {
  VstInt32 id;
  const char* name;
};
const Sub kSubs[] = {
    {vstFourCC('L', 'm', 'S', '1'), "Shell Alpha"},
    {vstFourCC('L', 'm', 'S', '2'), "Shell Beta"},
    {vstFourCC('L', 'm', 'S', '3'), "Shell Gamma"},
};
constexpr int kSubCount = 3;

struct State {
  Log log;
  // Written by every entry call, read by plug-ins opening on other threads.
  std::atomic<audioMasterCallback> host{nullptr};
  int next = 0; ///< the shell's listing position
};

State& state() {
  static State s;
  return s;
}

const Sub* findSub(VstInt32 id) {
  for (const Sub& sub : kSubs)
    if (sub.id == id)
      return &sub;
  return nullptr;
}

VstIntPtr dispatcher(AEffect* effect, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float) {
  State& s = state();
  const Sub* sub = findSub(effect->uniqueID);
  switch (opcode) {
  case effOpen:
    s.log.add("open " + std::to_string(effect->uniqueID) + " currentId " +
              std::to_string(s.host.load()(effect, audioMasterCurrentId, 0, 0, nullptr, 0.0f)));
    return 0;
  case effClose:
    s.log.add("close " + std::to_string(effect->uniqueID));
    delete effect;
    return 0;
  case effGetPlugCategory:
    return sub ? kPlugCategEffect : kPlugCategShell;
  case effShellGetNextPlugin:
    if (sub || s.next >= kSubCount)
      return 0;
    std::strncpy(static_cast<char*>(ptr), kSubs[s.next].name, 63);
    return kSubs[s.next++].id;
  case effGetEffectName:
    std::strncpy(static_cast<char*>(ptr), sub ? sub->name : "Shell", kVstMaxEffectNameLen - 1);
    return 1;
  default:
    return 0;
  }
}

void setParameter(AEffect*, VstInt32, float) {}
float getParameter(AEffect*, VstInt32) {
  return 0.0f;
}

void processReplacing(AEffect*, float** inputs, float** outputs, VstInt32 frames) {
  for (int c = 0; c < 2; ++c)
    for (VstInt32 i = 0; i < frames; ++i)
      outputs[c][i] = inputs[c][i];
}

} // namespace

LMX_FIXTURE_EXPORT AEffect* VSTPluginMain(audioMasterCallback host) {
  State& s = state();
  s.host = host;
  // Asked twice with a pause between, as a slow shell would: a host that
  // let another load change the id meanwhile makes the wrong sub-plug-in.
  const VstInt32 asked = static_cast<VstInt32>(host(nullptr, audioMasterCurrentId, 0, 0, nullptr, 0.0f));
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const VstInt32 id = static_cast<VstInt32>(host(nullptr, audioMasterCurrentId, 0, 0, nullptr, 0.0f));
  if (asked != id)
    s.log.add("entry saw the id change");
  s.log.add("entry currentId " + std::to_string(id));
  if (id != 0 && !findSub(id))
    return nullptr;
  auto* effect = new AEffect{};
  effect->magic = kEffectMagic;
  effect->dispatcher = &dispatcher;
  effect->setParameter = &setParameter;
  effect->getParameter = &getParameter;
  effect->processReplacing = &processReplacing;
  effect->numInputs = 2;
  effect->numOutputs = 2;
  effect->flags = effFlagsCanReplacing;
  effect->uniqueID = id;
  s.next = 0;
  return effect;
}

LMX_FIXTURE_EXPORT int lmx_shell_log(char* out, int size) {
  return state().log.copyTo(out, size);
}
LMX_FIXTURE_EXPORT void lmx_shell_clear() {
  state().log.clear();
}
