#pragma once
// The mapping between a parameter's values and the normalised positions a
// widget draws and edits: it follows one description (or none) and adds the
// skin's display options. Used alone by the skin readers and per axis by the
// curve and surface viewers, and inside every parameter viewer.

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/Controls/IParamViewerConfig.h"

namespace Wicker::DataModel::Controls {

/// One thread: the one that owns the widgets and changes the followed
/// description; events fire synchronously on it. Mapping reads allocate
/// nothing and take no lock.
class CParamViewerConfig : public virtual IParamViewerConfig, public virtual Core::IDisconnect {
public:
  explicit CParamViewerConfig(const Objects::IConstParamInfo* info = nullptr);
  ~CParamViewerConfig() override;
  CParamViewerConfig(const CParamViewerConfig&) = delete;
  CParamViewerConfig& operator=(const CParamViewerConfig&) = delete;

  /// Follows info (null only detaches): the positions count, range and
  /// spans are recomputed from it and on each of its change events; the
  /// config-changed then the info-changed event fire. A stepped (counted)
  /// description brings its natural count; a continuous one keeps the
  /// count there is (the skin's, or -1).
  void SetParamInfo(const Objects::IConstParamInfo* info);
  /// Stops following without any event.
  void Disconnect() override;

  /// Stores a count as SetPositionsCount does but notifies nothing (the
  /// fine mode's way back; the position follows at the next update).
  virtual void ApplyPositionsCount(int count);
  /// The natural count of a description: -1 for none or a real one, 2 for a
  /// boolean or two-state one, max - min + 1 for an integer one (-1 beyond
  /// a billion steps).
  static int NaturalPositionsCount(const Objects::IConstParamInfo* info);

  const Objects::IConstParamInfo* GetParamInfo() const override { return mInfo; }
  void SetPositionsCount(int count) override;
  int GetPositionsCount() const override { return mPositionsCount; }
  void ResetPositionsCount() override { SetPositionsCount(NaturalPositionsCount(mInfo)); }
  int GetZoomedPositionsCount() const override;
  double GetVisiblePositionsCount() const override;
  double GetPositionsZoomFactor() const override;
  void SetResponseCurve(int code) override;
  int GetResponseCurve() const override { return mResponseCurveCode; }
  void SetResponseCurveFunctions(const Math::IFunction* curve, const Math::IFunction* inverse) override;
  void SetZoom(double zoom) override;
  double GetZoom() const override { return mZoom; }
  Core::IEventProvider* GetZoomChangedEvent() override { return &mZoomChanged; }
  void SetOffset(double offset) override;
  double GetOffset() const override { return mOffset; }
  Core::IEventProvider* GetOffsetChangedEvent() override { return &mOffsetChanged; }
  void SetPositionsZoom(bool on) override { Change(mPositionsZoom, on); }
  bool GetPositionsZoom() const override { return mPositionsZoom; }
  void SetPositionsZoomBaseFactor(int factor) override { Change(mPositionsZoomBase, double(factor)); }
  int GetPositionsZoomBaseFactor() const override { return int(mPositionsZoomBase); }
  void SetMaxPositionsZoom(int zoom) override { Change(mMaxPositionsZoom, double(zoom)); }
  int GetMaxPositionsZoom() const override { return int(mMaxPositionsZoom); }
  void SetLogScale(bool on) override { Change(mLogScale, on); }
  bool GetLogScale() const override { return mLogScale; }
  void SetUseParameterCurve(bool on) override { Change(mUseParameterCurve, on); }
  bool GetUseParameterCurve() const override { return mUseParameterCurve; }
  void SetReverse(bool reversed) override;
  bool IsReverse() const override { return mReverse; }
  Core::IEventProvider* GetReverseChangedEvent() override { return &mReverseChanged; }
  double GetDefaultPosition(bool clamp) const override;
  double GetRangeStartPosition(bool clamp) const override;
  double GetRangeEndPosition(bool clamp) const override;
  double ValueToPosition(double value, bool clamp) const override;
  double PositionToValue(double position) const override;
  Core::IEventProvider* GetConfigChangedEvent() override { return &mConfigChanged; }
  Core::IEventProvider* GetParamInfoChangedEvent() override { return &mInfoChanged; }

private:
  template <class T> void Change(T& field, T value) {
    if (field == value)
      return;
    field = value;
    mConfigChanged.Notify();
  }
  void Recompute();
  int EffectiveCount(int count) const;
  double Normalise(double value) const;
  double Denormalise(double normalised) const;

  int mPositionsCount = -1; // in effect
  bool mReverse = false;
  bool mLogScale = false;
  const Objects::IConstParamInfo* mInfo = nullptr;
  Core::CEventProvider mReverseChanged;
  Core::CEventProvider mZoomChanged;
  Core::CEventProvider mOffsetChanged;
  Core::CEventProvider mConfigChanged;
  Core::CEventProvider mInfoChanged;
  int mResponseCurveCode;
  const Math::IFunction* mCurve;        // normalised value to position
  const Math::IFunction* mInverseCurve; // position to normalised value
  double mZoom = 1.0;
  double mOffset = 0.0;
  double mPositionsZoomBase = 1.0;
  double mMaxPositionsZoom = -1.0;
  double mMin = 0.0;
  double mMax = 0.0;
  double mInverseSpan = 0.0;
  double mInverseLogSpan = 0.0;
  double mRatio = 1.0;
  double mZoomShift = 0.0; // (zoom - 1) * offset, 0 when not finite
  double mInverseZoom = 1.0;
  Core::TCommand<CParamViewerConfig> mInfoListener;
  bool mPositionsZoom = false;
  bool mUseParameterCurve = true;
};

} // namespace Wicker::DataModel::Controls
