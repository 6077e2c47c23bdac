#pragma once

#include <cstdint>

#include "Wicker/Audio/DSP/IAudioStream.h"
#include "Wicker/Audio/Plugin/ITransportInfo.h"
#include "Wicker/Audio/Plugin/MIDI/IMIDITarget.h"
#include "Wicker/Containers/IConstVector.h"
#include "Wicker/Core/IEventProvider.h"
#include "Wicker/DataModel/Objects/IConstParamInfo.h"
#include "Wicker/DataModel/TCaptureInterfaces.h"
#include "Wicker/PluginInfo/CProcessInfo.h"

namespace Wicker::Audio::Plugin {

/// One hosted parameter as the data model sees it.
using IHostedParam = DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo>;

/// The second argument of IAudioProcessor::Init.
struct InitParams {
  /// The call follows the installation of a new instance.
  bool newPlugin = false;
  /// The largest block Process will be given; 0 or less when unknown.
  std::int32_t maxBlockSize = 0;
  /// Always 2.
  std::int32_t mode = 2;
  /// The processing configuration chosen for inputs and outputs, -1 when none fits.
  std::int32_t configurationIndex = -1;
  std::int32_t inputs = 0;
  std::int32_t outputs = 0;
};

/// The argument of IAudioProcessor::Process: one block. Every member may be
/// null except where the caller has the data.
struct ProcessContext {
  const Containers::IConstVector<DSP::IAudioStream>* inputs = nullptr;
  Containers::IVector<DSP::IAudioStream>* outputs = nullptr;
  std::int32_t length = 0;
  const MIDI::MIDIEvents* midiIn = nullptr;
  /// Receives the MIDI the plug-in sends during this block.
  MIDI::IMIDITarget* midiOut = nullptr;
  ITransportInfo* transport = nullptr;
};

/// The audio side of a hosted plug-in. Callers keep Init, Start, Stop and
/// state reading out of a running Process: no lock is fixed here, each
/// format's processor locks what it needs.
class IAudioProcessor {
public:
  /// The plug-in's own channels and processing configurations.
  virtual DSP::IProcessInfo& GetProcessInfo() = 0;
  /// The channel counts in force after the last Init.
  virtual DSP::IIOConfiguration& GetIOConfiguration() = 0;
  /// Tail in samples: 0 none, -1 without a finite length.
  virtual int GetTailSize() = 0;
  /// Latency in samples, read from the plug-in at each call.
  virtual int GetLatency() = 0;
  /// Stops, reconfigures for the rate, block size and channel counts, starts.
  virtual void Init(double sampleRate, const InitParams& params) = 0;
  /// Switches processing on; nothing when already on.
  virtual void Start() = 0;
  virtual void Process(const ProcessContext& context) = 0;
  /// Called between blocks when the caller has nothing to hand over; no
  /// hosted format needs it.
  virtual void Idle() = 0;
  /// Switches processing off; nothing when already off.
  virtual void Stop() = 0;
  virtual void SetBypass(bool bypass) = 0;
  virtual bool IsBypassed() const = 0;
  /// Fired when the bypass state changes; may be null.
  virtual Core::IEventProvider* GetBypassChangedEvent() = 0;
  /// The parameters in index order, read-only and writable views of one list.
  virtual const Containers::IConstVector<IHostedParam>& GetParams() const = 0;
  virtual Containers::IVector<IHostedParam>& GetParams() = 0;
  /// Sets one parameter in its own range without any notification; an index
  /// outside the parameters is ignored.
  virtual void SetParameter(int index, double value) = 0;
  virtual ~IAudioProcessor() = default;
};

} // namespace Wicker::Audio::Plugin
