#pragma once
// How a data-bound widget shows its value: discrete positions, response
// curve, zoom and offset of the visible range, logarithmic scale, reversal;
// and the objects that hold one configuration per axis, a viewed value or
// images per state. The skin readers fill them; the controls read them.
// CParamViewerConfig.h holds the configuration itself.

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/DataModel/IDisconnectAndPause.h"

namespace Wicker::Graphics {
class ISharedBitmap;
}
namespace Wicker::Math {
class IFunction;
}
namespace Wicker::DataModel::Objects {
class IConstParamInfo;
}

namespace Wicker::DataModel::Controls {

/// How a widget maps a value of its description to a normalised position
/// in [0, 1] and back: discrete positions, response curve, reversal, zoom and
/// offset of the visible part, positions zoom, logarithmic scale and the
/// description's own position mapper.
class IParamViewerConfig : public virtual IReverse {
public:
  /// The followed description; null when none.
  virtual const Objects::IConstParamInfo* GetParamInfo() const = 0;
  /// -1: continuous; 0 is stored as 1; a stepped description's natural count
  /// caps it (negative counts become the natural count there).
  virtual void SetPositionsCount(int count) = 0;
  /// The count in effect.
  virtual int GetPositionsCount() const = 0;
  /// The natural count of the followed description.
  virtual void ResetPositionsCount() = 0;
  /// The count positions are quantised to: the count when it is 0 or less,
  /// else trunc(factor) * (count - 1) + 1 (at most the largest int).
  virtual int GetZoomedPositionsCount() const = 0;
  /// The positions visible through the zoom, which steps of wheels and keys
  /// divide by: the count when below 1, else factor * (count - 1) / zoom + 1.
  virtual double GetVisiblePositionsCount() const = 0;
  /// 1 unless positions zoom is on and the zoom is at least 1; then, with
  /// base b, the largest power of b not above the zoom (b > 1) or
  /// floor(zoom); at most the maximum positions zoom unless that is -1; at
  /// least 1.
  virtual double GetPositionsZoomFactor() const = 0;
  /// Both laws by code (6 linear); notifies even for the same code.
  virtual void SetResponseCurve(int code) = 0;
  virtual int GetResponseCurve() const = 0;
  /// Two laws of the caller's (not owned; null is the identity): the curve
  /// from normalised value to position and its inverse.
  virtual void SetResponseCurveFunctions(const Math::IFunction* curve, const Math::IFunction* inverse) = 0;
  /// Below 1, NaN or infinite is stored as 1.
  virtual void SetZoom(double zoom) = 0;
  virtual double GetZoom() const = 0;
  virtual Core::IEventProvider* GetZoomChangedEvent() = 0;
  /// 0 shows the start of the zoomed range, 1 its end.
  virtual void SetOffset(double offset) = 0;
  virtual double GetOffset() const = 0;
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
  /// Positions of the default, the start and the end of the range (reversal
  /// swaps the ends); 0 without a description.
  virtual double GetDefaultPosition(bool clamp) const = 0;
  virtual double GetRangeStartPosition(bool clamp) const = 0;
  virtual double GetRangeEndPosition(bool clamp) const = 0;
  /// The value's position: normalised, through the curve, reversed,
  /// quantised, zoomed and offset, then clamped into [0, 1] when asked.
  virtual double ValueToPosition(double value, bool clamp) const = 0;
  /// The value of a position (the way back, quantised to the positions and
  /// to the description's type); 0 without a description.
  virtual double PositionToValue(double position) const = 0;
  /// Every change of the mapping.
  virtual Core::IEventProvider* GetConfigChangedEvent() = 0;
  /// After a new description was followed.
  virtual Core::IEventProvider* GetParamInfoChangedEvent() = 0;
  virtual ~IParamViewerConfig() = default;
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

} // namespace Wicker::DataModel::Controls
