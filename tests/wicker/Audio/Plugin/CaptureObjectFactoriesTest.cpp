// The thread-safe input and output factories of the plug-in core: what
// counts as a change per kind, when old values are freed, thread binding,
// and many threads using a fresh factory at once.

#include "CountedValues.h"

#include "Wicker/Audio/Plugin/TMTCaptureObjectFactory.h"
#include "Wicker/Audio/Plugin/TMTRefCountCaptureObjectFactory.h"
#include "Wicker/Audio/DSP/TDescriptionCollection.h"
#include "Wicker/System/CCriticalSection.h"

#include <gtest/gtest.h>

#include <barrier>
#include <thread>
#include <vector>

using namespace Wicker::Audio::Plugin;
using Wicker::DataModel::Objects::CCurveInfo;
using Wicker::DataModel::Objects::CCustomPropertyInfo;
using Wicker::DataModel::Objects::CStringInfo;
using Wicker::DataModel::Objects::IDynamicPropertyValue;
using PluginTest::AliveValues;
using PluginTest::CCountedCurve;
using PluginTest::CCountedValue;

namespace {

struct CCount : Wicker::Core::ICommand {
  std::atomic<int> runs{0};
  void Execute() override { ++runs; }
};

using StringFactory = TMTRefCountCaptureObjectFactory<const char*>;
using CurveFactory = TMTRefCountCaptureObjectFactory<const Wicker::Math::IFunction&>;
using PropertyFactory = TMTRefCountCaptureObjectFactory<const IDynamicPropertyValue&>;

} // namespace

TEST(CaptureObjectFactories, StringChangesOnlyWithAnotherText) {
  Wicker::System::CCriticalSection lock;
  StringFactory f;
  f.Init(CStringInfo("name", "", "abc"), &lock);
  CCount listener;
  f.GetValueChangedEvent()->AddListener(&listener);
  StringFactory::Item item;
  EXPECT_TRUE(f.TakeChange(item)); // a new factory counts as changed
  EXPECT_STREQ(item->CStr(), "abc");
  EXPECT_FALSE(f.TakeChange(item));

  struct Case {
    const char* text;
    int runs;
    bool changed;
  } cases[] = {{"abc", 0, false}, {"abd", 1, true}, {"abd", 1, false}, {"", 2, true}};
  for (const Case& c : cases) {
    f.SetValue(c.text);
    EXPECT_EQ(listener.runs.load(), c.runs) << c.text;
    EXPECT_EQ(f.TakeChange(item), c.changed) << c.text;
  }
  char* copy = f.CreateValue();
  EXPECT_STREQ(copy, "");
  delete[] copy;
  f.GetValueChangedEvent()->RemoveListener(&listener);
}

TEST(CaptureObjectFactories, CurvesChangeByIdentityAndOldOnesGoWhenNoOneHoldsThem) {
  const int before = AliveValues();
  {
    CurveFactory f;
    f.Init(CCurveInfo("c"), nullptr);
    CCountedCurve a(1.0);
    f.SetValue(a); // a copy with other content
    CurveFactory::Item held = f.GetCurrentItem();
    f.SetValue(*held); // the current object itself: no change
    EXPECT_EQ(f.GetCurrentItem(), held);
    f.SetValue(a); // same content, another object: a change
    EXPECT_NE(f.GetCurrentItem(), held);
    // The held one survives purges while it is held, and goes at the first
    // purge after.
    for (int i = 0; i < 3; ++i)
      f.Purge();
    EXPECT_EQ(f.GetRetiredCount(), 1);
    EXPECT_DOUBLE_EQ(held->Evaluate(0), 1.0);
    held.reset();
    f.Purge();
    EXPECT_EQ(f.GetRetiredCount(), 0);
    EXPECT_EQ(AliveValues(), before + 2); // a and the current copy
  }
  EXPECT_EQ(AliveValues(), before);
}

TEST(CaptureObjectFactories, EqualHandedOverPropertyIsReleasedOnTheBoundThread) {
  const int before = AliveValues();
  CCustomPropertyInfo info("p");
  PropertyFactory f;
  f.Init(info, nullptr);
  f.SetOwnedValue(new CCountedValue(5));
  CCount listener;
  f.GetValueChangedEvent()->AddListener(&listener);
  // Equal by content: nothing changes, the handed-over value is freed by
  // the purge inside the call.
  f.SetOwnedValue(new CCountedValue(5));
  EXPECT_EQ(listener.runs.load(), 0);
  EXPECT_EQ(AliveValues(), before + 1);

  // Bound to another thread: purges here leave the list alone.
  std::thread other([&] { f.BindToThread(std::this_thread::get_id()); });
  other.join();
  f.SetOwnedValue(new CCountedValue(6));
  EXPECT_EQ(listener.runs.load(), 1);
  f.Purge();
  EXPECT_EQ(f.GetRetiredCount(), 1);
  f.Unbind();
  f.Purge();
  EXPECT_EQ(f.GetRetiredCount(), 0);
  EXPECT_EQ(AliveValues(), before + 1);
  f.GetValueChangedEvent()->RemoveListener(&listener);
}

TEST(CaptureObjectFactories, CloneHookPreparesEveryCopy) {
  struct CHook : Wicker::DataModel::Objects::ICustomPropertyInit {
    void Connect(const Wicker::DataModel::Objects::IConstCustomPropertyInfo* i) override { info = i; }
    void Execute(IDynamicPropertyValue* v) override { dynamic_cast<CCountedValue*>(v)->n += 100; }
    const Wicker::DataModel::Objects::IConstCustomPropertyInfo* info = nullptr;
  } hook;
  PropertyFactory f;
  f.Init(CCustomPropertyInfo("p"), nullptr);
  f.SetCloneHook(&hook);
  f.SetValue(CCountedValue(1));
  std::unique_ptr<IDynamicPropertyValue> copy(f.CreateValue());
  EXPECT_EQ(dynamic_cast<CCountedValue*>(copy.get())->n, 101);
}

TEST(CaptureObjectFactories, OutputFactoryRefersToTheFilterObject) {
  Wicker::System::CCriticalSection lock;
  Wicker::Audio::DSP::TDescriptionCollection<CStringInfo, Wicker::DataModel::Objects::IConstStringInfo> infos;
  infos.Add(CStringInfo("out"));
  struct CTexts : Wicker::Containers::IConstValueVector<const char*> {
    const char* text = "first";
    int GetCount() const override { return 1; }
    const char* GetValue(int) const override { return text; }
  } values;
  TConstMTCaptureObjectFactories<const char*> outputs(infos, values, &lock);
  ASSERT_EQ(outputs.GetCount(), 1);
  auto& f = outputs.GetAt(0);
  EXPECT_STREQ(f.GetInfo()->GetName(), "out");
  EXPECT_TRUE(f.TakeChanged());
  const char* later = "second";
  f.SetValueLocked(later);
  char* copy = f.CreateValue();
  EXPECT_STREQ(copy, "second");
  delete[] copy;
  EXPECT_TRUE(f.TakeChanged());
  EXPECT_FALSE(f.TakeChanged());
}

// Many threads meet a new factory at once: writers, a reader copying
// values out, an "audio" thread taking changes and a purging thread. Every
// value is freed exactly once (the sanitizers and the count tell).
TEST(CaptureObjectFactories, ConcurrentFirstUse) {
  const int before = AliveValues();
  {
    Wicker::System::CCriticalSection lock;
    PropertyFactory f;
    f.Init(CCustomPropertyInfo("p"), &lock);
    constexpr int kThreads = 5;
    std::barrier start(kThreads);
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int w = 0; w < 2; ++w)
      threads.emplace_back([&, w] {
        start.arrive_and_wait();
        for (int i = 0; i < 2000; ++i)
          i % 2 ? f.SetValue(CCountedValue(w * 10000 + i)) : f.SetOwnedValue(new CCountedValue(w * 10000 + i));
      });
    threads.emplace_back([&] {
      start.arrive_and_wait();
      while (!stop) {
        std::unique_ptr<IDynamicPropertyValue> copy(f.CreateValue());
        if (copy != nullptr) {
          EXPECT_NE(copy.get(), nullptr);
        }
      }
    });
    threads.emplace_back([&] {
      start.arrive_and_wait();
      PropertyFactory::Item snapshot;
      while (!stop) {
        lock.Lock();
        f.TakeChange(snapshot);
        lock.Unlock();
        if (snapshot) {
          EXPECT_NE(snapshot->GetTypeId(), nullptr); // still alive
        }
      }
    });
    threads.emplace_back([&] {
      start.arrive_and_wait();
      while (!stop)
        f.Purge();
    });
    threads[0].join();
    threads[1].join();
    stop = true;
    for (std::size_t i = 2; i < threads.size(); ++i)
      threads[i].join();
    f.Purge();
    EXPECT_EQ(f.GetRetiredCount(), 0);
  }
  EXPECT_EQ(AliveValues(), before);
}
