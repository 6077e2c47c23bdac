#pragma once
// A string object as a writable text for the native controls: it follows one
// string (or none) and relays its value and gestures.

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/IEnable.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/CaptureTypes.h"

namespace Wicker::DataModel::Controls {

/// One thread, as the string.
class CStringControl : public virtual TICaptureValue<const char*>, public Core::IDisconnect {
public:
  explicit CStringControl(ICaptureString* string = nullptr);
  ~CStringControl() override;
  CStringControl(const CStringControl&) = delete;
  CStringControl& operator=(const CStringControl&) = delete;

  /// Follows string (null disconnects: the text reads "" and writes are
  /// ignored); a gesture this control opened on the old string is closed first.
  void Connect(ICaptureString* string);
  void Disconnect() override { Connect(nullptr); }
  ICaptureString* GetTarget() const { return mString; }

  /// The string's text; "" without a string or for a null text.
  const char* GetValue() const override;
  void SetValue(const char* text) override;
  Core::IEventProvider* GetValueChangedEvent() override { return &mChanged; }
  Core::IEventProvider* GetBeginCaptureEvent() override { return &mBegin; }
  Core::IEventProvider* GetEndCaptureEvent() override { return &mEnd; }
  bool IsCapturing() const override { return mString != nullptr && mString->IsCapturing(); }
  void BeginCapture() override;
  void EndCapture() override;

private:
  void OnChanged() { mChanged.Notify(); }
  void OnBegin() { mBegin.Notify(); }
  void OnEnd() { mEnd.Notify(); }
  void Listen(bool on);
  bool mCapturing = false; // a gesture this control opened

  ICaptureString* mString = nullptr;
  Core::CEventProvider mChanged;
  Core::CEventProvider mBegin;
  Core::CEventProvider mEnd;
  Core::TCommand<CStringControl> mChangedListener;
  Core::TCommand<CStringControl> mBeginListener;
  Core::TCommand<CStringControl> mEndListener;
};

} // namespace Wicker::DataModel::Controls
