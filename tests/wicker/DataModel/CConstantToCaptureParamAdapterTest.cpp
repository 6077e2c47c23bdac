#include "Wicker/DataModel/Objects/CConstantToCaptureParamAdapter.h"

#include <gtest/gtest.h>

#include <memory>

#include "Wicker/Math/CConstantFunction.h"

namespace Wicker::DataModel::Objects {
namespace {

TEST(CConstantToCaptureParamAdapter, WithoutConstantReadsZero) {
  CConstantToCaptureParamAdapter adapter;
  EXPECT_EQ(adapter.GetValue(), 0);
  EXPECT_FALSE(adapter.IsCapturing());
  EXPECT_EQ(adapter.GetInfo()->GetType(), kParamTypeReal);
}

TEST(CConstantToCaptureParamAdapter, EvaluatesAtEveryCall) {
  Math::CConstant constant(2.5);
  CConstantToCaptureParamAdapter adapter(&constant, false);
  EXPECT_EQ(adapter.GetValue(), 2.5);
  constant.SetValue(-1);
  EXPECT_EQ(adapter.GetValue(), -1);
}

TEST(CConstant, CloneIsIndependentAndEqual) {
  Math::CConstant constant(4);
  std::unique_ptr<Math::IConstant> clone(constant.Clone());
  EXPECT_EQ(clone->GetValue(), 4);
  constant.SetValue(5);
  EXPECT_EQ(clone->GetValue(), 4);
}

} // namespace
} // namespace Wicker::DataModel::Objects
