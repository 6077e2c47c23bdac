// The host's time information as the DSP's transport: fetched once a block
// with the request mask, validity flags, rounding, the SMPTE table.
#include "WickerExt/VSTPlugin/CVSTTransportInfo.h"

#include <gtest/gtest.h>

namespace {

using WickerExt::VSTPlugin::CVSTTransportInfo;

/// An effect whose host answers getTimeInfo with a record it owns (or none).
class CTimeEffect : public AudioEffectX {
public:
  // No host callback is needed, because getTimeInfo is overridden and answers from the object
  // itself.
  CTimeEffect() : AudioEffectX(nullptr, 1, 1) {}
  VstTimeInfo* getTimeInfo(VstInt32 mask) override {
    ++calls;
    lastMask = mask;
    return give ? &info : nullptr;
  }
  void processReplacing(float**, float**, VstInt32) override {}
  VstTimeInfo info{};
  bool give = true;
  int calls = 0;
  VstInt32 lastMask = 0;
};

TEST(CVSTTransportInfo, FetchesOnceWithTheRequestMaskAndOnlyWhenRead) {
  CTimeEffect e;
  e.info.flags = kVstTempoValid | kVstTransportPlaying;
  e.info.tempo = 133.0;
  {
    // Built and destroyed without a read, so a fetch in the constructor or destructor would show
    // in the call count.
    CVSTTransportInfo unused(&e);
  }
  EXPECT_EQ(e.calls, 0);
  CVSTTransportInfo t(&e);
  // The first getter fetches the record and the following ones reuse it, which is why four reads
  // make one call.
  EXPECT_EQ(t.GetTempo(), 133.0);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_FALSE(t.IsRecording());
  EXPECT_EQ(t.GetTimeSignatureNumerator(), 0) << "time signature not valid";
  EXPECT_EQ(e.calls, 1);
  EXPECT_EQ(e.lastMask, 0xfe00);
}

TEST(CVSTTransportInfo, ValuesFollowTheirValidityFlags) {
  CTimeEffect e;
  e.info = VstTimeInfo{};
  e.info.samplePos = 44100.0;
  e.info.sampleRate = 44100.0;
  e.info.ppqPos = 8.5;
  e.info.barStartPos = 8.0;
  e.info.cycleStartPos = 4.0;
  e.info.cycleEndPos = 12.0;
  e.info.timeSigNumerator = 7;
  e.info.timeSigDenominator = 8;
  e.info.smpteOffset = 160;
  e.info.smpteFrameRate = kVstSmpte25fps;
  // The tempo and playing flags are left out on purpose, so those two getters must answer 0 and
  // false. Sample position and seconds are expected although no flag here covers them.
  e.info.flags = kVstPpqPosValid | kVstBarsValid | kVstCyclePosValid | kVstTimeSigValid | kVstSmpteValid |
                 kVstTransportCycleActive | kVstTransportRecording;
  CVSTTransportInfo t(&e);
  EXPECT_EQ(t.GetSamplePosition(), 44100);
  EXPECT_EQ(t.GetTimeInSeconds(), 1.0);
  EXPECT_EQ(t.GetMusicalPosition(), 8.5);
  EXPECT_EQ(t.GetBarStart(), 8.0);
  EXPECT_EQ(t.GetCycleStart(), 4.0);
  EXPECT_EQ(t.GetCycleEnd(), 12.0) << "the cycle's end, not its start";
  EXPECT_EQ(t.GetTimeSignatureNumerator(), 7);
  EXPECT_EQ(t.GetTimeSignatureDenominator(), 8);
  EXPECT_EQ(t.GetSMPTEOffset(), 2.0) << "160 subframes of 1/80 frame";
  // The 25 fps constant is 1 in VST 2, and entry 1 of the table is 2.
  EXPECT_EQ(t.GetSMPTEFrameRate(), 2);
  EXPECT_TRUE(t.IsCycleActive());
  EXPECT_TRUE(t.IsRecording());
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_EQ(t.GetTempo(), 0.0);
}

TEST(CVSTTransportInfo, NoHostInformationGivesZeros) {
  CTimeEffect e;
  e.give = false;
  CVSTTransportInfo t(&e);
  EXPECT_EQ(t.GetTempo(), 0.0);
  EXPECT_EQ(t.GetSamplePosition(), 0);
  EXPECT_EQ(t.GetTimeInSeconds(), 0.0);
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_EQ(t.GetSMPTEFrameRate(), 0);
  EXPECT_EQ(e.calls, 1) << "a missing answer is kept for the block too";
  CTimeEffect zeroRate;
  zeroRate.info.samplePos = 1000.0;
  // Dividing 1000 by a rate of zero would give infinity; the seconds must be 0 instead.
  zeroRate.info.sampleRate = 0.0;
  CVSTTransportInfo z(&zeroRate);
  EXPECT_EQ(z.GetTimeInSeconds(), 0.0);
}

TEST(CVSTTransportInfo, SamplePositionRoundsHalvesAwayFromZero) {
  struct Case {
    double position;
    std::int64_t expected;
  };
  // Adding 0.5 and taking the floor would turn -10.5 into -10, not -11. Positions beyond the
  // 64-bit range end at its limits, since converting them directly is undefined in C++.
  for (const Case& c : {Case{10.5, 11}, Case{-10.5, -11}, Case{10.4999, 10}, Case{-10.4999, -10}, Case{0.0, 0},
                        Case{1e30, INT64_MAX}, Case{-1e30, INT64_MIN}})
    EXPECT_EQ(CVSTTransportInfo::RoundSamplePosition(c.position), c.expected) << c.position;
}

TEST(CVSTTransportInfo, SMPTEFrameRateTable) {
  // The codes are not simply the index plus one: 3 gives 5 while 4 gives 4, and 6 and 7 share code
  // 1. Indices 12 and 13 give 0, like those outside the table.
  const std::int32_t expected[14] = {1, 2, 3, 5, 4, 6, 1, 1, 7, 8, 9, 10, 0, 0};
  for (VstInt32 v = 0; v < 14; ++v)
    EXPECT_EQ(CVSTTransportInfo::FrameRateCode(v), expected[v]) << v;
  EXPECT_EQ(CVSTTransportInfo::FrameRateCode(-1), 0);
  EXPECT_EQ(CVSTTransportInfo::FrameRateCode(14), 0);
}

} // namespace
