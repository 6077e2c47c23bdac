// Thread-safe proxies with a real source thread and a consumer invoker on
// the test thread.

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "../Counter.h"
#include "ProxyThreads.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/DataModel/Objects/TMTCaptureObject.h"
#include "Wicker/DataModel/TCaptureObjectMTProxy.h"

namespace Wicker::DataModel {
namespace {

using Objects::CMTCaptureParam;
using Objects::CMTCaptureString;
using Testing::CCounter;
using Testing::CCountingInvoker;
using Testing::CSourceThread;

// Exercises a proxy that gives the test thread, as consumer, its own view of a parameter living on
// a source thread. Source changes are posted to the consumer invoker and take effect when the test
// pumps its queue; the proxy then fetches the value with a synchronous call through the source
// invoker, while its own writes are posted there without waiting. The counting wrappers on both
// routes let the tests state how many calls went each way. Members are built from those declared
// before them, so their order must be kept.
class MTProxy : public ::testing::Test {
protected:
  // The maximum of 1 is what makes the source store 1 when a test writes 5.
  void SetUp() override {
    param.GetEditableInfo().SetMax(1.0);
    param.GetEditableInfo().SetName("Gain");
  }
  void Pump() {
    while (queue.pump(std::chrono::milliseconds(0)) != 0) {
    }
  }
  platform::os::MessageQueue queue;
  System::CQueueThreadInvoker consumerInvoker{&queue};
  CCountingInvoker consumer{&consumerInvoker};
  CSourceThread thread;
  // The invoker exists by now, because the CSourceThread constructor waits until its thread has
  // created it.
  CCountingInvoker source{thread.invoker.get()};
  System::CCriticalSection lock;
  CMTCaptureParam param{&lock};
};

// Reads the value from inside the notification, which uses up the pending change. It must be
// destroyed before its proxy, as its destructor still calls it.
class CReadingListener : public Core::ICommand {
public:
  explicit CReadingListener(IConstCaptureParam* p) : proxy(p) { proxy->GetValueChangedEvent()->AddListener(this); }
  ~CReadingListener() override { proxy->GetValueChangedEvent()->RemoveListener(this); }
  void Execute() override {
    ++calls;
    last = proxy->GetValue();
  }
  IConstCaptureParam* proxy;
  int calls = 0;
  double last = -1;
};

// The first queued update notifies, the listener reads 0.3 in one trip, and the two updates behind
// it find nothing pending.
TEST_F(MTProxy, ThreeSourceChangesQueueThreeUpdatesAndOneTrip) {
  CCaptureParamMTProxy proxy(&param, &consumer, &source);
  EXPECT_STREQ(proxy.GetInfo()->GetName(), "Gain");
  CReadingListener reader(&proxy);
  // Building the proxy and attaching to it may use the invokers too, so counting starts afresh
  // here.
  consumer.asyncs = 0;
  source.syncs = 0;
  thread.Run([&] {
    param.SetValue(0.1);
    param.SetValue(0.2);
    param.SetValue(0.3);
  });
  EXPECT_EQ(consumer.asyncs.load(), 3);
  Pump();
  EXPECT_EQ(reader.calls, 1); // the read consumed the change
  EXPECT_EQ(reader.last, 0.3);
  EXPECT_EQ(source.syncs.load(), 1); // one refresh trip for three changes
}

// Proxy and source may disagree after a write: the proxy goes on showing 5 while the source holds
// the clamped 1.
TEST_F(MTProxy, OwnWriteHasNoEchoAndKeepsWhatWasWritten) {
  CCaptureParamMTProxy proxy(&param, &consumer, &source);
  CCounter changed(proxy.GetValueChangedEvent());
  consumer.asyncs = 0;
  proxy.SetValue(5.0); // the source clamps to 1
  EXPECT_EQ(consumer.asyncs.load(), 0);
  EXPECT_EQ(changed.count, 1);
  EXPECT_EQ(proxy.GetValue(), 5.0);
  double onSource = 0;
  // The write was only posted, so this read depends on the source thread running it first.
  thread.Run([&] { onSource = param.GetValue(); });
  EXPECT_EQ(onSource, 1.0);
  // The same value again: written again (posted), no notification.
  const int syncs = source.syncs.load();
  const int asyncs = source.asyncs.load();
  proxy.SetValue(5.0);
  EXPECT_EQ(changed.count, 1);
  EXPECT_EQ(source.asyncs.load(), asyncs + 1);
  EXPECT_EQ(source.syncs.load(), syncs);
  Pump();
  EXPECT_EQ(changed.count, 1);
}

// The source's thread held busy (reading a file, say): the consumer's
// gesture of writes returns at once, and the writes arrive after, in order.
TEST_F(MTProxy, WritesDoNotWaitForABusySourceThreadAndArriveAfter) {
  CCaptureParamMTProxy proxy(&param, &consumer, &source);
  std::vector<std::string> arrived;
  // Notes the event together with the value the source holds at that moment, for example "value
  // 0.250000", so both order and timing can be compared.
  struct CRecord : Core::ICommand {
    CRecord(std::vector<std::string>& to, std::string what, CMTCaptureParam& p)
        : out(to), text(std::move(what)), param(p) {}
    void Execute() override { out.push_back(text + " " + std::to_string(param.GetValue())); }
    std::vector<std::string>& out;
    std::string text;
    CMTCaptureParam& param;
  } begin(arrived, "begin", param), value(arrived, "value", param), end(arrived, "end", param);
  thread.Run([&] {
    param.GetBeginCaptureEvent()->AddListener(&begin);
    param.GetValueChangedEvent()->AddListener(&value);
    param.GetEndCaptureEvent()->AddListener(&end);
  });
  System::CEvent held, release;
  // Occupies the source thread until release is set, so anything posted meanwhile has to stay
  // queued. The command is on the heap because it is posted with deleteAfter set.
  thread.invoker->AsyncExecute(new Testing::CLambda([&] {
                                 held.Set();
                                 release.Wait(-1);
                               }),
                               true);
  // Without this wait the gesture could reach the source before the thread is blocked, and the
  // test would prove nothing.
  ASSERT_TRUE(held.Wait(10000));
  const int syncs = source.syncs.load();
  // Runs on a thread of its own so that a write which did wait shows up as a timeout here instead
  // of hanging the test before it can call release.
  auto gesture = std::async(std::launch::async, [&] {
    proxy.BeginCapture();
    proxy.SetValue(0.25);
    proxy.SetValue(0.75);
    proxy.EndCapture();
  });
  const bool returned = gesture.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  EXPECT_TRUE(returned) << "the writes waited for the busy source thread";
  EXPECT_EQ(param.GetValue(), 0.0) << "nothing reached the source while it was busy";
  release.Set();
  gesture.get();
  EXPECT_EQ(source.syncs.load(), syncs);
  EXPECT_EQ(proxy.GetValue(), 0.75);
  // Removing the listeners through Run also serves as a barrier: it comes after the four posted
  // writes, so the record is complete and can be read on this thread.
  thread.Run([&] {
    param.GetBeginCaptureEvent()->RemoveListener(&begin);
    param.GetValueChangedEvent()->RemoveListener(&value);
    param.GetEndCaptureEvent()->RemoveListener(&end);
  });
  EXPECT_EQ(arrived, (std::vector<std::string>{"begin " + std::to_string(0.0), "value " + std::to_string(0.25),
                                               "value " + std::to_string(0.75), "end " + std::to_string(0.75)}));
  EXPECT_EQ(param.GetValue(), 0.75);
  Pump();
}

TEST_F(MTProxy, DestructionLeavesNoListenerAndQueuedPostsAreHarmless) {
  auto& events = dynamic_cast<Core::CEventProvider&>(*param.GetValueChangedEvent());
  // Taken as a baseline, so the test does not depend on listeners the parameter may have of its
  // own.
  const int before = events.GetListenerCount();
  auto* proxy = new CCaptureParamMTProxy(&param, &consumer, &source);
  EXPECT_EQ(events.GetListenerCount(), before + 1);
  thread.Run([&] {
    param.SetValue(0.4);
    param.BeginCapture();
  });
  // One post for the value and one for the begin. The counter was not reset, so 2 also shows that
  // construction posted nothing.
  EXPECT_EQ(consumer.asyncs.load(), 2);
  // Deletes through the interface, which reaches the proxy's own destructor only if the
  // interface's destructor is virtual.
  delete static_cast<IProxyValueUpdate*>(proxy);
  EXPECT_EQ(events.GetListenerCount(), before);
  EXPECT_EQ(dynamic_cast<Core::CEventProvider&>(*param.GetBeginCaptureEvent()).GetListenerCount(), 0);
  Pump(); // the two queued posts run against nothing
  thread.Run([&] { param.SetValue(0.9); });
  EXPECT_EQ(consumer.asyncs.load(), 2);
}

TEST_F(MTProxy, CaptureStateFollowsTheSource) {
  // Begins before the proxy exists, so no event will tell it; it has to take the state over when
  // it is built.
  thread.Run([&] { param.BeginCapture(); });
  CCaptureParamMTProxy proxy(&param, &consumer, &source);
  EXPECT_TRUE(proxy.IsCapturing());
  CCounter ends(proxy.GetEndCaptureEvent());
  CCounter begins(proxy.GetBeginCaptureEvent());
  thread.Run([&] { param.EndCapture(); });
  Pump();
  EXPECT_EQ(ends.count, 1);
  EXPECT_FALSE(proxy.IsCapturing());
  // Two begins through the proxy: forwarded twice, announced once.
  proxy.BeginCapture();
  proxy.BeginCapture();
  Pump();
  EXPECT_EQ(begins.count, 1);
  bool sourceCapturing = false;
  thread.Run([&] { sourceCapturing = param.IsCapturing(); });
  EXPECT_TRUE(sourceCapturing);
  proxy.EndCapture();
  // One end came from the source and one from the proxy's own call, the latter announced without a
  // pump.
  EXPECT_EQ(ends.count, 2);
}

TEST_F(MTProxy, DescriptionChangeFiresCopyOnce) {
  CCaptureParamMTProxy proxy(&param, &consumer, &source);
  CCounter infoChanged(proxy.GetInfo()->GetEventProvider());
  // Both edits are finished before the pump, so one refresh can bring the new name and the new
  // maximum together.
  thread.Run([&] {
    Core::CScopedLock hold(&lock);
    param.GetEditableInfo().SetName("Level");
    param.GetEditableInfo().SetMax(2.0);
  });
  Pump();
  EXPECT_EQ(infoChanged.count, 1);
  EXPECT_STREQ(proxy.GetInfo()->GetName(), "Level");
  EXPECT_EQ(proxy.GetInfo()->GetMax(), 2.0);
}

TEST_F(MTProxy, PolledAndFrozen) {
  // With no consumer invoker there is nowhere to post, so the change stays unnoticed until the
  // read, which fetches it and raises the event itself.
  CCaptureParamMTProxy polled(&param, nullptr, &source);
  CCounter changed(polled.GetValueChangedEvent());
  thread.Run([&] { param.SetValue(0.25); });
  EXPECT_EQ(changed.count, 0);
  EXPECT_EQ(polled.GetValue(), 0.25);
  EXPECT_EQ(changed.count, 1);

  // Built while the source holds 0.25, which is therefore the value it keeps showing while updates
  // are off.
  CCaptureParamMTProxy frozen(&param, &consumer, &source);
  frozen.EnableUpdates(false);
  thread.Run([&] { param.SetValue(0.75); });
  Pump();
  EXPECT_EQ(frozen.GetValue(), 0.25);
  frozen.EnableUpdates(true);
  CCounter frozenChanged(frozen.GetValueChangedEvent());
  // The change made while updates were off was kept pending, and this call delivers it.
  frozen.Update();
  EXPECT_EQ(frozenChanged.count, 1);
  EXPECT_EQ(frozen.GetValue(), 0.75);
  frozen.Update(); // nothing pending any more
  EXPECT_EQ(frozenChanged.count, 1);
}

TEST_F(MTProxy, StringProxyKeepsItsOwnText) {
  CMTCaptureString text(&lock);
  thread.Run([&] { text.SetValue("first"); });
  CCaptureStringMTProxy proxy(&text, &consumer, &source);
  const char* read = proxy.GetValue();
  EXPECT_STREQ(read, "first");
  // Compares addresses, not texts: a reader must not hold a pointer into a buffer that the source
  // thread can replace.
  EXPECT_NE(read, text.GetValue());
  thread.Run([&] { text.SetValue(nullptr); });
  Pump();
  EXPECT_EQ(proxy.GetValue(), nullptr);
}

TEST_F(MTProxy, SourceListenersAllocateNothingAndDoNotWaitForTheConsumer) {
  Testing::CRingInvoker ring;
  // One ring serves as both invokers: synchronous calls run in place, and posts wait until Drain.
  Objects::CCaptureParam plain; // the audio side's own unlocked parameter
  // The loop below writes 0 to 49, so the maximum has to lie above that, or clamped values would
  // repeat and stop being changes.
  plain.GetEditableInfo().SetMax(100.0);
  CCaptureParamMTProxy proxy(&plain, &ring, &ring);
  // The consumer holds the proxy's lock (inside Update's notification)
  // while the audio thread changes the source.
  class CHolding : public Core::ICommand {
  public:
    CHolding(Objects::CCaptureParam* p) : param(p) {}
    void Execute() override {
      // Later notifications return here; otherwise each would start another 50 changes. The flag
      // is set before the work, so a nested call returns as well.
      if (done)
        return;
      done = true;
      auto changes = std::async(std::launch::async, [this] {
        Testing::SAllocationCounter::Start();
        // The source holds 1 when this starts, so 0 is already a change and all 50 writes are real
        // ones.
        for (int i = 0; i < 50; ++i)
          param->SetValue(i);
        return Testing::SAllocationCounter::Stop();
      });
      finished = changes.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
      if (finished)
        allocations = changes.get();
    }
    Objects::CCaptureParam* param;
    bool done = false;
    bool finished = false;
    // Starts at -1 so that a run which never finished cannot pass for one with zero allocations.
    int allocations = -1;
  } holding(&plain);
  proxy.GetValueChangedEvent()->AddListener(&holding);
  plain.SetValue(1.0); // one post
  ring.Drain();        // Update runs, holding the lock, and the audio thread changes meanwhile
  EXPECT_TRUE(holding.finished);
  EXPECT_EQ(holding.allocations, 0);
  // Posted counts the posts ever made, not those still waiting, so draining does not lower it.
  EXPECT_EQ(ring.Posted(), 1 + 50); // every real change posts once
  proxy.GetValueChangedEvent()->RemoveListener(&holding);
  // The first drain rereads the head on each round, so it also took posts made during its own run;
  // this one clears whatever came later.
  ring.Drain();
}

} // namespace
} // namespace Wicker::DataModel
