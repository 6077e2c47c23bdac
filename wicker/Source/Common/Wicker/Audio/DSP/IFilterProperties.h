#pragma once

#include "Wicker/Containers/IConstValueVector.h"
#include "Wicker/Containers/IConstVector.h"
#include "Wicker/Core/IDirty.h"

namespace Wicker::Math {
class IFunction;
class IBinaryFunction;
} // namespace Wicker::Math
namespace Wicker::DataModel::Objects {
class IDynamicPropertyValue;
}

namespace Wicker::Audio::DSP {

/// Kinds of filter inputs, in this order everywhere.
enum FilterInputKind : int {
  kKindParameter = 0,
  kKindString = 1,
  kKindCurve = 2,
  kKindSurface = 3,
  kKindCustomProperty = 4,
  kKindCount = 5
};

/// One value of every input of a filter, with a change flag per value
/// (read-only view). Items of the four object kinds are shared, not
/// copied; an empty slot reads null.
class IConstFilterProperties {
public:
  virtual const Containers::IConstValueVector<double>& GetParamsValues() const = 0;
  virtual const Containers::IConstValueVector<const char*>& GetStringsValues() const = 0;
  virtual const Containers::IConstValueVector<const Math::IFunction*>& GetCurvesValues() const = 0;
  virtual const Containers::IConstValueVector<const Math::IBinaryFunction*>& GetSurfacesValues() const = 0;
  virtual const Containers::IConstValueVector<const DataModel::Objects::IDynamicPropertyValue*>&
  GetCustomPropertiesValues() const = 0;
  /// The change flags of one kind (0..4); an empty vector for other kinds.
  virtual const Containers::IConstVector<Core::IDirty>& GetChanges(int kind) const = 0;
  /// True when at least one flag of that kind is set.
  virtual bool HasChanges(int kind) const = 0;
  virtual ~IConstFilterProperties() = default;
};

/// The parameter movement of one block: the start and end values and, per
/// kind, the list of variation vectors (per-sample increments of one order
/// each, first order first; kind 0: parameters).
class IConstFilterPropertiesVariations {
public:
  virtual const IConstFilterProperties& GetStartProperties() const = 0;
  virtual const IConstFilterProperties& GetEndProperties() const = 0;
  virtual const Containers::IConstVector<Containers::IConstValueVector<double>>& GetVariations(int kind) const = 0;
  virtual ~IConstFilterPropertiesVariations() = default;
};

} // namespace Wicker::Audio::DSP
