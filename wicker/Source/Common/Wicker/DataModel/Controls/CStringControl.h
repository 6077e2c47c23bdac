#pragma once
// The string controllers of the text widgets: a viewer follows one string
// object (or none) read only and relays its value; the control also writes
// it and holds the gesture of the widget that edits it.

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/IEnable.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/Core/TIConnect.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Objects/CStringInfo.h"

namespace Wicker::DataModel::Controls {

/// One thread, as the string.
class CBaseStringViewer : public virtual IConstCaptureString {
public:
  CBaseStringViewer();
  ~CBaseStringViewer() override;
  CBaseStringViewer(const CBaseStringViewer&) = delete;
  CBaseStringViewer& operator=(const CBaseStringViewer&) = delete;

  /// The string's text; "" without a string or for a null text, so a
  /// widget always has a text to show.
  const char* GetValue() const override;
  /// Notified when the followed text changes, and when a newly followed
  /// string's text differs from the old one's (no string reads as "").
  Core::IEventProvider* GetValueChangedEvent() override { return &mChanged; }
  /// The string's description; an empty one without a string.
  const Objects::IConstStringInfo* GetInfo() const override;
  /// The gesture of this controller's own widget (only a control starts one).
  Core::IEventProvider* GetBeginCaptureEvent() override { return &mBegin; }
  Core::IEventProvider* GetEndCaptureEvent() override { return &mEnd; }
  bool IsCapturing() const override { return mCapturing; }
  IConstCaptureString* GetString() const { return mString; }

protected:
  /// Follows string (null stops following and notifies nothing).
  void SetString(IConstCaptureString* string);
  /// Sets the own gesture flag and notifies its event; false when it
  /// already had that value.
  bool SetCapturing(bool capturing);

private:
  void OnChanged() { mChanged.Notify(); }

  bool mCapturing = false;
  Core::CEventProvider mBegin;
  Core::CEventProvider mEnd;
  Core::CEventProvider mChanged;
  IConstCaptureString* mString = nullptr;
  Core::TCommand<CBaseStringViewer> mChangedListener;
  Objects::CStringInfo mNoInfo;
};

/// A viewer of a read-only string, connected by the skin's string id.
class CStringViewer : public CBaseStringViewer, public Core::TIConnect<IConstCaptureString>, public Core::IDisconnect {
public:
  explicit CStringViewer(IConstCaptureString* string = nullptr) { SetString(string); }
  ~CStringViewer() override { SetString(nullptr); }
  void Connect(IConstCaptureString* string) override { SetString(string); }
  void Disconnect() override { SetString(nullptr); }
  /// The string's own text (null when it has none), and null while
  /// disconnected: no text at all, which a drawer shows as empty.
  const char* GetValue() const override { return GetString() != nullptr ? GetString()->GetValue() : nullptr; }
};

/// A writable string for the edit boxes and tooltips.
class CStringControl : public CBaseStringViewer, public virtual ICaptureString, public Core::IDisconnect {
public:
  explicit CStringControl(ICaptureString* string = nullptr);
  ~CStringControl() override;

  /// Follows and writes string (null disconnects: the text reads "" and
  /// writes are ignored); a gesture this control began is ended first.
  void Connect(ICaptureString* string);
  void Disconnect() override { Connect(nullptr); }
  ICaptureString* GetTarget() const { return mTarget; }

  const char* GetValue() const override { return CBaseStringViewer::GetValue(); }
  Core::IEventProvider* GetValueChangedEvent() override { return CBaseStringViewer::GetValueChangedEvent(); }
  const Objects::IConstStringInfo* GetInfo() const override { return CBaseStringViewer::GetInfo(); }
  Core::IEventProvider* GetBeginCaptureEvent() override { return CBaseStringViewer::GetBeginCaptureEvent(); }
  Core::IEventProvider* GetEndCaptureEvent() override { return CBaseStringViewer::GetEndCaptureEvent(); }
  bool IsCapturing() const override { return CBaseStringViewer::IsCapturing(); }
  /// Written to the string; nothing without one.
  void SetValue(const char* text) override;
  /// The first begin sets the flag, notifies the begin event, then begins
  /// one on the string (when there is one); the end the reverse. Repeated
  /// calls do nothing.
  void BeginCapture() override;
  void EndCapture() override;

private:
  ICaptureString* mTarget = nullptr;
};

} // namespace Wicker::DataModel::Controls
