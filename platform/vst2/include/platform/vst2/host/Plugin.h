// Drives one hosted VST2 plug-in through its AEffect: lifecycle, texts,
// parameters, programs, chunks, processing and the editor.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/vst2/host/HostCallback.h"
#include "platform/vst2/host/Module.h"

namespace platform::vst2::host {

struct LoadOptions {
  /// Send effOpen once the effect is bound to its handler.
  bool open = true;
  /// See Module::load.
  bool keepModuleLoaded = false;
};

/// Planar sample buffers with the pointer array a process call takes.
template <typename T>
class PlanarBuffer {
 public:
  PlanarBuffer(int channels, int frames)
      : mData(static_cast<std::size_t>(channels > 0 ? channels : 0),
              std::vector<T>(static_cast<std::size_t>(frames > 0 ? frames : 0))) {
    for (auto& channel : mData) mPointers.push_back(channel.data());
    // A plug-in with no channels on one side still gets a valid array.
    if (mPointers.empty()) mPointers.push_back(nullptr);
  }
  T** data() { return mPointers.data(); }
  std::vector<T>& channel(int i) { return mData[static_cast<std::size_t>(i)]; }
  int channels() const { return static_cast<int>(mData.size()); }
  int frames() const { return mData.empty() ? 0 : static_cast<int>(mData[0].size()); }

 private:
  std::vector<std::vector<T>> mData;
  std::vector<T*> mPointers;
};

/// One plug-in instance. Not thread-safe as a whole: lifecycle, texts,
/// chunks and the editor belong to one (UI) thread; process() and
/// the parameter calls may run on an audio thread as a host allows.
class Plugin {
 public:
  /// Loads the module, calls its entry with hostCallback (handler answers the
  /// calls of the entry itself), binds the effect to handler and sends effOpen.
  /// Null with error set when the module does not load, the entry returns no
  /// effect or the record's magic is wrong.
  static std::unique_ptr<Plugin> load(const std::string& path, HostHandler& handler,
                                      std::string& error, LoadOptions options = {});
  /// Closes an open editor, suspends when resumed, sends effClose, unloads.
  ~Plugin();

  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  AEffect* effect() const { return mEffect; }
  const Module& module() const { return *mModule; }
  VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                     void* ptr = nullptr, float opt = 0.0f);

  // ---- Lifecycle ----
  void open();
  /// effSetSampleRate then effSetBlockSize.
  void setup(float sampleRate, VstInt32 blockSize);
  /// effMainsChanged 1 (then effStartProcess when startProcess), only when suspended.
  void resume(bool startProcess = false);
  /// effStopProcess when started, then effMainsChanged 0, only when resumed.
  void suspend();
  bool resumed() const { return mResumed; }

  // ---- Description ----
  std::string effectName();
  std::string vendorString();
  std::string productString();
  VstInt32 vendorVersion();
  VstInt32 vstVersion();
  VstInt32 category();
  VstInt32 uniqueId() const { return mEffect->uniqueID; }
  int numInputs() const { return mEffect->numInputs; }
  int numOutputs() const { return mEffect->numOutputs; }
  bool hasFlag(VstInt32 flag) const { return (mEffect->flags & flag) != 0; }
  /// effCanDo: 1 yes, -1 no, 0 don't know.
  VstIntPtr canDo(const std::string& text);

  // ---- Parameters ----
  int numParams() const { return mEffect->numParams; }
  float getParameter(int index);
  void setParameter(int index, float value);
  std::string parameterName(int index);
  std::string parameterLabel(int index);
  std::string parameterDisplay(int index);

  // ---- Programs ----
  int numPrograms() const { return mEffect->numPrograms; }
  int program();
  void setProgram(int index);
  std::string programName();
  void setProgramName(const std::string& name);
  /// Empty when the plug-in answers 0.
  std::string programNameIndexed(int index);

  // ---- State ----
  /// effGetChunk (index 1 for the current program, 0 for the bank); a copy
  /// of the plug-in's bytes, empty when it hands out none.
  std::vector<uint8_t> getChunk(bool preset);
  /// effSetChunk with a copy of bytes; the plug-in's answer != 0.
  bool setChunk(const std::vector<uint8_t>& bytes, bool preset);

  // ---- Audio ----
  /// processReplacing; in and out must hold numInputs and numOutputs channels.
  void process(float** in, float** out, VstInt32 frames);
  /// processDoubleReplacing; false (nothing called) without effFlagsCanDoubleReplacing.
  bool processDouble(double** in, double** out, VstInt32 frames);
  /// effSetProcessPrecision; the plug-in's answer != 0.
  bool setProcessPrecision(VstInt32 precision);
  /// effProcessEvents; the plug-in's answer.
  VstIntPtr sendEvents(VstEvents* events);

  // ---- Editor ----
  bool hasEditor() const { return hasFlag(effFlagsHasEditor); }
  /// effEditGetRect; false when the plug-in gives no rectangle.
  bool editorRect(ERect& rect);
  /// effEditOpen with the X11 window id of the parent.
  bool openEditor(unsigned long parentWindow);
  void idleEditor();
  void closeEditor();
  bool editorOpen() const { return mEditorOpen; }

 private:
  Plugin(std::unique_ptr<Module> module, AEffect* effect, HostHandler& handler);
  /// The text an opcode writes into a zeroed buffer far larger than its field.
  std::string readText(VstInt32 opcode, VstInt32 index);

  std::unique_ptr<Module> mModule;
  AEffect* mEffect;
  HostHandler& mHandler;
  bool mOpened = false;
  bool mResumed = false;
  bool mStarted = false;
  bool mEditorOpen = false;
};

}  // namespace platform::vst2::host
