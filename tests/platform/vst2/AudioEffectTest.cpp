// The record a plug-in hands the host, the declarations that fill it, the
// arrangement helpers and the host-text rule.
#include "platform/vst2/AudioEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "ProbeEffect.h"

namespace lmx::test {
namespace {

struct Owned {
  Owned() : effect(new ProbeEffect(nullptr, log)) {}
  ~Owned() {
    AEffect* e = effect->getAeffect();
    e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
  }
  SeenLog log;
  ProbeEffect* effect;
};

TEST(AudioEffect, RecordStartsWithThePublishedDefaults) {
  Owned o;
  const AEffect* e = o.effect->getAeffect();
  EXPECT_EQ(e->magic, 0x56737450);  // "VstP"
  EXPECT_EQ(e->numPrograms, ProbeEffect::kPrograms);
  EXPECT_EQ(e->numParams, ProbeEffect::kParams);
  EXPECT_EQ(e->numInputs, 1);
  EXPECT_EQ(e->numOutputs, 2);
  EXPECT_EQ(e->flags, 0);
  EXPECT_EQ(e->ioRatio, 1.0f);
  EXPECT_EQ(e->object, o.effect);
  EXPECT_EQ(e->uniqueID, vstFourCC('N', 'o', 'E', 'f'));
  EXPECT_EQ(e->version, 1);
  EXPECT_EQ(e->resvd1, 0);
  EXPECT_NE(e->dispatcher, nullptr);
  EXPECT_NE(e->processReplacing, nullptr);
  EXPECT_NE(e->processDoubleReplacing, nullptr);
  ASSERT_NE(e->process, nullptr);
  // The retired accumulating entry leaves the outputs as they are.
  float sample = 0.5f;
  float* channels[2] = {&sample, &sample};
  e->process(const_cast<AEffect*>(e), channels, channels, 1);
  EXPECT_EQ(sample, 0.5f);
  EXPECT_TRUE(o.log.empty());
  EXPECT_FLOAT_EQ(o.effect->getSampleRate(), 44100.0f);
  EXPECT_EQ(o.effect->getBlockSize(), 1024);
}

TEST(AudioEffect, DeclarationsFillTheRecord) {
  Owned o;
  ProbeEffect& p = *o.effect;
  p.setUniqueID(vstFourCC('1', '6', '8', 'a'));
  p.setNumInputs(8);
  p.setNumOutputs(6);
  p.setInitialDelay(2048);
  p.programsAreChunks();
  p.canProcessReplacing();
  p.canDoubleReplacing();
  p.setEditor(new ProbeEditor(&p, o.log));
  const AEffect* e = p.getAeffect();
  EXPECT_EQ(e->uniqueID, 0x31363861);
  EXPECT_EQ(e->numInputs, 8);
  EXPECT_EQ(e->numOutputs, 6);
  EXPECT_EQ(e->initialDelay, 2048);
  // has editor, can replace, programs are chunks, can double replace
  EXPECT_EQ(e->flags, 0x1031);

  p.canDoubleReplacing(false);
  p.isSynth();
  p.noTail();
  EXPECT_EQ(e->flags, 0x0031 | effFlagsIsSynth | effFlagsNoSoundInStop);
  EXPECT_EQ(p.getPlugCategory(), kPlugCategRoomFx);  // the probe's own answer
  p.isSynth(false);

  AEffEditor* editor = p.getEditor();
  p.setEditor(nullptr);
  EXPECT_EQ(e->flags & effFlagsHasEditor, 0);
  delete editor;
}

TEST(AEffEditor, BaseKeepsTheParentAndHandlesNothing) {
  AEffEditor editor;
  ERect* rect = reinterpret_cast<ERect*>(&editor);
  EXPECT_FALSE(editor.getRect(&rect));
  EXPECT_EQ(rect, nullptr);
  EXPECT_FALSE(editor.isOpen());
  int parent = 0;
  EXPECT_FALSE(editor.open(&parent));  // nothing was built
  EXPECT_TRUE(editor.isOpen());
  VstKeyCode key{};
  EXPECT_FALSE(editor.onKeyDown(key));
  EXPECT_FALSE(editor.onKeyUp(key));
  EXPECT_FALSE(editor.onWheel(-1.0f));
  EXPECT_FALSE(editor.setKnobMode(2));
  editor.close();
  EXPECT_FALSE(editor.isOpen());
  EXPECT_EQ(editor.getEffect(), nullptr);
}

TEST(AudioEffectX, KeyModifiersOutsideAByteAreDropped) {
  Owned o;
  o.effect->setEditor(new ProbeEditor(o.effect, o.log));
  AEffect* e = o.effect->getAeffect();
  for (float opt : {300.0f, -1.0f, std::nanf("")}) {
    o.log.clear();
    EXPECT_EQ(e->dispatcher(e, effEditKeyDown, 'a', 0x102, nullptr, opt), 1);
    ASSERT_EQ(o.log.size(), 1u);
    EXPECT_EQ(o.log[0].opt, 0.0f);
    EXPECT_EQ(o.log[0].value, 0x02);  // the virtual key is one byte
  }
}

TEST(AudioEffect, BaseCategoryFollowsTheSynthFlag) {
  struct Plain : AudioEffectX {
    Plain() : AudioEffectX(nullptr, 1, 0) {}
    void processReplacing(float**, float**, VstInt32) override {}
  };
  Plain plain;
  EXPECT_EQ(plain.getPlugCategory(), kPlugCategUnknown);
  plain.isSynth();
  EXPECT_EQ(plain.getPlugCategory(), kPlugCategSynth);
  EXPECT_EQ(plain.getVstVersion(), 2400);
}

TEST(AudioEffect, HostTextKeepsFieldMinusOneCharactersAndAZero) {
  struct Case {
    const char* src;
    VstInt32 field;
    const char* expected;
  };
  const Case cases[] = {
      {"Gain", kVstMaxParamStrLen, "Gain"},
      {"1234567", kVstMaxParamStrLen, "1234567"},
      {"LongerThanSeven", kVstMaxParamStrLen, "LongerT"},
      {"", kVstMaxParamStrLen, ""},
      {nullptr, kVstMaxParamStrLen, ""},
      {"abc", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    platform::vst2::copyHostText(buffer, c.src, c.field);
    EXPECT_STREQ(buffer, c.expected);
    // Nothing is written past the field.
    for (int i = c.field; i < 16; ++i) EXPECT_EQ(buffer[i], '#');
  }
  char published[9];
  vst_strncpy(published, "ParameterName", 8);
  EXPECT_STREQ(published, "Paramete");
}

TEST(AudioEffectX, MatchArrangementCopiesTypeAndEverySpeaker) {
  Owned o;
  for (VstInt32 channels : {0, 2, 8, 12}) {
    SCOPED_TRACE(channels);
    // A host record for more than 8 speakers is longer than the struct.
    const std::size_t size = sizeof(VstSpeakerArrangement) +
                             sizeof(VstSpeakerProperties) * (channels > 8 ? channels - 8 : 0);
    std::vector<unsigned char> block(size);
    auto* from = reinterpret_cast<VstSpeakerArrangement*>(block.data());
    from->type = channels == 2 ? kSpeakerArrStereo : kSpeakerArrUserDefined;
    from->numChannels = channels;
    for (VstInt32 i = 0; i < channels; ++i) {
      VstSpeakerProperties& s = from->speakers[i];
      std::memset(s.name, 'n', sizeof s.name);  // no terminating zero
      s.name[0] = static_cast<char>('A' + i);
      s.type = i;
      s.azimuth = 0.5f * static_cast<float>(i);
    }
    VstSpeakerArrangement* copy = nullptr;
    ASSERT_TRUE(o.effect->matchArrangement(&copy, from));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->type, from->type);
    EXPECT_EQ(copy->numChannels, channels);
    for (VstInt32 i = 0; i < channels; ++i) {
      EXPECT_EQ(copy->speakers[i].name[0], 'A' + i);
      EXPECT_EQ(copy->speakers[i].name[kVstMaxNameLen - 1], 0);
      EXPECT_EQ(copy->speakers[i].type, i);
      EXPECT_FLOAT_EQ(copy->speakers[i].azimuth, 0.5f * static_cast<float>(i));
    }
    // Matching again replaces the old copy (ASan sees a leak otherwise).
    ASSERT_TRUE(o.effect->matchArrangement(&copy, from));
    EXPECT_TRUE(o.effect->deallocateArrangement(&copy));
    EXPECT_EQ(copy, nullptr);
  }
  VstSpeakerArrangement* none = nullptr;
  EXPECT_FALSE(o.effect->allocateArrangement(&none, -1));
  EXPECT_EQ(none, nullptr);
  EXPECT_FALSE(o.effect->matchArrangement(&none, nullptr));
}

}  // namespace
}  // namespace lmx::test
