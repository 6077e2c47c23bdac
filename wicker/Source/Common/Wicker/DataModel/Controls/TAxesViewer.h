#pragma once
// What the curve and surface viewers share: one followed function object
// (or none), an axis configuration per variable kept on the description's
// axis descriptions, and the relays of its change and gesture events.

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/ICapture.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/Controls/CParamViewerConfig.h"

#include <array>
#include <cstddef>

namespace Wicker::DataModel::Controls {

/// TObject: the followed object's read-only interface; N: the number of
/// axes. One thread, as the object.
template <class TObject, std::size_t N> class TAxesViewer : public virtual Core::IConstCapture {
public:
  TAxesViewer(const TAxesViewer&) = delete;
  TAxesViewer& operator=(const TAxesViewer&) = delete;

  TObject* GetObject() const { return mObject; }
  CParamViewerConfig& GetAxis(std::size_t axis) { return mAxes[axis]; }
  const CParamViewerConfig& GetAxis(std::size_t axis) const { return mAxes[axis]; }

  /// Sets each axis's positions count to its description's natural count.
  void ResetPositionsCounts() {
    for (CParamViewerConfig& axis : mAxes)
      axis.ResetPositionsCount();
  }

  /// The object's value changed, a new one is followed, or an axis changed.
  Core::IEventProvider* GetChangedEvent() { return &mChanged; }
  /// An axis changed its mapping (notified before the changed event).
  Core::IEventProvider* GetAxesChangedEvent() { return &mAxesChanged; }
  /// An axis changed its zoom (notified before its axes-changed event).
  Core::IEventProvider* GetZoomChangedEvent() { return &mZoomChanged; }

  /// The object's gestures, relayed; not capturing without an object.
  Core::IEventProvider* GetBeginCaptureEvent() override { return &mBegin; }
  Core::IEventProvider* GetEndCaptureEvent() override { return &mEnd; }
  bool IsCapturing() const override { return mObject != nullptr && mObject->IsCapturing(); }

  /// Notifies the changed event.
  void Update() { mChanged.Notify(); }

protected:
  TAxesViewer()
      : mValueListener(this, &TAxesViewer::Update), mBeginListener(this, &TAxesViewer::OnBegin),
        mEndListener(this, &TAxesViewer::OnEnd), mAxisListener(this, &TAxesViewer::OnAxisChanged),
        mZoomListener(this, &TAxesViewer::OnZoomChanged) {
    for (CParamViewerConfig& axis : mAxes) {
      axis.GetConfigChangedEvent()->AddListener(&mAxisListener);
      axis.GetZoomChangedEvent()->AddListener(&mZoomListener);
    }
  }
  ~TAxesViewer() override {
    Follow(nullptr);
    for (CParamViewerConfig& axis : mAxes) {
      axis.GetZoomChangedEvent()->RemoveListener(&mZoomListener);
      axis.GetConfigChangedEvent()->RemoveListener(&mAxisListener);
    }
  }

  /// Moves the listeners to object; false (the axes stop following, no
  /// event) for null. The caller then hands the axis descriptions over.
  bool Follow(TObject* object) {
    if (mObject != nullptr) {
      mObject->GetValueChangedEvent()->RemoveListener(&mValueListener);
      mObject->GetBeginCaptureEvent()->RemoveListener(&mBeginListener);
      mObject->GetEndCaptureEvent()->RemoveListener(&mEndListener);
    }
    mObject = object;
    if (mObject == nullptr) {
      for (CParamViewerConfig& axis : mAxes)
        axis.Disconnect();
      return false;
    }
    mObject->GetValueChangedEvent()->AddListener(&mValueListener);
    mObject->GetBeginCaptureEvent()->AddListener(&mBeginListener);
    mObject->GetEndCaptureEvent()->AddListener(&mEndListener);
    return true;
  }

  /// The axes changed as a whole: axes changed, then changed.
  void OnAxisChanged() {
    mAxesChanged.Notify();
    mChanged.Notify();
  }

private:
  void OnBegin() { mBegin.Notify(); }
  void OnEnd() { mEnd.Notify(); }
  void OnZoomChanged() { mZoomChanged.Notify(); }

  TObject* mObject = nullptr;
  std::array<CParamViewerConfig, N> mAxes;
  Core::CEventProvider mChanged;
  Core::CEventProvider mBegin;
  Core::CEventProvider mEnd;
  Core::CEventProvider mAxesChanged;
  Core::CEventProvider mZoomChanged;
  Core::TCommand<TAxesViewer> mValueListener;
  Core::TCommand<TAxesViewer> mBeginListener;
  Core::TCommand<TAxesViewer> mEndListener;
  Core::TCommand<TAxesViewer> mAxisListener;
  Core::TCommand<TAxesViewer> mZoomListener;
};

} // namespace Wicker::DataModel::Controls
