/*
 * Tests links that combine several sources into one value and write it to their targets, for
 * parameters, strings and curves. A test adds sources and targets, chooses the combining options
 * and then enables the link, which writes the targets at once. After that, a change to a source
 * triggers another write. Sources and targets belong to the test and not to the link, so the link
 * has to detach itself when it is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Counter.h"
#include "ParamFixtures.h"
#include "Wicker/DataModel/Objects/CCaptureString.h"
#include "Wicker/DataModel/Objects/CMultipleCaptureParamLink.h"
#include "Wicker/DataModel/Objects/CMultipleCaptureStringLink.h"

namespace Wicker::DataModel::Objects {
namespace {

using Testing::CCounter;
using Testing::MakeParam;

// The link is declared last so that it is destroyed first and can still detach from living
// parameters.
struct CLinkedParams {
  std::vector<std::unique_ptr<CCaptureParam>> sources;
  std::vector<std::unique_ptr<CCaptureParam>> targets;
  CMultipleCaptureParamLink link;
};

TEST(CMultipleCaptureParamLink, MuxTable) {
  struct Case {
    const char* mux;
    std::vector<double> values;
    double expected;
  };
  // Comparisons hold only if every neighbouring pair satisfies them: 1, 3, 2 fails "<" at the
  // second pair. A single source has no pair and gives 1. A leading minus negates the result, and
  // an unknown name acts as the mean: 1 and 2 give 1.5.
  const Case cases[] = {
      {"max", {0.2, 0.7, 0.5}, 0.7},  {"min", {0.2, 0.7, 0.5}, 0.2},   {"mean", {0.2, 0.7, 0.5}, 1.4 / 3},
      {"-mean", {0.2, 0.7, 0.5}, -1.4 / 3}, {"-max", {0.2, 0.7, 0.5}, -0.7}, {"<", {1, 2, 3}, 1},
      {"<", {1, 3, 2}, 0},           {"<=", {1, 1, 2}, 1},            {">", {3, 2, 1}, 1},
      {">=", {3, 3, 4}, 0},          {"=", {2, 2, 2}, 1},             {"unknown", {1, 2}, 1.5},
      {"<", {5}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mux);
    CLinkedParams p;
    for (double v : c.values) {
      p.sources.push_back(MakeParam(-10, 10, v));
      p.link.AddSource(p.sources.back().get());
    }
    for (int i = 0; i < 2; ++i) {
      // Targets start at 9, which no row expects, so a match proves that the link wrote to them.
      p.targets.push_back(MakeParam(-10, 10, 9));
      p.link.AddTarget(p.targets.back().get());
    }
    p.link.SetMuxFunction(ParseMuxFunction(c.mux));
    p.link.SetEnabled(true);
    for (const auto& target : p.targets)
      EXPECT_NEAR(target->GetValue(), c.expected, 1e-12);
  }
}

TEST(CMultipleCaptureParamLink, NormalisedMeanSpreadsOverTarget) {
  CLinkedParams p;
  p.sources.push_back(MakeParam(0, 10, 5));
  p.sources.push_back(MakeParam(0, 1, 0.2));
  p.targets.push_back(MakeParam(100, 200, 100));
  for (auto& s : p.sources)
    p.link.AddSource(s.get());
  p.link.AddTarget(p.targets[0].get());
  p.link.SetMuxFunction(MuxMean);
  p.link.SetNormalized(true);
  p.link.SetEnabled(true);
  // 5 of 10 is 0.5 and 0.2 of 1 is 0.2. Their mean of 0.35 is spread over the target's range: 100
  // + 0.35 * 100 = 135.
  EXPECT_NEAR(p.targets[0]->GetValue(), 135, 1e-9);
}

TEST(CMultipleCaptureParamLink, ReversedRawMean) {
  CLinkedParams p;
  p.sources.push_back(MakeParam(0, 10, 0.3));
  p.targets.push_back(MakeParam(0, 10, 0));
  p.link.AddSource(p.sources[0].get());
  p.link.AddTarget(p.targets[0].get());
  p.link.SetMuxFunction(MuxMean);
  p.link.SetReverse(true);
  p.link.SetEnabled(true);
  // Without normalisation the reverse is 1 - 0.3 and ignores the range of 0 to 10; mirroring
  // within that range would give 9.7.
  EXPECT_NEAR(p.targets[0]->GetValue(), 0.7, 1e-12);
}

TEST(CMultipleCaptureParamLink, TriggerMinGatesSourceChanges) {
  CLinkedParams p;
  p.sources.push_back(MakeParam(0, 1, 0.8));
  p.targets.push_back(MakeParam(0, 1, 0));
  p.link.AddSource(p.sources[0].get());
  p.link.AddTarget(p.targets[0].get());
  p.link.SetTriggerMin(0.5);
  p.link.SetTriggerMinEnabled(true);
  p.link.SetEnabled(true);
  EXPECT_EQ(p.targets[0]->GetValue(), 0.8);
  // 0.3 is below the threshold of 0.5, so the target keeps 0.8. It is not set to the threshold or
  // to zero, and the next value above the threshold passes again.
  p.sources[0]->SetValue(0.3);
  EXPECT_EQ(p.targets[0]->GetValue(), 0.8);
  p.sources[0]->SetValue(0.6);
  EXPECT_EQ(p.targets[0]->GetValue(), 0.6);
}

TEST(CMultipleCaptureParamLink, SourceThatIsTargetIsNotWrittenBack) {
  auto a = MakeParam(0, 1, 0.2);
  auto b = MakeParam(0, 1, 0.2);
  auto c = MakeParam(0, 1, 0.2);
  CMultipleCaptureParamLink link;
  // Every parameter is both source and target, so each write made by the link is also a source
  // change that could start another round.
  for (CCaptureParam* p : {a.get(), b.get(), c.get()}) {
    link.AddSource(p);
    link.AddTarget(p);
  }
  link.SetEnabled(true);
  CCounter aChanged(a->GetValueChangedEvent());
  a->SetValue(0.9);
  // The one event is the test's own write. The others receive 0.9, which also shows that the
  // default is not the mean; that would be 1.3 / 3.
  EXPECT_EQ(aChanged.count, 1);
  EXPECT_EQ(b->GetValue(), 0.9);
  EXPECT_EQ(c->GetValue(), 0.9);
  // Capture is passed on from whichever source begins it to the other parameters, and ended the
  // same way.
  b->BeginCapture();
  EXPECT_TRUE(a->IsCapturing());
  EXPECT_TRUE(c->IsCapturing());
  b->EndCapture();
  EXPECT_FALSE(a->IsCapturing());
}

TEST(CMultipleCaptureStringLink, JoinsWithSeparator) {
  CCaptureString a("A"), b("B"), c("C"), target("old");
  CMultipleCaptureStringLink link;
  link.AddTarget(&target);
  link.SetEnabled(true);
  EXPECT_STREQ(target.GetValue(), "") << "no sources write the empty text";
  // The sources and the separator are set while the link is disabled; enabling it again writes the
  // joined text.
  link.SetEnabled(false);
  for (CCaptureString* s : {&a, &b, &c})
    link.AddSource(s);
  link.SetSeparator(", ");
  link.SetEnabled(true);
  EXPECT_STREQ(target.GetValue(), "A, B, C");
  b.SetValue("X");
  EXPECT_STREQ(target.GetValue(), "A, X, C");
}

TEST(CMultipleCaptureStringLink, DestructionDetachesFromSources) {
  CCaptureString a("A"), target;
  {
    CMultipleCaptureStringLink link;
    link.AddSource(&a);
    link.AddTarget(&target);
    link.SetEnabled(true);
  }
  // The link is gone by now, so this change must reach neither it nor the target, which keeps the
  // text from when the link was enabled.
  a.SetValue("B");
  EXPECT_STREQ(target.GetValue(), "A");
}

} // namespace
} // namespace Wicker::DataModel::Objects

#include "Wicker/DataModel/Objects/CCaptureCurve.h"
#include "Wicker/DataModel/Objects/CMultipleCaptureCurveLink.h"
#include "Wicker/Math/CConstantFunction.h"

namespace Wicker::DataModel::Objects {
namespace {

// No mux function is set at first, so the expected x + 3 is the link's own default applied to the
// identity and the constant 3.
TEST(CMultipleCaptureCurveLink, DefaultAggregateSumsSources) {
  CCaptureCurve identity;
  CCaptureCurve three(new Math::CConstantFunction(3), true);
  CCaptureCurve target;
  CMultipleCaptureCurveLink link;
  link.AddSource(&identity);
  link.AddSource(&three);
  link.AddTarget(&target);
  link.SetEnabled(true);
  for (double x : {-1.0, 0.0, 2.5})
    EXPECT_EQ(target.GetValue().Evaluate(x), x + 3);
  // Replacing the function recomputes the target without any source change: 2 * 3 = 6. The new
  // constant then gives 2 * -1 = -2.
  link.SetMuxFunction(Math::TFunctionsOperation<Math::FunctionsLibrary::Product>());
  EXPECT_EQ(target.GetValue().Evaluate(2), 6);
  three.SetValue(Math::CConstantFunction(-1));
  EXPECT_EQ(target.GetValue().Evaluate(2), -2);
}

} // namespace
} // namespace Wicker::DataModel::Objects
