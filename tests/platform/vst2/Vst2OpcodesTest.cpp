// Opcode numbers and flag values of the published 2.4 interface, and the
// name tables generated from the same list.
#include "platform/vst2/Vst2Abi.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// One row of a table: value is the constant as the header defines it, expected the number written
// out by hand.
struct Number {
  const char* name;
  int32_t value;
  int32_t expected;
};

// The rows are a sample of the opcodes; the test on unique names below covers the whole range by
// count.
TEST(Vst2Opcodes, DispatcherNumbers) {
  const Number cases[] = {
      {"effOpen", effOpen, 0},                 {"effClose", effClose, 1},
      {"effSetProgram", effSetProgram, 2},     {"effGetProgramName", effGetProgramName, 5},
      {"effGetParamLabel", effGetParamLabel, 6}, {"effGetParamName", effGetParamName, 8},
      {"effSetSampleRate", effSetSampleRate, 10}, {"effMainsChanged", effMainsChanged, 12},
      {"effEditGetRect", effEditGetRect, 13},  {"effEditOpen", effEditOpen, 14},
      {"effEditClose", effEditClose, 15},      {"effEditIdle", effEditIdle, 19},
      {"effGetChunk", effGetChunk, 23},        {"effSetChunk", effSetChunk, 24},
      {"effProcessEvents", effProcessEvents, 25}, {"effString2Parameter", effString2Parameter, 27},
      {"effGetProgramNameIndexed", effGetProgramNameIndexed, 29},
      {"effGetInputProperties", effGetInputProperties, 33},
      {"effGetPlugCategory", effGetPlugCategory, 35},
      {"effSetSpeakerArrangement", effSetSpeakerArrangement, 42},
      {"effSetBypass", effSetBypass, 44},      {"effGetEffectName", effGetEffectName, 45},
      {"effGetVendorString", effGetVendorString, 47},
      {"effGetProductString", effGetProductString, 48},
      {"effGetVendorVersion", effGetVendorVersion, 49},
      {"effVendorSpecific", effVendorSpecific, 50}, {"effCanDo", effCanDo, 51},
      {"effGetTailSize", effGetTailSize, 52},  {"effGetVstVersion", effGetVstVersion, 58},
      {"effEditKeyDown", effEditKeyDown, 59},  {"effEditKeyUp", effEditKeyUp, 60},
      {"effSetEditKnobMode", effSetEditKnobMode, 61},
      {"effGetSpeakerArrangement", effGetSpeakerArrangement, 69},
      {"effShellGetNextPlugin", effShellGetNextPlugin, 70},
      {"effStartProcess", effStartProcess, 71}, {"effStopProcess", effStopProcess, 72},
      {"effSetProcessPrecision", effSetProcessPrecision, 77},
      {"effGetNumMidiOutputChannels", effGetNumMidiOutputChannels, 79},
  };
  for (const Number& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value, c.expected);
    // Looks up by the expected number rather than by the constant, so a wrong constant and a wrong
    // table entry show up as separate failures. EXPECT_STREQ accepts a null name and reports it as
    // a mismatch instead of crashing.
    EXPECT_STREQ(platform::vst2::dispatcherOpcodeName(c.expected), c.name);
  }
}

// Makes the same two checks for calls from plug-in to host. These numbers overlap the
// dispatcher's, for example 1 is effClose there and audioMasterVersion here, so each direction
// needs its own name table.
TEST(Vst2Opcodes, HostNumbers) {
  const Number cases[] = {
      {"audioMasterAutomate", audioMasterAutomate, 0},
      {"audioMasterVersion", audioMasterVersion, 1},
      {"audioMasterCurrentId", audioMasterCurrentId, 2},
      {"audioMasterWantMidi", audioMasterWantMidi, 6},
      {"audioMasterGetTime", audioMasterGetTime, 7},
      {"audioMasterProcessEvents", audioMasterProcessEvents, 8},
      {"audioMasterIOChanged", audioMasterIOChanged, 13},
      {"audioMasterSizeWindow", audioMasterSizeWindow, 15},
      {"audioMasterGetSampleRate", audioMasterGetSampleRate, 16},
      {"audioMasterGetBlockSize", audioMasterGetBlockSize, 17},
      {"audioMasterGetCurrentProcessLevel", audioMasterGetCurrentProcessLevel, 23},
      {"audioMasterGetVendorString", audioMasterGetVendorString, 32},
      {"audioMasterGetProductString", audioMasterGetProductString, 33},
      {"audioMasterGetVendorVersion", audioMasterGetVendorVersion, 34},
      {"audioMasterCanDo", audioMasterCanDo, 37},
      {"audioMasterGetLanguage", audioMasterGetLanguage, 38},
      {"audioMasterUpdateDisplay", audioMasterUpdateDisplay, 42},
      {"audioMasterBeginEdit", audioMasterBeginEdit, 43},
      {"audioMasterEndEdit", audioMasterEndEdit, 44},
  };
  for (const Number& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value, c.expected);
    EXPECT_STREQ(platform::vst2::hostOpcodeName(c.expected), c.name);
  }
}

TEST(Vst2Opcodes, NamesAreUniqueAndUnknownNumbersHaveNone) {
  std::set<std::string> names;
  int count = 0;
  // Starts below zero and runs well past the last opcode, so the lookup must return null on both
  // sides of its range rather than read outside it.
  for (int32_t op = -5; op < 200; ++op)
    if (const char* name = platform::vst2::dispatcherOpcodeName(op)) {
      names.insert(name);
      ++count;
    }
  EXPECT_EQ(count, 80);  // 0..79, no gaps in 2.4
  // A name used for two numbers would still give a count of 80 but leave 79 entries in the set, so
  // the two checks are both needed.
  EXPECT_EQ(names.size(), 80u);
  EXPECT_EQ(platform::vst2::hostOpcodeName(5), nullptr);  // retired before 2.4
  EXPECT_EQ(platform::vst2::hostOpcodeName(50), nullptr);
  // The first number after the last opcode, 79, which catches an upper bound that is off by one.
  EXPECT_EQ(platform::vst2::dispatcherOpcodeName(80), nullptr);
}

TEST(Vst2Abi, FlagsAndConstants) {
  EXPECT_EQ(kEffectMagic, 0x56737450);
  EXPECT_EQ(effFlagsHasEditor, 1);
  EXPECT_EQ(effFlagsCanReplacing, 16);
  EXPECT_EQ(effFlagsProgramChunks, 32);
  EXPECT_EQ(effFlagsIsSynth, 256);
  EXPECT_EQ(effFlagsCanDoubleReplacing, 4096);
  // 0x400 is bit 10, one of the seven bits 9 to 15 that make up the 0xfe00 mask checked below.
  EXPECT_EQ(kVstTempoValid, 0x400);
  // 14 is 2 + 4 + 8, so the three transport flags take three separate bits and none of them uses
  // bit 0.
  EXPECT_EQ(kVstTransportPlaying | kVstTransportCycleActive | kVstTransportRecording, 14);
  // The request mask a time-info user sends: PPQ, tempo, bars, cycle,
  // signature, SMPTE and clock.
  EXPECT_EQ(kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstCyclePosValid |
                kVstTimeSigValid | kVstSmpteValid | kVstClockValid,
            0xfe00);
  EXPECT_EQ(kVstMidiType, 1);
  EXPECT_EQ(kVstProcessLevelOffline, 4);
  EXPECT_EQ(kPlugCategEffect, 1);
  EXPECT_EQ(kPlugCategShell, 10);
  EXPECT_EQ(kPlugCategGenerator, 11);
  // The length includes the terminating zero: the fixture module's tests expect a 40-character
  // program name to come back with 23 characters.
  EXPECT_EQ(kVstMaxProgNameLen, 24);
  EXPECT_EQ(kVstMaxParamStrLen, 8);
  EXPECT_EQ(kVstMaxEffectNameLen, 32);
  EXPECT_EQ(kVstMaxVendorStrLen, 64);
  // The first character goes into the highest byte: 'r' is 0x72, '0' 0x30, '4' 0x34 and '9' 0x39.
  // Swapping the order would change the unique IDs built with it.
  EXPECT_EQ(vstFourCC('r', '0', '4', '9'), 0x72303439);
}

}  // namespace
