#pragma once

#include "Wicker/Audio/DSP/IFilter.h"
#include "Wicker/Audio/Plugin/CAudioPluginDllFilePaths.h"
#include "Wicker/Serialization/ISerializable.h"

#include <cstdint>

namespace Wicker::Audio::Plugin {

/// The editor's side of the plug-in as the core sees it: its state (the
/// "GUI" element of the plug-in state) and the bracket around a state read.
class IPluginGUI : public virtual Serialization::ISerializable {
public:
  virtual void BeginStateRead() = 0;
  virtual void EndStateRead() = 0;
  /// The core's shutdown, before its own members (the history, the
  /// settings) go: the editor lets go of every service of the core it holds.
  virtual void DetachServices() {}
};

struct CAudioPluginOptions {
  bool editorFlags[4] = {false, false, false, false};
  /// Old input custom-property values are released only by the housekeeping
  /// command on its thread.
  bool customPropertiesOnHostThread = false;
  /// Deferred program changes run in the housekeeping command instead of the
  /// core's 50 ms timer.
  bool programChangeOnHostThread = false;
  /// False: chunks and preset files carry no state.
  bool saveState = true;
  std::int32_t undoHistoryDepth = 128;
  /// False: the core starts its message loop but no timer on it; the owner
  /// drives IdleTick and ProgramChangeTick itself (tests of the timing).
  bool runTimers = true;
};

/// What a plug-in is made of. The core takes ownership of filter and gui.
struct CAudioPluginDescription {
  DSP::IFilter* filter = nullptr;
  IPluginGUI* gui = nullptr;
  /// The identity of the user folders; null: the library's own name.
  const IPackageInfo* package = nullptr;
  CAudioPluginOptions options;
  double defaultOutputRefreshRate = 50.0;
  /// Null: the process-wide paths of the library; else these (not owned).
  const IAudioPluginDataPath* paths = nullptr;
};

/// How the host prepares the plug-in.
struct CProcessSetup {
  std::int32_t maxBlockSize = 0;
  /// -1: every input (output) of the filter's current configuration.
  std::int32_t numInputs = -1;
  std::int32_t numOutputs = -1;
  /// Slots of the per-block variation lists.
  std::int32_t slotCount = 1;
  /// The host starts the plug-in: the default preset is loaded.
  bool initialising = false;
};

} // namespace Wicker::Audio::Plugin
