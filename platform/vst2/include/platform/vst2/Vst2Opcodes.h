// The VST 2.4 opcode numbers, both directions, in one table.
//
// Each list is an X-macro so that the enum and the name table used by the
// test host's call recorder can never disagree. Numbers are those of the
// published 2.4 interface; gaps are opcodes retired before 2.4 (kept as
// names where a plug-in or host may still send them).
#pragma once

#include <cstdint>

// Plug-in dispatcher: the host calls AEffect::dispatcher with these.
#define LMX_VST2_DISPATCHER_OPCODES(X) \
  X(effOpen, 0)                        \
  X(effClose, 1)                       \
  X(effSetProgram, 2)                  \
  X(effGetProgram, 3)                  \
  X(effSetProgramName, 4)              \
  X(effGetProgramName, 5)              \
  X(effGetParamLabel, 6)               \
  X(effGetParamDisplay, 7)             \
  X(effGetParamName, 8)                \
  X(effGetVu, 9)                       \
  X(effSetSampleRate, 10)              \
  X(effSetBlockSize, 11)               \
  X(effMainsChanged, 12)               \
  X(effEditGetRect, 13)                \
  X(effEditOpen, 14)                   \
  X(effEditClose, 15)                  \
  X(effEditDraw, 16)                   \
  X(effEditMouse, 17)                  \
  X(effEditKey, 18)                    \
  X(effEditIdle, 19)                   \
  X(effEditTop, 20)                    \
  X(effEditSleep, 21)                  \
  X(effIdentify, 22)                   \
  X(effGetChunk, 23)                   \
  X(effSetChunk, 24)                   \
  X(effProcessEvents, 25)              \
  X(effCanBeAutomated, 26)             \
  X(effString2Parameter, 27)           \
  X(effGetNumProgramCategories, 28)    \
  X(effGetProgramNameIndexed, 29)      \
  X(effCopyProgram, 30)                \
  X(effConnectInput, 31)               \
  X(effConnectOutput, 32)              \
  X(effGetInputProperties, 33)         \
  X(effGetOutputProperties, 34)        \
  X(effGetPlugCategory, 35)            \
  X(effGetCurrentPosition, 36)         \
  X(effGetDestinationBuffer, 37)       \
  X(effOfflineNotify, 38)              \
  X(effOfflinePrepare, 39)             \
  X(effOfflineRun, 40)                 \
  X(effProcessVarIo, 41)               \
  X(effSetSpeakerArrangement, 42)      \
  X(effSetBlockSizeAndSampleRate, 43)  \
  X(effSetBypass, 44)                  \
  X(effGetEffectName, 45)              \
  X(effGetErrorText, 46)               \
  X(effGetVendorString, 47)            \
  X(effGetProductString, 48)           \
  X(effGetVendorVersion, 49)           \
  X(effVendorSpecific, 50)             \
  X(effCanDo, 51)                      \
  X(effGetTailSize, 52)                \
  X(effIdle, 53)                       \
  X(effGetIcon, 54)                    \
  X(effSetViewPosition, 55)            \
  X(effGetParameterProperties, 56)     \
  X(effKeysRequired, 57)               \
  X(effGetVstVersion, 58)              \
  X(effEditKeyDown, 59)                \
  X(effEditKeyUp, 60)                  \
  X(effSetEditKnobMode, 61)            \
  X(effGetMidiProgramName, 62)         \
  X(effGetCurrentMidiProgram, 63)      \
  X(effGetMidiProgramCategory, 64)     \
  X(effHasMidiProgramsChanged, 65)     \
  X(effGetMidiKeyName, 66)             \
  X(effBeginSetProgram, 67)            \
  X(effEndSetProgram, 68)              \
  X(effGetSpeakerArrangement, 69)      \
  X(effShellGetNextPlugin, 70)         \
  X(effStartProcess, 71)               \
  X(effStopProcess, 72)                \
  X(effSetTotalSampleToProcess, 73)    \
  X(effSetPanLaw, 74)                  \
  X(effBeginLoadBank, 75)              \
  X(effBeginLoadProgram, 76)           \
  X(effSetProcessPrecision, 77)        \
  X(effGetNumMidiInputChannels, 78)    \
  X(effGetNumMidiOutputChannels, 79)

// Host callback: the plug-in calls audioMasterCallback with these.
#define LMX_VST2_HOST_OPCODES(X)                 \
  X(audioMasterAutomate, 0)                      \
  X(audioMasterVersion, 1)                       \
  X(audioMasterCurrentId, 2)                     \
  X(audioMasterIdle, 3)                          \
  X(audioMasterPinConnected, 4)                  \
  X(audioMasterWantMidi, 6)                      \
  X(audioMasterGetTime, 7)                       \
  X(audioMasterProcessEvents, 8)                 \
  X(audioMasterSetTime, 9)                       \
  X(audioMasterTempoAt, 10)                      \
  X(audioMasterGetNumAutomatableParameters, 11)  \
  X(audioMasterGetParameterQuantization, 12)     \
  X(audioMasterIOChanged, 13)                    \
  X(audioMasterNeedIdle, 14)                     \
  X(audioMasterSizeWindow, 15)                   \
  X(audioMasterGetSampleRate, 16)                \
  X(audioMasterGetBlockSize, 17)                 \
  X(audioMasterGetInputLatency, 18)              \
  X(audioMasterGetOutputLatency, 19)             \
  X(audioMasterGetPreviousPlug, 20)              \
  X(audioMasterGetNextPlug, 21)                  \
  X(audioMasterWillReplaceOrAccumulate, 22)      \
  X(audioMasterGetCurrentProcessLevel, 23)       \
  X(audioMasterGetAutomationState, 24)           \
  X(audioMasterOfflineStart, 25)                 \
  X(audioMasterOfflineRead, 26)                  \
  X(audioMasterOfflineWrite, 27)                 \
  X(audioMasterOfflineGetCurrentPass, 28)        \
  X(audioMasterOfflineGetCurrentMetaPass, 29)    \
  X(audioMasterSetOutputSampleRate, 30)          \
  X(audioMasterGetOutputSpeakerArrangement, 31)  \
  X(audioMasterGetVendorString, 32)              \
  X(audioMasterGetProductString, 33)             \
  X(audioMasterGetVendorVersion, 34)             \
  X(audioMasterVendorSpecific, 35)               \
  X(audioMasterSetIcon, 36)                      \
  X(audioMasterCanDo, 37)                        \
  X(audioMasterGetLanguage, 38)                  \
  X(audioMasterOpenWindow, 39)                   \
  X(audioMasterCloseWindow, 40)                  \
  X(audioMasterGetDirectory, 41)                 \
  X(audioMasterUpdateDisplay, 42)                \
  X(audioMasterBeginEdit, 43)                    \
  X(audioMasterEndEdit, 44)                      \
  X(audioMasterOpenFileSelector, 45)             \
  X(audioMasterCloseFileSelector, 46)            \
  X(audioMasterEditFile, 47)                     \
  X(audioMasterGetChunkFile, 48)                 \
  X(audioMasterGetInputSpeakerArrangement, 49)

// Turns one X(name, number) entry into an enumerator. The trailing comma belongs to the macro
// because the list entries are separated only by whitespace; C++ accepts the one left after the
// last entry. Since each number is written out, a gap never shifts later opcodes:
// X(audioMasterPinConnected, 4) X(audioMasterWantMidi, 6) becomes audioMasterPinConnected = 4,
// audioMasterWantMidi = 6, and 5 gets no name. Both enums are unscoped at global scope, so a name
// may appear only once across the two lists. The macro has to stay defined until both enums are
// expanded; the #undef then keeps it from reaching including files, while the list macros remain
// available to them.
#define LMX_VST2_ENUM_ENTRY(name, number) name = number,

/// Opcodes of AEffect::dispatcher.
enum AEffectOpcodes : int32_t { LMX_VST2_DISPATCHER_OPCODES(LMX_VST2_ENUM_ENTRY) };

/// Opcodes of the host callback.
enum AudioMasterOpcodes : int32_t { LMX_VST2_HOST_OPCODES(LMX_VST2_ENUM_ENTRY) };

#undef LMX_VST2_ENUM_ENTRY

namespace platform::vst2 {

/// "effOpen" for 0 and so on; nullptr for a number not in the table.
const char* dispatcherOpcodeName(int32_t opcode);
/// "audioMasterAutomate" for 0 and so on; nullptr for a number not in the table.
const char* hostOpcodeName(int32_t opcode);

}  // namespace platform::vst2
