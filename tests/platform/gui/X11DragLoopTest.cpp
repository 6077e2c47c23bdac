// The drag loop on the X11 back end: a press in one top-level root starts a
// drag, XTest moves the real pointer over a second root and ends it; the
// grab feeds the session, whose targets see enter, leave and drop with the
// modifier state of the server's events.
#include "X11CursorReadback.h"
#include "X11TestSupport.h"

#include <platform/gui/DragDrop.h>
#include <platform/gui/Keys.h>
#include <platform/gui/Msg.h>
#include <platform/gui/x11/X11Cursors.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <atomic>
#include <mutex>

namespace platform::gui::test {
namespace {

using platform::vst2::host::EditorHostWindow;

// A root's drop handling, as lines: "enter x,y", "leave", "drop x,y shift".
// Copies, moves while Shift is held.
class LogTarget final : public DropTarget {
public:
  explicit LogTarget(std::string name) : mName(std::move(name)) {}
  std::uint32_t dragEnter(DragData&, const DragState& s) override { return note("enter", s); }
  std::uint32_t dragOver(DragData&, const DragState& s) override { return answer(s); }
  void dragLeave() override { add(mName + " leave"); }
  std::uint32_t drop(DragData& data, const DragState& s) override {
    const auto* bytes = data.get("text/x-lmx-test");
    std::string line = mName + " drop " + std::to_string(s.x) + "," + std::to_string(s.y);
    if (s.modifiers & mods::kShift)
      line += " shift";
    if (bytes) {
      line += ' ';
      line.append(bytes->begin(), bytes->end());
    }
    add(std::move(line));
    return answer(s);
  }
  static std::vector<std::string> take() {
    std::lock_guard lock(sMutex);
    return std::exchange(sLog, {});
  }

private:
  static std::uint32_t answer(const DragState& s) {
    return (s.modifiers & mods::kShift) ? dropop::kMove : dropop::kCopy;
  }
  std::uint32_t note(const char* what, const DragState& s) {
    add(mName + " " + what + " " + std::to_string(s.x) + "," + std::to_string(s.y));
    return answer(s);
  }
  static void add(std::string line) {
    std::lock_guard lock(sMutex);
    sLog.push_back(std::move(line));
  }
  std::string mName;
  static inline std::mutex sMutex;
  static inline std::vector<std::string> sLog;
};

class Provider final : public DragDataProvider {
public:
  std::vector<std::string> formats() const override { return {"text/x-lmx-test"}; }
  bool data(std::string_view, std::vector<std::uint8_t>& bytes) override {
    ++asked;
    bytes = {'h', 'i'};
    return true;
  }
  std::atomic<int> asked{0};
};

struct DragCase {
  const char* name;
  std::function<void(EditorHostWindow&)> end; // over B at (30, 40)
  std::uint32_t result;
  std::vector<std::string> log;
  int asked;
};

TEST(X11DragLoop, APressStartsADragThatTheGrabFeedsAcrossRoots) {
  ASSERT_TRUE(privateServer());
  std::string error;
  auto input = EditorHostWindow::create(20, 20, "x11 drag loop test", error);
  ASSERT_TRUE(input) << error;
  ASSERT_TRUE(input->hasXTest());
  const DragCase cases[] = {
      {"released over the other root",
       [](EditorHostWindow& h) { h.release(1); },
       dropop::kCopy,
       {"A enter 50,50", "A leave", "B enter 30,40", "B drop 30,40 hi"},
       1},
      {"Escape",
       [](EditorHostWindow& h) { h.key("Escape"); },
       dropop::kNone,
       {"A enter 50,50", "A leave", "B enter 30,40", "B leave"},
       0},
      {"Shift held at the release",
       [](EditorHostWindow& h) { h.keyDown("Shift_L"), h.release(1), h.keyUp("Shift_L"); },
       dropop::kMove,
       {"A enter 50,50", "A leave", "B enter 30,40", "B drop 30,40 shift hi"},
       1},
  };
  // The feedback cursors as this server shows them.
  Display* dpy = XOpenDisplay(privateServer()->display().c_str());
  ASSERT_NE(dpy, nullptr);
  ShownCursor arrow, no;
  {
    X11Cursors references(dpy);
    arrow = shownOver(dpy, references.kindCursor(int(CursorKind::Arrow)), 100, 600);
    no = shownOver(dpy, references.kindCursor(int(CursorKind::No)), 100, 600);
  }
  ASSERT_FALSE(arrow == no);
  X11Ui x;
  ASSERT_TRUE(x.ui());
  LogTarget targetA("A"), targetB("B");
  Provider provider;
  std::atomic<bool> dragging{false};
  std::atomic<int> ended{0};
  std::atomic<std::uint32_t> result{0};
  Window* a = nullptr;
  Window* b = nullptr;
  ASSERT_TRUE(x.run([&] {
    ClassRegistry::add({"LmxDragRoot", 0, 0xFF406080u});
    CreateParams p;
    p.className = "LmxDragRoot";
    p.style = ws::kVisible;
    p.rootKind = RootKind::HiddenTopLevel;
    p.bounds = Rect::ofSize(500, 300, 200, 150);
    p.proc = [&](Window& w, const Msg& m) -> std::int64_t {
      if (m.id == msg::kLButtonDown) {
        // The drag runs here, in the press's handler, as the frameworks run it.
        DragSession session(w.thread().tree(), provider, dropop::kCopy | dropop::kMove);
        session.pointerMoved(w.bounds().left + lParamX(m.lParam), w.bounds().top + lParamY(m.lParam), mods::kLButton);
        dragging = true;
        result = w.thread().backend().runDragLoop(w.handle(), session);
        dragging = false;
        ++ended;
        return 0;
      }
      return w.defaultProc(m);
    };
    a = Window::create(*x.ui(), p);
    p.proc = {};
    p.bounds = Rect::ofSize(800, 300, 200, 150);
    b = Window::create(*x.ui(), p);
    if (a && b) {
      setDropTarget(*a, &targetA);
      setDropTarget(*b, &targetB);
    }
  }));
  ASSERT_TRUE(a && b);
  std::uint64_t wa = 0, wb = 0;
  ASSERT_TRUE(x.run([&] {
    wa = x.backend().nativeWindow(a->handle());
    wb = x.backend().nativeWindow(b->handle());
  }));
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = ended;
    provider.asked = 0;
    LogTarget::take();
    ASSERT_TRUE(input->moveTo(wa, 50, 50));
    input->press(1);
    ASSERT_TRUE(waitUntil([&] { return dragging.load(); }));
    // A host call runs inside the drag's nested loop: the grab is in place then.
    ASSERT_TRUE(x.run([] {}));
    // Between the roots no target answers: the grab shows the No cursor.
    input->moveTo(wa, 250, 20);
    EXPECT_TRUE(waitUntil([&] { return shownCursor(dpy) == no; }));
    input->moveTo(wb, 30, 40);
    // The session sees B before the drag ends there.
    std::vector<std::string> log;
    const auto collect = [&] {
      for (std::string& line : LogTarget::take())
        log.push_back(std::move(line));
    };
    EXPECT_TRUE(waitUntil([&] {
      collect();
      return !log.empty() && log.back() == "B enter 30,40";
    }));
    EXPECT_TRUE(waitUntil([&] { return shownCursor(dpy) == arrow; })); // a copy or a move
    c.end(*input);
    ASSERT_TRUE(waitUntil([&] { return ended.load() > before; }));
    collect();
    EXPECT_EQ(log, c.log);
    input->release(1); // after Escape the button is still down
    EXPECT_EQ(result.load(), c.result);
    EXPECT_EQ(provider.asked.load(), c.asked);
  }
  x.stop();
  XCloseDisplay(dpy);
}

} // namespace
} // namespace platform::gui::test
