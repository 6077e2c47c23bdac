// Every opcode the base classes route reaches its virtual with the host's
// arguments, and the virtual's answer reaches the host.
#include "platform/vst2/AudioEffectX.h"

#include <gtest/gtest.h>

#include <cstring>

#include "ProbeEffect.h"

namespace lmx::test {
namespace {

constexpr float kNoOpt = 0.0f;

struct Case {
  VstInt32 opcode;
  VstInt32 index;
  VstIntPtr value;
  float opt;
  const char* op;  ///< the virtual expected to run, once
  VstInt32 seenIndex;
  VstIntPtr seenValue;
  float seenOpt;
  bool seenPtr;  ///< the virtual received the host's ptr
  VstIntPtr answer;
};

// clang-format off
const Case kCases[] = {
    // opcode                      index value opt     virtual                    index value  opt    ptr    answer
    {effOpen,                       0, 0,  kNoOpt, "open",                    0, 0,  0,     false, 0},
    {effSetProgram,                 0, 2,  kNoOpt, "setProgram",              0, 2,  0,     false, 0},
    {effGetProgram,                 0, 0,  kNoOpt, "getProgram",              0, 0,  0,     false, 2},
    {effSetProgramName,             0, 0,  kNoOpt, "setProgramName",          0, 0,  0,     true,  0},
    {effGetProgramName,             0, 0,  kNoOpt, "getProgramName",          0, 0,  0,     true,  0},
    {effGetParamLabel,              3, 0,  kNoOpt, "getParameterLabel",       3, 0,  0,     true,  0},
    {effGetParamDisplay,            2, 0,  kNoOpt, "getParameterDisplay",     2, 0,  0,     true,  0},
    {effGetParamName,               1, 0,  kNoOpt, "getParameterName",        1, 0,  0,     true,  0},
    {effSetSampleRate,              0, 0,  48000,  "setSampleRate",           0, 0,  48000, false, 0},
    {effSetBlockSize,               0, 256, kNoOpt, "setBlockSize",           0, 256, 0,    false, 0},
    {effMainsChanged,               0, 1,  kNoOpt, "resume",                  0, 0,  0,     false, 0},
    {effMainsChanged,               0, 0,  kNoOpt, "suspend",                 0, 0,  0,     false, 0},
    {effEditGetRect,                0, 0,  kNoOpt, "editor.getRect",          0, 0,  0,     true,  1},
    {effEditOpen,                   0, 0,  kNoOpt, "editor.open",             0, 0,  0,     true,  1},
    {effEditClose,                  0, 0,  kNoOpt, "editor.close",            0, 0,  0,     false, 0},
    {effEditIdle,                   0, 0,  kNoOpt, "editor.idle",             0, 0,  0,     false, 0},
    {effGetChunk,                   1, 0,  kNoOpt, "getChunk",                1, 0,  0,     true,  5},
    {effGetChunk,                   0, 0,  kNoOpt, "getChunk",                0, 0,  0,     true,  5},
    {effSetChunk,                   1, 64, kNoOpt, "setChunk",                1, 64, 0,     true,  1},
    {effSetChunk,                   0, 64, kNoOpt, "setChunk",                0, 64, 0,     true,  1},
    {effProcessEvents,              0, 0,  kNoOpt, "processEvents",           0, 0,  0,     true,  1},
    {effCanBeAutomated,             3, 0,  kNoOpt, "canParameterBeAutomated", 3, 0,  0,     false, 1},
    {effString2Parameter,           2, 0,  kNoOpt, "string2parameter",        2, 0,  0,     true,  1},
    {effGetProgramNameIndexed,      1, -1, kNoOpt, "getProgramNameIndexed",   1, -1, 0,     true,  1},
    {effGetInputProperties,         1, 0,  kNoOpt, "getInputProperties",      1, 0,  0,     true,  1},
    {effGetOutputProperties,        0, 0,  kNoOpt, "getOutputProperties",     0, 0,  0,     true,  1},
    {effGetPlugCategory,            0, 0,  kNoOpt, "getPlugCategory",         0, 0,  0,     false, kPlugCategRoomFx},
    {effSetBypass,                  0, 1,  kNoOpt, "setBypass",               0, 1,  0,     false, 1},
    {effSetBypass,                  0, 0,  kNoOpt, "setBypass",               0, 0,  0,     false, 1},
    {effGetEffectName,              0, 0,  kNoOpt, "getEffectName",           0, 0,  0,     true,  1},
    {effGetVendorString,            0, 0,  kNoOpt, "getVendorString",         0, 0,  0,     true,  1},
    {effGetProductString,           0, 0,  kNoOpt, "getProductString",        0, 0,  0,     true,  1},
    {effGetVendorVersion,           0, 0,  kNoOpt, "getVendorVersion",        0, 0,  0,     false, 0x010203},
    {effVendorSpecific,             27, 9, 0.5f,   "vendorSpecific",          27, 9, 0.5f,  true,  0xbeef},
    {effCanDo,                      0, 0,  kNoOpt, "canDo",                   0, 0,  0,     true,  -1},
    {effGetTailSize,                0, 0,  kNoOpt, "getGetTailSize",          0, 0,  0,     false, 4410},
    {effGetParameterProperties,     2, 0,  kNoOpt, "getParameterProperties",  2, 0,  0,     true,  1},
    {effGetVstVersion,              0, 0,  kNoOpt, "getVstVersion",           0, 0,  0,     false, 2400},
    {effEditKeyDown,                65, 7, 2.0f,   "editor.onKeyDown",        65, 7, 2.0f,  false, 1},
    {effEditKeyUp,                  66, 8, 1.0f,   "editor.onKeyUp",          66, 8, 1.0f,  false, 1},
    {effSetEditKnobMode,            0, 2,  kNoOpt, "editor.setKnobMode",      0, 2,  0,     false, 1},
    {effBeginSetProgram,            0, 0,  kNoOpt, "beginSetProgram",         0, 0,  0,     false, 1},
    {effEndSetProgram,              0, 0,  kNoOpt, "endSetProgram",           0, 0,  0,     false, 1},
    {effStartProcess,               0, 0,  kNoOpt, "startProcess",            0, 0,  0,     false, 11},
    {effStopProcess,                0, 0,  kNoOpt, "stopProcess",             0, 0,  0,     false, 12},
    {effSetTotalSampleToProcess,    0, 99, kNoOpt, "setTotalSampleToProcess", 0, 99, 0,     false, 99},
    {effSetPanLaw,                  0, 1,  0.7f,   "setPanLaw",               0, 1,  0.7f,  false, 1},
    {effBeginLoadBank,              0, 0,  kNoOpt, "beginLoadBank",           0, 0,  0,     true,  1},
    {effBeginLoadProgram,           0, 0,  kNoOpt, "beginLoadProgram",        0, 0,  0,     true,  1},
    {effSetProcessPrecision,        0, 1,  kNoOpt, "setProcessPrecision",     0, 1,  0,     false, 1},
    {effGetNumMidiInputChannels,    0, 0,  kNoOpt, "getNumMidiInputChannels", 0, 0,  0,     false, 16},
    {effGetNumMidiOutputChannels,   0, 0,  kNoOpt, "getNumMidiOutputChannels",0, 0,  0,     false, 3},
};
// clang-format on

class Probe {
 public:
  Probe() : effect(new ProbeEffect(nullptr, log)) {
    effect->setEditor(new ProbeEditor(effect, log));
  }
  ~Probe() {
    if (effect) dispatch(effClose);
  }
  VstIntPtr dispatch(VstInt32 op, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.0f) {
    AEffect* e = effect->getAeffect();
    const VstIntPtr answer = e->dispatcher(e, op, index, value, ptr, opt);
    if (op == effClose) effect = nullptr;
    return answer;
  }
  SeenLog log;
  ProbeEffect* effect;
};

TEST(AudioEffectX, EveryRoutedOpcodeReachesItsVirtualOnce) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(platform::vst2::dispatcherOpcodeName(c.opcode));
    Probe probe;
    alignas(16) char buffer[512] = {};
    const VstIntPtr answer = probe.dispatch(c.opcode, c.index, c.value, buffer, c.opt);
    ASSERT_EQ(probe.log.size(), 1u);
    const Seen& seen = probe.log[0];
    EXPECT_EQ(seen.op, c.op);
    EXPECT_EQ(seen.index, c.seenIndex);
    EXPECT_EQ(seen.value, c.seenValue);
    EXPECT_FLOAT_EQ(seen.opt, c.seenOpt);
    if (c.seenPtr) {
      EXPECT_EQ(seen.ptr, static_cast<const void*>(buffer));
    }
    EXPECT_EQ(answer, c.answer);
  }
}

TEST(AudioEffectX, SpeakerArrangementsTravelInValueAndPtr) {
  Probe probe;
  VstSpeakerArrangement in{}, out{};
  EXPECT_EQ(probe.dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out), 1);
  VstSpeakerArrangement* inOut = nullptr;
  VstSpeakerArrangement* outOut = nullptr;
  EXPECT_EQ(probe.dispatch(effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&inOut),
                           &outOut),
            1);
  ASSERT_EQ(probe.log.size(), 2u);
  EXPECT_EQ(probe.log[0].op, "setSpeakerArrangement");
  EXPECT_EQ(probe.log[0].value, reinterpret_cast<VstIntPtr>(&in));
  EXPECT_EQ(probe.log[0].ptr, &out);
  EXPECT_EQ(probe.log[1].op, "getSpeakerArrangement");
  EXPECT_EQ(probe.log[1].value, reinterpret_cast<VstIntPtr>(&inOut));
  EXPECT_EQ(probe.log[1].ptr, &outOut);
}

TEST(AudioEffectX, SetBlockSizeAndSampleRateReachesBoth) {
  Probe probe;
  probe.dispatch(effSetBlockSizeAndSampleRate, 0, 128, nullptr, 96000.0f);
  ASSERT_EQ(probe.log.size(), 2u);
  EXPECT_EQ(probe.log[0].op, "setBlockSize");
  EXPECT_EQ(probe.log[0].value, 128);
  EXPECT_EQ(probe.log[1].op, "setSampleRate");
  EXPECT_FLOAT_EQ(probe.log[1].opt, 96000.0f);
}

TEST(AudioEffectX, RecordEntriesReachTheirVirtuals) {
  Probe probe;
  AEffect* e = probe.effect->getAeffect();
  float left[4] = {}, right[4] = {};
  float* channels[2] = {left, right};
  double dl[4] = {}, dr[4] = {};
  double* dchannels[2] = {dl, dr};
  e->setParameter(e, 3, 0.75f);
  EXPECT_FLOAT_EQ(e->getParameter(e, 1), 0.25f);
  e->processReplacing(e, channels, channels, 4);
  e->processDoubleReplacing(e, dchannels, dchannels, 4);
  ASSERT_EQ(probe.log.size(), 4u);
  EXPECT_EQ(probe.log[0].op, "setParameter");
  EXPECT_EQ(probe.log[0].index, 3);
  EXPECT_FLOAT_EQ(probe.log[0].opt, 0.75f);
  EXPECT_EQ(probe.log[1].op, "getParameter");
  EXPECT_EQ(probe.log[1].index, 1);
  EXPECT_EQ(probe.log[2].op, "processReplacing");
  EXPECT_EQ(probe.log[2].value, 4);
  EXPECT_EQ(probe.log[2].ptr, channels);
  EXPECT_EQ(probe.log[3].op, "processDoubleReplacing");
  EXPECT_EQ(probe.log[3].ptr, dchannels);
}

TEST(AudioEffectX, CloseCallsCloseThenDeletesTheObject) {
  SeenLog log;
  bool destroyed = false;
  auto* effect = new ProbeEffect(nullptr, log);
  effect->destroyed = &destroyed;
  AEffect* e = effect->getAeffect();
  EXPECT_EQ(e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f), 1);
  EXPECT_TRUE(destroyed);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].op, "close");
}

TEST(AudioEffectX, PointerOpcodesWithANullPointerCallNothing) {
  const VstInt32 opcodes[] = {effSetProgramName,  effGetProgramName,   effGetParamLabel,
                              effGetParamDisplay, effGetParamName,     effEditGetRect,
                              effGetChunk,        effProcessEvents,    effString2Parameter,
                              effGetProgramNameIndexed, effGetInputProperties,
                              effGetOutputProperties, effSetSpeakerArrangement,
                              effGetSpeakerArrangement, effGetEffectName, effGetVendorString,
                              effGetProductString, effCanDo, effGetParameterProperties,
                              effBeginLoadBank, effBeginLoadProgram};
  for (VstInt32 op : opcodes) {
    SCOPED_TRACE(platform::vst2::dispatcherOpcodeName(op));
    Probe probe;
    EXPECT_EQ(probe.dispatch(op, 0, 0, nullptr), 0);
    EXPECT_TRUE(probe.log.empty());
  }
}

TEST(AudioEffectX, SetChunkRefusesSizesThatAreNoChunk) {
  struct Bad {
    VstIntPtr size;
    bool withData;
  };
  const Bad cases[] = {{-1, true}, {VstIntPtr{INT32_MAX} + 1, true}, {16, false}};
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.size);
    Probe probe;
    char data[16] = {};
    EXPECT_EQ(probe.dispatch(effSetChunk, 0, c.size, c.withData ? data : nullptr), 0);
    EXPECT_TRUE(probe.log.empty());
  }
}

TEST(AudioEffectX, SetProgramOutsideTheBankCallsNothing) {
  for (VstIntPtr value : {VstIntPtr{-1}, VstIntPtr{ProbeEffect::kPrograms}, VstIntPtr{1} << 40}) {
    SCOPED_TRACE(value);
    Probe probe;
    probe.dispatch(effSetProgram, 0, value);
    EXPECT_TRUE(probe.log.empty());
  }
}

TEST(AudioEffectX, EditorOpcodesWithoutEditorAnswerZero) {
  SeenLog log;
  auto* effect = new ProbeEffect(nullptr, log);
  AEffect* e = effect->getAeffect();
  ERect* rect = nullptr;
  for (VstInt32 op : {effEditGetRect, effEditOpen, effEditClose, effEditIdle, effEditKeyDown,
                      effEditKeyUp, effSetEditKnobMode}) {
    SCOPED_TRACE(platform::vst2::dispatcherOpcodeName(op));
    EXPECT_EQ(e->dispatcher(e, op, 0, 0, &rect, 0.0f), 0);
  }
  EXPECT_TRUE(log.empty());
  e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
}

TEST(AudioEffectX, UnknownOpcodesAnswerZero) {
  Probe probe;
  char buffer[64] = {};
  for (VstInt32 op : {VstInt32{effGetVu}, VstInt32{effIdentify}, VstInt32{effShellGetNextPlugin}, 80, 1000, -1}) {
    SCOPED_TRACE(op);
    EXPECT_EQ(probe.dispatch(op, 0, 0, buffer), 0);
  }
  EXPECT_TRUE(probe.log.empty());
}

}  // namespace
}  // namespace lmx::test
