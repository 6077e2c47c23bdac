// Timer-refreshed proxies of the curve, surface, string and custom-property
// kinds, over sources whose reads hand out copies, against a manual timer.

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <mutex>
#include <string>
#include <utility>

#include "../Counter.h"
#include "../ManualTimer.h"
#include "../NumberValue.h"
#include "ProxyThreads.h"
#include "Wicker/DataModel/Objects/CCaptureCurve.h"
#include "Wicker/DataModel/Objects/CCaptureCustomProperty.h"
#include "Wicker/DataModel/Objects/CCaptureString.h"
#include "Wicker/DataModel/Objects/CCaptureSurface.h"
#include "Wicker/DataModel/TCaptureObjectTimerProxy.h"
#include "Wicker/Math/CConstantFunction.h"

namespace Wicker::DataModel {
namespace {

using Testing::CCounter;
using Testing::CManualClock;
using Testing::CManualTimer;
using Testing::CNumberValue;

// Each kind: its data-model object, how a value numbered n is made and how
// a shown value reads back as its number.
struct SCurveKind {
  using TObject = Objects::CCaptureCurve;
  using T = const Math::IFunction&;
  using TInfo = Objects::IConstCurveInfo;
  using TValue = Math::CConstantFunction;
  // The value numbered n is a constant function, so 42 evaluates to 42 everywhere and Read may
  // sample it at any point.
  static TValue Make(int n) { return TValue(n); }
  // Hands out a reference to v itself, so v must outlive the use of the result.
  static T View(const TValue& v) { return v; }
  static int Read(T v) { return static_cast<int>(v.Evaluate(0.0)); }
};
struct SSurfaceKind {
  using TObject = Objects::CCaptureSurface;
  using T = const Math::IBinaryFunction&;
  using TInfo = Objects::IConstSurfaceInfo;
  using TValue = Math::CConstantBinaryFunction;
  static TValue Make(int n) { return TValue(n); }
  static T View(const TValue& v) { return v; }
  static int Read(T v) { return static_cast<int>(v.Evaluate(0.0, 0.0)); }
};
struct SStringKind {
  using TObject = Objects::CCaptureString;
  using T = const char*;
  using TInfo = Objects::IConstStringInfo;
  using TValue = std::string;
  static TValue Make(int n) { return std::to_string(n); }
  // The pointer is good only while v lives and is not modified.
  static T View(const TValue& v) { return v.c_str(); }
  // Null reads as -1, a number that no test writes, so a missing text cannot be taken for a value.
  static int Read(T v) { return v != nullptr ? std::stoi(v) : -1; }
};
struct SPropertyKind {
  using TObject = Objects::CCaptureCustomProperty;
  using T = const Objects::IDynamicPropertyValue&;
  using TInfo = Objects::IConstCustomPropertyInfo;
  using TValue = CNumberValue;
  static TValue Make(int n) { return TValue(n); }
  static T View(const TValue& v) { return v; }
  // A value of some other property type also reads as -1 instead of failing the cast.
  static int Read(T v) {
    auto* n = dynamic_cast<const CNumberValue*>(&v);
    return n != nullptr ? n->number : -1;
  }
};

// Chooses how a value is duplicated: text into a new character array, other kinds through Clone.
// The general template has no body, so a kind matching neither form fails to compile.
template <class T> struct TCopyOf;
template <> struct TCopyOf<const char*> {
  static char* Make(const char* text) {
    // Null stays null and is kept apart from the empty text, which gets an array holding just the
    // terminator.
    if (text == nullptr)
      return nullptr;
    // One more than the length for the terminator, so "42" takes 3 characters. Being made with
    // new[], the array must be released with delete[].
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    return copy;
  }
};
template <class TObject> struct TCopyOf<const TObject&> {
  static TObject* Make(const TObject& value) { return value.Clone(); }
};

// The plug-in side of one value: a data-model object behind a lock, read by
// copies. Its events fire on whichever thread changes it.
template <class Kind> class TSource : public virtual TICaptureObjectFactory<typename Kind::T, typename Kind::TInfo> {
public:
  using T = typename Kind::T;
  // The copy is made under the lock, so a write from another thread cannot change the value
  // halfway through. The caller owns the result, and the count goes up even when the copy is null.
  typename Core::TFactoryCopy<T>::TOwned CreateValue() const override {
    std::lock_guard<std::mutex> hold(mMutex);
    ++copies;
    return TCopyOf<T>::Make(object.GetValue());
  }
  // The object raises its change event while the lock is held, and std::mutex cannot be taken
  // twice by one thread. A listener must therefore not read or write the source from within the
  // event; it can only note the change for later.
  void SetValue(T value) override {
    std::lock_guard<std::mutex> hold(mMutex);
    object.SetValue(value);
  }
  // The value made here lives until the end of the whole expression, so the pointer or reference
  // from View stays good during SetValue.
  void Set(int n) { SetValue(Kind::View(Kind::Make(n))); }
  Core::IEventProvider* GetValueChangedEvent() override { return object.GetValueChangedEvent(); }
  Core::IEventProvider* GetBeginCaptureEvent() override { return object.GetBeginCaptureEvent(); }
  Core::IEventProvider* GetEndCaptureEvent() override { return object.GetEndCaptureEvent(); }
  bool IsCapturing() const override { return object.IsCapturing(); }
  // Counts only calls made through the source interface; tests that use the object directly leave
  // the count alone.
  void BeginCapture() override {
    ++begins;
    object.BeginCapture();
  }
  void EndCapture() override {
    ++ends;
    object.EndCapture();
  }
  const typename Kind::TInfo* GetInfo() const override { return object.GetInfo(); }
  // Sums the listeners on the three events, so a proxy attached once to each gives 3.
  int ListenerCount() {
    int n = 0;
    for (Core::IEventProvider* e : {GetValueChangedEvent(), GetBeginCaptureEvent(), GetEndCaptureEvent()})
      n += dynamic_cast<Core::CEventProvider&>(*e).GetListenerCount();
    return n;
  }

  // Public so that tests can play the plug-in and change its state directly, past the lock and the
  // counters.
  typename Kind::TObject object;
  mutable int copies = 0;
  int begins = 0;
  int ends = 0;

private:
  mutable std::mutex mMutex;
};

// Marks b, v and e of one proxy's events in the order they fire.
class COrder {
public:
  // The providers are remembered because the destructor has to detach from them, so this object
  // must be destroyed before the proxy it watches.
  template <class P> explicit COrder(P& p) : mB(&seen, 'b'), mV(&seen, 'v'), mE(&seen, 'e') {
    mEvents[0] = p.GetBeginCaptureEvent();
    mEvents[1] = p.GetValueChangedEvent();
    mEvents[2] = p.GetEndCaptureEvent();
    mEvents[0]->AddListener(&mB);
    mEvents[1]->AddListener(&mV);
    mEvents[2]->AddListener(&mE);
  }
  ~COrder() {
    mEvents[0]->RemoveListener(&mB);
    mEvents[1]->RemoveListener(&mV);
    mEvents[2]->RemoveListener(&mE);
  }
  // Empties the record as it returns it, so a check sees only the events since the previous one.
  std::string Take() { return std::exchange(seen, std::string()); }
  std::string seen;

private:
  struct CMark : Core::ICommand {
    CMark(std::string* o, char c) : out(o), mark(c) {}
    void Execute() override { *out += mark; }
    std::string* out;
    char mark;
  };
  CMark mB, mV, mE;
  Core::IEventProvider* mEvents[3] = {};
};

// Tests create their proxies as locals, which are destroyed before the source and timer they refer
// to. Being a dependent base, the fixture is reached through this-> and TestFixture.
template <class Kind> class TimerProxyKinds : public ::testing::Test {
protected:
  using TProxy = TCaptureObjectTimerProxy<typename Kind::T, typename Kind::TInfo>;
  using TConstProxy = TConstCaptureObjectTimerProxy<typename Kind::T, typename Kind::TInfo>;
  // Gives the source a readable value in each kind; the string kind in particular does not start
  // from null.
  void SetUp() override { source.Set(0); }
  // Equals the period a proxy asks for when built and exceeds the shorter ones set in the retiming
  // test, so one call is enough for a refresh in both cases.
  void Tick() { timer.Tick(clock, 50); }
  TSource<Kind> source;
  CManualTimer timer;
  CManualClock clock;
};

using Kinds = ::testing::Types<SCurveKind, SSurfaceKind, SStringKind, SPropertyKind>;
// Each TYPED_TEST below runs once for each of the four kinds.
TYPED_TEST_SUITE(TimerProxyKinds, Kinds);

TYPED_TEST(TimerProxyKinds, HundredChangesGiveOneDeliveryAndOneCopy) {
  typename TestFixture::TConstProxy proxy(&this->source, &this->timer);
  EXPECT_EQ(this->timer.lastPeriod, 50);
  EXPECT_EQ(this->source.copies, 0) << "nothing is read at construction";
  CCounter changed(proxy.GetValueChangedEvent());
  for (int i = 1; i <= 100; ++i)
    this->source.Set(i);
  // The hundred changes have only been noted so far; delivery waits for the tick.
  EXPECT_EQ(changed.count, 0);
  this->Tick();
  EXPECT_EQ(changed.count, 1);
  EXPECT_EQ(TypeParam::Read(proxy.GetValue()), 100);
  EXPECT_EQ(TypeParam::Read(proxy.GetValue()), 100);
  EXPECT_EQ(this->source.copies, 1) << "later reads use the proxy's copy";
  this->Tick();
  EXPECT_EQ(changed.count, 1) << "no change, no delivery";
  // A change nobody reads is still delivered, and copies nothing.
  this->source.Set(7);
  this->Tick();
  this->source.Set(8);
  this->Tick();
  // One delivery for the first hundred changes, one for 7 and one for 8.
  EXPECT_EQ(changed.count, 3);
  EXPECT_EQ(this->source.copies, 1);
  // The value 7 was announced but never read, so it was never copied; this read makes the second
  // copy.
  EXPECT_EQ(TypeParam::Read(proxy.GetValue()), 8);
  EXPECT_EQ(proxy.GetInfo(), this->source.GetInfo()) << "the source's own description";
}

TYPED_TEST(TimerProxyKinds, CaptureIsAnnouncedAroundTheValueAtTheTickPace) {
  struct Step {
    const char* what;
    const char* order;
    bool capturing;
  };
  // b: source begins, e: source ends, 1..9: source value, t: tick.
  const Step steps[] = {
      {"bet", "", false},    // begun and ended between two ticks: invisible
      {"b3t", "bv", true},   // begin before the value of the same tick
      {"4et", "ve", false},  // end after it
      {"bt", "b", true},     {"t", "", true}, {"et", "e", false},
  };
  // One proxy serves the whole table, so a step starts from the state the previous one left: "et"
  // ends the capture that "bt" began two steps earlier.
  typename TestFixture::TConstProxy proxy(&this->source, &this->timer);
  COrder order(proxy);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // Plays the step one character at a time: "b3t" begins a capture, sets the value 3 and ticks,
    // which must yield "bv".
    for (const char* c = s.what; *c != 0; ++c) {
      if (*c == 'b')
        this->source.object.BeginCapture();
      else if (*c == 'e')
        this->source.object.EndCapture();
      else if (*c == 't')
        this->Tick();
      else
        this->source.Set(*c - '0');
    }
    EXPECT_EQ(order.Take(), s.order);
    EXPECT_EQ(proxy.IsCapturing(), s.capturing);
  }
}

TYPED_TEST(TimerProxyKinds, BuiltOverACapturingSourceShowsItAtOnce) {
  this->source.object.BeginCapture();
  typename TestFixture::TConstProxy proxy(&this->source, &this->timer);
  COrder order(proxy);
  EXPECT_TRUE(proxy.IsCapturing());
  this->Tick();
  // The running capture was taken over at construction, so it is not news and the tick announces
  // no begin.
  EXPECT_EQ(order.Take(), "");
  this->source.object.EndCapture();
  this->Tick();
  EXPECT_EQ(order.Take(), "e");
}

TYPED_TEST(TimerProxyKinds, PausedDeliversNothingAndResumingDeliversOnce) {
  typename TestFixture::TConstProxy proxy(&this->source, &this->timer);
  COrder order(proxy);
  proxy.SetPaused(true);
  EXPECT_TRUE(proxy.IsPaused());
  // Five values and five begins pile up while paused, and resuming must reduce them to one of
  // each.
  for (int i = 1; i <= 5; ++i) {
    this->source.Set(i);
    this->source.object.BeginCapture();
    this->Tick();
  }
  EXPECT_EQ(order.Take(), "");
  EXPECT_EQ(this->timer.timers.size(), 1u) << "the refresh command keeps running";
  proxy.SetPaused(false);
  this->Tick();
  EXPECT_EQ(order.Take(), "bv");
  EXPECT_EQ(TypeParam::Read(proxy.GetValue()), 5);
  this->Tick();
  EXPECT_EQ(order.Take(), "");
}

TYPED_TEST(TimerProxyKinds, UpdatesSwitchedOffKeepTheOldCopyButAnnounceCaptures) {
  typename TestFixture::TConstProxy proxy(&this->source, &this->timer);
  this->source.Set(1);
  this->Tick();
  EXPECT_EQ(TypeParam::Read(proxy.GetValue()), 1);
  COrder order(proxy);
  // Freezes the value only; begin and end events still come through.
  proxy.EnableUpdates(false);
  this->source.Set(2);
  this->source.object.BeginCapture();
  this->Tick();
  EXPECT_EQ(order.Take(), "b");
  EXPECT_EQ(TypeParam::Read(proxy.GetValue()), 1);
  proxy.EnableUpdates(true);
  EXPECT_EQ(order.Take(), "") << "switching on delivers nothing by itself";
  this->Tick();
  // The change to 2 was kept while updates were off, and the begin already announced is not
  // repeated.
  EXPECT_EQ(order.Take(), "v");
  EXPECT_EQ(TypeParam::Read(proxy.GetValue()), 2);
}

TYPED_TEST(TimerProxyKinds, OwnWritesAndBracketsGoStraightToTheSource) {
  typename TestFixture::TProxy proxy(&this->source, &this->timer);
  COrder order(proxy);
  proxy.SetValue(TypeParam::View(TypeParam::Make(42)));
  EXPECT_EQ(order.Take(), "v");
  // The value is read back from the source instead of being kept from the write, so an adjustment
  // by the source would show.
  EXPECT_EQ(TypeParam::Read(proxy.GetValue()), 42) << "what the source stored";
  EXPECT_EQ(TypeParam::Read(this->source.object.GetValue()), 42);
  this->Tick();
  EXPECT_EQ(order.Take(), "") << "the source's synchronous report is not delivered again";
  proxy.SetValue(TypeParam::View(TypeParam::Make(42)));
  EXPECT_EQ(order.Take(), "v") << "a write always notifies";
  struct Step {
    bool begin;
    int sourceBegins, sourceEnds;
    const char* order;
  };
  // Brackets are forwarded even when they change nothing, but events follow the shown state: the
  // first end reaches the source with no event, and the second begin raises its count to 2 without
  // a second "b".
  const Step steps[] = {{false, 0, 1, ""}, {true, 1, 1, "b"}, {true, 2, 1, ""}, {false, 2, 2, "e"}};
  for (const Step& s : steps) {
    if (s.begin)
      proxy.BeginCapture();
    else
      proxy.EndCapture();
    EXPECT_EQ(this->source.begins, s.sourceBegins);
    EXPECT_EQ(this->source.ends, s.sourceEnds);
    EXPECT_EQ(order.Take(), s.order);
  }
  // The source raised events for these brackets as well; the tick compares them with the state
  // already shown and finds no difference.
  this->Tick();
  EXPECT_EQ(order.Take(), "") << "the source's own capture events agree with what is shown";
}

TYPED_TEST(TimerProxyKinds, RetimingRestartsTheCommandAlsoFromInsideATick) {
  typename TestFixture::TConstProxy proxy(&this->source, &this->timer);
  proxy.SetRefreshTime(20);
  EXPECT_EQ(this->timer.stops, 1);
  EXPECT_EQ(this->timer.lastPeriod, 20);
  // The old command must be stopped as the new one starts, or the proxy would be refreshed twice.
  EXPECT_EQ(proxy.GetRefreshTime(), 20);
  EXPECT_EQ(this->timer.timers.size(), 1u);
  // Changes the period from inside a delivery, so the timer's command is replaced while it is
  // still executing.
  struct CRetimer : Core::ICommand {
    void Execute() override { proxy->SetRefreshTime(++period); }
    typename TestFixture::TConstProxy* proxy;
    int period = 30;
  } retimer;
  retimer.proxy = &proxy;
  proxy.GetValueChangedEvent()->AddListener(&retimer);
  // The first round sets 31 and the second 32. The second also proves that the command restarted
  // during a tick goes on ticking.
  for (int i = 1; i <= 2; ++i) {
    this->source.Set(i);
    this->Tick();
    EXPECT_EQ(this->timer.lastPeriod, 30 + i);
    EXPECT_EQ(this->timer.timers.size(), 1u);
  }
  proxy.GetValueChangedEvent()->RemoveListener(&retimer);
}

TYPED_TEST(TimerProxyKinds, DestructionLeavesTheSourceAndStopsTheTimer) {
  auto* proxy = new typename TestFixture::TProxy(&this->source, &this->timer);
  EXPECT_EQ(this->source.ListenerCount(), 3);
  this->source.Set(3);
  this->Tick();
  (void)proxy->GetValue(); // holds a copy when it goes
  delete static_cast<IProxyValueUpdate*>(proxy);
  EXPECT_EQ(this->source.ListenerCount(), 0);
  EXPECT_TRUE(this->timer.timers.empty());
  // Change and tick after the destruction have nothing to report to; a leftover listener or timer
  // command would run on a deleted proxy here.
  this->source.Set(4);
  this->Tick();
}

TYPED_TEST(TimerProxyKinds, SourceListenersAllocateNothingAndNeverWait) {
  typename TestFixture::TConstProxy proxy(&this->source, &this->timer);
  // The audio thread raises the source's events while the model thread is
  // inside a delivery, holding the proxy's lock.
  Core::INotify* raise[] = {&dynamic_cast<Core::INotify&>(*this->source.GetBeginCaptureEvent()),
                            &dynamic_cast<Core::INotify&>(*this->source.GetValueChangedEvent()),
                            &dynamic_cast<Core::INotify&>(*this->source.GetEndCaptureEvent())};
  struct CAudioInsideDelivery : Core::ICommand {
    void Execute() override {
      // The exchange sets the flag and returns its old value, so only the first delivery starts
      // the thread.
      if (std::exchange(done, true))
        return;
      auto audio = std::async(std::launch::async, [this] {
        // Start and Stop must run on the thread being measured, because the probe is thread-local.
        Testing::SAllocationCounter::Start();
        // Makes 3000 notifications without touching the value, so the measurement covers the
        // listeners alone and not the source's lock or copying.
        for (int i = 0; i < 1000; ++i)
          for (int k = 0; k < 3; ++k)
            raise[k]->Notify();
        return Testing::SAllocationCounter::Stop();
      });
      // The delivery holds the proxy's lock during this wait, so a listener needing that lock
      // would run into the timeout.
      finished = audio.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
      if (finished)
        allocations = audio.get();
    }
    Core::INotify** raise = nullptr;
    bool done = false;
    bool finished = false;
    int allocations = -1;
  } audio;
  audio.raise = raise;
  proxy.GetValueChangedEvent()->AddListener(&audio);
  this->source.Set(1);
  this->Tick();
  EXPECT_TRUE(audio.finished) << "a listener waited for the proxy's lock";
  EXPECT_EQ(audio.allocations, 0);
  proxy.GetValueChangedEvent()->RemoveListener(&audio);
  CCounter changed(proxy.GetValueChangedEvent());
  this->Tick();
  // A thousand change events were raised during the previous delivery, and they must collapse into
  // this single one.
  EXPECT_EQ(changed.count, 1) << "the changes raised meanwhile are delivered once";
}

TEST(StringTimerProxy, ASourceWithoutTextIsAskedAtEveryRead) {
  TSource<SStringKind> source;
  source.SetValue(nullptr);
  ASSERT_EQ(source.object.GetValue(), nullptr) << "the source holds no text";
  CManualTimer timer;
  CConstCaptureStringTimerProxy proxy(&source, &timer);
  EXPECT_EQ(proxy.GetValue(), nullptr);
  EXPECT_EQ(proxy.GetValue(), nullptr);
  // A null copy cannot stand for a value already fetched, so both reads went to the source.
  EXPECT_EQ(source.copies, 2);
  source.SetValue("");
  CManualClock clock;
  timer.Tick(clock, 50);
  ASSERT_NE(proxy.GetValue(), nullptr) << "an empty text is a text";
  EXPECT_STREQ(proxy.GetValue(), "");
  // The empty text counts as a held copy: the two reads after the tick added one copy to the
  // earlier two.
  EXPECT_EQ(source.copies, 3);
}

} // namespace
} // namespace Wicker::DataModel
