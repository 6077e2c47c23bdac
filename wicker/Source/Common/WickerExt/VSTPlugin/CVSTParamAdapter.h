#pragma once

#include "Wicker/Audio/Plugin/CMIDICCSetting.h"
#include "Wicker/Audio/Plugin/CPluginParameters.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"

#include <atomic>
#include <memory>
#include <vector>

namespace WickerExt::VSTPlugin {

/// What a parameter adapter tells the VST2 side (the adapter CVSTPlug; a
/// recorder in tests). Called on the thread that changed the parameter.
class IVSTParamHost {
public:
  /// The value of VST parameter index changed (normalised 0..1); automate:
  /// the change belongs to a gesture and is recorded by the host.
  virtual void OnParamChanged(int index, float normalised, bool automate) = 0;
  virtual void OnParamBeginEdit(int index) = 0;
  virtual void OnParamEndEdit(int index) = 0;
  virtual ~IVSTParamHost() = default;
};

/// One automatable VST2 parameter over the core's host parameter: the host
/// sees normalised values 0..1, the framework plain values; conversions go
/// through the parameter's control setting (its range and response curve).
/// Whoever changes or captures the parameter (skin, MIDI control, a preset
/// the user loads), the host hears of it: a capture opens and closes one
/// edit gesture (beginEdit/endEdit), and a change inside a capture is
/// recorded as automation. While the state is read for the host (its chunk,
/// an instance's default preset) neither is; the host's own values are
/// never echoed.
///
/// Threads: any; the value is an atomic of the core's parameter, the
/// notifications run on the thread of the change, except for the audio
/// thread's changes (host automation through SetFromAudioThread, MIDI
/// control): the core's thread delivers what the audio thread left.
class CVSTParamAdapter : public virtual Wicker::DataModel::TICaptureObject<double, Wicker::DataModel::Objects::IConstParamInfo> {
public:
  CVSTParamAdapter(IVSTParamHost* host, Wicker::Audio::Plugin::CPluginParameter& param,
                   const Wicker::Audio::Plugin::CMIDICCSetting* setting, int index);
  ~CVSTParamAdapter() override;
  CVSTParamAdapter(const CVSTParamAdapter&) = delete;
  CVSTParamAdapter& operator=(const CVSTParamAdapter&) = delete;

  // The framework's value and capture interfaces (delegated to the core's
  // parameter, whose events these are).
  double GetValue() const override { return mParam.GetValue(); }
  void SetValue(double value) override { mParam.SetValue(value); }
  Wicker::Core::IEventProvider* GetValueChangedEvent() override { return mParam.GetValueChangedEvent(); }
  Wicker::Core::IEventProvider* GetBeginCaptureEvent() override { return mParam.GetBeginCaptureEvent(); }
  Wicker::Core::IEventProvider* GetEndCaptureEvent() override { return mParam.GetEndCaptureEvent(); }
  bool IsCapturing() const override { return mParam.IsCapturing(); }
  void BeginCapture() override { mParam.BeginCapture(); }
  void EndCapture() override { mParam.EndCapture(); }
  const Wicker::DataModel::Objects::IConstParamInfo* GetInfo() const override { return mParam.GetInfo(); }

  /// getParameter: the value's normalised position.
  float GetNormalized() const;
  /// setParameter: a value equal (in single precision) to the current
  /// normalised value, NaN, or one whose plain value is the current value
  /// changes nothing. The plain value is kept inside the parameter's range
  /// whatever the control setting says. The host is not told again.
  void SetFromHost(float normalised);
  /// setParameter on the host's audio thread: as SetFromHost, but only
  /// stores the value (no lock, no allocation); the notifications follow on
  /// the core's thread, where the host's own write is not echoed to it.
  void SetFromAudioThread(float normalised);
  /// False while the state is read: changes reach the host unrecorded, and
  /// captures begun meanwhile are no gestures for it (a gesture it heard
  /// begin is still ended).
  void SetReportToHost(bool report) { mReportToHost.store(report); }
  int GetIndex() const { return mIndex; }

private:
  void OnChanged();
  void OnBegin();
  void OnEnd();

  IVSTParamHost* mHost;
  Wicker::Audio::Plugin::CPluginParameter& mParam;
  const Wicker::Audio::Plugin::CMIDICCSetting* mSetting;
  int mIndex;
  std::atomic<bool> mReportToHost{true};
  /// Whether the host heard a gesture begin that it has not heard end.
  std::atomic<bool> mGestureOpen{false};
  /// The plain value the audio thread wrote for the host, NaN when none is
  /// waiting for its notification.
  std::atomic<double> mAudioThreadWrite;
  Wicker::Core::TCommand<CVSTParamAdapter> mChangedCommand, mBeginCommand, mEndCommand;
};

/// One read-only VST2 parameter over a filter output: a plain value the
/// adapter sets at each output refresh, with a gesture held open while its
/// output setting records automation.
class CVSTOutputParamAdapter {
public:
  CVSTOutputParamAdapter(IVSTParamHost* host, const Wicker::DataModel::Objects::IConstParamInfo& info,
                         const Wicker::Audio::Plugin::CMIDICCSetting* setting, int index);

  double GetValue() const { return mValue.load(); }
  const Wicker::DataModel::Objects::IConstParamInfo& GetInfo() const { return mInfo; }
  float GetNormalized() const;
  void SetFromHost(float normalised);
  /// Sets the value without automation (the host only refreshes).
  void SetDirect(double value);
  /// Opens the gesture when needed and records the value as automation.
  void SetAutomated(double value);
  bool IsCapturing() const { return mCapturing.load(); }
  void EndCapture();
  bool IsAutomationEnabled() const { return mSetting != nullptr && mSetting->IsAutomationEnabled(); }

private:
  IVSTParamHost* mHost;
  Wicker::DataModel::Objects::CParamInfo mInfo;
  const Wicker::Audio::Plugin::CMIDICCSetting* mSetting;
  int mIndex;
  std::atomic<double> mValue;
  std::atomic<bool> mCapturing{false};
};

/// Normalised position of a plain value through a control setting (the
/// identity range 0..1 without a setting); NaN gives 0.
float NormalizeParamValue(const Wicker::DataModel::Objects::IConstParamInfo& info,
                          const Wicker::Audio::Plugin::CMIDICCSetting* setting, double value);
/// The plain value of a normalised position, clamped to the parameter's range.
double PlainParamValue(const Wicker::DataModel::Objects::IConstParamInfo& info,
                       const Wicker::Audio::Plugin::CMIDICCSetting* setting, double normalised);

/// The automatable list (VST indices from first: Bypass, then the filter's
/// inputs) over the core's host parameters and their input settings.
class CVSTParamsAdapter {
public:
  CVSTParamsAdapter(IVSTParamHost* host, Wicker::Audio::Plugin::CPluginParameters& params,
                    const std::vector<Wicker::Audio::Plugin::CInputMIDICCSetting>& settings, int first);
  int GetCount() const { return static_cast<int>(mItems.size()); }
  CVSTParamAdapter& At(int i) { return *mItems[static_cast<std::size_t>(i)]; }
  void SetReportToHost(bool report);

private:
  std::vector<std::unique_ptr<CVSTParamAdapter>> mItems;
};

/// The read-only list (VST indices from first) over the filter's outputs.
class CConstVSTParamsAdapter {
public:
  CConstVSTParamsAdapter(IVSTParamHost* host,
                         const Wicker::Containers::IConstVector<Wicker::DataModel::Objects::IConstParamInfo>& infos,
                         const std::vector<Wicker::Audio::Plugin::CMIDICCSetting>& settings, int first);
  int GetCount() const { return static_cast<int>(mItems.size()); }
  CVSTOutputParamAdapter& At(int i) { return *mItems[static_cast<std::size_t>(i)]; }

private:
  std::vector<std::unique_ptr<CVSTOutputParamAdapter>> mItems;
};

} // namespace WickerExt::VSTPlugin
