// The plug-in base class of the VST2 layer: owns the AEffect record a host
// sees, routes the 1.0 part of the dispatcher to virtual operations and
// wraps the host callback.
#pragma once

#include "platform/vst2/Vst2Abi.h"

class AEffEditor;

/// One plug-in instance. Created by the module's VSTPluginMain, deleted by
/// the dispatcher on effClose (never delete it yourself once the host has it).
///
/// Threads: the dispatcher runs on the host's UI (main) thread except
/// effProcessEvents; processReplacing, processDoubleReplacing and, from either
/// thread, setParameter/getParameter run on its audio thread. This class adds
/// no lock; the virtual operations decide what they share.
class AudioEffect {
 public:
  /// Fills the record: magic, entry points, counts, 1 input, 2 outputs,
  /// ioRatio 1, unique id 'NoEf', version 1, sample rate 44100, block size 1024.
  AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
  /// Deletes the editor.
  virtual ~AudioEffect();

  AudioEffect(const AudioEffect&) = delete;
  AudioEffect& operator=(const AudioEffect&) = delete;

  /// Routes an opcode to the virtual below (see the table in AudioEffect.cpp).
  /// Opcodes it does not know answer 0. A null ptr where the opcode writes or
  /// reads through ptr answers 0 without calling the virtual.
  virtual VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                               float opt);

  // ---- Host requests (override what the plug-in supports) ----
  virtual void open() {}
  /// effClose, just before the dispatcher deletes this object.
  virtual void close() {}
  virtual void suspend() {}
  virtual void resume() {}

  virtual void setProgram(VstInt32 program) { curProgram = program; }
  virtual VstInt32 getProgram() { return curProgram; }
  /// name holds at most kVstMaxProgNameLen - 1 characters.
  virtual void setProgramName(char* name) { *name = 0; }
  /// Writes at most kVstMaxProgNameLen bytes, terminating zero included.
  virtual void getProgramName(char* name) { *name = 0; }

  /// The three parameter texts: at most kVstMaxParamStrLen bytes each.
  virtual void getParameterLabel(VstInt32 index, char* label) {
    (void)index;
    *label = 0;
  }
  virtual void getParameterDisplay(VstInt32 index, char* text) {
    (void)index;
    *text = 0;
  }
  virtual void getParameterName(VstInt32 index, char* text) {
    (void)index;
    *text = 0;
  }

  /// Hands out the plug-in's state (owned by the plug-in until the next call);
  /// answers its size, 0 for none. isPreset: the current program only.
  virtual VstInt32 getChunk(void** data, bool isPreset = false) {
    (void)isPreset;
    *data = nullptr;
    return 0;
  }
  /// Takes a state handed out by getChunk; answers 1 when it was taken.
  virtual VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset = false) {
    (void)data, (void)byteSize, (void)isPreset;
    return 0;
  }

  virtual void setSampleRate(float sampleRate) { this->sampleRate = sampleRate; }
  virtual void setBlockSize(VstInt32 blockSize) { this->blockSize = blockSize; }

  /// Normalised 0..1 values.
  virtual void setParameter(VstInt32 index, float value) { (void)index, (void)value; }
  virtual float getParameter(VstInt32 index) {
    (void)index;
    return 0.0f;
  }

  /// Audio thread: replaces outputs with the processed inputs.
  virtual void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) = 0;
  /// Audio thread, 64-bit samples. Offered when canDoubleReplacing() was declared.
  virtual void processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames) {
    (void)inputs, (void)outputs, (void)sampleFrames;
  }

  // ---- Declarations that fill the record ----
  virtual void setUniqueID(VstInt32 iD) { cEffect.uniqueID = iD; }
  virtual void setNumInputs(VstInt32 inputs) { cEffect.numInputs = inputs; }
  virtual void setNumOutputs(VstInt32 outputs) { cEffect.numOutputs = outputs; }
  virtual void canProcessReplacing(bool state = true) { setFlag(effFlagsCanReplacing, state); }
  virtual void canDoubleReplacing(bool state = true) {
    setFlag(effFlagsCanDoubleReplacing, state);
  }
  virtual void programsAreChunks(bool state = true) { setFlag(effFlagsProgramChunks, state); }
  /// Latency in samples; the host re-reads it after ioChanged or at resume.
  virtual void setInitialDelay(VstInt32 delay) { cEffect.initialDelay = delay; }
  /// Takes ownership (the previous editor is not deleted: the caller keeps
  /// it) and sets or clears the has-editor flag.
  virtual void setEditor(AEffEditor* editor);
  virtual AEffEditor* getEditor() { return editor; }

  virtual AEffect* getAeffect() { return &cEffect; }
  virtual float getSampleRate() { return sampleRate; }
  virtual VstInt32 getBlockSize() { return blockSize; }

  // ---- Calls into the host ----
  /// audioMasterVersion; 1 when there is no host or it answers 0 (a 1.0 host).
  virtual VstInt32 getMasterVersion();
  /// audioMasterCurrentId: the id a shell host asks the entry to create.
  virtual VstInt32 getCurrentUniqueId();
  /// audioMasterIdle.
  virtual void masterIdle();
  /// setParameter, then audioMasterAutomate (index, opt = value) so the host records it.
  virtual void setParameterAutomated(VstInt32 index, float value);

  /// The entry points stored in the record.
  static VstIntPtr dispatchEffectClass(AEffect* e, VstInt32 opcode, VstInt32 index,
                                       VstIntPtr value, void* ptr, float opt);
  static float getParameterClass(AEffect* e, VstInt32 index);
  static void setParameterClass(AEffect* e, VstInt32 index, float value);
  /// The retired accumulating process: adds nothing.
  static void processClassAccumulating(AEffect* e, float** inputs, float** outputs,
                                       VstInt32 sampleFrames);
  static void processClassReplacing(AEffect* e, float** inputs, float** outputs,
                                    VstInt32 sampleFrames);
  static void processClassDoubleReplacing(AEffect* e, double** inputs, double** outputs,
                                          VstInt32 sampleFrames);

 protected:
  void setFlag(VstInt32 flag, bool state) {
    cEffect.flags = state ? (cEffect.flags | flag) : (cEffect.flags & ~flag);
  }
  /// The host callback with this effect; 0 when there is no host. The
  /// editor sees the call first and may deliver it itself
  /// (AEffEditor::routeHostCall).
  VstIntPtr callHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                     void* ptr = nullptr, float opt = 0.0f);

  float sampleRate = 44100.0f;
  AEffEditor* editor = nullptr;
  audioMasterCallback audioMaster;
  VstInt32 numPrograms;
  VstInt32 numParams;
  VstInt32 curProgram = 0;
  VstInt32 blockSize = 1024;
  AEffect cEffect{};
};

namespace platform::vst2 {

/// Copies src into a host text field of fieldBytes bytes: at most
/// fieldBytes - 1 characters and always a terminating zero. Returns dst.
char* copyHostText(char* dst, const char* src, VstInt32 fieldBytes);

}  // namespace platform::vst2

/// Published helper: at most maxLen characters plus a zero (dst holds maxLen + 1).
inline char* vst_strncpy(char* dst, const char* src, VstInt32 maxLen) {
  return platform::vst2::copyHostText(dst, src, maxLen + 1);
}
