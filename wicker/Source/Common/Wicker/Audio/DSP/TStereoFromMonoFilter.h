/*
 * Runs two instances of a mono filter as one stereo filter. Setup, input values and control calls
 * go to both instances, while Process hands each one a block narrowed to its own channel. The
 * output descriptions are built once, at construction, from the left instance; output values and
 * dirty flags are read from both instances through multiplexers that hold pointers to the
 * instances' own vectors. Those pointers shape the class: the instances are declared before
 * everything that refers to them, and RefreshOutputs points the value multiplexers at the current
 * vectors after both instances have refreshed.
 */
#pragma once

#include "Wicker/Audio/DSP/CAudioStreamToStreams.h"
#include "Wicker/Audio/DSP/CConstParamsValuesMux.h"
#include "Wicker/Audio/DSP/COutputDataSync.h"
#include "Wicker/PluginInfo/CProcessInfo.h"
#include "Wicker/Audio/DSP/IFilter.h"
#include "Wicker/Audio/DSP/TConstValueVectorMux.h"
#include "Wicker/Audio/DSP/TDescriptionCollection.h"
#include "Wicker/Audio/DSP/TMonoToStereoInfo.h"
#include "Wicker/Audio/DSP/TVectorMux.h"
#include "Wicker/DataModel/Objects/CCurveInfo.h"
#include "Wicker/DataModel/Objects/CCustomPropertyInfo.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/DataModel/Objects/CStringInfo.h"
#include "Wicker/DataModel/Objects/CSurfaceInfo.h"

namespace Wicker::Audio::DSP {

/// Two mono filters side by side: channel 0 to the left filter, channel 1
/// to the right. Both share one set of input values (the left filter's
/// descriptions); the outputs are presented twice, " (L)" then " (R)",
/// through multiplexers that copy nothing. Same threading as the filters.
template <class M> class TStereoFromMonoFilter : public virtual IFilter {
  using ParamOut = TMonoToStereoInfo<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>;
  using StringOut = TMonoToStereoInfo<DataModel::Objects::CStringInfo, DataModel::Objects::IConstStringInfo>;
  using CurveOut = TMonoToStereoInfo<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo>;
  using SurfaceOut = TMonoToStereoInfo<DataModel::Objects::CSurfaceInfo, DataModel::Objects::IConstSurfaceInfo>;
  using CustomOut = TMonoToStereoInfo<DataModel::Objects::CCustomPropertyInfo,
                                      DataModel::Objects::IConstCustomPropertyInfo>;

public:
  // Build runs in the constructor body, when both filters and all multiplexers already exist
  // through their member initialisers.
  TStereoFromMonoFilter() : mLeft(), mRight() { Build(); }
  // Only the two filters are copied from other. The multiplexers, the process description and the
  // sync are left out of the initialiser list, so their default initialisers run and bind them to
  // this object's filters; copying them would leave pointers into other, which may be deleted
  // first.
  TStereoFromMonoFilter(const TStereoFromMonoFilter& other) : IFilter(), mLeft(other.mLeft), mRight(other.mRight) {
    Build();
  }
  // Assignment is deleted because memberwise assignment would copy the multiplexers' pointers, and
  // these must keep pointing at this object's own filters.
  TStereoFromMonoFilter& operator=(const TStereoFromMonoFilter&) = delete;
  ~TStereoFromMonoFilter() override = default;

  // A subclass has to override this again, otherwise its clone would be a plain
  // TStereoFromMonoFilter.
  IFilter* Clone() const override { return new TStereoFromMonoFilter(*this); }
  const CFilterProductInfo& GetProductInfo() const override { return mLeft.GetProductInfo(); }
  /// Both filters get the setup with positive connected counts halved.
  void Init(double sampleRate, const CFilterSetup* setup) override {
    // The setup is copied because the caller's is const; a null setup becomes the defaults of
    // CFilterSetup. With 2 connected inputs each filter is told 1, while -1 fails the test below
    // and still means all channels.
    CFilterSetup half = setup != nullptr ? *setup : CFilterSetup();
    if (half.ConnectedInputs > 0)
      half.ConnectedInputs /= 2;
    if (half.ConnectedOutputs > 0)
      half.ConnectedOutputs /= 2;
    mLeft.Init(sampleRate, &half);
    mRight.Init(sampleRate, &half);
  }
  void Suspend() override {
    mLeft.Suspend();
    mRight.Suspend();
  }
  const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetInputParamInfos() const override {
    return mLeft.GetInputParamInfos();
  }
  const Containers::IConstVector<DataModel::Objects::IConstStringInfo>& GetInputStringInfos() const override {
    return mLeft.GetInputStringInfos();
  }
  const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& GetInputCurveInfos() const override {
    return mLeft.GetInputCurveInfos();
  }
  const Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo>& GetInputSurfaceInfos() const override {
    return mLeft.GetInputSurfaceInfos();
  }
  const Containers::IConstVector<DataModel::Objects::IConstCustomPropertyInfo>&
  GetInputCustomPropertyInfos() const override {
    return mLeft.GetInputCustomPropertyInfos();
  }
  // Both filters read the same properties object, so its indices must follow the left filter's
  // input descriptions. A subclass that wants the channels to differ overrides this and feeds each
  // filter separately.
  void SetInputValues(const IConstFilterProperties& properties) override {
    mLeft.SetInputValues(properties);
    mRight.SetInputValues(properties);
  }
  // The process description and the IO configuration are the same object, seen through two
  // interfaces, so their channel counts cannot disagree.
  const CProcessInfo& GetProcessInfo() const override { return mProcessInfo; }
  const IIOConfiguration& GetIOConfiguration() const override { return mProcessInfo; }
  std::int32_t GetTailSize() const override {
    // The longer tail wins, but -1 means an endless tail and has to be tested apart, since a plain
    // maximum would lose it: tails of 100 and -1 give -1, tails of 100 and 300 give 300.
    const std::int32_t l = mLeft.GetTailSize();
    if (l == -1)
      return -1;
    const std::int32_t r = mRight.GetTailSize();
    return r == -1 || r > l ? r : l;
  }
  std::int32_t GetLatency() const override {
    // The slower channel decides for both: latencies of 64 and 32 samples are reported as 64.
    const std::int32_t l = mLeft.GetLatency();
    const std::int32_t r = mRight.GetLatency();
    return l > r ? l : r;
  }
  void Process(const CProcessBlock* block) override {
    if (block == nullptr)
      return;
    // The channels run one after the other on the calling thread, left first.
    for (int c = 0; c < 2; ++c) {
      // The adapters present a single stream as a collection, so each filter finds its channel at
      // index 0. They live on the stack for one pass of the loop, so a filter must not keep the
      // pointers after Process returns. A missing channel, such as channel 1 of a mono collection,
      // is passed to the adapter as null.
      CAudioStreamToStreams in(Channel(block->Inputs, c), false);
      CAudioStreamToStreams out(Channel(block->Outputs, c), false);
      // The copy keeps the caller's block unchanged and carries the sample count, variations and
      // host fields over to each filter as they are.
      CProcessBlock b = *block;
      b.Inputs = &in;
      b.Outputs = &out;
      Filter(c).Process(&b);
    }
  }
  bool ProcessWithoutInput(const CProcessBlock* block) override {
    if (block == nullptr)
      return false;
    bool produced = false;
    for (int c = 0; c < 2; ++c) {
      CAudioStreamToStreams out(Channel(block->Outputs, c), false);
      CProcessBlock b = *block;
      b.Outputs = &out;
      // The call stands left of the || on purpose: with produced first, a left channel that held
      // signal would short-circuit the expression and the right filter would skip the block,
      // leaving its state behind. One channel with signal is enough for true.
      produced = Filter(c).ProcessWithoutInput(&b) || produced;
    }
    return produced;
  }
  void Reset() override {
    mLeft.Reset();
    mRight.Reset();
  }
  // Bypass counts as handled only when both filters handle it, as one answer has to hold for both
  // channels.
  bool HandlesBypass() const override { return mLeft.HandlesBypass() && mRight.HandlesBypass(); }
  void SetBypass(bool bypass) override {
    mLeft.SetBypass(bypass);
    mRight.SetBypass(bypass);
  }
  Serialization::ISerializable* GetInternalState() override { return nullptr; }
  // Null tells the plug-in core to use its own sync; the multiplexed one is offered only when
  // HasAny reports something to forward to.
  IOutputDataSync* GetOutputDataSync() override { return mSync.HasAny() ? &mSync : nullptr; }
  void SyncOutputs() override {
    mLeft.SyncOutputs();
    mRight.SyncOutputs();
  }
  void RefreshOutputs() override {
    // Both filters refresh before any source is read again, because the refresh is what may
    // replace the vectors.
    mLeft.RefreshOutputs();
    mRight.RefreshOutputs();
    // Values may live in new vectors after a refresh; the string values and
    // the dirty flags keep the vectors they were built with.
    mOutputParamsValues.SetSources(&mLeft.GetOutputParamsValues(), &mRight.GetOutputParamsValues());
    mPrivateOutputParamsValues.SetSources(&mLeft.GetPrivateOutputParamsValues(),
                                          &mRight.GetPrivateOutputParamsValues());
    mCurveValues.SetSources(&mLeft.GetOutputCurveValues(), &mRight.GetOutputCurveValues());
    mSurfaceValues.SetSources(&mLeft.GetOutputSurfaceValues(), &mRight.GetOutputSurfaceValues());
    mCustomValues.SetSources(&mLeft.GetOutputCustomPropertyValues(), &mRight.GetOutputCustomPropertyValues());
  }
  const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetOutputParamInfos() const override {
    return mOutputParams;
  }
  // The multiplexer object stays the same for the life of the filter, even when RefreshOutputs
  // changes its sources, so a reference obtained here remains usable.
  const Containers::IConstValueVector<double>& GetOutputParamsValues() const override { return mOutputParamsValues; }
  const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetPrivateOutputParamInfos() const override {
    return mPrivateOutputParams;
  }
  const Containers::IConstValueVector<double>& GetPrivateOutputParamsValues() const override {
    return mPrivateOutputParamsValues;
  }
  const Containers::IConstVector<DataModel::Objects::IConstStringInfo>& GetOutputStringInfos() const override {
    return mOutputStrings;
  }
  const Containers::IConstValueVector<const char*>& GetOutputStringValues() const override { return mStringValues; }
  Containers::IVector<Core::IDirty>& GetOutputStringDirtyFlags() override { return mStringFlags; }
  const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& GetOutputCurveInfos() const override {
    return mOutputCurves;
  }
  const Containers::IConstValueVector<const Math::IFunction&>& GetOutputCurveValues() const override {
    return mCurveValues;
  }
  Containers::IVector<Core::IDirty>& GetOutputCurveDirtyFlags() override { return mCurveFlags; }
  const Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo>& GetOutputSurfaceInfos() const override {
    return mOutputSurfaces;
  }
  const Containers::IConstValueVector<const Math::IBinaryFunction&>& GetOutputSurfaceValues() const override {
    return mSurfaceValues;
  }
  Containers::IVector<Core::IDirty>& GetOutputSurfaceDirtyFlags() override { return mSurfaceFlags; }
  const Containers::IConstVector<DataModel::Objects::IConstCustomPropertyInfo>&
  GetOutputCustomPropertyInfos() const override {
    return mOutputCustom;
  }
  const Containers::IConstValueVector<const DataModel::Objects::IDynamicPropertyValue&>&
  GetOutputCustomPropertyValues() const override {
    return mCustomValues;
  }
  Containers::IVector<Core::IDirty>& GetOutputCustomPropertyDirtyFlags() override { return mCustomFlags; }
  std::int32_t GetReservedValue() const override { return 0; }
  std::int32_t GetReservedIndex() const override { return -1; }

  M& GetLeft() { return mLeft; }
  M& GetRight() { return mRight; }
  const M& GetLeft() const { return mLeft; }
  const M& GetRight() const { return mRight; }

protected:
  // Every channel other than 0 selects the right filter; callers pass 0 or 1.
  M& Filter(int channel) { return channel == 0 ? mLeft : mRight; }
  /// Stream c of a collection, or null when the collection lacks it.
  static IAudioStream* Channel(AudioStreams* streams, int c) {
    // Covers both a null collection and one with too few streams. Only the upper bound is checked,
    // so c must not be negative. The stream still belongs to the collection.
    return streams != nullptr && c < streams->GetCount() ? &streams->GetItem(c) : nullptr;
  }

private:
  // With the default range every source entry appears twice, the whole left list before the whole
  // right list. This matches the multiplexers: with 3 strings per filter, index 4 is described as
  // the second string with " (R)" and its value is read from the right filter at 4 - 3 = 1. The
  // match relies on both filters having equally many outputs, as the descriptions come from the
  // left one only.
  void Build() {
    mOutputParams.Build(mLeft.GetOutputParamInfos());
    mPrivateOutputParams.Build(mLeft.GetPrivateOutputParamInfos());
    mOutputStrings.Build(mLeft.GetOutputStringInfos());
    mOutputCurves.Build(mLeft.GetOutputCurveInfos());
    mOutputSurfaces.Build(mLeft.GetOutputSurfaceInfos());
    mOutputCustom.Build(mLeft.GetOutputCustomPropertyInfos());
  }

  // The two filters must stay the first members. Members are initialised in declaration order, and
  // the initialisers below call into both filters and store pointers to what they return.
  M mLeft;
  M mRight;
  // Descriptions are owned copies, because their names differ from the mono filter's; they stay as
  // Build made them.
  ParamOut mOutputParams;
  ParamOut mPrivateOutputParams;
  StringOut mOutputStrings;
  CurveOut mOutputCurves;
  SurfaceOut mOutputSurfaces;
  CustomOut mOutputCustom;
  // The multiplexers own nothing. They are destroyed before the filters they point into, since
  // destruction runs in reverse order of declaration.
  CConstParamsValuesMux mOutputParamsValues{&mLeft.GetOutputParamsValues(), &mRight.GetOutputParamsValues()};
  CConstParamsValuesMux mPrivateOutputParamsValues{&mLeft.GetPrivateOutputParamsValues(),
                                                   &mRight.GetPrivateOutputParamsValues()};
  Containers::TConstValueVectorMux<const char*> mStringValues{&mLeft.GetOutputStringValues(),
                                                              &mRight.GetOutputStringValues()};
  Containers::TConstValueVectorMux<const Math::IFunction&> mCurveValues{&mLeft.GetOutputCurveValues(),
                                                                        &mRight.GetOutputCurveValues()};
  Containers::TConstValueVectorMux<const Math::IBinaryFunction&> mSurfaceValues{&mLeft.GetOutputSurfaceValues(),
                                                                                &mRight.GetOutputSurfaceValues()};
  Containers::TConstValueVectorMux<const DataModel::Objects::IDynamicPropertyValue&> mCustomValues{
      &mLeft.GetOutputCustomPropertyValues(), &mRight.GetOutputCustomPropertyValues()};
  // Writable, unlike the values: these present the filters' own flag objects, so a flag changed
  // through them is changed in the filter.
  Containers::TVectorMux<Core::IDirty> mStringFlags{&mLeft.GetOutputStringDirtyFlags(),
                                                    &mRight.GetOutputStringDirtyFlags()};
  Containers::TVectorMux<Core::IDirty> mCurveFlags{&mLeft.GetOutputCurveDirtyFlags(), &mRight.GetOutputCurveDirtyFlags()};
  Containers::TVectorMux<Core::IDirty> mSurfaceFlags{&mLeft.GetOutputSurfaceDirtyFlags(),
                                                     &mRight.GetOutputSurfaceDirtyFlags()};
  Containers::TVectorMux<Core::IDirty> mCustomFlags{&mLeft.GetOutputCustomPropertyDirtyFlags(),
                                                    &mRight.GetOutputCustomPropertyDirtyFlags()};
  // The process description lists its channels in writable form only.
  std::int32_t mInputCount = 2 * const_cast<CProcessInfo&>(mLeft.GetProcessInfo()).GetInputs().GetCount();
  std::int32_t mOutputCount = 2 * const_cast<CProcessInfo&>(mLeft.GetProcessInfo()).GetOutputs().GetCount();
  // Needs the two counts above it already initialised, so it must stay below them. A mono filter
  // with one input and one output gives a description with 2 and 2.
  CProcessInfo mProcessInfo{mInputCount, mOutputCount};
  COutputDataSyncMux mSync{&mLeft, &mRight};
};

} // namespace Wicker::Audio::DSP
