#pragma once
// What the 3-D data objects read of their axes, curves and surfaces: the
// operations of these names of the parameter-viewer configuration and of
// the curve and surface viewers. The objects hold them through these interfaces (not owned) until
// those classes exist; positions are axis positions, 0..1 over the range.
#include "Wicker/Core/IEventProvider.h"

namespace Wicker::DataModel::GUIWidgets {

class I3DAxisConfig {
public:
  /// The positions count with the positions zoom applied; -1 continuous.
  virtual int GetZoomedPositionsCount() const = 0;
  /// The visible positions count (zoom applied); below 1 for a continuous axis.
  virtual double GetPositionsCount() const = 0;
  virtual double GetRangeStartPosition(bool clamp) const = 0;
  virtual double GetRangeEndPosition(bool clamp) const = 0;
  /// The position of the parameter's default; 0 without a parameter.
  virtual double GetDefaultPosition(bool clamp) const = 0;
  virtual Core::IEventProvider* GetConfigChangedEvent() = 0;
  virtual ~I3DAxisConfig() = default;
};

class I3DCurveSource {
public:
  /// The parameter axis and the value axis.
  virtual I3DAxisConfig& GetXAxisConfig() = 0;
  virtual I3DAxisConfig& GetYAxisConfig() = 0;
  /// The value-axis position of the curve at a parameter-axis position.
  virtual double GetPositionAt(double position, bool clamp) const = 0;
  virtual Core::IEventProvider* GetChangedEvent() = 0;
  virtual ~I3DCurveSource() = default;
};

class I3DSurfaceSource {
public:
  virtual I3DAxisConfig& GetXAxisConfig() = 0;
  virtual I3DAxisConfig& GetYAxisConfig() = 0;
  virtual I3DAxisConfig& GetValueAxisConfig() = 0;
  /// The value-axis position of the surface at an x and a y position; 0
  /// without a surface.
  virtual double GetPositionAt(double x, double y, bool clamp) const = 0;
  virtual Core::IEventProvider* GetChangedEvent() = 0;
  virtual ~I3DSurfaceSource() = default;
};

} // namespace Wicker::DataModel::GUIWidgets
