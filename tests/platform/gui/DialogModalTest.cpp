// Modal runs of the drawn dialogs on a started UI thread: two editors of
// one module, a box open over one; the other keeps painting and taking
// input, the owner takes none, and the host's close of the owner ends the
// box first and runs at depth 0.
#include "GuiTestScene.h"

#include <EditorTestHost.h>

#include <platform/gui/dialogs/MessageBox.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace platform::gui::test {
namespace {

using namespace std::chrono_literals;
using namespace platform::gui::dialogs;

bool waitFor(const std::function<bool()>& pred) {
  return lmx::test::waitFor(pred, 10s, 2ms);
}

TEST(DialogModal, AnotherEditorKeepsPaintingAndTakingInputAndTheHostsCloseEndsTheBoxFirst) {
  std::atomic<MemoryBackend*> backend{nullptr};
  auto ui = UiThread::start("lmxmodal", [&] {
    auto b = std::make_unique<MemoryBackend>();
    backend = b.get();
    return b;
  });
  ASSERT_TRUE(ui);
  Scene::ensureClass("LmxModalEditor", 0);
  std::atomic<int> ticks{0}, clicksA{0}, clicksB{0};
  std::atomic<WindowHandle> a{0}, b{0};
  std::vector<std::string> order; // UI thread only; read after it is done
  std::atomic<int> boxAnswer{-100};
  std::atomic<bool> boxReturned{false};
  ASSERT_TRUE(ui->callFromHost(
      [&] {
        const auto editor = [&](std::atomic<int>& clicks, bool painter) {
          CreateParams p;
          p.className = "LmxModalEditor";
          p.style = ws::kVisible;
          p.bounds = Rect::ofSize(0, 0, 40, 30);
          p.proc = [&clicks, &ticks, painter](Window& w, const Msg& m) -> std::int64_t {
            if (m.id == msg::kLButtonDown)
              ++clicks;
            if (m.id == msg::kTimer && painter) {
              ++ticks;
              w.invalidate();
            }
            if (m.id == msg::kPaint && w.paintContext()) {
              const std::uint32_t shade = static_cast<std::uint32_t>(ticks.load() * 37) & 0xFFu;
              w.paintContext()->fillRect(w.clientRect(), 0xFF000000u | shade << 8);
            }
            return w.defaultProc(m);
          };
          return Window::create(*ui, p);
        };
        Window* wa = editor(clicksA, false);
        Window* wb = editor(clicksB, true);
        a = wa->handle();
        b = wb->handle();
        wb->setTimer(1, 5ms);
        // A gesture in editor A asks a question and waits for it.
        ui->post([&] {
          MessageRequest r;
          r.text = "Replace the preset?";
          r.buttons = MessageButtons::YesNoCancel;
          r.owner = a;
          const int answer = MessageBox::run(*ui, r);
          order.push_back("box answered");
          boxAnswer = answer;
          boxReturned = true;
        });
      },
      10s));
  MemoryBackend& mem = *backend;
  ASSERT_TRUE(waitFor([&] { return mem.rootHandles().size() == 3; })); // A, B and the box
  // B's pixels move on with its timer while the box is open.
  const std::uint32_t before = mem.readback(b).pixel(5, 5);
  ASSERT_TRUE(waitFor([&] { return mem.readback(b).pixel(5, 5) != before; }));
  InputEvent press = pointer(InputKind::ButtonDown, 5, 5, 1);
  InputEvent release = pointer(InputKind::ButtonUp, 5, 5, 1);
  ASSERT_TRUE(mem.inject(b, press, 5000));
  ASSERT_TRUE(mem.inject(b, release, 5010));
  ASSERT_TRUE(waitFor([&] { return clicksB == 1; }));
  ASSERT_TRUE(mem.inject(a, press, 6000));
  ASSERT_TRUE(mem.inject(a, release, 6010));
  // Both of B's events were served; give A's the same chance.
  ASSERT_TRUE(mem.inject(b, press, 7000));
  ASSERT_TRUE(waitFor([&] { return clicksB == 2; }));
  EXPECT_EQ(clicksA, 0);
  EXPECT_FALSE(boxReturned);

  // effEditClose of A: runs at depth 0, after the box gave its answer.
  std::atomic<int> depthAtClose{-1};
  ASSERT_TRUE(ui->callFromHost(
      [&] {
        depthAtClose = ui->nestingDepth();
        order.push_back("close");
        if (Window* w = ui->tree().find(a))
          w->destroy();
      },
      10s, true));
  EXPECT_EQ(depthAtClose, 0);
  EXPECT_TRUE(boxReturned);
  EXPECT_EQ(boxAnswer, answer::kCancel);
  ASSERT_TRUE(ui->callFromHost([] {}, 10s));
  EXPECT_EQ(order, (std::vector<std::string>{"box answered", "close"}));
  EXPECT_TRUE(ui->stop());
}

} // namespace
} // namespace platform::gui::test
