// The modal loop on a started UI thread: the host's calls are served while
// it runs, other windows keep painting, and a call that must run at depth 0
// (the host closing the editor) ends the loop first.
#include "Wicker/GUI/CWindow.h"

#include <platform/gui/UiThread.h>
#include <platform/gui/memory/MemoryBackend.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace Wicker;
using namespace std::chrono_literals;

bool WaitFor(const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + 20s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end)
      return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

TEST(ModalLoopThread, HostCallsReturnDuringRunModalAndACloseEndsItAtDepthZero) {
  platform::gui::MemoryBackend* backend = nullptr;
  auto ui = platform::gui::UiThread::start("wicker modal test", [&backend] {
    auto b = std::make_unique<platform::gui::MemoryBackend>();
    backend = b.get();
    return b;
  });
  ASSERT_NE(ui, nullptr);
  std::unique_ptr<GUI::CGenericWindow> dialog, other;
  std::atomic<bool> inLoop{false}, returned{false};
  ASSERT_TRUE(ui->callFromHost(
      [&] {
        dialog = std::make_unique<GUI::CGenericWindow>();
        dialog->SetFlags(0xB7);
        other = std::make_unique<GUI::CGenericWindow>();
        other->SetFlags(0xB7);
        other->SetSize(Core::C2DSize(64, 48));
        ASSERT_TRUE(dialog->Create(GUI::kNoWindow));
        ASSERT_TRUE(other->Create(GUI::kNoWindow));
      },
      10s));
  ASSERT_TRUE(ui->post([&] {
    inLoop = true;
    dialog->RunModal(false);
    inLoop = false;
    returned = true;
  }));
  ASSERT_TRUE(WaitFor([&] { return inLoop.load(); }));

  // A second window of the thread repaints while the loop runs.
  const GUI::HWND otherHandle = other->GetHandle();
  const std::size_t before = backend->presentCount(otherHandle);
  int depthSeen = -1;
  ASSERT_TRUE(ui->callFromHost(
      [&] {
        depthSeen = ui->nestingDepth();
        GUI::FindWindow(otherHandle)->invalidate();
      },
      10s));
  EXPECT_GE(depthSeen, 1); // served inside the modal loop
  EXPECT_TRUE(WaitFor([&] { return backend->presentCount(otherHandle) > before; }));
  EXPECT_TRUE(inLoop.load());

  // The host closes the editor: the loop ends, then the call runs at depth 0.
  int closeDepth = -1;
  ASSERT_TRUE(ui->callFromHost(
      [&] {
        closeDepth = ui->nestingDepth();
        dialog.reset();
        other.reset();
      },
      10s, true));
  EXPECT_EQ(closeDepth, 0);
  EXPECT_TRUE(returned.load());
  ui->stop();
}

} // namespace
