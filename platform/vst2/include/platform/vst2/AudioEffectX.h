// The 2.x plug-in base class: the rest of the dispatcher (events, texts,
// arrangements, precision, categories, canDo) and the 2.x host calls.
#pragma once

#include "platform/vst2/AudioEffect.h"

/// Base of every VST 2.4 plug-in. Same thread rules as AudioEffect; the host
/// calls below are safe from any thread the host allows them on (getTimeInfo,
/// sendVstEventsToHost and setParameterAutomated on the audio thread; the
/// others on the UI thread).
class AudioEffectX : public AudioEffect {
 public:
  AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
  ~AudioEffectX() override;

  VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                       float opt) override;

  /// Asks the host for MIDI (wantEvents) when canDo("receiveVstMidiEvent") answers 1.
  void resume() override;

  // ---- Host requests ----
  /// Audio thread, before the block's process call. Answers 1 when taken.
  virtual VstInt32 processEvents(VstEvents* events) {
    (void)events;
    return 0;
  }
  virtual bool canParameterBeAutomated(VstInt32 index) {
    (void)index;
    return true;
  }
  /// effString2Parameter: sets the parameter from text; true when understood.
  virtual bool string2parameter(VstInt32 index, char* text) {
    (void)index, (void)text;
    return false;
  }
  /// At most kVstMaxProgNameLen bytes. category -1 means any.
  virtual bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) {
    (void)category, (void)index, (void)text;
    return false;
  }
  virtual bool beginSetProgram() { return false; }
  virtual bool endSetProgram() { return false; }
  virtual VstInt32 beginLoadBank(VstPatchChunkInfo* ptr) {
    (void)ptr;
    return 0;
  }
  virtual VstInt32 beginLoadProgram(VstPatchChunkInfo* ptr) {
    (void)ptr;
    return 0;
  }

  virtual bool getInputProperties(VstInt32 index, VstPinProperties* properties) {
    (void)index, (void)properties;
    return false;
  }
  virtual bool getOutputProperties(VstInt32 index, VstPinProperties* properties) {
    (void)index, (void)properties;
    return false;
  }
  virtual bool getParameterProperties(VstInt32 index, VstParameterProperties* p) {
    (void)index, (void)p;
    return false;
  }
  /// Base: synth when declared isSynth, else unknown.
  virtual VstPlugCategory getPlugCategory();

  /// Both records belong to the host; a copy is kept with matchArrangement.
  virtual bool setSpeakerArrangement(VstSpeakerArrangement* pluginInput,
                                     VstSpeakerArrangement* pluginOutput) {
    (void)pluginInput, (void)pluginOutput;
    return false;
  }
  /// Hands out the plug-in's own records (or nulls).
  virtual bool getSpeakerArrangement(VstSpeakerArrangement** pluginInput,
                                     VstSpeakerArrangement** pluginOutput) {
    *pluginInput = nullptr;
    *pluginOutput = nullptr;
    return false;
  }
  /// Soft bypass: the plug-in keeps being processed. True when supported.
  virtual bool setBypass(bool onOff) {
    (void)onOff;
    return false;
  }
  /// kVstProcessPrecision32 or kVstProcessPrecision64; true when accepted.
  virtual bool setProcessPrecision(VstInt32 precision) {
    (void)precision;
    return false;
  }
  virtual VstInt32 startProcess() { return 0; }
  virtual VstInt32 stopProcess() { return 0; }
  virtual VstInt32 setTotalSampleToProcess(VstInt32 value) { return value; }
  virtual bool setPanLaw(VstInt32 type, float val) {
    (void)type, (void)val;
    return false;
  }

  /// At most kVstMaxEffectNameLen bytes.
  virtual bool getEffectName(char* name) {
    (void)name;
    return false;
  }
  /// At most kVstMaxVendorStrLen bytes.
  virtual bool getVendorString(char* text) {
    (void)text;
    return false;
  }
  /// At most kVstMaxProductStrLen bytes.
  virtual bool getProductString(char* text) {
    (void)text;
    return false;
  }
  virtual VstInt32 getVendorVersion() { return 0; }
  virtual VstIntPtr vendorSpecific(VstInt32 lArg, VstIntPtr lArg2, void* ptrArg, float floatArg) {
    (void)lArg, (void)lArg2, (void)ptrArg, (void)floatArg;
    return 0;
  }
  /// 1 yes, -1 no, 0 don't know.
  virtual VstInt32 canDo(char* text) {
    (void)text;
    return 0;
  }
  /// Samples of tail: 0 the host decides, 1 no tail.
  virtual VstInt32 getGetTailSize() { return 0; }
  virtual VstInt32 getVstVersion() { return kVstVersion; }
  virtual VstInt32 getNumMidiInputChannels() { return 0; }
  virtual VstInt32 getNumMidiOutputChannels() { return 0; }

  // ---- Declarations ----
  virtual void isSynth(bool state = true) { setFlag(effFlagsIsSynth, state); }
  virtual void noTail(bool state = true) { setFlag(effFlagsNoSoundInStop, state); }

  // ---- Calls into the host (each names its audioMaster opcode) ----
  /// audioMasterGetTime, filter = the VstTimeInfoFlags wanted; the record
  /// belongs to the host and is valid for the current block; null when none.
  virtual VstTimeInfo* getTimeInfo(VstInt32 filter);
  /// audioMasterGetCurrentProcessLevel (kVstProcessLevelOffline = 4).
  virtual VstInt32 getCurrentProcessLevel();
  /// audioMasterGetAutomationState.
  virtual VstInt32 getAutomationState();
  /// audioMasterProcessEvents; true when the host took them.
  virtual bool sendVstEventsToHost(VstEvents* events);
  /// audioMasterWantMidi with value 1 (the 2.3 way of asking for MIDI).
  virtual void wantEvents(VstInt32 filter = 1);
  /// audioMasterIOChanged: the host re-reads counts and initial delay.
  virtual bool ioChanged();
  /// audioMasterSizeWindow (index = width, value = height).
  virtual bool sizeWindow(VstInt32 width, VstInt32 height);
  /// audioMasterGetSampleRate; stores and returns the answer (unchanged when 0).
  virtual double updateSampleRate();
  /// audioMasterGetBlockSize; stores and returns the answer (unchanged when 0).
  virtual VstInt32 updateBlockSize();
  virtual VstInt32 getInputLatency();
  virtual VstInt32 getOutputLatency();
  /// audioMasterGetVendorString / GetProductString into a kVstMaxVendorStrLen
  /// (64-byte; pass 65 to be safe against hosts that write 64 characters) buffer.
  virtual bool getHostVendorString(char* text);
  virtual bool getHostProductString(char* text);
  virtual VstInt32 getHostVendorVersion();
  virtual VstIntPtr hostVendorSpecific(VstInt32 lArg1, VstIntPtr lArg2, void* ptrArg,
                                       float floatArg);
  /// audioMasterCanDo: the host's answer (1 yes, -1 no, 0 don't know).
  virtual VstInt32 canHostDo(char* text);
  virtual VstInt32 getHostLanguage();
  /// audioMasterUpdateDisplay: names, programs or parameters changed.
  virtual bool updateDisplay();
  /// audioMasterBeginEdit / EndEdit around a user gesture on a parameter.
  virtual bool beginEdit(VstInt32 index);
  virtual bool endEdit(VstInt32 index);

  // ---- Speaker arrangements (records owned by the caller's pointer) ----
  /// A zeroed record for numChannels speakers (at least 8 long). False when
  /// numChannels is negative or memory is short; *arrangement is then null.
  virtual bool allocateArrangement(VstSpeakerArrangement** arrangement, VstInt32 numChannels);
  /// Frees and nulls *arrangement (null is fine).
  virtual bool deallocateArrangement(VstSpeakerArrangement** arrangement);
  virtual bool copySpeaker(VstSpeakerProperties* to, VstSpeakerProperties* from);
  /// Replaces *to by a copy of from (type, count and every speaker).
  virtual bool matchArrangement(VstSpeakerArrangement** to, VstSpeakerArrangement* from);
};
