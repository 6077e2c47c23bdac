#pragma once

#include "Wicker/Audio/DSP/CFilterProperties.h"

#include <vector>

namespace Wicker::Audio::DSP {

namespace detail {
/// A list of variation vectors seen as IConstVector of value vectors.
class CVariationList : public virtual Containers::IConstVector<Containers::IConstValueVector<double>> {
public:
  int GetCount() const override { return static_cast<int>(mVectors.size()); }
  const Containers::IConstValueVector<double>& GetItem(int index) const override {
    return mVectors[static_cast<std::size_t>(index)];
  }
  CDynamicParamsValues& At(int index) { return mVectors[static_cast<std::size_t>(index)]; }
  void Resize(int count) { mVectors.resize(static_cast<std::size_t>(count < 0 ? 0 : count)); }

private:
  std::vector<CDynamicParamsValues> mVectors;
};
} // namespace detail

/// The parameter movement of one block, as the plug-in core hands it to a
/// filter: start and end properties and per kind a list of variation vectors
/// (per-sample increments, first order first). Also the scratch copy the
/// stereo modulation filter scales. Audio thread once sized: CopyFrom and
/// ReleaseValues allocate only when counts grow.
class CFilterPropertiesVariations : public virtual IConstFilterPropertiesVariations {
public:
  CFilterPropertiesVariations() = default;
  CFilterPropertiesVariations(const CFilterPropertiesVariations&) = delete;
  CFilterPropertiesVariations& operator=(const CFilterPropertiesVariations&) = delete;

  const IConstFilterProperties& GetStartProperties() const override { return mStart; }
  const IConstFilterProperties& GetEndProperties() const override { return mEnd; }
  const Containers::IConstVector<Containers::IConstValueVector<double>>& GetVariations(int kind) const override;

  CFilterProperties& GetStartPropertiesForWriting() { return mStart; }
  CFilterProperties& GetEndPropertiesForWriting() { return mEnd; }
  /// Variation vector index of a kind, for writing (callers stay below the count).
  CDynamicParamsValues& GetVariation(int kind, int index) { return mLists[kind].At(index); }

  /// Sizes start and end from the filter's descriptions and every kind's
  /// list to count vectors (parameter vectors sized to the parameter count).
  void Init(const IFilter& filter, int count);
  /// Copies start and end (items shared) and every variation vector.
  void CopyFrom(const IConstFilterPropertiesVariations& other);
  /// Releases the items of the start and end properties.
  void ReleaseValues();
  /// The plug-in core's linear movement over count samples: first-order
  /// parameter variation (end - start) / count, higher orders 0.
  void SetLinearParamsRamp(int count);

private:
  CFilterProperties mStart;
  CFilterProperties mEnd;
  detail::CVariationList mLists[kKindCount];
};

} // namespace Wicker::Audio::DSP
