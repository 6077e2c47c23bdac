#pragma once

namespace Wicker::DataModel::Objects {

/// Maps a parameter value to a normalised position (0..1 over the range, for
/// knobs and sliders) and back.
class IParamPositionMapper {
public:
  virtual double ValueToPosition(double value) const = 0;
  virtual double PositionToValue(double position) const = 0;
  /// A new mapper with the same behaviour, owned by the caller.
  virtual IParamPositionMapper* Clone() const = 0;
  virtual ~IParamPositionMapper() = default;
};

} // namespace Wicker::DataModel::Objects
