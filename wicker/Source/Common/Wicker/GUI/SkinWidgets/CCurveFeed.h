#pragma once
// A curve computed on another thread (the audio thread: a filter's
// response, an oscillator's shape) for the graphs of the window's thread.
// The writer fills a table of points over x in [0, 1] and publishes it; it
// never waits and never allocates. The reader takes the newest published
// table when its timer comes round, and the curve object over it tells its
// viewers, so that graphs repaint at the skin's refresh rate however often
// the writer publishes.

#include "Wicker/DataModel/ITimerProvider.h"
#include "Wicker/DataModel/Objects/CCaptureCurve.h"
#include "Wicker/Math/IFunction.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Wicker::DataModel::GUIWidgets {

/// Three tables: the writer's, the reader's and the last one published,
/// exchanged by one atomic word (the published table's index and a fresh
/// flag). One writer thread and one reader thread.
class CCurveFeed {
public:
  /// points at least 2 (fewer are taken as 2); all tables start at 0.
  explicit CCurveFeed(int points);
  CCurveFeed(const CCurveFeed&) = delete;
  CCurveFeed& operator=(const CCurveFeed&) = delete;

  int GetPoints() const { return mPoints; }

  /// Writer: the table to fill (point i at x = i / (points - 1)).
  float* GetWriteTable() { return Table(mWrite); }
  /// Writer: makes the filled table the newest; the next GetWriteTable is
  /// another one. Lock-free and wait-free.
  void Publish();

  /// Reader: takes the newest table when one was published since the last
  /// call (true), else keeps the one it has (false).
  bool Fetch();
  /// Reader: the table taken last.
  const float* GetReadTable() const { return Table(mRead); }
  /// Reader: the table taken last at x, linearly between its points; x
  /// outside [0, 1] gives the end points, NaN the first.
  double Evaluate(double x) const;

private:
  static constexpr unsigned kFresh = 4;
  float* Table(unsigned index) const { return mTables.get() + std::size_t(index) * std::size_t(mPoints); }

  int mPoints;
  std::unique_ptr<float[]> mTables;
  unsigned mWrite = 0;
  unsigned mRead = 1;
  std::atomic<unsigned> mMiddle{2};
};

/// The reader's table as a function: what a curve object holds.
class CCurveFeedFunction : public Math::IFunction {
public:
  explicit CCurveFeedFunction(const CCurveFeed& feed) : mFeed(feed) {}
  double Evaluate(double x) const override { return mFeed.Evaluate(x); }
  /// A function of the same feed (the feed outlives its clones).
  IFunction* Clone() const override { return new CCurveFeedFunction(mFeed); }
  const char* GetTypeId() const override { return "{B1F6C9E2-5A43-4C1D-9E27-6A0D3F84C215}"; }
  bool Serialize(Serialization::IWriteDataStream*) const override { return true; }
  bool DeSerialize(Serialization::IReadDataStream*) override { return true; }

private:
  const CCurveFeed& mFeed;
};

/// A curve object over a feed, on the window's thread: every period of its
/// timers (not owned; they outlive it) it takes the newest table and, when
/// there was one, announces a change of its value.
class CFedCurve : public Objects::CCaptureCurve {
public:
  CFedCurve(CCurveFeed& feed, ITimerProvider* timers, int periodMs = 50);
  ~CFedCurve() override;
  CFedCurve(const CFedCurve&) = delete;
  CFedCurve& operator=(const CFedCurve&) = delete;

  /// One timer period: true when a new table was taken.
  bool Refresh();
  /// Tables taken so far.
  int GetRefreshCount() const { return mRefreshes; }

private:
  void OnTimer() { Refresh(); }

  CCurveFeed& mFeed;
  ITimerProvider* mTimers;
  Core::ICommand* mTimerCommand = nullptr;
  int mRefreshes = 0;
};

} // namespace Wicker::DataModel::GUIWidgets
