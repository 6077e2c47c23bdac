// The base classes' host helpers send the right host opcode with the right
// arguments and hand the host's answer back.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "ProbeEffect.h"
#include "platform/vst2/host/RecordingHost.h"

namespace lmx::test {
namespace {

using platform::vst2::host::HostCall;
using platform::vst2::host::RecordingHost;

/// A probe bound to a recording host, as a loaded plug-in would be.
class HostedProbe {
 public:
  HostedProbe() : effect(new ProbeEffect(&platform::vst2::host::hostCallback, log)) {
    platform::vst2::host::bindEffect(effect->getAeffect(), &host);
  }
  ~HostedProbe() {
    AEffect* e = effect->getAeffect();
    e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
  }
  SeenLog log;
  RecordingHost host;
  ProbeEffect* effect;
};

char gText[65];
VstEvents gEvents{};
int gMarker;

struct Case {
  const char* helper;
  std::function<VstIntPtr(ProbeEffect&)> call;
  VstInt32 opcode;
  VstInt32 index;
  VstIntPtr value;
  float opt;
  const void* ptr;
  VstIntPtr answer;  ///< what the helper returns with the default recording host
};

const Case kCases[] = {
    {"ioChanged", [](ProbeEffect& p) { return VstIntPtr(p.ioChanged()); }, audioMasterIOChanged,
     0, 0, 0.0f, nullptr, 1},
    {"sizeWindow", [](ProbeEffect& p) { return VstIntPtr(p.sizeWindow(640, 400)); },
     audioMasterSizeWindow, 640, 400, 0.0f, nullptr, 1},
    {"beginEdit", [](ProbeEffect& p) { return VstIntPtr(p.beginEdit(5)); }, audioMasterBeginEdit,
     5, 0, 0.0f, nullptr, 1},
    {"endEdit", [](ProbeEffect& p) { return VstIntPtr(p.endEdit(6)); }, audioMasterEndEdit, 6, 0,
     0.0f, nullptr, 1},
    {"updateDisplay", [](ProbeEffect& p) { return VstIntPtr(p.updateDisplay()); },
     audioMasterUpdateDisplay, 0, 0, 0.0f, nullptr, 1},
    {"getCurrentProcessLevel", [](ProbeEffect& p) { return VstIntPtr(p.getCurrentProcessLevel()); },
     audioMasterGetCurrentProcessLevel, 0, 0, 0.0f, nullptr, kVstProcessLevelRealtime},
    {"getMasterVersion", [](ProbeEffect& p) { return VstIntPtr(p.getMasterVersion()); },
     audioMasterVersion, 0, 0, 0.0f, nullptr, 2400},
    {"getCurrentUniqueId", [](ProbeEffect& p) { return VstIntPtr(p.getCurrentUniqueId()); },
     audioMasterCurrentId, 0, 0, 0.0f, nullptr, 0},
    {"masterIdle", [](ProbeEffect& p) { return p.masterIdle(), VstIntPtr(0); }, audioMasterIdle, 0,
     0, 0.0f, nullptr, 0},
    {"getHostVendorString", [](ProbeEffect& p) { return VstIntPtr(p.getHostVendorString(gText)); },
     audioMasterGetVendorString, 0, 0, 0.0f, gText, 1},
    {"getHostProductString",
     [](ProbeEffect& p) { return VstIntPtr(p.getHostProductString(gText)); },
     audioMasterGetProductString, 0, 0, 0.0f, gText, 1},
    {"getHostVendorVersion", [](ProbeEffect& p) { return VstIntPtr(p.getHostVendorVersion()); },
     audioMasterGetVendorVersion, 0, 0, 0.0f, nullptr, 1000},
    {"canHostDo",
     [](ProbeEffect& p) {
       std::strcpy(gText, "sendVstTimeInfo");
       return VstIntPtr(p.canHostDo(gText));
     },
     audioMasterCanDo, 0, 0, 0.0f, gText, 1},
    {"updateSampleRate", [](ProbeEffect& p) { return VstIntPtr(p.updateSampleRate()); },
     audioMasterGetSampleRate, 0, 0, 0.0f, nullptr, 44100},
    {"updateBlockSize", [](ProbeEffect& p) { return VstIntPtr(p.updateBlockSize()); },
     audioMasterGetBlockSize, 0, 0, 0.0f, nullptr, 512},
    {"getInputLatency", [](ProbeEffect& p) { return VstIntPtr(p.getInputLatency()); },
     audioMasterGetInputLatency, 0, 0, 0.0f, nullptr, 0},
    {"getOutputLatency", [](ProbeEffect& p) { return VstIntPtr(p.getOutputLatency()); },
     audioMasterGetOutputLatency, 0, 0, 0.0f, nullptr, 0},
    {"getAutomationState", [](ProbeEffect& p) { return VstIntPtr(p.getAutomationState()); },
     audioMasterGetAutomationState, 0, 0, 0.0f, nullptr, kVstAutomationOff},
    {"getHostLanguage", [](ProbeEffect& p) { return VstIntPtr(p.getHostLanguage()); },
     audioMasterGetLanguage, 0, 0, 0.0f, nullptr, kVstLangEnglish},
    {"sendVstEventsToHost", [](ProbeEffect& p) { return VstIntPtr(p.sendVstEventsToHost(&gEvents)); },
     audioMasterProcessEvents, 0, 0, 0.0f, &gEvents, 1},
    {"wantEvents", [](ProbeEffect& p) { return p.wantEvents(), VstIntPtr(0); }, audioMasterWantMidi,
     0, 1, 0.0f, nullptr, 0},
    {"hostVendorSpecific",
     [](ProbeEffect& p) { return p.hostVendorSpecific(7, 8, &gMarker, 0.25f); },
     audioMasterVendorSpecific, 7, 8, 0.25f, &gMarker, 0},
};

TEST(AudioEffectXHostCalls, EachHelperSendsItsOpcodeWithItsArguments) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.helper);
    HostedProbe probe;
    const VstIntPtr answer = c.call(*probe.effect);
    const std::vector<HostCall> calls = probe.host.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].opcode, c.opcode);
    EXPECT_EQ(calls[0].index, c.index);
    EXPECT_EQ(calls[0].value, c.value);
    EXPECT_FLOAT_EQ(calls[0].opt, c.opt);
    EXPECT_EQ(calls[0].ptr, c.ptr);
    EXPECT_EQ(calls[0].effect, probe.effect->getAeffect());
    EXPECT_EQ(answer, c.answer);
  }
}

TEST(AudioEffectXHostCalls, SetParameterAutomatedSetsThenTellsTheHost) {
  HostedProbe probe;
  probe.effect->setParameterAutomated(2, 0.625f);
  ASSERT_EQ(probe.log.size(), 1u);
  EXPECT_EQ(probe.log[0].op, "setParameter");
  EXPECT_EQ(probe.log[0].index, 2);
  EXPECT_FLOAT_EQ(probe.log[0].opt, 0.625f);
  const auto calls = probe.host.calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].opcode, audioMasterAutomate);
  EXPECT_EQ(calls[0].index, 2);
  EXPECT_EQ(calls[0].value, 0);
  EXPECT_EQ(calls[0].ptr, nullptr);
  EXPECT_FLOAT_EQ(calls[0].opt, 0.625f);
}

TEST(AudioEffectXHostCalls, GetTimeInfoPassesTheMaskAndReturnsTheHostRecord) {
  HostedProbe probe;
  probe.host.config().sampleRate = 48000.0;
  VstTimeInfo* info = probe.effect->getTimeInfo(0xfe00);
  EXPECT_EQ(info, &probe.host.timeInfo());
  ASSERT_NE(info, nullptr);
  EXPECT_DOUBLE_EQ(info->sampleRate, 48000.0);
  const auto calls = probe.host.callsOf(audioMasterGetTime);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].value, 0xfe00);

  probe.host.config().provideTimeInfo = false;
  EXPECT_EQ(probe.effect->getTimeInfo(kVstTempoValid), nullptr);
}

TEST(AudioEffectXHostCalls, HostStringsArriveCutToTheField) {
  HostedProbe probe;
  probe.host.config().vendor = std::string(100, 'v');
  probe.host.config().product = "Some Host";
  char vendor[65];
  char product[65];
  std::memset(vendor, 'x', sizeof vendor);
  ASSERT_TRUE(probe.effect->getHostVendorString(vendor));
  ASSERT_TRUE(probe.effect->getHostProductString(product));
  EXPECT_EQ(std::string(vendor), std::string(63, 'v'));
  EXPECT_STREQ(product, "Some Host");
}

TEST(AudioEffectXHostCalls, ProcessLevelAndVersionFollowTheHost) {
  HostedProbe probe;
  probe.host.config().processLevel = kVstProcessLevelOffline;
  EXPECT_EQ(probe.effect->getCurrentProcessLevel(), 4);
  probe.host.config().version = 2300;
  EXPECT_EQ(probe.effect->getMasterVersion(), 2300);
  // A 1.0 host answers 0; the published rule makes that version 1.
  probe.host.config().version = 0;
  EXPECT_EQ(probe.effect->getMasterVersion(), 1);
}

TEST(AudioEffectXHostCalls, WithoutHostHelpersAnswerNothing) {
  SeenLog log;
  auto* effect = new ProbeEffect(nullptr, log);
  char text[65] = "unchanged";
  EXPECT_FALSE(effect->ioChanged());
  EXPECT_FALSE(effect->sizeWindow(1, 1));
  EXPECT_EQ(effect->getTimeInfo(0xfe00), nullptr);
  EXPECT_FALSE(effect->getHostVendorString(text));
  EXPECT_STREQ(text, "");
  EXPECT_EQ(effect->getMasterVersion(), 1);
  AEffect* e = effect->getAeffect();
  e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
}

/// Uses the base resume; asks for MIDI or not.
class MidiProbe : public AudioEffectX {
 public:
  MidiProbe(audioMasterCallback host, VstInt32 answer) : AudioEffectX(host, 1, 1), mAnswer(answer) {}
  void processReplacing(float**, float**, VstInt32) override {}
  VstInt32 canDo(char* text) override {
    return std::strcmp(text, "receiveVstMidiEvent") == 0 ? mAnswer : 0;
  }

 private:
  VstInt32 mAnswer;
};

TEST(AudioEffectXHostCalls, ResumeAsksForMidiOnlyWhenThePlugInReceivesIt) {
  for (VstInt32 answer : {1, 0, -1}) {
    SCOPED_TRACE(answer);
    RecordingHost host;
    auto* effect = new MidiProbe(&platform::vst2::host::hostCallback, answer);
    AEffect* e = effect->getAeffect();
    platform::vst2::host::bindEffect(e, &host);
    e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);
    const auto calls = host.callsOf(audioMasterWantMidi);
    EXPECT_EQ(calls.size(), answer == 1 ? 1u : 0u);
    if (!calls.empty()) {
      EXPECT_EQ(calls[0].value, 1);
    }
    e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
  }
}

}  // namespace
}  // namespace lmx::test
