// The relaying event provider.

#include <gtest/gtest.h>

#include "Wicker/Core/CEventProviderWrapper.h"

namespace Wicker::Core {
namespace {

struct CCount : ICommand {
  void Execute() override { ++count; }
  int count = 0;
};

// The steps run in order on one wrapper, so each SetSource starts from the attachment the step
// before it left.
TEST(CEventProviderWrapper, RelaysOnlyTheAttachedSource) {
  CEventProvider first, second;
  CEventProviderWrapper wrapper;
  CCount listener;
  wrapper.AddListener(&listener);
  struct Step {
    IEventProvider* attach;
    CEventProvider* fire;
    int relayed;
  };
  const Step steps[] = {
      {nullptr, &first, 0}, {&first, &first, 1}, {&first, &second, 0},
      {&second, &first, 0}, {&second, &second, 1}, {nullptr, &second, 0},
  };
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(i++);
    wrapper.SetSource(s.attach);
    const int before = listener.count;
    s.fire->Notify();
    EXPECT_EQ(listener.count - before, s.relayed);
    // The wrapper is a listener of its source. Moving from first to second must drop the old
    // registration, so the sum stays 1 and does not reach 2.
    EXPECT_EQ(first.GetListenerCount() + second.GetListenerCount(), s.attach != nullptr ? 1 : 0);
  }
  wrapper.Notify();
  // Two relayed steps plus this direct Notify, made with no source attached, give 3.
  EXPECT_EQ(listener.count, 3);
}

TEST(CEventProviderWrapper, DestructionLeavesTheSource) {
  CEventProvider source;
  {
    CEventProviderWrapper wrapper;
    wrapper.SetSource(&source);
    wrapper.SetSource(&source); // once only
    EXPECT_EQ(source.GetListenerCount(), 1);
  }
  EXPECT_EQ(source.GetListenerCount(), 0);
  // The wrapper is gone here, so a registration left behind would call into a destroyed object.
  source.Notify();
}

} // namespace
} // namespace Wicker::Core
