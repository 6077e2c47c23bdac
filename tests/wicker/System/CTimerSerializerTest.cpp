/*
 * Checks how one timer of an underlying provider serves many clients with different periods. The
 * provider is a fake that records the period and the number of starts, and the tests make the
 * ticks themselves by calling Execute on the serializer. Each client runs after its own number of
 * base ticks, so adding or stopping a client can change the base period and restart the provider's
 * timer.
 */
#include "Wicker/System/CTimerSerializer.h"

#include "WickerManualTimers.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Wicker;
using namespace Wicker::System;

namespace {

/// The underlying provider: records what the serialiser asks of it.
using CFakeProvider = Wicker::Testing::CManualTimers;

struct CCounter : Core::ICommand {
  int runs = 0;
  // Runs inside the tick, after the count, so a client can call back into the serializer while it
  // is going through its clients.
  std::function<void()> also;
  void Execute() override {
    ++runs;
    if (also)
      also();
  }
};

} // namespace

TEST(CTimerSerializer, PeriodsRoundUpToTensAndTheBaseIsTheirDivisor) {
  struct Case {
    int in, out;
  };
  const Case cases[] = {{0, 10}, {7, 10}, {10, 10}, {11, 20}, {15, 20}, {25, 30}, {100, 100}, {250, 250}};
  for (const Case& c : cases)
    EXPECT_EQ(CTimerSerializer::RoundPeriod(c.in), c.out) << c.in;

  CFakeProvider provider;
  CTimerSerializer serializer(&provider, true);
  CCounter a, b;
  // 15 rounds up to 20 and 25 to 30; their greatest common divisor, 10, is the base. Six ticks are
  // 60 ms, enough for three runs of a and two of b.
  serializer.StartTimer(15, &a);
  serializer.StartTimer(25, &b);
  EXPECT_EQ(serializer.GetBasePeriod(), 10);
  EXPECT_EQ(provider.Period(), 10);
  for (int tick = 0; tick < 6; ++tick)
    serializer.Execute();
  EXPECT_EQ(a.runs, 3); // every 2 ticks
  EXPECT_EQ(b.runs, 2); // every 3 ticks
}

TEST(CTimerSerializer, StoppingAClientRaisesTheBaseAndTheLastOneStopsTheTimer) {
  CFakeProvider provider;
  CTimerSerializer serializer(&provider, true);
  CCounter slow, fast;
  serializer.StartTimer(100, &fast);
  serializer.StartTimer(250, &slow);
  // The greatest common divisor of 100 and 250. Once the 250 client is gone, 100 alone sets the
  // base, at the cost of exactly one restart.
  EXPECT_EQ(provider.Period(), 50);
  const int starts = provider.starts;
  serializer.StopTimer(&slow, false);
  EXPECT_EQ(provider.Period(), 100);
  EXPECT_EQ(provider.starts, starts + 1);
  serializer.StopTimer(&fast, false);
  EXPECT_EQ(provider.Period(), -1);
  EXPECT_EQ(serializer.GetBasePeriod(), -1);
  serializer.StartTimer(30, &fast);
  EXPECT_EQ(provider.Period(), 30);
}

TEST(CTimerSerializer, ClientsMayStopThemselvesDuringATick) {
  CFakeProvider provider;
  CTimerSerializer serializer(&provider, true);
  CCounter a, b, c;
  a.also = [&] { serializer.StopTimer(&a, false); };
  // Stops a client whose turn in this same tick is still to come, so c must not run at all. The
  // second run of b asks again, when c is already gone.
  b.also = [&] { serializer.StopTimer(&c, false); };
  serializer.StartTimer(10, &a);
  serializer.StartTimer(10, &b);
  serializer.StartTimer(10, &c);
  serializer.StartTimer(10, &b); // twice: two clients
  serializer.Execute();
  EXPECT_EQ(a.runs, 1);
  EXPECT_EQ(b.runs, 2);
  EXPECT_EQ(c.runs, 0);
  EXPECT_EQ(serializer.GetClientCount(), 2u);
  // Removes one of b's two registrations, not both.
  serializer.StopTimer(&b, false);
  EXPECT_EQ(serializer.GetClientCount(), 1u);
}

TEST(CTimerSerializer, ResetCountersRestartsEveryPeriod) {
  CFakeProvider provider;
  CTimerSerializer serializer(&provider, false);
  EXPECT_EQ(provider.starts, 0);
  CCounter a, b;
  serializer.StartTimer(10, &b);
  serializer.StartTimer(30, &a);
  serializer.Execute();
  serializer.Execute();
  // At base 10, a is due on every third tick. The two ticks already counted are dropped, so it
  // runs on the third tick after the reset, the fifth in all.
  serializer.ResetCounters();
  serializer.Execute();
  serializer.Execute();
  EXPECT_EQ(a.runs, 0);
  serializer.Execute();
  EXPECT_EQ(a.runs, 1);
  serializer.SetEnabled(true);
  EXPECT_EQ(provider.Period(), 10);
}
