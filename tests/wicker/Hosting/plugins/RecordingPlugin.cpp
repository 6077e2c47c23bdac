// A VST2 plug-in for the hosting tests that logs every dispatcher and
// parameter call in order, answers a configurable canDo set, calls the host
// back on request (also from effOpen and effEditClose) and can misbehave on
// request: a wrong magic, no effect at all, unterminated names, no name;
// records a host must refuse: a null dispatcher, process or parameter
// function, negative counts, 10^8 parameters or programs, 65 536 channels.
// It logs the speaker arrangements, MIDI and block lengths it is given,
// takes its channel counts and latency from the test, and its audio is its
// input plus 1 on every channel (silence in gives ones out).
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <string>

#include "FixtureLog.h"
#include "platform/vst2/Vst2Abi.h"

#define LMX_FIXTURE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using lmx::hosting_fixture::Log;

enum Misbehaviour {
  kWellBehaved = 0,
  kWrongMagic = 1,
  kNoEffect = 2,
  kGarbageTexts = 3,
  kNameless = 4,
  kNullDispatcher = 5,
  kNullProcess = 6,
  kNullParameterFunctions = 7,
  kNegativeCounts = 8,
  kHugeParams = 9,
  kHugePrograms = 10,
  kHugeChannels = 11,
};

/// Records the host does not take (and so never closes).
bool Refused(int misbehaviour) {
  return misbehaviour == kWrongMagic || misbehaviour >= kNullDispatcher;
}

constexpr int kParams = 4;
constexpr int kPrograms = 2;
const char* const kParamNames[kParams] = {"Gain", "Mix", "Time", "Depth"};

struct State {
  Log log;
  std::set<std::string> canDo{"bypass"};
  bool queryHostInOpen = false;
  bool queryHostInEditClose = false;
  int misbehaviour = kWellBehaved;
  audioMasterCallback host = nullptr;
  AEffect* effect = nullptr;
  // Each program has its own values and name.
  float values[kPrograms][kParams] = {{0.0f, 0.5f, 0.25f, 1.0f}, {0.0f, 0.5f, 0.25f, 1.0f}};
  char names[kPrograms][kVstMaxProgNameLen] = {"First", "Second"};
  int program = 0;
  /// Non-empty: the plug-in has effFlagsProgramChunks and this is its chunk.
  std::string chunk;
  std::string setChunk;
  float* current() { return values[program >= 0 && program < kPrograms ? program : 0]; }
  int inputs = 2;
  int outputs = 2;
  int latency = 0;
  bool midiOutInProcess = false;
  bool quietProcess = false;
  /// The editor's rectangle; 0 by 0: effEditGetRect gives none.
  ERect rect{0, 0, 0, 0};
  bool editorOpenAnswer = true;
  /// The next instance announces an editor (effFlagsHasEditor).
  bool hasEditor = true;
  /// The first channel pointers of the last processReplacing call.
  const float* lastIn = nullptr;
  const float* lastOut = nullptr;
};

State& state() {
  static State s;
  return s;
}

std::string number(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

VstIntPtr callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  State& s = state();
  const VstIntPtr answer = s.host(s.effect, opcode, index, value, ptr, opt);
  s.log.add("host " + std::to_string(opcode) + " " + std::to_string(index) + " -> " + std::to_string(answer));
  return answer;
}

// What a plug-in asks while it opens or closes: the answers of a host
// that is not ready are logged.
void queryHost() {
  callHost(audioMasterGetSampleRate, 0, 0, nullptr, 0.0f);
  callHost(audioMasterGetBlockSize, 0, 0, nullptr, 0.0f);
  callHost(audioMasterGetTime, 0, 0, nullptr, 0.0f);
  callHost(audioMasterCurrentId, 0, 0, nullptr, 0.0f);
  callHost(audioMasterVersion, 0, 0, nullptr, 0.0f);
  callHost(audioMasterAutomate, 0, 0, nullptr, 0.0f);
  char sizeWindow[] = "sizeWindow";
  callHost(audioMasterCanDo, 0, 0, sizeWindow, 0.0f);
}

// Fills a whole field without a terminating zero.
void fillUnterminated(void* ptr, std::size_t size) {
  std::memset(ptr, 'x', size);
}

void copyText(void* ptr, const char* text, std::size_t size) {
  if (state().misbehaviour == kGarbageTexts) {
    fillUnterminated(ptr, size);
    return;
  }
  std::strncpy(static_cast<char*>(ptr), text, size - 1);
  static_cast<char*>(ptr)[size - 1] = '\0';
}

VstIntPtr dispatcher(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  State& s = state();
  if (s.quietProcess && opcode == effProcessEvents)
    return 1; // a block's call, unlogged as processReplacing is
  s.log.add("dispatch " + std::to_string(opcode) + " " + std::to_string(index) + " " + std::to_string(value) +
            (opcode == effCanDo && ptr ? std::string(" ") + static_cast<const char*>(ptr) : std::string()) +
            (opcode == effSetSampleRate ? " " + number(opt) : std::string()));
  switch (opcode) {
  case effOpen:
    if (s.queryHostInOpen)
      queryHost();
    return 0;
  case effClose:
    if (s.queryHostInOpen)
      queryHost();
    delete effect;
    s.effect = nullptr;
    return 0;
  case effGetEffectName:
    if (s.misbehaviour == kNameless)
      return 0; // leaves the buffer as it was
    copyText(ptr, "Recording Plug-In", kVstMaxEffectNameLen);
    return 1;
  case effGetVendorString:
    copyText(ptr, "Lanternmix Tests", kVstMaxVendorStrLen);
    return 1;
  case effGetProductString:
    copyText(ptr, "Recorder", kVstMaxProductStrLen);
    return 1;
  case effGetPlugCategory:
    return kPlugCategEffect;
  case effGetParamName:
    if (index >= 0 && index < kParams)
      copyText(ptr, kParamNames[index], kVstMaxParamStrLen);
    return 0;
  case effGetParamLabel:
    if (index >= 0 && index < kParams)
      copyText(ptr, index == 0 ? "dB" : "", kVstMaxParamStrLen);
    return 0;
  case effGetParamDisplay:
    if (index == 0) {
      char text[32];
      std::snprintf(text, sizeof text, "%.1f dB", -60.0 + 60.0 * s.current()[0]);
      copyText(ptr, text, 24); // longer than the field, as real plug-ins write
    }
    // The others display nothing.
    return 0;
  case effGetProgramNameIndexed:
    if (index >= 0 && index < kPrograms)
      copyText(ptr, s.names[index], kVstMaxProgNameLen);
    return index >= 0 && index < kPrograms;
  case effSetProgram:
    s.program = static_cast<int>(value);
    return 0;
  case effGetProgram:
    return s.program;
  case effGetProgramName:
    copyText(ptr, s.names[s.program >= 0 && s.program < kPrograms ? s.program : 0], kVstMaxProgNameLen);
    return 0;
  case effSetProgramName:
    s.log.add(std::string("programName ") + static_cast<const char*>(ptr));
    if (s.program >= 0 && s.program < kPrograms)
      std::snprintf(s.names[s.program], kVstMaxProgNameLen, "%s", static_cast<const char*>(ptr));
    return 0;
  case effEditGetRect:
    *static_cast<ERect**>(ptr) = s.rect.right > 0 ? &s.rect : nullptr;
    return s.rect.right > 0 ? 1 : 0;
  case effEditOpen:
    return s.editorOpenAnswer ? 1 : 0;
  case effEditClose:
    if (s.queryHostInEditClose)
      queryHost();
    return 0;
  case effGetChunk:
    *static_cast<void**>(ptr) = s.chunk.data();
    return static_cast<VstIntPtr>(s.chunk.size());
  case effSetChunk:
    s.setChunk.assign(static_cast<const char*>(ptr), static_cast<std::size_t>(value));
    s.log.add("chunk " + std::to_string(index) + " " + s.setChunk);
    return 0;
  case effCanDo:
    return ptr && s.canDo.count(static_cast<const char*>(ptr)) ? 1 : 0;
  case effGetTailSize:
    return 0;
  case effSetSpeakerArrangement: {
    const auto* in = reinterpret_cast<const VstSpeakerArrangement*>(value);
    const auto* out = static_cast<const VstSpeakerArrangement*>(ptr);
    std::string line = "speakers";
    for (const VstSpeakerArrangement* a : {in, out}) {
      line += " " + std::to_string(a->type) + "/" + std::to_string(a->numChannels);
      // Every speaker record must be there (ASan sees a short one).
      for (VstInt32 c = 0; c < a->numChannels; ++c)
        if (a->speakers[c].type != kSpeakerUndefined || a->speakers[c].name[0] != '\0')
          line += " bad";
    }
    s.log.add(line);
    return 1;
  }
  case effProcessEvents: {
    const auto* events = static_cast<const VstEvents*>(ptr);
    std::string line = "events";
    for (VstInt32 e = 0; e < events->numEvents; ++e) {
      const auto* midi = reinterpret_cast<const VstMidiEvent*>(vstEventAt(events, e));
      char text[48];
      std::snprintf(text, sizeof text, " %d:%02x%02x%02x", midi->deltaFrames,
                    static_cast<unsigned char>(midi->midiData[0]), static_cast<unsigned char>(midi->midiData[1]),
                    static_cast<unsigned char>(midi->midiData[2]));
      line += text;
    }
    s.log.add(line);
    return 1;
  }
  case effGetInputProperties:
  case effGetOutputProperties: {
    auto* pin = static_cast<VstPinProperties*>(ptr);
    std::snprintf(pin->label, sizeof pin->label, "%s %d", opcode == effGetInputProperties ? "Input" : "Output",
                  index + 1);
    pin->flags = kVstPinIsActive;
    return 1;
  }
  default:
    return 0;
  }
}

void setParameter(AEffect*, VstInt32 index, float value) {
  State& s = state();
  s.log.add("setParameter " + std::to_string(index) + " " + number(value));
  if (index >= 0 && index < kParams)
    s.current()[index] = value;
}

float getParameter(AEffect*, VstInt32 index) {
  State& s = state();
  return index >= 0 && index < kParams ? s.current()[index] : 0.0f;
}

void processReplacing(AEffect* effect, float** in, float** out, VstInt32 frames) {
  State& s = state();
  if (!s.quietProcess)
    s.log.add("process " + std::to_string(frames));
  s.lastIn = effect->numInputs > 0 ? in[0] : nullptr;
  s.lastOut = effect->numOutputs > 0 ? out[0] : nullptr;
  if (s.midiOutInProcess) {
    VstMidiEvent note{};
    note.type = kVstMidiType;
    note.byteSize = sizeof note;
    note.deltaFrames = 1;
    note.midiData[0] = static_cast<char>(0x90);
    note.midiData[1] = 64;
    note.midiData[2] = 99;
    VstEvents block{};
    block.numEvents = 1;
    block.events[0] = reinterpret_cast<VstEvent*>(&note);
    s.host(effect, audioMasterProcessEvents, 0, 0, &block, 0.0f);
  }
  for (int c = 0; c < effect->numOutputs; ++c)
    for (VstInt32 i = 0; i < frames; ++i)
      out[c][i] = (c < effect->numInputs ? in[c][i] : 0.0f) + 1.0f;
}

} // namespace

LMX_FIXTURE_EXPORT AEffect* VSTPluginMain(audioMasterCallback host) {
  State& s = state();
  s.host = host;
  s.log.add("entry");
  if (s.misbehaviour == kNoEffect)
    return nullptr;
  auto* effect = new AEffect{};
  effect->magic = s.misbehaviour == kWrongMagic ? vstFourCC('N', 'o', 'p', 'e') : kEffectMagic;
  const int m = s.misbehaviour;
  effect->dispatcher = m == kNullDispatcher ? nullptr : &dispatcher;
  effect->setParameter = m == kNullParameterFunctions ? nullptr : &setParameter;
  effect->getParameter = m == kNullParameterFunctions ? nullptr : &getParameter;
  effect->processReplacing = m == kNullProcess ? nullptr : &processReplacing;
  effect->numPrograms = m == kGarbageTexts ? 0 : m == kNegativeCounts ? -3 : m == kHugePrograms ? 100000000 : kPrograms;
  effect->numParams = m == kGarbageTexts ? 0 : m == kNegativeCounts ? -7 : m == kHugeParams ? 100000000 : kParams;
  effect->numInputs = m == kGarbageTexts ? 0 : m == kNegativeCounts ? -2 : m == kHugeChannels ? 65536 : s.inputs;
  effect->numOutputs = m == kHugeChannels ? 65536 : s.outputs;
  effect->initialDelay = s.latency;
  effect->flags =
      (s.hasEditor ? effFlagsHasEditor : 0) | effFlagsCanReplacing | (s.chunk.empty() ? 0 : effFlagsProgramChunks);
  effect->uniqueID = vstFourCC('L', 'm', 'R', 'c');
  effect->version = 1;
  s.effect = effect;
  // The host's answer while the entry runs.
  callHost(audioMasterCurrentId, 0, 0, nullptr, 0.0f);
  if (Refused(s.misbehaviour)) {
    // Nobody will close it: it is not a plug-in the host takes.
    static AEffect kept;
    kept = *effect;
    delete effect;
    s.effect = &kept;
    return &kept;
  }
  return effect;
}

LMX_FIXTURE_EXPORT int lmx_recorder_log(char* out, int size) {
  return state().log.copyTo(out, size);
}
LMX_FIXTURE_EXPORT void lmx_recorder_clear() {
  state().log.clear();
}
/// Comma-separated texts the plug-in answers 1 to in effCanDo.
LMX_FIXTURE_EXPORT void lmx_recorder_set_can_do(const char* list) {
  State& s = state();
  s.canDo.clear();
  std::stringstream items(list ? list : "");
  std::string item;
  while (std::getline(items, item, ','))
    if (!item.empty())
      s.canDo.insert(item);
}
LMX_FIXTURE_EXPORT void lmx_recorder_query_host_in_open(int on) {
  state().queryHostInOpen = on != 0;
}
LMX_FIXTURE_EXPORT void lmx_recorder_query_host_in_edit_close(int on) {
  state().queryHostInEditClose = on != 0;
}
LMX_FIXTURE_EXPORT void lmx_recorder_misbehave(int mode) {
  state().misbehaviour = mode;
}
/// Calls the host as the plug-in (its editor or audio thread would).
LMX_FIXTURE_EXPORT VstIntPtr lmx_recorder_call_host(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                                    float opt) {
  if (!state().effect)
    return -12345;
  return callHost(opcode, index, value, ptr, opt);
}
LMX_FIXTURE_EXPORT void lmx_recorder_reset_values() {
  State& s = state();
  const float initial[kParams] = {0.0f, 0.5f, 0.25f, 1.0f};
  for (auto& program : s.values)
    std::memcpy(program, initial, sizeof initial);
  std::snprintf(s.names[0], kVstMaxProgNameLen, "First");
  std::snprintf(s.names[1], kVstMaxProgNameLen, "Second");
  s.program = 0;
  s.chunk.clear();
  s.setChunk.clear();
  s.rect = ERect{0, 0, 0, 0};
  s.editorOpenAnswer = true;
  s.hasEditor = true;
}
/// Whether the next instance announces an editor of its own.
LMX_FIXTURE_EXPORT void lmx_recorder_set_has_editor(int on) {
  state().hasEditor = on != 0;
}
/// The editor's size (0 by 0: no rectangle) and its answer to effEditOpen.
LMX_FIXTURE_EXPORT void lmx_recorder_set_editor(int width, int height, int opens) {
  State& s = state();
  s.rect = ERect{0, 0, static_cast<VstInt16>(height), static_cast<VstInt16>(width)};
  s.editorOpenAnswer = opens != 0;
}
/// The chunk of the next instance (empty: no chunks).
LMX_FIXTURE_EXPORT void lmx_recorder_set_chunk(const char* chunk) {
  state().chunk = chunk ? chunk : "";
}
/// The channel counts of the next instance.
LMX_FIXTURE_EXPORT void lmx_recorder_set_channels(int inputs, int outputs) {
  state().inputs = inputs;
  state().outputs = outputs;
}
/// The latency of the next instance.
LMX_FIXTURE_EXPORT void lmx_recorder_set_latency(int samples) {
  state().latency = samples;
}
/// Each processReplacing call sends a note-on (0x90 64 99 at frame 1).
LMX_FIXTURE_EXPORT void lmx_recorder_midi_out_in_process(int on) {
  state().midiOutInProcess = on != 0;
}
/// processReplacing and effProcessEvents log nothing (and so allocate nothing).
LMX_FIXTURE_EXPORT void lmx_recorder_quiet_process(int on) {
  state().quietProcess = on != 0;
}
/// The first input and output pointers of the last processReplacing call.
LMX_FIXTURE_EXPORT void lmx_recorder_last_buffers(const float** in, const float** out) {
  *in = state().lastIn;
  *out = state().lastOut;
}
