/*
 * Connects a plug-in with its host in both directions. Calls from the host enter dispatcher, which
 * unpacks the untyped arguments into typed operations and passes opcodes it has no case for to
 * AudioEffect::dispatcher. Requests to the host go through callHost, which lets the editor take a
 * call first and answers 0 when there is no host callback, so the wrappers here must treat 0 as a
 * normal answer. The speaker arrangement helpers manage heap records through a pointer the caller
 * holds and has to release.
 */
#include "platform/vst2/AudioEffectX.h"

#include <cstdlib>
#include <cstring>

#include "platform/vst2/AEffEditor.h"

AudioEffectX::AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms,
                           VstInt32 numParams)
    : AudioEffect(audioMaster, numPrograms, numParams) {}

AudioEffectX::~AudioEffectX() = default;

// Reached through effMainsChanged with a nonzero value. The plug-in's own canDo decides: only an
// answer of exactly 1 asks the host for events, so 0 (don't know) and -1 (no) do not.
void AudioEffectX::resume() {
  char text[] = "receiveVstMidiEvent";
  if (canDo(text) == 1) wantEvents();
}

// Derived from the synth flag, so that flag has to be set before the host asks. Without it the
// answer is unknown rather than a guess at an effect type.
VstPlugCategory AudioEffectX::getPlugCategory() {
  return (cEffect.flags & effFlagsIsSynth) ? kPlugCategSynth : kPlugCategUnknown;
}

// The 2.x opcodes; anything else goes to AudioEffect::dispatcher. Opcode -> operation:
//   effProcessEvents processEvents(ptr), effCanBeAutomated canParameterBeAutomated(index),
//   effString2Parameter string2parameter(index, ptr),
//   effGetProgramNameIndexed getProgramNameIndexed(value = category, index, ptr),
//   effGetInputProperties/effGetOutputProperties (index, ptr), effGetPlugCategory,
//   effSetSpeakerArrangement (value = input record, ptr = output record),
//   effGetSpeakerArrangement (value = input record**, ptr = output record**),
//   effSetBlockSizeAndSampleRate (value, opt), effSetBypass value != 0,
//   effGetEffectName/VendorString/ProductString ptr, effGetVendorVersion,
//   effVendorSpecific (index, value, ptr, opt), effCanDo ptr, effGetTailSize getGetTailSize,
//   effGetParameterProperties (index, ptr), effGetVstVersion,
//   effEditKeyDown/Up editor (character = index, virt = value, modifier = opt),
//   effSetEditKnobMode editor (value), effBeginSetProgram, effEndSetProgram,
//   effStartProcess, effStopProcess, effSetTotalSampleToProcess value, effSetPanLaw
//   (value = type, opt), effBeginLoadBank/Program ptr, effSetProcessPrecision value,
//   effGetNumMidiInputChannels, effGetNumMidiOutputChannels.
// Answers of bool operations are 1 or 0. Opcodes that read or write through
// ptr answer 0 for a null ptr without calling the operation.
VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float opt) {
  auto* text = static_cast<char*>(ptr);
  switch (opcode) {
    case effProcessEvents:
      return ptr ? processEvents(static_cast<VstEvents*>(ptr)) : 0;
    case effCanBeAutomated:
      return canParameterBeAutomated(index) ? 1 : 0;
    case effString2Parameter:
      // && binds tighter than ?:, so this reads as (text && call) ? 1 : 0, and a null text ends
      // the test before the call.
      return text && string2parameter(index, text) ? 1 : 0;
    case effGetProgramNameIndexed:
      return text && getProgramNameIndexed(static_cast<VstInt32>(value), index, text) ? 1 : 0;
    case effGetInputProperties:
      return ptr && getInputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case effGetOutputProperties:
      return ptr && getOutputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case effGetPlugCategory:
      return getPlugCategory();
    case effSetSpeakerArrangement: {
      // The dispatcher has a single pointer argument, so the input record's address travels as an
      // integer in value.
      auto* in = reinterpret_cast<VstSpeakerArrangement*>(value);
      auto* out = static_cast<VstSpeakerArrangement*>(ptr);
      return in && out && setSpeakerArrangement(in, out) ? 1 : 0;
    }
    case effGetSpeakerArrangement: {
      // One level of indirection more than in the set case: the operation gets places to store
      // record addresses, not records to fill.
      auto** in = reinterpret_cast<VstSpeakerArrangement**>(value);
      auto** out = static_cast<VstSpeakerArrangement**>(ptr);
      return in && out && getSpeakerArrangement(in, out) ? 1 : 0;
    }
    case effSetBlockSizeAndSampleRate:
      // Uses the same setters as the separate 1.0 opcodes, so an override of either also sees the
      // combined call.
      setBlockSize(static_cast<VstInt32>(value));
      setSampleRate(opt);
      return 0;
    case effSetBypass:
      return setBypass(value != 0) ? 1 : 0;
    case effGetEffectName:
      return text && getEffectName(text) ? 1 : 0;
    case effGetVendorString:
      return text && getVendorString(text) ? 1 : 0;
    case effGetProductString:
      return text && getProductString(text) ? 1 : 0;
    case effGetVendorVersion:
      return getVendorVersion();
    case effVendorSpecific:
      return vendorSpecific(index, value, ptr, opt);
    case effCanDo:
      // Passed on unfolded, unlike the bool answers, because canDo has three outcomes: 1 yes, 0
      // don't know, -1 no.
      return text ? canDo(text) : 0;
    case effGetTailSize:
      return getGetTailSize();
    case effGetParameterProperties:
      return ptr && getParameterProperties(index, static_cast<VstParameterProperties*>(ptr)) ? 1
                                                                                             : 0;
    case effGetVstVersion:
      return getVstVersion();
    case effEditKeyDown:
    case effEditKeyUp: {
      // Answering 0 tells the host that the key was not used.
      if (!editor) return 0;
      // The modifier travels as a float; one outside a byte is no modifier
      // (and converting it would be undefined).
      const unsigned char modifier =
          opt >= 0.0f && opt < 256.0f ? static_cast<unsigned char>(opt) : static_cast<unsigned char>(0);
      // The virtual key keeps only the low byte of value: 0x101 would arrive as 1. The key is a
      // local, so changes the editor makes to it do not reach the host.
      VstKeyCode key{index, static_cast<unsigned char>(value), modifier};
      const bool used = opcode == effEditKeyDown ? editor->onKeyDown(key) : editor->onKeyUp(key);
      return used ? 1 : 0;
    }
    case effSetEditKnobMode:
      return editor && editor->setKnobMode(static_cast<VstInt32>(value)) ? 1 : 0;
    case effBeginSetProgram:
      return beginSetProgram() ? 1 : 0;
    case effEndSetProgram:
      return endSetProgram() ? 1 : 0;
    case effStartProcess:
      return startProcess();
    case effStopProcess:
      return stopProcess();
    case effSetTotalSampleToProcess:
      return setTotalSampleToProcess(static_cast<VstInt32>(value));
    case effSetPanLaw:
      return setPanLaw(static_cast<VstInt32>(value), opt) ? 1 : 0;
    case effBeginLoadBank:
      return ptr ? beginLoadBank(static_cast<VstPatchChunkInfo*>(ptr)) : 0;
    case effBeginLoadProgram:
      return ptr ? beginLoadProgram(static_cast<VstPatchChunkInfo*>(ptr)) : 0;
    case effSetProcessPrecision:
      return setProcessPrecision(static_cast<VstInt32>(value)) ? 1 : 0;
    case effGetNumMidiInputChannels:
      return getNumMidiInputChannels();
    case effGetNumMidiOutputChannels:
      return getNumMidiOutputChannels();
    default:
      // Open, close, programs, parameters and chunks are handled there; a number unknown to both
      // classes answers 0. For effClose the object is deleted by the static entry after this
      // returns, so nothing here may free it.
      return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
  }
}

// The host returns the record's address as an integer. It is null when the host has no time info
// or there is no callback, so callers must test it before reading.
VstTimeInfo* AudioEffectX::getTimeInfo(VstInt32 filter) {
  return reinterpret_cast<VstTimeInfo*>(callHost(audioMasterGetTime, 0, filter));
}

VstInt32 AudioEffectX::getCurrentProcessLevel() {
  return static_cast<VstInt32>(callHost(audioMasterGetCurrentProcessLevel));
}

VstInt32 AudioEffectX::getAutomationState() {
  return static_cast<VstInt32>(callHost(audioMasterGetAutomationState));
}

// Demands exactly 1, where most wrappers here accept any nonzero answer.
bool AudioEffectX::sendVstEventsToHost(VstEvents* events) {
  return callHost(audioMasterProcessEvents, 0, 0, events) == 1;
}

void AudioEffectX::wantEvents(VstInt32 filter) { callHost(audioMasterWantMidi, 0, filter); }

bool AudioEffectX::ioChanged() { return callHost(audioMasterIOChanged) != 0; }

// The width travels in index and the height in value.
bool AudioEffectX::sizeWindow(VstInt32 width, VstInt32 height) {
  return callHost(audioMasterSizeWindow, width, height) != 0;
}

// The answer is an integer, so a fractional rate cannot come through this call.
double AudioEffectX::updateSampleRate() {
  const VstIntPtr rate = callHost(audioMasterGetSampleRate);
  // An answer of 0 or less keeps the stored rate, so a plug-in without a host callback still gets
  // a usable value.
  if (rate > 0) sampleRate = static_cast<float>(rate);
  return sampleRate;
}

VstInt32 AudioEffectX::updateBlockSize() {
  const VstIntPtr size = callHost(audioMasterGetBlockSize);
  // Same rule as for the sample rate: with 512 stored and an answer of 0, the result stays 512.
  if (size > 0) blockSize = static_cast<VstInt32>(size);
  return blockSize;
}

VstInt32 AudioEffectX::getInputLatency() {
  return static_cast<VstInt32>(callHost(audioMasterGetInputLatency));
}

VstInt32 AudioEffectX::getOutputLatency() {
  return static_cast<VstInt32>(callHost(audioMasterGetOutputLatency));
}

bool AudioEffectX::getHostVendorString(char* text) {
  if (!text) return false;
  // Emptied first, so a host that writes nothing leaves an empty string instead of old bytes. No
  // size is passed to the host, so the caller's buffer must hold the longest string it may write.
  text[0] = 0;
  return callHost(audioMasterGetVendorString, 0, 0, text) != 0;
}

bool AudioEffectX::getHostProductString(char* text) {
  if (!text) return false;
  text[0] = 0;
  return callHost(audioMasterGetProductString, 0, 0, text) != 0;
}

VstInt32 AudioEffectX::getHostVendorVersion() {
  return static_cast<VstInt32>(callHost(audioMasterGetVendorVersion));
}

VstIntPtr AudioEffectX::hostVendorSpecific(VstInt32 lArg1, VstIntPtr lArg2, void* ptrArg,
                                           float floatArg) {
  return callHost(audioMasterVendorSpecific, lArg1, lArg2, ptrArg, floatArg);
}

VstInt32 AudioEffectX::canHostDo(char* text) {
  // A null text gives 0, the same answer as a host that doesn't know.
  return text ? static_cast<VstInt32>(callHost(audioMasterCanDo, 0, 0, text)) : 0;
}

VstInt32 AudioEffectX::getHostLanguage() {
  return static_cast<VstInt32>(callHost(audioMasterGetLanguage));
}

bool AudioEffectX::updateDisplay() { return callHost(audioMasterUpdateDisplay) != 0; }

// Opens a user's edit of one parameter; setParameterAutomated sends the values and endEdit closes
// it with the same index. A ThreadedEditor may queue all three for the next process call and
// answer 1 before the host has seen them.
bool AudioEffectX::beginEdit(VstInt32 index) {
  return callHost(audioMasterBeginEdit, index) != 0;
}

bool AudioEffectX::endEdit(VstInt32 index) { return callHost(audioMasterEndEdit, index) != 0; }

// ---- Speaker arrangements ----

bool AudioEffectX::allocateArrangement(VstSpeakerArrangement** arrangement,
                                       VstInt32 numChannels) {
  // The pointer must be null or hold a block from this function, because the old block is freed
  // first. After a failure it is null, even when the count was refused, so the previous
  // arrangement is gone either way.
  if (!arrangement) return false;
  deallocateArrangement(arrangement);
  if (numChannels < 0) return false;
  // Never shorter than the declared record, so a copy of the whole struct
  // stays inside the block; longer by one speaker per channel above 8.
  std::size_t size = sizeof(VstSpeakerArrangement);
  // Ten channels add two speakers to the declared size; eight or fewer add none.
  if (numChannels > 8)
    size += static_cast<std::size_t>(numChannels - 8) * sizeof(VstSpeakerProperties);
  // Zeroed, so speakers not filled in yet have empty names and zero coordinates.
  void* block = std::calloc(1, size);
  if (!block) return false;
  *arrangement = static_cast<VstSpeakerArrangement*>(block);
  (*arrangement)->numChannels = numChannels;
  return true;
}

bool AudioEffectX::deallocateArrangement(VstSpeakerArrangement** arrangement) {
  if (!arrangement) return false;
  // Freeing null does nothing, and the pointer is cleared afterwards, so a repeated call has no
  // further effect.
  std::free(*arrangement);
  *arrangement = nullptr;
  return true;
}

bool AudioEffectX::copySpeaker(VstSpeakerProperties* to, VstSpeakerProperties* from) {
  if (!to || !from) return false;
  // Copies the record whole, then ends the name in the copy only; from is left unchanged.
  std::memcpy(to, from, sizeof(VstSpeakerProperties));
  // A host's name may lack its zero; ours never does.
  to->name[kVstMaxNameLen - 1] = 0;
  return true;
}

// Replaces *to with a deep copy of from. The two must be different records, since the old *to is
// freed before from's speakers are read. The caller releases the copy with deallocateArrangement.
bool AudioEffectX::matchArrangement(VstSpeakerArrangement** to, VstSpeakerArrangement* from) {
  if (!to || !from) return false;
  if (!allocateArrangement(to, from->numChannels)) return false;
  (*to)->type = from->type;
  // Trusts from->numChannels: the source must really hold that many speakers, including those
  // beyond the declared eight.
  for (VstInt32 i = 0; i < from->numChannels; ++i)
    copySpeaker(&(*to)->speakers[i], &from->speakers[i]);
  return true;
}
