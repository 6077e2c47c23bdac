#include "Wicker/DataModel/Objects/CCurveInfo.h"
#include "Wicker/DataModel/Objects/CCustomPropertyInfo.h"
#include "Wicker/DataModel/Objects/CSurfaceInfo.h"
#include "Wicker/Math/CConstantFunction.h"

#include <gtest/gtest.h>

namespace Wicker::DataModel::Objects {
namespace {

struct CCounter : Core::ICommand {
  void Execute() override { ++count; }
  int count = 0;
};

TEST(CCurveInfo, ImplicitDefaultFollowsTheYAxis) {
  CCurveInfo curve("c", nullptr);
  EXPECT_EQ(curve.GetDefaultCurve()->Evaluate(3), 0.0);
  CParamInfo y(2, 0, 10, 5);
  curve.SetYInfo(&y);
  EXPECT_EQ(curve.GetDefaultCurve()->Evaluate(3), 5.0);
  Math::CConstantFunction seven(7);
  curve.SetDefaultCurve(&seven);
  EXPECT_EQ(curve.GetDefaultCurve()->Evaluate(0), 7.0);
  EXPECT_NE(curve.GetDefaultCurve(), &seven) << "holds a clone";
}

TEST(CCurveInfo, OneEventPerChange) {
  CCurveInfo curve("c", nullptr);
  CCounter counter;
  curve.GetEventProvider()->AddListener(&counter);
  CParamInfo x(2, 0, 1, 0);
  curve.SetXInfo(&x);
  EXPECT_EQ(counter.count, 1);
  CCurveInfo other("o", nullptr);
  curve.CopyFrom(&other);
  EXPECT_EQ(counter.count, 2) << "CopyFrom changes both axes but announces once";
  dynamic_cast<CParamInfo*>(curve.GetXInfo())->SetMax(3);
  EXPECT_EQ(counter.count, 3) << "axis changes are the curve's changes";
}

TEST(CCurveInfo, CopyMakesTheImplicitDefaultExplicit) {
  CCurveInfo source("s", nullptr);
  dynamic_cast<CParamInfo*>(source.GetYInfo())->SetDefault(2);
  CCurveInfo copy(&source);
  EXPECT_EQ(copy.GetDefaultCurve()->Evaluate(0), 2.0);
  dynamic_cast<CParamInfo*>(copy.GetYInfo())->SetDefault(9);
  EXPECT_EQ(copy.GetDefaultCurve()->Evaluate(0), 2.0);
  EXPECT_EQ(source.GetDefaultCurve()->Evaluate(0), 2.0);
}

TEST(CSurfaceInfo, ImplicitDefaultIsTheZAxisDefault) {
  CSurfaceInfo surface("s", nullptr);
  dynamic_cast<CParamInfo*>(surface.GetYInfo())->SetDefault(4);
  dynamic_cast<CParamInfo*>(surface.GetZInfo())->SetDefault(6);
  EXPECT_EQ(surface.GetDefaultSurface()->Evaluate(0, 0), 6.0);
  CCounter counter;
  surface.GetEventProvider()->AddListener(&counter);
  CSurfaceInfo other(&surface);
  surface.CopyFrom(&other);
  EXPECT_EQ(counter.count, 1);
  EXPECT_EQ(other.GetDefaultSurface()->Evaluate(1, 1), 6.0);
}

TEST(CSurfaceInfo, EveryAxisChangeIsOneChangeOfTheSurface) {
  struct Axis {
    const char* name;
    IConstParamInfo* (CSurfaceInfo::*get)();
  };
  const Axis axes[] = {{"x", &CSurfaceInfo::GetXInfo}, {"y", &CSurfaceInfo::GetYInfo}, {"z", &CSurfaceInfo::GetZInfo}};
  for (const Axis& axis : axes) {
    SCOPED_TRACE(axis.name);
    CSurfaceInfo surface("s", nullptr);
    CCounter counter;
    surface.GetEventProvider()->AddListener(&counter);
    dynamic_cast<CParamInfo*>((surface.*axis.get)())->SetMax(3);
    EXPECT_EQ(counter.count, 1);
    CSurfaceInfo source("t", nullptr);
    dynamic_cast<CParamInfo*>((source.*axis.get)())->SetMax(8);
    surface.CopyFrom(&source);
    EXPECT_EQ(counter.count, 2) << "CopyFrom changes three axes but announces once";
    EXPECT_EQ((surface.*axis.get)()->GetMax(), 8.0);
    surface.GetEventProvider()->RemoveListener(&counter);
  }
  CSurfaceInfo surface("s", nullptr);
  EXPECT_EQ(surface.GetDefaultSurface()->Evaluate(0, 0), 0.0);
  dynamic_cast<CParamInfo*>(surface.GetZInfo())->SetDefault(5);
  EXPECT_EQ(surface.GetDefaultSurface()->Evaluate(0, 0), 5.0) << "a z change drops the implicit default";
  Math::CConstantBinaryFunction seven(7);
  surface.SetDefaultSurface(&seven);
  EXPECT_NE(surface.GetDefaultSurface(), &seven) << "holds a clone";
  EXPECT_EQ(surface.GetDefaultSurface()->Evaluate(0, 0), 7.0);
}

TEST(CCustomPropertyInfo, EmptyDefaultsAndClones) {
  CCustomPropertyInfo a("a");
  const IDynamicPropertyValue* value = a.GetDefaultValue();
  ASSERT_NE(value, nullptr);
  CEmptyDynamicPropertyValue other;
  EXPECT_TRUE(value->Equals(&other));
  EXPECT_EQ(value->GetInterface("{DED55871-A4C3-4ccf-856E-9EBFB0637FD9}"), nullptr);
  EXPECT_EQ(value->GetInterface(CEmptyDynamicPropertyValue::GetClassId()), value);
  EXPECT_TRUE(other.Serialize(nullptr));
  EXPECT_TRUE(other.DeSerialize(nullptr));
  CCustomPropertyInfo b("b");
  CCounter counter;
  b.GetEventProvider()->AddListener(&counter);
  b.CopyFrom(&a);
  EXPECT_EQ(counter.count, 1);
  EXPECT_STREQ(b.GetName(), "a");
  EXPECT_NE(b.GetDefaultValue(), a.GetDefaultValue()) << "each holds its own value";
}

} // namespace
} // namespace Wicker::DataModel::Objects
