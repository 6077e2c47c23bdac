#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TArgEventProvider.h"
#include "Wicker/CoreUtilities/CCallbackHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Wicker::Core {
namespace {

// A listener that logs its name and runs an optional action.
class CProbe : public ICommand {
public:
  CProbe(std::string& log, char name) : mLog(log), mName(name) {}
  void Execute() override {
    mLog += mName;
    if (action)
      action();
  }
  std::function<void()> action;

private:
  std::string& mLog;
  char mName;
};

TEST(CEventProvider, ListenerRemovingAnotherSkipsIt) {
  std::string log;
  CEventProvider events;
  CProbe a(log, 'A'), b(log, 'B'), c(log, 'C');
  ICommand* bPointer = &b;
  a.action = [&] { events.RemoveListenerSafe(bPointer, false); };
  events.AddListener(&a);
  events.AddListener(&b);
  events.AddListener(&c);
  events.Notify();
  EXPECT_EQ(log, "AC");
  EXPECT_EQ(events.GetListenerCount(), 2);
}

TEST(CEventProvider, ListenerDeletingItselfLetsTheRestRun) {
  std::string log;
  CEventProvider events;
  ICommand* self = nullptr;
  auto* a = new CProbe(log, 'A');
  a->action = [&] { events.RemoveListenerSafe(self, true); };
  self = a;
  CProbe b(log, 'B');
  events.AddListener(a);
  events.AddListener(&b);
  events.Notify();  // ASan catches a write to the deleted entry or command
  EXPECT_EQ(log, "AB");
  EXPECT_EQ(self, nullptr);
  events.Notify();
  EXPECT_EQ(log, "ABB");
}

TEST(CEventProvider, PlainRemoveDuringNotifyIsSafe) {
  std::string log;
  CEventProvider events;
  CProbe a(log, 'A'), b(log, 'B'), c(log, 'C');
  a.action = [&] { events.RemoveListener(&a); events.RemoveListener(&b); };
  events.AddListener(&a);
  events.AddListener(&b);
  events.AddListener(&c);
  events.Notify();
  EXPECT_EQ(log, "AC");
}

TEST(CEventProvider, DoubleRegistration) {
  std::string log;
  CEventProvider events;
  CProbe a(log, 'A');
  events.AddListener(&a);
  events.AddListener(&a);
  events.Notify();
  EXPECT_EQ(log, "AA");
  ICommand* pointer = &a;
  events.RemoveListenerSafe(pointer, false);
  EXPECT_EQ(pointer, &a);
  events.Notify();
  EXPECT_EQ(log, "AAA");
  events.AddListener(&a);
  events.RemoveListener(&a);
  events.Notify();
  EXPECT_EQ(log, "AAA");
  ICommand* null = nullptr;
  events.RemoveListenerSafe(null, true);
}

// Many listeners (the provider then counts registrations per command):
// removal in any order, of doubly registered commands, and during a
// notification leaves exactly the registrations a plain list would.
TEST(CEventProvider, ManyListenersRemoveLikeAPlainList) {
  struct SCase {
    const char* name;
    std::string registered; // one letter per registration, in order
    std::string removed;    // RemoveListener per letter, in order
    std::string notified;   // what a notification then reaches
  };
  const SCase cases[] = {
      {"newest first", "abcdefghijklmnopqrst", "tsrqponmlk", "abcdefghij"},
      {"oldest first", "abcdefghijklmnopqrst", "abcdefghij", "klmnopqrst"},
      {"doubles", "abcdefghijklmnopqrsta", "a", "bcdefghijklmnopqrst"},
      {"doubles apart", "aabcdefghijklmnopqrsa", "ab", "cdefghijklmnopqrs"},
      {"unknown", "abcdefghijklmnopqrst", "xyz", "abcdefghijklmnopqrst"},
      {"all, then again", "abcdefghijklmnopqrst", "abcdefghijklmnopqrst", ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string log;
    std::map<char, std::unique_ptr<CProbe>> probes;
    auto probe = [&](char name) -> CProbe* {
      auto& slot = probes[name];
      if (!slot)
        slot = std::make_unique<CProbe>(log, name);
      return slot.get();
    };
    CEventProvider events;
    for (char name : c.registered)
      events.AddListener(probe(name));
    for (char name : c.removed)
      events.RemoveListener(probe(name));
    events.Notify();
    EXPECT_EQ(log, c.notified);
    EXPECT_EQ(events.GetListenerCount(), static_cast<int>(c.notified.size()));
    if (c.notified.empty()) {
      // Emptied, the provider takes registrations as before.
      events.AddListener(probe('a'));
      events.AddListener(probe('a'));
      events.Notify();
      EXPECT_EQ(log, "aa");
    }
  }
}

TEST(CEventProvider, ManyListenersRemovedDuringNotify) {
  std::string log;
  CEventProvider events;
  std::vector<std::unique_ptr<CProbe>> probes;
  for (char name = 'a'; name <= 't'; ++name)
    probes.push_back(std::make_unique<CProbe>(log, name));
  // The first listener removes the last three and itself; a removed
  // command later re-registered is not run in this walk.
  probes[0]->action = [&] {
    for (int i = 19; i >= 17; --i)
      events.RemoveListener(probes[static_cast<std::size_t>(i)].get());
    events.RemoveListener(probes[0].get());
    ICommand* second = probes[1].get();
    events.RemoveListenerSafe(second, false);
  };
  for (auto& p : probes)
    events.AddListener(p.get());
  events.Notify();
  EXPECT_EQ(log, "acdefghijklmnopq");
  EXPECT_EQ(events.GetListenerCount(), 15);
  log.clear();
  ICommand* third = probes[2].get();
  events.RemoveListenerSafe(third, false);
  events.Notify();
  EXPECT_EQ(log, "defghijklmnopq");
}

TEST(CEventProvider, SuppressedNotificationsAreCountedNotReplayed) {
  std::string log;
  CEventProvider events;
  CProbe a(log, 'A');
  events.AddListener(&a);
  events.EnableNotifications(false);
  for (int i = 0; i < 3; ++i)
    events.Notify();
  EXPECT_EQ(events.GetSuppressedCount(), 3);
  EXPECT_EQ(log, "");
  events.EnableNotifications(true);
  EXPECT_EQ(events.GetSuppressedCount(), 0);
  EXPECT_EQ(log, "");
}

TEST(CEventProvider, NestedNotifyRunsEachListenerOncePerCascade) {
  std::string log;
  CEventProvider events;
  CProbe a(log, 'A'), b(log, 'B'), c(log, 'C');
  bool nested = false;
  b.action = [&] {
    if (!nested) {
      nested = true;
      events.Notify();
    }
  };
  events.AddListener(&a);
  events.AddListener(&b);
  events.AddListener(&c);
  events.Notify();
  // Outer: A, B -> nested: A, (B running), C; the outer walk then ends.
  EXPECT_EQ(log, "ABAC");
}

TEST(CEventProvider, RemovalOfOuterListenerInsideNestedNotify) {
  std::string log;
  CEventProvider events;
  CProbe a(log, 'A'), b(log, 'B');
  ICommand* aPointer = &a;
  bool nested = false;
  a.action = [&] {
    if (!nested) {
      nested = true;
      events.Notify();
    }
  };
  b.action = [&] { events.RemoveListenerSafe(aPointer, false); };
  events.AddListener(&a);
  events.AddListener(&b);
  events.Notify();  // the outer frame must not write to A's freed entry
  EXPECT_EQ(log, "AB");
  EXPECT_EQ(events.GetListenerCount(), 1);
}

TEST(CEventProvider, ListenerAddedByLastIsNotCalledThisTime) {
  std::string log;
  CEventProvider events;
  CProbe a(log, 'A'), b(log, 'B');
  a.action = [&] {
    if (events.GetListenerCount() == 1)
      events.AddListener(&b);
  };
  events.AddListener(&a);
  events.Notify();
  EXPECT_EQ(log, "A");
  events.Notify();
  EXPECT_EQ(log, "AAB");
}

TEST(CEventProvider, ThrowingListenerLeavesTheProviderUsable) {
  std::string log;
  CEventProvider events;
  CProbe a(log, 'A'), b(log, 'B');
  bool fail = true;
  a.action = [&] {
    if (fail)
      throw 1;
  };
  events.AddListener(&a);
  events.AddListener(&b);
  EXPECT_THROW(events.Notify(), int);
  fail = false;
  events.Notify();
  EXPECT_EQ(log, "AAB") << "A is not left marked running";
}

TEST(CCallbackHelper, UnregistersOnDestruction) {
  std::string log;
  CEventProvider events;
  CProbe a(log, 'A');
  {
    CoreUtilities::CCallbackHelper helper(events, &a);
    events.Notify();
  }
  events.Notify();
  EXPECT_EQ(log, "A");
}

class CArgProbe : public TIArgCommand<int> {
public:
  explicit CArgProbe(std::string& log) : mLog(log) {}
  void Execute(int value) override {
    mLog += std::to_string(value);
    if (action)
      action();
  }
  std::function<void()> action;

private:
  std::string& mLog;
};

TEST(TArgEventProvider, SelfRemovalWithDeleteDuringNotify) {
  std::string log;
  TArgEventProvider<int> events;
  TIArgCommand<int>* self = nullptr;
  auto* first = new CArgProbe(log);
  first->action = [&] { events.RemoveListenerSafe(self, true); };
  self = first;
  CArgProbe second(log);
  events.AddListener(first);
  events.AddListener(&second);
  events.Notify(7);
  EXPECT_EQ(log, "77");
  EXPECT_EQ(events.GetListenerCount(), 1);
  events.Notify(1);
  EXPECT_EQ(log, "771");
}

TEST(TArgEventProvider, NestedNotifyWalksFullyAndSkipsRunning) {
  std::string log;
  TArgEventProvider<int> events;
  CArgProbe a(log), b(log);
  bool nested = false;
  a.action = [&] {
    if (!nested) {
      nested = true;
      events.Notify(2);
    }
  };
  events.AddListener(&a);
  events.AddListener(&b);
  events.Notify(1);
  EXPECT_EQ(log, "121") << "outer A, nested B(2), outer B(1)";
}

} // namespace
} // namespace Wicker::Core
