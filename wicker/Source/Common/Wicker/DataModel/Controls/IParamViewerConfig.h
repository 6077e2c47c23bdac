#pragma once
// How a data-bound widget shows its value: discrete positions, response
// curve, zoom and offset of the visible range, logarithmic scale, reversal;
// and the objects that hold one configuration per axis, a viewed value or
// images per state. The skin readers fill them; the controls read them.

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/DataModel/IDisconnectAndPause.h"

namespace Wicker::Graphics {
class ISharedBitmap;
}

namespace Wicker::DataModel::Controls {

class IParamViewerConfig : public virtual IReverse {
public:
  /// -1: continuous.
  virtual void SetPositionsCount(int count) = 0;
  virtual int GetPositionsCount() const = 0;
  virtual void SetResponseCurve(int code) = 0;
  virtual int GetResponseCurve() const = 0;
  virtual void SetZoom(float zoom) = 0;
  virtual float GetZoom() const = 0;
  virtual Core::IEventProvider* GetZoomChangedEvent() = 0;
  virtual void SetOffset(float offset) = 0;
  virtual float GetOffset() const = 0;
  virtual Core::IEventProvider* GetOffsetChangedEvent() = 0;
  virtual void SetPositionsZoom(bool on) = 0;
  virtual bool GetPositionsZoom() const = 0;
  virtual void SetPositionsZoomBaseFactor(int factor) = 0;
  virtual int GetPositionsZoomBaseFactor() const = 0;
  virtual void SetMaxPositionsZoom(int zoom) = 0;
  virtual int GetMaxPositionsZoom() const = 0;
  virtual void SetLogScale(bool on) = 0;
  virtual bool GetLogScale() const = 0;
  virtual void SetUseParameterCurve(bool on) = 0;
  virtual bool GetUseParameterCurve() const = 0;
};

/// A viewer of one value in 0..1.
class IParamViewer {
public:
  virtual IParamViewerConfig& GetViewerConfig() = 0;
  virtual double GetViewedValue() const = 0;
  virtual Core::IEventProvider* GetViewedValueChangedEvent() = 0;
  virtual ~IParamViewer() = default;
};

/// A control of one value in 0..1 shown through a viewer configuration,
/// with a fine-adjustment ratio; its value changes are gestures of its
/// capture.
class IParamControl {
public:
  virtual IParamViewerConfig& GetViewerConfig() = 0;
  virtual void SetFineRatio(int ratio) = 0;
  virtual int GetFineRatio() const = 0;
  virtual double GetControlValue() const = 0;
  virtual void SetControlValue(double value) = 0;
  virtual Core::IEventProvider* GetControlValueChangedEvent() = 0;
  virtual ~IParamControl() = default;
};

/// A curve viewer: an x and a y configuration and an orientation.
class IXYViewer {
public:
  virtual IParamViewerConfig& GetXConfig() = 0;
  virtual IParamViewerConfig& GetYConfig() = 0;
  virtual void SetVertical(bool vertical) = 0;
  virtual bool IsVertical() const = 0;
  virtual ~IXYViewer() = default;
};

class IXYZViewer {
public:
  /// axis 0, 1, 2: x, y, z.
  virtual IParamViewerConfig& GetConfig(int axis) = 0;
  virtual ~IXYZViewer() = default;
};

/// The images of a widget per state (0 disabled, 1 normal, 2 focus,
/// 3 hover, 4 pushed).
class IStateImageList {
public:
  /// Takes over image and mouseMask (either may be null); transparency 1
  /// installs the image with its alpha.
  virtual void SetStateImage(int index, Graphics::ISharedBitmap* image, Graphics::ISharedBitmap* mouseMask,
                             int transparency) = 0;
  /// Redraws with the images now held.
  virtual void UpdateImages() = 0;
  virtual ~IStateImageList() = default;
};

/// The configuration as plain values; changes of zoom, offset and reversal
/// are notified.
class CParamViewerConfig : public IParamViewerConfig {
public:
  void SetPositionsCount(int count) override { mPositionsCount = count; }
  int GetPositionsCount() const override { return mPositionsCount; }
  void SetResponseCurve(int code) override { mResponseCurve = code; }
  int GetResponseCurve() const override { return mResponseCurve; }
  void SetZoom(float zoom) override { Change(mZoom, zoom, mZoomChanged); }
  float GetZoom() const override { return mZoom; }
  Core::IEventProvider* GetZoomChangedEvent() override { return &mZoomChanged; }
  void SetOffset(float offset) override { Change(mOffset, offset, mOffsetChanged); }
  float GetOffset() const override { return mOffset; }
  Core::IEventProvider* GetOffsetChangedEvent() override { return &mOffsetChanged; }
  void SetPositionsZoom(bool on) override { mPositionsZoom = on; }
  bool GetPositionsZoom() const override { return mPositionsZoom; }
  void SetPositionsZoomBaseFactor(int factor) override { mPositionsZoomBaseFactor = factor; }
  int GetPositionsZoomBaseFactor() const override { return mPositionsZoomBaseFactor; }
  void SetMaxPositionsZoom(int zoom) override { mMaxPositionsZoom = zoom; }
  int GetMaxPositionsZoom() const override { return mMaxPositionsZoom; }
  void SetLogScale(bool on) override { mLogScale = on; }
  bool GetLogScale() const override { return mLogScale; }
  void SetUseParameterCurve(bool on) override { mUseParameterCurve = on; }
  bool GetUseParameterCurve() const override { return mUseParameterCurve; }
  void SetReverse(bool reversed) override { Change(mReverse, reversed, mReverseChanged); }
  bool IsReverse() const override { return mReverse; }
  Core::IEventProvider* GetReverseChangedEvent() override { return &mReverseChanged; }

private:
  template <class T> static void Change(T& field, T value, Core::CEventProvider& event) {
    // NaN never equals itself: it is stored and notified like any change.
    if (field == value)
      return;
    field = value;
    event.Notify();
  }
  int mPositionsCount = -1;
  int mResponseCurve = 6; // linear, as an element without "response_curve" reads
  float mZoom = 1.0f;
  float mOffset = 0.0f;
  bool mPositionsZoom = false;
  int mPositionsZoomBaseFactor = 1;
  int mMaxPositionsZoom = -1;
  bool mLogScale = false;
  bool mUseParameterCurve = true;
  bool mReverse = false;
  Core::CEventProvider mZoomChanged;
  Core::CEventProvider mOffsetChanged;
  Core::CEventProvider mReverseChanged;
};

} // namespace Wicker::DataModel::Controls
