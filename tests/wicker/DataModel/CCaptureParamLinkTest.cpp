/*
 * Exercises the one-way links that carry a source's value to a target, for parameters, texts and
 * curves. Values are pushed on enabling, on source changes and, for parameter links, when an
 * option or the target's range changes. Normalising, reversing, response curves and difference
 * mode alter the mapping, while trigger-on-modify holds back every push not caused by the source.
 * Most tests connect both ends first and enable afterwards, because enabling already writes to the
 * target.
 */
#include "Wicker/DataModel/Objects/CCaptureParamLink.h"

#include <gtest/gtest.h>

#include "Counter.h"
#include "ParamFixtures.h"
#include "Wicker/DataModel/Objects/CCaptureStringLink.h"
#include "Wicker/DataModel/Objects/CCaptureString.h"
#include "Wicker/DataModel/Objects/ResponseCurves.h"

namespace Wicker::DataModel::Objects {
namespace {

using Testing::CCounter;
using Testing::MakeParam;

TEST(CCaptureParamLink, NeverEnabledLinkLeavesTargetAlone) {
  auto source = MakeParam(0, 1, 0.2);
  auto target = MakeParam(0, 1, 0.9);
  CCaptureParamLink link;
  link.SetTarget(target.get());
  link.SetSource(source.get());
  // Both ends are connected, but a link that was never enabled does not pass the change on.
  source->SetValue(0.4);
  EXPECT_EQ(target->GetValue(), 0.9);
  link.SetEnabled(true);
  EXPECT_EQ(target->GetValue(), 0.4) << "enabling synchronises at once";
  source->SetValue(0.5);
  EXPECT_EQ(target->GetValue(), 0.5);
}

TEST(CCaptureParamLink, MappingTable) {
  // Normalised rows map the position in the range: 2.5 of 0..10 is 0.25, giving 125 in 100..200,
  // or 175 when reversed. Raw reversal mirrors the value inside the target's range, so 12 in
  // 10..20 becomes 10 + 20 - 12 = 18.
  struct Case {
    const char* name;
    double sourceMin, sourceMax, targetMin, targetMax, x;
    bool normalized, reversed;
    double expected;
  };
  const Case cases[] = {
      {"identity", 0, 1, 0, 1, 0.3, false, false, 0.3},
      {"normalised", 0, 10, 100, 200, 2.5, true, false, 125},
      {"normalised reversed", 0, 10, 100, 200, 2.5, true, true, 175},
      {"raw reversed", 0, 1, 0, 1, 0.25, false, true, 0.75},
      {"raw reversed 10..20", 0, 20, 10, 20, 12, false, true, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto source = MakeParam(c.sourceMin, c.sourceMax, c.x);
    // The target starts at its minimum, which differs from every expected value, so a link that
    // writes nothing fails the case.
    auto target = MakeParam(c.targetMin, c.targetMax, c.targetMin);
    CCaptureParamLink link;
    link.SetTarget(target.get());
    link.SetSource(source.get());
    link.SetNormalized(c.normalized);
    link.SetReverse(c.reversed);
    link.SetEnabled(true);
    EXPECT_DOUBLE_EQ(target->GetValue(), c.expected);
  }
}

TEST(CCaptureParamLink, DiffModeMovesByStepWithinRange) {
  auto source = MakeParam(0, 10, 2);
  auto target = MakeParam(0, 8, 7);
  CCaptureParamLink link;
  link.SetTarget(target.get());
  link.SetDiffMode(true);
  link.SetSource(source.get());
  link.SetEnabled(true);
  EXPECT_EQ(target->GetValue(), 7) << "enabling in diff mode moves nothing";
  source->SetValue(3);
  EXPECT_EQ(target->GetValue(), 8);
  source->SetValue(5);
  EXPECT_EQ(target->GetValue(), 8) << "a target at its maximum stays there";
  // The source went 2, 3, 5 and the target stopped at 8. Going back to 4 is a step of -1 from the
  // target's actual value, giving 7; the part cut off at the maximum is not remembered.
  source->SetValue(4);
  EXPECT_EQ(target->GetValue(), 7);
  link.SetDiffMode(false);
  EXPECT_EQ(target->GetValue(), 4) << "leaving diff mode sets the mapped value";
}

TEST(CCaptureParamLink, ResponseCurveExp2OnNormalisedHalf) {
  auto source = MakeParam(0, 1, 0.5);
  auto target = MakeParam(0, 1, 0);
  CCaptureParamLink link;
  link.SetTarget(target.get());
  link.SetSource(source.get());
  link.SetNormalized(true);
  // The link is not enabled here, yet setting an option writes the mapped value at once. A change
  // of the source alone would not do so.
  link.SetResponseCurve(ParseResponseCurve("exp2"));
  EXPECT_NEAR(target->GetValue(), 0.0905, 5e-5) << "option setters push while disabled";
}

TEST(CCaptureParamLink, TriggerOnModifyWaitsForSourceChange) {
  auto source = MakeParam(0, 1, 0.2);
  auto target = MakeParam(0, 1, 0.9);
  CCaptureParamLink link;
  link.SetTriggerOnModify(true);
  link.SetTarget(target.get());
  link.SetSource(source.get());
  link.SetEnabled(true);
  // Neither connecting, enabling nor changing an option may write here. Only the source's change
  // to 0.3 does, and it then uses the reversal: 1 - 0.3.
  link.SetReverse(true);
  EXPECT_EQ(target->GetValue(), 0.9);
  source->SetValue(0.3);
  EXPECT_DOUBLE_EQ(target->GetValue(), 0.7);
}

TEST(CCaptureParamLink, CaptureForwardingThroughEnableAndPause) {
  auto source = MakeParam(0, 1, 0.2);
  auto target = MakeParam(0, 1, 0.9);
  CCounter begin(target->GetBeginCaptureEvent());
  CCounter end(target->GetEndCaptureEvent());
  CCaptureParamLink link;
  link.SetTarget(target.get());
  link.SetSource(source.get());
  // The capture is already open when the link is enabled, so the link must check the source's
  // state and cannot rely on the begin event alone.
  source->BeginCapture();
  link.SetEnabled(true);
  EXPECT_TRUE(target->IsCapturing()) << "enabling during a capture begins one on the target";
  link.Pause(true);
  source->SetValue(0.6);
  EXPECT_TRUE(target->IsCapturing()) << "pausing leaves the capture open";
  // The target still holds the 0.2 written on enabling, although the source has moved to 0.6.
  EXPECT_EQ(target->GetValue(), 0.2);
  link.Pause(false);
  EXPECT_EQ(end.count, 1);
  // One begin came from enabling and the second from leaving the pause, with a single end between
  // them. The pending 0.6 is delivered then too.
  EXPECT_EQ(begin.count, 2) << "leaving the pause ends and begins again";
  EXPECT_EQ(target->GetValue(), 0.6);
  // The source is still capturing, so disabling must end the target's capture itself, or it would
  // stay open.
  link.SetEnabled(false);
  EXPECT_FALSE(target->IsCapturing());
}

TEST(CCaptureParamLink, DisconnectKeepsEnabledAndNewSourceSynchronises) {
  auto source = MakeParam(0, 1, 0.2);
  auto other = MakeParam(0, 1, 0.8);
  auto target = MakeParam(0, 1, 0.9);
  CCaptureParamLink link;
  link.SetTarget(target.get());
  link.SetSource(source.get());
  link.SetEnabled(true);
  CCounter enableChanged(link.GetEnabledChangedEvent());
  link.SetEnabled(true);
  // Enabling an enabled link is not a change and raises no event.
  EXPECT_EQ(enableChanged.count, 0);
  link.Disconnect();
  EXPECT_EQ(link.GetSource(), nullptr);
  EXPECT_EQ(link.GetTarget(), nullptr);
  EXPECT_TRUE(link.IsEnabled());
  link.SetTarget(target.get());
  // Disconnect cleared both ends but kept the enabled state, so connecting a new source writes its
  // 0.8 without another SetEnabled call.
  link.SetSource(other.get());
  EXPECT_EQ(target->GetValue(), 0.8);
}

TEST(CCaptureParamLink, TargetRangeChangeRemaps) {
  auto source = MakeParam(0, 10, 5);
  auto target = MakeParam(0, 1, 0);
  CCaptureParamLink link;
  link.SetTarget(target.get());
  link.SetSource(source.get());
  link.SetNormalized(true);
  link.SetEnabled(true);
  EXPECT_EQ(target->GetValue(), 0.5);
  // The link also reacts to the target's range. The source's position of 0.5 is mapped again, now
  // into 0..3, which gives 1.5 with no change of the source.
  target->GetEditableInfo().SetMax(3);
  EXPECT_EQ(target->GetValue(), 1.5);
}

TEST(CCaptureStringLink, CopiesText) {
  CCaptureString source("abc");
  CCaptureString target;
  CCaptureStringLink link(&source, &target);
  // As with parameters, enabling copies the current text at once; later changes follow through the
  // source's event.
  link.SetEnabled(true);
  EXPECT_STREQ(target.GetValue(), "abc");
  source.SetValue("xyz");
  EXPECT_STREQ(target.GetValue(), "xyz");
}

} // namespace
} // namespace Wicker::DataModel::Objects

#include "Wicker/DataModel/Objects/CCaptureCurve.h"
#include "Wicker/DataModel/Objects/CCaptureCurveLink.h"
#include "Wicker/Math/CConstantFunction.h"

namespace Wicker::DataModel::Objects {
namespace {

TEST(CCaptureCurveLink, TargetKeepsItsOwnCopy) {
  CCaptureCurve source(new Math::CConstantFunction(2), true);
  CCaptureCurve target;
  CCaptureCurveLink link(&source, &target);
  // A default curve returns its input, so 5 at 5 shows that constructing the link wrote nothing.
  // The constant source would give 2.
  EXPECT_EQ(target.GetValue().Evaluate(5), 5) << "never enabled";
  link.SetEnabled(true);
  EXPECT_EQ(target.GetValue().Evaluate(5), 2);
  // The target must hold a function object of its own, not a reference to the source's.
  EXPECT_NE(&target.GetValue(), &source.GetValue());
  // The argument is a temporary that is gone by the next line, so the 7 read from the target has
  // to come from a copy.
  source.SetValue(Math::CConstantFunction(7));
  EXPECT_EQ(target.GetValue().Evaluate(0), 7);
}

} // namespace
} // namespace Wicker::DataModel::Objects

namespace Wicker::DataModel::Objects {
namespace {

TEST(CCaptureParamLink, DiffModeWithTriggerOnModifyIgnoresRepeats) {
  auto source = Testing::MakeParam(0, 10, 2);
  auto target = Testing::MakeParam(0, 10, 5);
  CCaptureParamLink link;
  link.SetTriggerOnModify(true);
  link.SetDiffMode(true);
  link.SetTarget(target.get());
  link.SetSource(source.get());
  link.SetEnabled(true);
  // The source's step of 1 moves the target from 5 to 6. The repeated notification below has a
  // step of 0, so the target must stay at 6.
  source->SetValue(3);
  EXPECT_EQ(target->GetValue(), 6);
  // A repeated notification of the same value leaves the target alone.
  dynamic_cast<Core::CEventProvider*>(source->GetValueChangedEvent())->Notify();
  EXPECT_EQ(target->GetValue(), 6);
}

} // namespace
} // namespace Wicker::DataModel::Objects
