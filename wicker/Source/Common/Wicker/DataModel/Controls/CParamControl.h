#pragma once
// The parameter controller the native controls talk to: it follows one
// parameter (or none), presents its value as a normalised position in [0, 1]
// over its range, counted in positions, and writes positions and typed texts
// back inside the parameter's gestures. Texts go through the parameter's own
// formatting: a template over its description ("{text_value} {unit}" unless
// set otherwise), so enumerations show their names and numbers their units
// and precision, and typed text is read back by the parameter's converter.

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/IEnable.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Controls/IParamViewerConfig.h"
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
/// waits on the UI. Writers that may not allocate (the audio thread) write
/// through the thread-safe parameter proxies instead.
class CParamControl : public Core::IDisconnect, public IParamControl {
public:
  explicit CParamControl(ICaptureParam* param = nullptr);
  ~CParamControl() override;
  CParamControl(const CParamControl&) = delete;
  CParamControl& operator=(const CParamControl&) = delete;

  /// Follows param (null disconnects); the changed and position events follow.
  /// A gesture this control opened on the old parameter is closed first.
  void Connect(ICaptureParam* param);
  void Disconnect() override { Connect(nullptr); }
  ICaptureParam* GetTargetParam() const { return mParam; }

  /// -1 for a continuous display, else at least 1; for integer, boolean and
  /// two-state parameters never above their natural count (max - min + 1, or 2).
  void SetPositionsCount(int count);
  /// The count in effect: the stored one, or the natural count of a stepped
  /// parameter when none was stored; -1 continuous, 0 without a parameter.
  int GetPositionsCount() const;
  /// The factor by which zooming in refines the positions: 1 unless the
  /// configuration enables positions zoom and the zoom is at least 1; then,
  /// with base factor b, b^floor(ln zoom / ln b) for b > 1, else floor(zoom);
  /// at most the maximum positions zoom (unless that is -1), at least 1.
  double GetPositionsZoomFactor() const;
  /// The count positions are quantised to: the count in effect when it is 0
  /// or less, else trunc(factor) * (count - 1) + 1, at most 2^31 - 1.
  int GetZoomedPositionsCount() const;
  /// The positions visible through the zoom, a real number that steps of
  /// wheels and keys divide by: the count in effect when below 1, else
  /// factor * (count - 1) / zoom + 1.
  double GetVisiblePositionsCount() const;

  /// How positions map to values, as the skin configures it: the
  /// positions count (the same as SetPositionsCount), the response curve,
  /// reversal, zoom and offset, a logarithmic scale and the parameter's own
  /// position mapper (used unless turned off). Every change notifies the
  /// changed event and, for a different position, the position event.
  IParamViewerConfig& GetViewerConfig() override { return mConfig; }

  /// The value's place in its range through the viewer configuration:
  /// normalised (log scale, else the parameter's mapper, else linearly),
  /// curved, reversed, quantised to the zoomed positions, zoomed and offset, then
  /// clamped into [0, 1]; 0 without a parameter or for an empty range.
  double GetPosition() const;
  /// Clamps into [0, 1], snaps to the zoomed positions and writes the value; NaN,
  /// no parameter or a disabled control write nothing.
  void SetPosition(double position);
  /// The value a position stands for: the inverse of GetPosition, then
  /// snapped to the parameter's type; 0 without a parameter.
  double PositionToValue(double position) const;
  /// The text template's text for a value ("" without a parameter).
  std::string ValueToText(double value) const;
  /// The current value's text ("" without a parameter).
  std::string GetText() const;
  /// Reads text with the parameter's converter (else by its type), clamps
  /// and writes it; false (nothing written) for an unreadable text, NaN, no
  /// parameter or a disabled control.
  bool SetText(const char* text);
  /// The template and number settings of the texts; a change of them (or
  /// of the followed description) notifies the changed event. The number
  /// format starts as "%.0f" for boolean, integer and two-state parameters
  /// connected first, else "%.1f".
  Objects::CParamDataToText& GetTextConverter() { return mText; }

  /// A gesture on the parameter; the end closes only what this control opened.
  void BeginCapture();
  void EndCapture();

  /// Fine mode multiplies the positions count by the fine factor while it is
  /// on: a count n becomes (n - 1) * factor + 1, and switching off divides
  /// back. On a continuous display (or without a parameter) only the flag
  /// changes; when the count cannot grow so far (the natural count of a
  /// stepped parameter caps it), the count stays and the flag stays off.
  void SetFineMode(bool on);
  bool IsFineMode() const { return mFineMode; }
  /// Below 1 becomes 1 (default 10); a change while fine mode is on
  /// re-applies the mode with the new factor.
  void SetFineFactor(int factor);
  int GetFineFactor() const { return mFineFactor; }

  // The control as the skin readers see it: the fine ratio is the fine
  // factor, the control value the position.
  void SetFineRatio(int ratio) override { SetFineFactor(ratio); }
  int GetFineRatio() const override { return GetFineFactor(); }
  double GetControlValue() const override { return GetPosition(); }
  void SetControlValue(double value) override { SetPosition(value); }
  Core::IEventProvider* GetControlValueChangedEvent() override { return &mPositionChanged; }

  bool IsEnabled() const { return mEnabled; }
  void SetEnabled(bool enabled) { mEnabled = enabled; }

  /// Notified after every change of the followed value.
  Core::IEventProvider* GetPositionChangedEvent() { return &mPositionChanged; }
  /// Notified when the positions or the followed parameter change.
  Core::IEventProvider* GetChangedEvent() { return &mChanged; }

private:
  /// The configuration whose positions count is the control's own and
  /// whose every setting tells the control.
  class CConfig : public CParamViewerConfig {
  public:
    explicit CConfig(CParamControl& owner) : mOwner(owner) {}
    void SetPositionsCount(int count) override { mOwner.SetPositionsCount(count); }
    int GetPositionsCount() const override { return mOwner.GetPositionsCount(); }
    // Each setting is stored by the plain configuration, then told.
    void SetResponseCurve(int code) override {
      CParamViewerConfig::SetResponseCurve(code);
      mOwner.OnConfigChanged();
    }
    void SetZoom(float zoom) override {
      CParamViewerConfig::SetZoom(zoom);
      mOwner.OnConfigChanged();
    }
    void SetOffset(float offset) override {
      CParamViewerConfig::SetOffset(offset);
      mOwner.OnConfigChanged();
    }
    void SetLogScale(bool on) override {
      CParamViewerConfig::SetLogScale(on);
      mOwner.OnConfigChanged();
    }
    void SetUseParameterCurve(bool on) override {
      CParamViewerConfig::SetUseParameterCurve(on);
      mOwner.OnConfigChanged();
    }
    void SetReverse(bool reversed) override {
      CParamViewerConfig::SetReverse(reversed);
      mOwner.OnConfigChanged();
    }
    void SetPositionsZoom(bool on) override {
      CParamViewerConfig::SetPositionsZoom(on);
      mOwner.OnConfigChanged();
    }
    void SetPositionsZoomBaseFactor(int factor) override {
      CParamViewerConfig::SetPositionsZoomBaseFactor(factor);
      mOwner.OnConfigChanged();
    }
    void SetMaxPositionsZoom(int zoom) override {
      CParamViewerConfig::SetMaxPositionsZoom(zoom);
      mOwner.OnConfigChanged();
    }

  private:
    CParamControl& mOwner;
  };

  /// The zoom in effect (at least 1) and the shift of the visible part,
  /// (zoom - 1) * offset; both finite.
  double Zoom() const;
  double ZoomShift() const;
  double Normalise(double value) const;
  double Denormalise(double position) const;
  void OnConfigChanged();
  void OnValueChanged();

  /// Shared with the posted announcements, so one that runs after the
  /// control is gone finds no owner.
  struct SPosted {
    std::atomic<bool> pending{false};
    CParamControl* owner = nullptr; // read and cleared on the UI thread only
  };
  void OnInfoChanged();
  void OnTextChanged() { mChanged.Notify(); }

  ICaptureParam* mParam = nullptr;
  int mStoredCount = 0; // 0: none stored
  bool mEnabled = true;
  bool mCapturing = false; // a gesture this control opened
  bool mFormatChosen = false;
  bool mFineMode = false;
  int mFineFactor = 10;
  CConfig mConfig{*this};
  Objects::CParamDataToText mText;
  Core::CEventProvider mPositionChanged;
  Core::CEventProvider mChanged;
  platform::gui::UiThread* mUi = nullptr; // the making thread's, if it is a UI thread
  std::shared_ptr<SPosted> mPosted = std::make_shared<SPosted>();
  Core::TCommand<CParamControl> mValueListener;
  Core::TCommand<CParamControl> mInfoListener;
  Core::TCommand<CParamControl> mTextListener;
};

} // namespace Wicker::DataModel::Controls
