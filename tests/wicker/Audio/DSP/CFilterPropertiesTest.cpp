/*
 * Checks how a filter's values and their change flags are set up, copied and ramped.
 * InitFromFilter takes the defaults from the filter's descriptions and flags them, ClearChanges
 * drops the flags, and CopyFrom carries values and flags into another object.
 * CFilterPropertiesVariations adds a start set, an end set and the steps between them. String and
 * curve items are held by shared pointers, and the copy test follows who keeps them alive.
 */
#include "Wicker/Audio/DSP/CFilterProperties.h"

#include "WickerTestFilter.h"

#include "Wicker/Audio/DSP/CFilterPropertiesVariations.h"
#include "Wicker/Audio/DSP/CBaseCoreDSPFilter.h"
#include "Wicker/PluginInfo/CFilterProductInfo.h"
#include "Wicker/PluginInfo/CProcessInfo.h"
#include "Wicker/Math/CConstantFunction.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace Wicker::Audio::DSP;

namespace {

class CTwoParams : public lmx::test::CTestFilter {
public:
  CTwoParams() {
    GetInputParamsCollection().Add(Wicker::DataModel::Objects::CParamInfo(2, 0, 1, 0.25, "x"));
    GetInputParamsCollection().Add(Wicker::DataModel::Objects::CParamInfo(2, 0, 1, 0.75, "y"));
  }
  // A filter that also declares a string and a curve input.
  void AddObjects() {
    // The tests that need only parameters leave this out, so that their string and curve kinds
    // stay empty.
    GetInputStringsCollection().Add(Wicker::DataModel::Objects::CStringInfo("label", "", "abc"));
    GetInputCurvesCollection().Add(Wicker::DataModel::Objects::CCurveInfo("law", ""));
  }
  IFilter* Clone() const override { return new CTwoParams(*this); }
};

} // namespace

TEST(CFilterProperties, InitFromFilterFlagsEveryValue) {
  CTwoParams f;
  CFilterProperties p;
  p.InitFromFilter(f);
  EXPECT_EQ(p.GetParamsValues().GetCount(), 2);
  EXPECT_EQ(p.GetParamsValues().GetValue(1), 0.75);
  EXPECT_TRUE(p.HasChanges(kKindParameter));
  // A kind without values has nothing to flag, so it reports no changes even straight after the
  // set-up.
  for (int kind = kKindString; kind < kKindCount; ++kind) {
    EXPECT_FALSE(p.HasChanges(kind)) << kind; // no values of those kinds
    EXPECT_EQ(p.GetChanges(kind).GetCount(), 0);
  }
  EXPECT_EQ(p.GetCurvesValues().GetCount(), 0);
  p.ClearChanges();
  EXPECT_FALSE(p.HasChanges(kKindParameter));
  // Asking for kind 7 has to give a plain answer, no changes and an empty vector, and not an index
  // error.
  EXPECT_FALSE(p.HasChanges(7));
  EXPECT_EQ(p.GetChanges(7).GetCount(), 0);
}

TEST(CFilterProperties, InitFromFilterStoresObjectDefaults) {
  CTwoParams f;
  f.AddObjects();
  CFilterProperties p;
  p.InitFromFilter(f);
  ASSERT_EQ(p.GetStringsValues().GetCount(), 1);
  EXPECT_STREQ(p.GetStringsValues().GetValue(0), "abc");
  ASSERT_EQ(p.GetCurvesValues().GetCount(), 1);
  // The curve was declared without a default of its own, yet a curve object must be there to read.
  ASSERT_NE(p.GetCurvesValues().GetValue(0), nullptr);
  // A copy of the description's default, not the description's own object.
  EXPECT_NE(p.GetCurvesValues().GetValue(0), f.GetInputCurveInfos().GetItem(0).GetDefaultCurve());
  EXPECT_TRUE(p.HasChanges(kKindString));
  EXPECT_TRUE(p.HasChanges(kKindCurve));
  EXPECT_FALSE(p.HasChanges(kKindSurface));
  p.ClearChanges();
  for (int kind = 0; kind < kKindCount; ++kind)
    EXPECT_FALSE(p.HasChanges(kind));
}

TEST(CFilterProperties, CopySharesItemsThatOutliveTheSourcesRelease) {
  CFilterProperties b;
  // A source of another implementation, built by hand.
  struct CSource : IConstFilterProperties {
    CParamsValues params{1, nullptr};
    detail::TSharedItemVector<Wicker::Core::CCharString, const char*> strings;
    detail::TSharedItemVector<Wicker::Math::IFunction, const Wicker::Math::IFunction*> curves;
    detail::TSharedItemVector<Wicker::Math::IBinaryFunction, const Wicker::Math::IBinaryFunction*> surfaces;
    detail::TSharedItemVector<Wicker::DataModel::Objects::IDynamicPropertyValue,
                              const Wicker::DataModel::Objects::IDynamicPropertyValue*>
        custom;
    detail::CChangeFlags flags;
    const Wicker::Containers::IConstValueVector<double>& GetParamsValues() const override { return params; }
    const Wicker::Containers::IConstValueVector<const char*>& GetStringsValues() const override { return strings; }
    const Wicker::Containers::IConstValueVector<const Wicker::Math::IFunction*>& GetCurvesValues() const override {
      return curves;
    }
    const Wicker::Containers::IConstValueVector<const Wicker::Math::IBinaryFunction*>&
    GetSurfacesValues() const override {
      return surfaces;
    }
    const Wicker::Containers::IConstValueVector<const Wicker::DataModel::Objects::IDynamicPropertyValue*>&
    GetCustomPropertiesValues() const override {
      return custom;
    }
    // Every kind gets the same flags, so the single dirty flag set below shows up for parameters
    // as well as for strings and curves.
    const Wicker::Containers::IConstVector<Wicker::Core::IDirty>& GetChanges(int) const override { return flags; }
    bool HasChanges(int) const override { return flags.Any(); }
  } foreign;
  foreign.strings.Resize(1);
  foreign.strings.SetItem(0, std::make_shared<const Wicker::Core::CCharString>("text"));
  foreign.curves.Resize(1);
  foreign.curves.SetItem(0, std::make_shared<const Wicker::Math::CConstantFunction>(4.0));
  foreign.flags.Resize(1);
  // This flag has to survive both copies, from foreign to source and from source to b, where it is
  // checked.
  foreign.flags.GetItem(0).SetDirty();

  CFilterProperties source;
  source.CopyFrom(foreign); // foreign items are copied
  EXPECT_STREQ(source.GetStringsValues().GetValue(0), "text");
  // EXPECT_EQ and EXPECT_NE compare C strings by address, so this shows a second copy of the text,
  // while the equal addresses below show a shared one.
  EXPECT_NE(source.GetStringsValues().GetValue(0), foreign.strings.GetValue(0));
  b.CopyFrom(source); // own kind: shared
  EXPECT_EQ(b.GetStringsValues().GetValue(0), source.GetStringsValues().GetValue(0));
  EXPECT_EQ(b.GetCurvesValues().GetValue(0), source.GetCurvesValues().GetValue(0));
  EXPECT_TRUE(b.GetChanges(kKindParameter).GetItem(0).IsDirty());
  // Drops only the references that source holds. The items live on because b still shares them,
  // which the last two checks read back.
  source.ReleaseValues();
  EXPECT_EQ(source.GetStringsValues().GetValue(0), nullptr);
  EXPECT_EQ(source.GetStringsValues().GetCount(), 1); // counts stay
  EXPECT_STREQ(b.GetStringsValues().GetValue(0), "text");
  EXPECT_EQ(b.GetCurvesValues().GetValue(0)->Evaluate(0.0), 4.0);
}

// A linear ramp spreads the difference between end and start over the given number of samples.
// Here that is (3 - 1) / 4 = 0.5 per sample, stored in item 0, while item 1 stays at 0.
TEST(CFilterPropertiesVariations, InitCopyAndRamp) {
  CTwoParams f;
  CFilterPropertiesVariations v;
  v.Init(f, 2);
  EXPECT_EQ(v.GetVariations(kKindParameter).GetCount(), 2);
  EXPECT_EQ(v.GetVariations(kKindParameter).GetItem(0).GetCount(), 2);
  // Start and end have to be set before the ramp is computed, since the step is derived from both.
  v.GetStartPropertiesForWriting().SetParamValue(0, 1.0);
  v.GetEndPropertiesForWriting().SetParamValue(0, 3.0);
  v.SetLinearParamsRamp(4);
  EXPECT_EQ(v.GetVariations(kKindParameter).GetItem(0).GetValue(0), 0.5);
  EXPECT_EQ(v.GetVariations(kKindParameter).GetItem(1).GetValue(0), 0.0);
  CFilterPropertiesVariations copy;
  copy.CopyFrom(v);
  EXPECT_EQ(copy.GetEndProperties().GetParamsValues().GetValue(0), 3.0);
  // The copy takes the computed steps along with both ends, so the ramp need not be set again.
  EXPECT_EQ(copy.GetVariations(kKindParameter).GetItem(0).GetValue(0), 0.5);
  EXPECT_EQ(v.GetVariations(9).GetCount(), 0);
}
