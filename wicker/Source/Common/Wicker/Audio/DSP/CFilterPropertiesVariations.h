#pragma once

#include "Wicker/Audio/DSP/CFilterProperties.h"

#include <vector>

namespace Wicker::Audio::DSP {

namespace detail {
/// A list of variation vectors seen as IConstVector of value vectors.
class CVariationList : public virtual Containers::IConstVector<Containers::IConstValueVector<double>> {
public:
  int GetCount() const override { return mCount; }
  const Containers::IConstValueVector<double>& GetItem(int index) const override {
    return mVectors[static_cast<std::size_t>(index)];
  }
  CDynamicParamsValues& At(int index) { return mVectors[static_cast<std::size_t>(index)]; }
  /// Shows count vectors; storage beyond them is kept for later (a list
  /// shrunk to no vector and grown back within its storage allocates nothing).
  void Resize(int count) {
    mCount = count < 0 ? 0 : count;
    if (static_cast<std::size_t>(mCount) > mVectors.size())
      mVectors.resize(static_cast<std::size_t>(mCount));
  }
  int GetStorage() const { return static_cast<int>(mVectors.size()); }

private:
  std::vector<CDynamicParamsValues> mVectors;
  int mCount = 0;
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

  // The plug-in core's double buffer: the start properties are the current
  // snapshot the filter reads, the end properties the next snapshot that
  // changes are written into (with their change flags).

  /// Sizes both snapshots to the filter's counts (values kept) and gives
  /// every kind slotCount vectors of its item count, then shows none.
  void Prepare(const IFilter& filter, int slotCount);
  /// As Prepare, after both snapshots took the filter's defaults; the next
  /// snapshot's flags cleared.
  void Reset(const IFilter& filter, int slotCount);
  CFilterProperties& GetNextPropertiesForWriting() { return mEnd; }
  /// Per-sample movement of a block of n samples (no allocation): for
  /// parameters flagged in the next snapshot (next - current) / n, for the
  /// other kinds 1 / n per flagged item (the crossfade step), 0 elsewhere;
  /// a kind without change shows no vector. n = 0 gives zeros.
  void ComputeVariations(int n);
  /// Folds the flagged changes into the current snapshot (items shared);
  /// the current snapshot keeps the flags unless clearCurrentFlags; the next
  /// snapshot's flags are cleared and no vector is shown.
  void CommitBlock(bool clearCurrentFlags);

private:
  CFilterProperties mStart;
  CFilterProperties mEnd;
  detail::CVariationList mLists[kKindCount];
};

} // namespace Wicker::Audio::DSP
