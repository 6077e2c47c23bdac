// Every opcode the base classes route reaches its virtual with the host's
// arguments, and the virtual's answer reaches the host.
#include "platform/vst2/AudioEffectX.h"

#include <gtest/gtest.h>

#include <cstring>

#include "DispatcherCases.h"
#include "ProbeEffect.h"

namespace lmx::test {
namespace {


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
  for (const DispatchCase& c : kDispatchCases) {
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
