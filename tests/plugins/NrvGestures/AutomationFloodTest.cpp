// Both nrv editors under a host's automation flood: one host thread sets
// parameters as fast as it can while another processes blocks. The editor
// keeps up (effEditClose returns at once, the next effEditOpen succeeds)
// and tells the host nothing back: automation reaches the host only from
// the user's own gestures, never as an echo of the host's changes.
#include "GestureDesk.h"

#include "EditorTestHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using gesturetest::Desk;
using namespace std::chrono_literals;

struct Module {
  const char* name;
  const char* path;
  int width, height;
};

const Module kModules[] = {
    {"sorrelgeq", SORRELGEQ_MODULE, 608, 359},
    {"Dunmerrow", DUNMERROW_MODULE, 785, 155},
};

/// Host threads that set every parameter but the first (a bypass or a
/// mode switch) in turn, unpaced, and process blocks, until stopped.
class Flood {
public:
  explicit Flood(Desk& desk) : mDesk(desk) {
    mSetter = std::thread([this] {
      const int n = mDesk.plugin->numParams();
      for (long k = 0; !mStop.load(); ++k) {
        mDesk.plugin->setParameter(1 + int(k % (n - 1)), float(k % 97) / 96.0f);
        mSet.fetch_add(1, std::memory_order_relaxed);
      }
    });
    mProcessor = std::thread([this] {
      const int inputs = mDesk.plugin->numInputs(), outputs = mDesk.plugin->numOutputs();
      std::vector<std::vector<float>> in(std::size_t(inputs), std::vector<float>(256, 0.0f));
      std::vector<std::vector<float>> out(std::size_t(outputs), std::vector<float>(256, 0.0f));
      std::vector<float*> inPtr, outPtr;
      for (auto& b : in)
        inPtr.push_back(b.data());
      for (auto& b : out)
        outPtr.push_back(b.data());
      while (!mStop.load())
        mDesk.plugin->process(inPtr.data(), outPtr.data(), 256);
    });
  }
  ~Flood() { stop(); }
  void stop() {
    mStop.store(true);
    if (mSetter.joinable())
      mSetter.join();
    if (mProcessor.joinable())
      mProcessor.join();
  }
  long set() const { return mSet.load(); }

private:
  Desk& mDesk;
  std::atomic<bool> mStop{false};
  std::atomic<long> mSet{0};
  std::thread mSetter, mProcessor;
};

int automations(const Desk& desk) {
  return int(desk.recorder.callsOf(audioMasterAutomate).size());
}

} // namespace

TEST(NrvAutomationFlood, TheEditorClosesAtOnceReopensAndEchoesNothing) {
  for (const Module& m : kModules) {
    SCOPED_TRACE(m.name);
    Desk desk;
    ASSERT_TRUE(desk.open(m.path, m.width, m.height, 280, 260));
    // The editor settles before the flood: what it sends while opening
    // (none is expected either) is not counted.
    std::this_thread::sleep_for(800ms);
    desk.recorder.clear();
    Flood flood(desk);
    std::this_thread::sleep_for(3s);
    const auto before = std::chrono::steady_clock::now();
    desk.plugin->closeEditor();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before);
    EXPECT_LT(took.count(), 200) << "effEditClose after " << flood.set() << " host values";
    EXPECT_TRUE(desk.plugin->openEditor(desk.host->windowId())) << "effEditOpen under the flood";
    EXPECT_EQ(desk.host->children().size(), 1u);
    std::this_thread::sleep_for(1s);
    const auto closing = std::chrono::steady_clock::now();
    desk.plugin->closeEditor();
    const auto tookAgain =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - closing);
    EXPECT_LT(tookAgain.count(), 200) << "the second effEditClose";
    flood.stop();
    EXPECT_GT(flood.set(), 10000) << "the flood ran";
    EXPECT_EQ(automations(desk), 0) << "no automation echo of " << flood.set() << " host values";
  }
}
