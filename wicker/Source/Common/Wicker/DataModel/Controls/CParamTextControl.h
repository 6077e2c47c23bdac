#pragma once
// A parameter as a writable text: the text value a native edit box or
// tooltip shows and types into, over a parameter controller.

#include "Wicker/Core/IEnable.h"
#include "Wicker/DataModel/Controls/CParamControl.h"
#include "Wicker/DataModel/TCaptureInterfaces.h"

#include <string>

namespace Wicker::DataModel::Controls {

/// One thread. The text read stays valid until the next read or change.
class CParamTextControl : public virtual TICaptureValue<const char*>, public Core::IDisconnect {
public:
  explicit CParamTextControl(ICaptureParam* param = nullptr);
  ~CParamTextControl() override;

  CParamControl& GetControl() { return mControl; }
  /// Connect the parameter through here (not through GetControl) when it
  /// may be null, so the gesture relays let go of the old one.
  void Connect(ICaptureParam* param) {
    mControl.Connect(param);
    Follow();
  }
  /// Lets go of the parameter and its gesture events.
  void Disconnect() override { Connect(nullptr); }
  /// The template and number settings of the text shown and read back.
  Objects::CParamDataToText& GetTextConverter() { return mControl.GetTextConverter(); }

  /// The parameter's text with its unit; "" without a parameter.
  const char* GetValue() const override;
  /// Writes what the text reads as (clamped); an unreadable text writes
  /// nothing and notifies, so the viewers show the parameter's text again.
  void SetValue(const char* text) override;
  Core::IEventProvider* GetValueChangedEvent() override { return &mTextChanged; }
  Core::IEventProvider* GetBeginCaptureEvent() override { return &mBegin; }
  Core::IEventProvider* GetEndCaptureEvent() override { return &mEnd; }
  bool IsCapturing() const override;
  void BeginCapture() override;
  void EndCapture() override;
  /// The gesture of what is typed is its owner's (a value box's window,
  /// one gesture for its life, whose end it times): the box's own begins
  /// and ends, at its focus and Enter, do nothing.
  void SetGestureHeldByOwner(bool held) { mGestureHeldByOwner = held; }

private:
  /// Notifies when the shown text really changed.
  void OnChanged();
  void OnBegin() { mBegin.Notify(); }
  void OnEnd() { mEnd.Notify(); }
  void Follow();

  CParamControl mControl;
  mutable std::string mText;
  std::string mShown; // the text last notified
  Core::CEventProvider mTextChanged;
  Core::CEventProvider mBegin;
  Core::CEventProvider mEnd;
  Core::TCommand<CParamTextControl> mChangedListener;
  Core::TCommand<CParamTextControl> mValueListener;
  Core::TCommand<CParamTextControl> mBeginListener;
  Core::TCommand<CParamTextControl> mEndListener;
  Core::TCommand<CParamTextControl> mFollowListener;
  ICaptureParam* mFollowed = nullptr;
  int mNotified = 0;
  bool mGestureHeldByOwner = false;
};

} // namespace Wicker::DataModel::Controls
