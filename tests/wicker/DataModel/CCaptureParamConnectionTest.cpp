/*
 * Exercises a connection that keeps two parameters in step in both directions. Enabling it writes
 * the first parameter's value to the second, unless difference mode is on, and from then on a
 * change on either side is mapped to the other. MakeParam takes the minimum, maximum and starting
 * value, and the counters watch for surplus change events. The other tests cover range limits,
 * pausing, a missing side and the inverse mapping.
 */
#include "Wicker/DataModel/Objects/CCaptureParamConnection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Counter.h"
#include "ParamFixtures.h"

namespace Wicker::DataModel::Objects {
namespace {

using Testing::CCounter;
using Testing::MakeParam;

TEST(CCaptureParamConnection, BothWaysWithoutEcho) {
  auto first = MakeParam(0, 1, 0.2);
  auto second = MakeParam(0, 1, 0.9);
  CCaptureParamConnection connection;
  connection.SetFirstParam(first.get());
  connection.SetSecondParam(second.get());
  connection.SetEnabled(true);
  EXPECT_EQ(second->GetValue(), 0.2) << "enabling synchronises from the first";
  // The counters are attached after enabling, so the first synchronisation is not counted.
  CCounter firstChanged(first->GetValueChangedEvent());
  CCounter secondChanged(second->GetValueChangedEvent());
  first->SetValue(0.3);
  EXPECT_EQ(second->GetValue(), 0.3);
  second->SetValue(0.6);
  EXPECT_EQ(first->GetValue(), 0.6);
  // Each parameter changes once by its own SetValue and once through the other. A change
  // travelling back to its origin would raise these counts.
  EXPECT_EQ(firstChanged.count, 2);
  EXPECT_EQ(secondChanged.count, 2);
}

TEST(CCaptureParamConnection, DiffModeMovesWithinRange) {
  auto first = MakeParam(0, 1, 0.2);
  auto second = MakeParam(0, 1, 0.9);
  CCaptureParamConnection connection;
  connection.SetDiffMode(true);
  connection.SetFirstParam(first.get());
  connection.SetSecondParam(second.get());
  connection.SetEnabled(true);
  EXPECT_NEAR(second->GetValue(), 0.9, 1e-12);
  // Difference mode passes on the step, not the value: 0.2 to 0.3 moves the second from 0.9 to
  // 1.0. The next step of 0.2 would lead to 1.2 and is held at the maximum.
  first->SetValue(0.3);
  EXPECT_NEAR(second->GetValue(), 1.0, 1e-12);
  first->SetValue(0.5);
  EXPECT_EQ(second->GetValue(), 1.0);
}

TEST(CCaptureParamConnection, ConstraintBringsMovedSideBack) {
  struct Case {
    bool constraint;
    double firstAfter;
  };
  for (const Case c : {Case{true, 0.5}, Case{false, 0.8}}) {
    SCOPED_TRACE(c.constraint);
    auto first = MakeParam(0, 1, 0.2);
    // The second range ends at 0.5, so 0.8 is cut to 0.5 there. With the constraint the first is
    // pulled back to 0.5 as well; without it the two sides differ.
    auto second = MakeParam(0, 0.5, 0.2);
    CCaptureParamConnection connection;
    connection.SetConstraint(c.constraint);
    connection.SetFirstParam(first.get());
    connection.SetSecondParam(second.get());
    connection.SetEnabled(true);
    first->SetValue(0.8);
    EXPECT_EQ(second->GetValue(), 0.5);
    EXPECT_EQ(first->GetValue(), c.firstAfter);
  }
}

TEST(CCaptureParamConnection, PausedForwardsCapturesOnly) {
  auto first = MakeParam(0, 1, 0.2);
  auto second = MakeParam(0, 1, 0.2);
  CCaptureParamConnection connection;
  connection.SetFirstParam(first.get());
  connection.SetSecondParam(second.get());
  connection.SetEnabled(true);
  // A pause holds back values but still forwards the start and end of a capture. Leaving it
  // delivers the current value, here 0.7.
  connection.Pause(true);
  first->SetValue(0.7);
  EXPECT_EQ(second->GetValue(), 0.2);
  first->BeginCapture();
  EXPECT_TRUE(second->IsCapturing());
  first->EndCapture();
  EXPECT_FALSE(second->IsCapturing());
  connection.Pause(false);
  EXPECT_EQ(second->GetValue(), 0.7);
}

TEST(CCaptureParamConnection, OneParamNeverWrites) {
  auto first = MakeParam(0, 1, 0.2);
  CCaptureParamConnection connection;
  connection.SetFirstParam(first.get());
  connection.SetEnabled(true);
  CCounter changed(first->GetValueChangedEvent());
  first->SetValue(0.4);
  first->BeginCapture();
  // The single event is the test's own SetValue. With no second parameter, neither the change nor
  // the capture has anywhere to go.
  EXPECT_EQ(changed.count, 1);
  EXPECT_TRUE(connection.IsEnabled());
}

TEST(CCaptureParamConnection, NormalisedRoundTripThroughInverseLaw) {
  auto first = MakeParam(0, 10, 5);
  auto second = MakeParam(100, 200, 100);
  CCaptureParamConnection connection;
  connection.SetFirstParam(first.get());
  connection.SetSecondParam(second.get());
  connection.SetNormalized(true);
  connection.SetReverse(true);
  connection.SetResponseCurve(8); // square
  connection.SetEnabled(true);
  // The curve comes before the mirroring: 5 of 0..10 is 0.5, squared 0.25, mirrored 0.75, and so
  // 175 in 100..200. The way back must undo the steps in reverse order.
  EXPECT_DOUBLE_EQ(second->GetValue(), 175);
  second->SetValue(136);
  // 136 -> p 0.36 -> mirrored 0.64 -> sqrt 0.8 -> 8.
  EXPECT_NEAR(first->GetValue(), 8, 1e-12);
}

} // namespace
} // namespace Wicker::DataModel::Objects
