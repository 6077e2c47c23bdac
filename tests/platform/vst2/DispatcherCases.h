// The routing table of the base classes' dispatcher, as test cases: the
// opcode and arguments a host sends, the virtual that must run (once) with
// which arguments, and the answer the host must get back from ProbeEffect.
#pragma once

#include "platform/vst2/Vst2Abi.h"

namespace lmx::test {

inline constexpr float kNoOpt = 0.0f;

struct DispatchCase {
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
inline const DispatchCase kDispatchCases[] = {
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

}  // namespace lmx::test
