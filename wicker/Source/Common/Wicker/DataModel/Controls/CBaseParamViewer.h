#pragma once
// The read side of the parameter controllers: it follows one parameter (or
// none), read only, and presents its value as a normalised position in
// [0, 1] over its range through a viewer configuration, counted in
// positions. Texts go through the parameter's own formatting: a template
// over its description ("{text_value} {unit}" unless set otherwise), so
// enumerations show their names and numbers their units and precision.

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
/// waits on the UI.
class CBaseParamViewer : public Core::IDisconnect, public IParamViewer {
public:
  explicit CBaseParamViewer(IConstCaptureParam* param = nullptr);
  ~CBaseParamViewer() override;
  CBaseParamViewer(const CBaseParamViewer&) = delete;
  CBaseParamViewer& operator=(const CBaseParamViewer&) = delete;

  IConstCaptureParam* GetParam() const { return mParam; }
  void Disconnect() override { SetParam(nullptr); }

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
  /// reversal, zoom and offset, positions zoom, a logarithmic scale and the
  /// parameter's own position mapper (used unless turned off). Every change
  /// notifies the changed event and, for a different position, the position
  /// event.
  IParamViewerConfig& GetViewerConfig() override { return mConfig; }

  /// The value's place in its range through the viewer configuration:
  /// normalised (log scale, else the parameter's mapper, else linearly),
  /// curved, reversed, quantised to the zoomed positions, zoomed and offset,
  /// then clamped into [0, 1]; 0 without a parameter or for an empty range.
  double GetPosition() const;
  /// The value a position stands for: the inverse of GetPosition (the
  /// position clamped and snapped to the zoomed positions), then snapped to
  /// the parameter's type; 0 without a parameter.
  double PositionToValue(double position) const;
  /// The text template's text for a value ("" without a parameter).
  std::string ValueToText(double value) const;
  /// The current value's text ("" without a parameter).
  std::string GetText() const;
  /// The template and number settings of the texts; a change of them (or
  /// of the followed description) notifies the changed event. The number
  /// format starts as "%.0f" for boolean, integer and two-state parameters
  /// followed first, else "%.1f".
  Objects::CParamDataToText& GetTextConverter() { return mText; }
  const Objects::CParamDataToText& GetTextConverter() const { return mText; }

  /// Notified after every change of the followed value.
  Core::IEventProvider* GetPositionChangedEvent() { return &mPositionChanged; }
  /// Notified when the positions or the followed parameter change.
  Core::IEventProvider* GetChangedEvent() { return &mChanged; }

  // The viewer as the skin readers see it: the viewed value is the position.
  double GetViewedValue() const override { return GetPosition(); }
  Core::IEventProvider* GetViewedValueChangedEvent() override { return &mPositionChanged; }

protected:
  /// Follows param (null stops following); the changed and position events
  /// follow a new parameter, stopping notifies nothing. The connections of
  /// the viewers and controls come through here.
  void SetParam(IConstCaptureParam* param);

private:
  /// The configuration whose positions count is the viewer's own and
  /// whose every setting tells the viewer.
  class CConfig : public CParamViewerConfig {
  public:
    explicit CConfig(CBaseParamViewer& owner) : mOwner(owner) {}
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
    CBaseParamViewer& mOwner;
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
  /// viewer is gone finds no owner.
  struct SPosted {
    std::atomic<bool> pending{false};
    CBaseParamViewer* owner = nullptr; // read and cleared on the UI thread only
  };
  void OnInfoChanged();
  void OnTextChanged() { mChanged.Notify(); }

  IConstCaptureParam* mParam = nullptr;
  int mStoredCount = 0; // 0: none stored
  bool mFormatChosen = false;
  CConfig mConfig{*this};
  Objects::CParamDataToText mText;
  Core::CEventProvider mPositionChanged;
  Core::CEventProvider mChanged;
  platform::gui::UiThread* mUi = nullptr; // the making thread's, if it is a UI thread
  std::shared_ptr<SPosted> mPosted = std::make_shared<SPosted>();
  Core::TCommand<CBaseParamViewer> mValueListener;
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
