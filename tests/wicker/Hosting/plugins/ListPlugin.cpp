// A VST2 plug-in with long lists for the hosting tests: 21 programs
// ("Program 01" to "Program 21") and 21 parameters ("Param 01" to
// "Param 21"), one more than a menu lists without grouping.
#include <cstdio>
#include <cstring>

#include "platform/vst2/Vst2Abi.h"

#define LMX_FIXTURE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int kCount = 21;

// One per instance: VSTPluginMain stores it in effect->object and effClose deletes it, so loaded
// instances share no program or parameter values.
struct State {
  int program = 0;
  float values[kCount] = {};
};

State& stateOf(AEffect* effect) {
  return *static_cast<State*>(effect->object);
}

// Turns the zero-based index into a one-based, two-digit number: "Param" with index 0 gives "Param
// 01", with 20 "Param 21". snprintf cuts a longer text to fit size and terminates it.
void numbered(void* ptr, const char* prefix, VstInt32 index, int size) {
  std::snprintf(static_cast<char*>(ptr), static_cast<std::size_t>(size), "%s %02d", prefix, index + 1);
}

VstIntPtr dispatcher(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float) {
  State& s = stateOf(effect);
  switch (opcode) {
  case effClose:
    // Frees both allocations of VSTPluginMain. s and effect dangle from here, so the case must
    // return without touching them.
    delete &s;
    delete effect;
    return 0;
  case effSetProgram:
    // An out-of-range program is dropped and the old one stays, which keeps s.program within 0 to
    // 20 for the name query below.
    if (value >= 0 && value < kCount)
      s.program = static_cast<int>(value);
    return 0;
  case effGetProgram:
    return s.program;
  case effGetProgramName:
    numbered(ptr, "Program", s.program, kVstMaxProgNameLen);
    return 0;
  case effGetProgramNameIndexed:
    // Leaves the buffer unwritten; the 0 tells the host that there is no such program.
    if (index < 0 || index >= kCount)
      return 0;
    numbered(ptr, "Program", index, kVstMaxProgNameLen);
    return 1;
  case effGetParamName:
    if (index >= 0 && index < kCount)
      numbered(ptr, "Param", index, 16); // hosts give more than the nominal 8
    return 0;
  case effGetParamLabel:
  case effGetParamDisplay:
    static_cast<char*>(ptr)[0] = 0;
    return 0;
  case effGetEffectName:
  case effGetProductString:
    std::strncpy(static_cast<char*>(ptr), "Lists", kVstMaxEffectNameLen - 1);
    return 1;
  case effGetPlugCategory:
    return kPlugCategEffect;
  default:
    return 0;
  }
}

void setParameter(AEffect* effect, VstInt32 index, float value) {
  if (index >= 0 && index < kCount)
    stateOf(effect).values[index] = value;
}
float getParameter(AEffect* effect, VstInt32 index) {
  return index >= 0 && index < kCount ? stateOf(effect).values[index] : 0.0f;
}
void processReplacing(AEffect*, float**, float**, VstInt32) {}

} // namespace

LMX_FIXTURE_EXPORT AEffect* VSTPluginMain(audioMasterCallback) {
  auto* effect = new AEffect{};
  effect->magic = kEffectMagic;
  effect->dispatcher = &dispatcher;
  effect->setParameter = &setParameter;
  effect->getParameter = &getParameter;
  effect->processReplacing = &processReplacing;
  effect->numInputs = 2;
  effect->numOutputs = 2;
  effect->numPrograms = kCount;
  effect->numParams = kCount;
  effect->flags = effFlagsCanReplacing;
  effect->uniqueID = vstFourCC('L', 'm', 'L', 's');
  // Must be set before the effect is handed out: the dispatcher dereferences object on entry,
  // whatever the opcode.
  effect->object = new State();
  return effect;
}
