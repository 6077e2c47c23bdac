#pragma once
// The read side of the parameter controllers: it follows one parameter (or
// none), read only, and presents its value as a normalised position in
// [0, 1] over its range through a viewer configuration, counted in
// positions. Texts go through the parameter's own formatting: a template
// over its description ("{text_value} {unit}" unless set otherwise), so
// enumerations show their names and numbers their units and precision.

#include "Wicker/Core/CCapture.h"
#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/IEnable.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Controls/CParamViewerConfig.h"
#include "Wicker/DataModel/Objects/CParamDataToText.h"

#include <atomic>
#include <memory>
#include <string>

namespace platform::gui {
class UiThread;
}

namespace Wicker::DataModel::Controls {

/// One thread (the window's UI thread, the one that made it). The followed
/// parameter may be written from other threads (a host's automation): such
/// a change is posted to the UI thread and announced there, one
/// announcement for any number of writes before it runs; the writer never
/// waits on the UI.
class CBaseParamViewer : public Core::IDisconnect, public IParamViewer, public virtual Core::IConstCapture {
public:
  explicit CBaseParamViewer(IConstCaptureParam* param = nullptr);
  ~CBaseParamViewer() override;
  CBaseParamViewer(const CBaseParamViewer&) = delete;
  CBaseParamViewer& operator=(const CBaseParamViewer&) = delete;

  IConstCaptureParam* GetParam() const { return mParam; }
  void Disconnect() override { SetParam(nullptr); }

  /// The configuration's positions count (the same as through
  /// GetViewerConfig): -1 continuous, else at least 1; a stepped
  /// parameter's natural count caps it and is taken at each connection.
  void SetPositionsCount(int count) { mConfig.SetPositionsCount(count); }
  int GetPositionsCount() const { return mConfig.GetPositionsCount(); }
  double GetPositionsZoomFactor() const { return mConfig.GetPositionsZoomFactor(); }
  int GetZoomedPositionsCount() const { return mConfig.GetZoomedPositionsCount(); }
  double GetVisiblePositionsCount() const { return mConfig.GetVisiblePositionsCount(); }

  /// How positions map to values, following the parameter's description.
  /// Every change notifies the changed event and, for a different position,
  /// the position event.
  IParamViewerConfig& GetViewerConfig() override { return mConfig; }
  CParamViewerConfig& GetConfig() { return mConfig; }
  const CParamViewerConfig& GetConfig() const { return mConfig; }

  /// The parameter's value through the configuration, clamped into [0, 1],
  /// as of the last update; 0 before any parameter was followed.
  double GetPosition() const { return mPosition; }
  /// The value a position stands for: the position clamped into [0, 1]
  /// (NaN reads as 0), then the configuration's way back; 0 without a
  /// parameter.
  double PositionToValue(double position) const;
  /// The text template's text for a value ("" without a parameter).
  std::string ValueToText(double value) const;
  /// The current value's text ("" without a parameter).
  std::string GetText() const;
  /// The template and number settings of the texts; a change of them (or
  /// of the followed description) notifies the changed event. The number
  /// format starts as "%.0f" for a boolean, integer or two-state parameter
  /// given to the constructor, else "%.1f" (a later connection keeps it).
  Objects::CParamDataToText& GetTextConverter() { return mText; }
  const Objects::CParamDataToText& GetTextConverter() const { return mText; }

  /// Notified when the position really changes (a value that maps to the
  /// same position, or to no number, notifies nothing).
  Core::IEventProvider* GetPositionChangedEvent() { return &mPositionChanged; }
  /// Notified when the configuration, the texts or the followed parameter
  /// change.
  Core::IEventProvider* GetChangedEvent() { return &mChanged; }
  /// Notified (on the viewer's thread) after each change of the followed
  /// value, before the position is updated: what texts follow.
  Core::IEventProvider* GetValueChangedEvent() { return &mValueChanged; }
  /// Recomputes the position; notifies when it changed.
  void Update();

  /// The gesture of this controller's own widget (only a control starts
  /// one): its begin and end events and flag.
  Core::IEventProvider* GetBeginCaptureEvent() override { return &mGestureBegin; }
  Core::IEventProvider* GetEndCaptureEvent() override { return &mGestureEnd; }
  bool IsCapturing() const override { return mCapturing; }
  /// The followed parameter's gesture, mirrored from its capture events.
  Core::IConstCapture& GetParamCapture() { return mParamCapture; }

  // The viewer as the skin readers see it: the viewed value is the position.
  double GetViewedValue() const override { return GetPosition(); }
  Core::IEventProvider* GetViewedValueChangedEvent() override { return &mPositionChanged; }

protected:
  /// Follows param (null stops following: the position stays and nothing
  /// is notified). The connections of the viewers and controls come
  /// through here.
  void SetParam(IConstCaptureParam* param);
  /// Sets the own gesture flag and notifies its event; false when the flag
  /// already had that value.
  bool SetCapturing(bool capturing);
  Core::CCapture& GetWritableParamCapture() { return mParamCapture; }

private:
  void OnConfigChanged();
  void OnValueChanged();
  void OnValueChangedHere() {
    mValueChanged.Notify();
    Update();
  }
  void OnInfoChanged();
  void OnTextChanged() { mChanged.Notify(); }
  void OnParamBegin() { mParamCapture.BeginCapture(); }
  void OnParamEnd() { mParamCapture.EndCapture(); }

  /// Shared with the posted announcements, so one that runs after the
  /// viewer is gone finds no owner.
  struct SPosted {
    std::atomic<bool> pending{false};
    CBaseParamViewer* owner = nullptr; // read and cleared on the UI thread only
  };

  CParamViewerConfig mConfig;
  double mPosition = 0.0;
  Core::CEventProvider mGestureBegin;
  Core::CEventProvider mGestureEnd;
  bool mCapturing = false;
  Core::CCapture mParamCapture;
  IConstCaptureParam* mParam = nullptr;
  Core::CEventProvider mPositionChanged;
  Core::CEventProvider mChanged;
  Core::CEventProvider mValueChanged;
  Objects::CParamDataToText mText;
  platform::gui::UiThread* mUi = nullptr; // the making thread's, if it is a UI thread
  std::shared_ptr<SPosted> mPosted = std::make_shared<SPosted>();
  Core::TCommand<CBaseParamViewer> mValueListener;
  Core::TCommand<CBaseParamViewer> mBeginListener;
  Core::TCommand<CBaseParamViewer> mEndListener;
  Core::TCommand<CBaseParamViewer> mConfigListener;
  Core::TCommand<CBaseParamViewer> mInfoListener;
  Core::TCommand<CBaseParamViewer> mTextListener;
};

/// A viewer of a read-only parameter, connected by the skin's "param_id".
class CParamViewer : public CBaseParamViewer {
public:
  explicit CParamViewer(IConstCaptureParam* param = nullptr) : CBaseParamViewer(param) {}
  void Connect(IConstCaptureParam* param) { SetParam(param); }
};

} // namespace Wicker::DataModel::Controls
