// The shared handle records: counts, the owned handle's deletion and the
// change event fired by every reference taken, from one and many threads.
#include "Wicker/Graphics/SharedHandleRecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace Wicker::Graphics {
namespace {

// Counts each run before calling the optional body, so a body that fires the event again finds its
// own run already counted.
class CCounting : public Core::ICommand {
public:
  explicit CCounting(std::function<void()> body = {}) : mBody(std::move(body)) {}
  void Execute() override {
    ++count;
    if (mBody)
      mBody();
  }
  int count = 0;

private:
  std::function<void()> mBody;
};

// Shared by the tests here; those that check it set it to 0 first, because a deletion in an
// earlier test would still be counted.
int gDeleted = 0;
void CountDeletion(int* handle) {
  ++gDeleted;
  delete handle;
}
using Record = TSharedHandleRecord<int*>;

TEST(SharedHandleRecordTest, EveryReferenceTakenFiresTheChangeEventAndReleasesDoNot) {
  gDeleted = 0;
  Record* record = Record::Create(new int(7), &CountDeletion);
  record->AddRef(); // before anyone listens
  CCounting listener;
  record->AddChangeListener(&listener);
  record->AddRef();
  record->AddRef();
  EXPECT_EQ(listener.count, 2);
  // One reference from Create, one taken before the listener and two after it: 1 + 1 + 2 = 4,
  // though the listener saw only the last two.
  EXPECT_EQ(record->GetCount(), 4);
  record->Release();
  EXPECT_EQ(listener.count, 2);
  record->RemoveChangeListener(&listener);
  record->AddRef();
  EXPECT_EQ(listener.count, 2);
  // Four less one release plus the unheard AddRef is four again, so three releases leave one
  // reference and the handle must still exist.
  for (int i = 0; i < 3; ++i)
    record->Release();
  EXPECT_EQ(gDeleted, 0);
  record->Release(); // the last one, a listener having been registered
  EXPECT_EQ(gDeleted, 1);
}

TEST(SharedHandleRecordTest, AListenerMayTakeAReferenceToItsOwnRecord) {
  BitmapHandleRecord* record = SharedHandleRecord::Create(nullptr);
  CCounting listener([&] { record->AddRef(); });
  record->AddChangeListener(&listener);
  record->AddRef();
  // The nested notification skips the running listener: once, no deadlock.
  EXPECT_EQ(listener.count, 1);
  // Create gives 1, the call above makes it 2 and the listener's own AddRef 3, so the nested
  // reference is counted although it notifies nobody.
  EXPECT_EQ(record->GetCount(), 3);
  record->RemoveChangeListener(&listener);
  for (int i = 0; i < 3; ++i)
    record->Release();
}

TEST(SharedHandleRecordTest, ReferencesFromManyThreadsAreEachCountedAndNotified) {
  constexpr int kThreads = 4;
  constexpr int kEach = 2000;
  gDeleted = 0;
  Record* record = Record::Create(new int(1), &CountDeletion);
  CCounting listener; // runs under the record's lock: a plain count is safe
  record->AddChangeListener(&listener);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) {
        // Each thread gives back only what it took, so the creator's reference keeps the count at
        // 1 or more until the final Release.
        record->AddRef();
        record->Release();
      }
    });
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(record->GetCount(), 1);
  EXPECT_EQ(listener.count, kThreads * kEach);
  record->RemoveChangeListener(&listener);
  record->Release();
  EXPECT_EQ(gDeleted, 1);
}

TEST(SharedHandleRecordTest, ListenersAddedAtOnceFromManyThreadsAllLandInOneEvent) {
  BitmapHandleRecord* record = SharedHandleRecord::Create(nullptr);
  // Sized once and never grown, since the record is given the addresses of these elements.
  std::vector<CCounting> listeners(8);
  std::vector<std::thread> threads;
  for (CCounting& listener : listeners)
    threads.emplace_back([&] { record->AddChangeListener(&listener); });
  for (std::thread& thread : threads)
    thread.join();
  record->AddRef();
  for (const CCounting& listener : listeners)
    EXPECT_EQ(listener.count, 1);
  record->Release();
  record->Release();
}

} // namespace
} // namespace Wicker::Graphics
