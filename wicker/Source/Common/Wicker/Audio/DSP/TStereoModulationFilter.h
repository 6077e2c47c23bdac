/*
 * Derives a stereo modulation effect from two mono filters by giving them phases of opposite sign,
 * computed from one spread parameter. The sign is applied on both paths by which values arrive:
 * SetInputValues for a whole set, and the variations of each block for movement within it. Both
 * paths work in the same scratch object, mVariations, first for the left filter and then for the
 * right, so each filter must be finished with it before it is rewritten. Init prepares the scratch
 * and has to come before either path is used.
 */
#pragma once

#include "Wicker/Audio/DSP/CFilterPropertiesVariations.h"
#include "Wicker/Audio/DSP/TStereoFromMonoFilter.h"
#include "Wicker/DataModel/Objects/CParamValueToText.h"

namespace Wicker::Audio::DSP {

/// A stereo filter whose two mono filters run with opposite modulation
/// phases: input parameter 6 ("Phase" of the mono filter) becomes "Spread"
/// (0..100 %, default 100); the left filter gets -0.25 x spread and the
/// right +0.25 x spread in its phase parameter. Same threading as the
/// filters; allocates in Init and, the first time, for a block's variations.
template <class M> class TStereoModulationFilter : public TStereoFromMonoFilter<M>, public virtual IFilter {
  using Base = TStereoFromMonoFilter<M>;
  // Zero-based, and used for both the description list and the parameter values, so the two must
  // keep the same order.
  static constexpr int kSpread = 6;

public:
  TStereoModulationFilter() { BuildInputs(this->GetLeft().GetInputParamInfos()); }
  // The source list already holds the spread at index 6; BuildInputs replaces it with an equal
  // record, so copying a copy changes nothing.
  TStereoModulationFilter(const TStereoModulationFilter& other) : IFilter(), Base(other) {
    BuildInputs(other.mInputParams);
  }
  TStereoModulationFilter& operator=(const TStereoModulationFilter&) = delete;
  ~TStereoModulationFilter() override = default;

  IFilter* Clone() const override { return new TStereoModulationFilter(*this); }
  void Init(double sampleRate, const CFilterSetup* setup) override {
    Base::Init(sampleRate, setup);
    // A null setup takes the default of CFilterSetup, which is 2 orders of variation.
    mVariations.Init(*this, setup != nullptr ? setup->VariationsCount : CFilterSetup().VariationsCount);
  }
  const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetInputParamInfos() const override {
    return mInputParams;
  }
  void SetInputValues(const IConstFilterProperties& properties) override {
    // The incoming properties are read-only, so the changed value goes into a copy.
    CFilterProperties& scratch = mVariations.GetStartPropertiesForWriting();
    scratch.CopyFrom(properties);
    CDynamicParamsValues& values = scratch.GetParamsValuesForWriting();
    // A spread of 100 becomes -25 for the left filter. The sign is then flipped in place for the
    // right one, giving 25, so the left filter has to be served first.
    values.SetValue(kSpread, values.GetValue(kSpread) * -0.25);
    this->GetLeft().SetInputValues(scratch);
    values.SetValue(kSpread, -values.GetValue(kSpread));
    this->GetRight().SetInputValues(scratch);
    // Released last, once both filters have taken their values from the scratch.
    scratch.ReleaseValues();
  }
  void Process(const CProcessBlock* block) override { Run(block, false); }
  bool ProcessWithoutInput(const CProcessBlock* block) override { return Run(block, true); }

  /// The scratch variations (for inspection).
  const CFilterPropertiesVariations& GetVariations() const { return mVariations; }

private:
  void BuildInputs(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& source) {
    mInputParams = source;
    // A mono filter with six or fewer parameters has no entry at this index, and its list is kept
    // as copied.
    if (mInputParams.GetCount() > kSpread) {
      // Replaced, not renamed: the spread has its own range, default and text.
      TDescriptionCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo> rebuilt;
      // All other entries are copied in place, so the count and every parameter index stay those
      // of the mono filter.
      for (int i = 0; i < mInputParams.GetCount(); ++i) {
        if (i == kSpread)
          rebuilt.Add(DataModel::Objects::CParamInfo(
              2, 0, 100, 100, "Spread", "%", "Stereo effect proportion",
              new DataModel::Objects::CParamValueToText("%.0f", false, "{value}")));
        else
          rebuilt.Add(mInputParams.At(i));
      }
      mInputParams = rebuilt;
    }
  }

  // The block's variations copied with the spread scaled by factor.
  const IConstFilterPropertiesVariations* Scaled(const IConstFilterPropertiesVariations* source, double factor) {
    if (source == nullptr)
      return nullptr;
    // Starts again from the caller's values on each call. Scaling the scratch a second time would
    // turn a spread of 100 into -25 and then -6.25 instead of 25.
    mVariations.CopyFrom(*source);
    // Start, end and the increments of every order take the same factor, so the movement keeps its
    // shape: from 0 to 100 in steps of 1 becomes, at 0.25, from 0 to 25 in steps of 0.25.
    for (CFilterProperties* p : {&mVariations.GetStartPropertiesForWriting(), &mVariations.GetEndPropertiesForWriting()}) {
      CDynamicParamsValues& v = p->GetParamsValuesForWriting();
      v.SetValue(kSpread, v.GetValue(kSpread) * factor);
    }
    const int n = mVariations.GetVariations(kKindParameter).GetCount();
    for (int i = 0; i < n; ++i) {
      CDynamicParamsValues& v = mVariations.GetVariation(kKindParameter, i);
      v.SetValue(kSpread, v.GetValue(kSpread) * factor);
    }
    // Points to the shared scratch, so the result is valid only until the next call of Scaled or
    // SetInputValues.
    return &mVariations;
  }

  bool Run(const CProcessBlock* block, bool withoutInput) {
    if (block == nullptr)
      return false;
    CProcessBlock left = *block;
    left.Variations = Scaled(block->Variations, -0.25);
    // The left filter must finish here, before the second Scaled call overwrites the variations it
    // reads. It gets the caller's stream collections as they are; only the right filter needs
    // adapters that bring channel 1 to index 0. Process returns nothing, so the comma expression
    // supplies false.
    const bool l = withoutInput ? this->GetLeft().ProcessWithoutInput(&left) : (this->GetLeft().Process(&left), false);

    CAudioStreamToStreams in(Base::Channel(block->Inputs, 1), false);
    CAudioStreamToStreams out(Base::Channel(block->Outputs, 1), false);
    CProcessBlock right = *block;
    right.Inputs = &in;
    right.Outputs = &out;
    right.Variations = Scaled(block->Variations, 0.25);
    const bool r =
        withoutInput ? this->GetRight().ProcessWithoutInput(&right) : (this->GetRight().Process(&right), false);
    // The scratch was filled only if the block carried variations. Both sides derive from the same
    // source pointer, so testing one covers both.
    if (right.Variations != nullptr) {
      mVariations.GetStartPropertiesForWriting().ReleaseValues();
      mVariations.GetEndPropertiesForWriting().ReleaseValues();
    }
    // Both results are already stored, so the short-circuit here skips no processing.
    return l || r;
  }

  TDescriptionCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo> mInputParams;
  // One scratch serves both channels and both value paths, which works because the owner
  // serialises all calls to a filter.
  CFilterPropertiesVariations mVariations;
};

} // namespace Wicker::Audio::DSP
