#include "Wicker/DataModel/Objects/CConstantToCaptureParamAdapter.h"

#include <gtest/gtest.h>

#include <memory>

#include "Wicker/Math/CConstantFunction.h"
#include "Wicker/Serialization/CMemDataObject.h"
#include "Wicker/Serialization/CXmlDataObject.h"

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

TEST(CConstant, WritesAndReadsItsValue) {
  Serialization::CMemDataObject stream;
  ASSERT_TRUE(Math::CConstant(-0.75).Serialize(&stream));
  Math::CConstant read(3);
  EXPECT_TRUE(read.DeSerialize(&stream));
  EXPECT_EQ(read.GetValue(), -0.75);
  EXPECT_STREQ(read.GetTypeId(), Math::CConstant::GetClassId());
}

TEST(CConstant, MissingValueResetsOnFullStreamsAndKeepsOnPartialOnes) {
  struct Case {
    bool partial;
    bool result;
    double value;
  };
  for (const Case& c : {Case{false, false, 0.0}, Case{true, true, 7.0}}) {
    SCOPED_TRACE(c.partial ? "partial" : "full");
    Serialization::CXmlDataObject stream;
    stream.SetPartial(c.partial);
    Math::CConstant constant(7);
    EXPECT_EQ(constant.DeSerialize(&stream), c.result);
    EXPECT_EQ(constant.GetValue(), c.value);
  }
  Math::CConstant constant(7);
  EXPECT_FALSE(constant.DeSerialize(nullptr));
  EXPECT_EQ(constant.GetValue(), 7);
}

} // namespace
} // namespace Wicker::DataModel::Objects
