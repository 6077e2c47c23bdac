// The curve feed: tables published by a writer thread reach the reader
// whole (never half of one and half of another), newest first, without the
// writer allocating or locking; the curve object over the feed tells its
// graph on the reader's timer only.
#include <gtest/gtest.h>

#include "RealTimeProbe.h"
#include "WickerManualTimers.h"

#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/GUI/SkinWidgets/CCurveFeed.h"
#include "Wicker/GUI/SkinWidgets/CGUIGraphWidgets.h"

#include <atomic>
#include <thread>

namespace Wicker::DataModel::GUIWidgets {
namespace {

// The writer fills table g with the one value g. A torn table therefore shows as two unequal
// points, and a stale one as a first point no larger than the last seen.
TEST(CurveFeed, TablesFromAnotherThreadArriveWholeAndInOrderWithoutTheWriterAllocatingOrLocking) {
  CCurveFeed feed(257);
  constexpr int kTables = 20000;
  std::atomic<bool> done{false};
  lmx::test::RealTimeCounts writer;
  std::thread audio([&] {
    lmx::test::RealTimeProbe probe;
    probe.start();
    for (int g = 1; g <= kTables; ++g) {
      float* t = feed.GetWriteTable();
      for (int i = 0; i < feed.GetPoints(); ++i)
        t[i] = float(g);
      feed.Publish();
    }
    // The probe stops before done is set, and writer is a plain struct: the main thread may read
    // it only after join().
    writer = probe.stop();
    // Set after the last Publish, so a reader that sees true knows that table 20000 is already in
    // the feed.
    done = true;
  });
  int fetched = 0;
  float last = 0;
  bool whole = true, ordered = true;
  while (!done.load()) {
    if (!feed.Fetch())
      continue;
    ++fetched;
    const float* t = feed.GetReadTable();
    for (int i = 1; i < feed.GetPoints(); ++i)
      whole = whole && t[i] == t[0];
    // Strictly greater, so the same table handed out twice fails too; the first one passes because
    // tables start at 1 and last at 0.
    ordered = ordered && t[0] > last;
    last = t[0];
  }
  audio.join();
  EXPECT_TRUE(whole) << "a table mixed from two publications";
  EXPECT_TRUE(ordered) << "an older table after a newer one";
  // The loop can end with the last table still unfetched: done may turn true right after a Fetch
  // that found nothing. This call picks it up.
  if (feed.Fetch())
    ++fetched;
  EXPECT_EQ(feed.GetReadTable()[0], float(kTables)) << "the last table is the one kept";
  EXPECT_GE(fetched, 1);
  EXPECT_EQ(writer.allocations, 0);
  EXPECT_EQ(writer.locks + writer.tryLocks, 0);
  EXPECT_FALSE(feed.Fetch()) << "nothing new";
}

TEST(CurveFeed, TheFunctionInterpolatesTheReadTable) {
  CCurveFeed feed(3);
  float* t = feed.GetWriteTable();
  t[0] = 0;
  t[1] = 10;
  t[2] = 0;
  feed.Publish();
  ASSERT_TRUE(feed.Fetch());
  CCurveFeedFunction f(feed);
  // The three points lie at 0, 0.5 and 1, so 0.25 is halfway between 0 and 10.
  EXPECT_EQ(f.Evaluate(0.25), 5);
  EXPECT_EQ(f.Evaluate(0.5), 10);
  EXPECT_EQ(f.Evaluate(2.0), 0) << "the end point";
  EXPECT_EQ(f.Evaluate(NAN), 0) << "the first point";
}

TEST(CurveFeed, AGraphOverAFedCurveRepaintsOnTheTimerOnlyWhenATableCame) {
  CCurveFeed feed(11);
  Testing::CManualTimers timers;
  CFedCurve curve(feed, &timers, 50);
  EXPECT_EQ(timers.lastPeriod, 50);
  const Objects::CParamInfo unit(Objects::kParamTypeReal, 0, 1, 0);
  curve.GetEditableInfo().SetXInfo(&unit);
  curve.GetEditableInfo().SetYInfo(&unit);
  CGUICurveViewer graph;
  graph.GetViewer().Connect(&curve);
  graph.GetGraph().SetSize(Core::C2DSize(11, 11));
  struct SCount {
    int n = 0;
    void On(const Core::C2DRectangle&) { ++n; }
  } repaints;
  Core::TArgCommand<SCount, const Core::C2DRectangle&> listen(&repaints, &SCount::On);
  graph.GetGraph().GetEventProvider()->AddListener(&listen);
  // Three publications between two ticks: one repaint, the newest table.
  for (float v : {0.2f, 0.4f, 0.6f}) {
    float* t = feed.GetWriteTable();
    for (int i = 0; i < 11; ++i)
      t[i] = v;
    feed.Publish();
  }
  EXPECT_EQ(repaints.n, 0) << "nothing before the timer";
  timers.Tick();
  EXPECT_EQ(repaints.n, 1);
  // The table holds 0.6f, which is not exactly the double 0.6, hence the tolerance.
  EXPECT_NEAR(graph.GetViewer().GetPositionAt(0.5, false), 0.6, 1e-6);
  timers.Tick();
  EXPECT_EQ(repaints.n, 1) << "no new table, no repaint";
  EXPECT_EQ(curve.GetRefreshCount(), 1);
  // The command is declared after the graph and so destroyed before it; it must be off the
  // listener list by then.
  graph.GetGraph().GetEventProvider()->RemoveListener(&listen);
}

} // namespace
} // namespace Wicker::DataModel::GUIWidgets
