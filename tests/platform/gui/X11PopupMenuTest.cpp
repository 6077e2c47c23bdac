// A two-level popup menu under a private X server, driven by XTest clicks:
// the grab of the deepest level must answer as the memory back end does.
// A press on the parent level is a press there (the menu stays open), and
// once a submenu closes its parent holds the grab again, so a press outside
// every level still closes the menu.
#include "X11TestSupport.h"

#include <platform/gui/controls/PopupMenu.h>

#include <gtest/gtest.h>

#include <optional>

namespace platform::gui::test {
namespace {

using controls::MenuItem;
using controls::MenuPath;
using controls::PopupMenu;
using platform::vst2::host::EditorHostWindow;

std::vector<MenuItem> twoLevels() {
  MenuItem open;
  open.text = "&Open";
  MenuItem recent;
  recent.text = "&Recent";
  MenuItem one, two;
  one.text = "&one";
  two.text = "&two";
  recent.submenu = {one, two};
  MenuItem exit;
  exit.text = "E&xit";
  return {open, recent, exit};
}

// One step of a case: the pointer to an item (level, index), or outside
// every level, then an optional click; then the depth the menu must reach.
struct Step {
  int level; // -1: outside every level
  int index;
  bool click;
  int depth; // 0: the menu closed
};

struct MenuCase {
  const char* name;
  std::vector<Step> steps;
  std::optional<MenuPath> result;
};

class X11Menu {
public:
  X11Menu(X11Ui& x, EditorHostWindow& input) : mX(x), mInput(input) {
    mX.run([&] {
      mMenu = PopupMenu::open(*mX.ui(), twoLevels(), 300, 200, [this](std::optional<MenuPath> r) {
        mResult = std::move(r);
        mDone = true;
      });
    });
  }
  ~X11Menu() {
    mX.run([&] {
      if (mMenu)
        mMenu->close();
      mMenu.reset();
    });
  }
  bool opened() const { return mMenu != nullptr; }
  int depth() {
    int d = 0;
    mX.run([&] { d = mDone ? 0 : mMenu->depth(); });
    return d;
  }
  bool pointAt(int level, int index) {
    std::uint64_t native = 0;
    Rect r;
    mX.run([&] {
      if (level < 0) {
        native = mX.backend().nativeWindow(mMenu->levelWindow(0)->handle());
        r = Rect::ofSize(-60, -60, 10, 10); // above and left of the menu
      } else if (Window* w = mMenu->levelWindow(level)) {
        native = mX.backend().nativeWindow(w->handle());
        r = mMenu->itemRect(level, index);
      }
    });
    return native && mInput.moveTo(static_cast<unsigned long>(native), r.left + 10, (r.top + r.bottom) / 2);
  }
  bool highlightedIs(int level, int index) {
    int hot = -2;
    mX.run([&] { hot = mDone ? -2 : mMenu->highlighted(level); });
    return hot == index;
  }
  std::optional<MenuPath> result() {
    std::optional<MenuPath> r;
    mX.run([&] { r = mResult; });
    return r;
  }

private:
  X11Ui& mX;
  EditorHostWindow& mInput;
  std::shared_ptr<PopupMenu> mMenu;
  std::optional<MenuPath> mResult;
  bool mDone = false;
};

TEST(X11PopupMenu, XTestClicksThroughTwoLevelsAnswerAsOnTheMemoryBackEnd) {
  ASSERT_TRUE(privateServer());
  std::string error;
  auto input = EditorHostWindow::create(20, 20, "x11 popup menu test", error);
  ASSERT_TRUE(input) << error;
  ASSERT_TRUE(input->hasXTest());
  const MenuCase cases[] = {
      {"an item of the submenu", {{0, 1, false, 2}, {1, 1, true, 0}}, MenuPath{1, 1}},
      {"a press on the parent's open item keeps the menu, then a submenu item",
       {{0, 1, false, 2}, {0, 1, true, 2}, {1, 0, true, 0}},
       MenuPath{1, 0}},
      {"a press on the parent's other item while the submenu shows chooses it",
       {{0, 1, false, 2}, {1, 0, false, 2}, {0, 2, true, 0}},
       MenuPath{2}},
      {"the parent takes the grab back when its submenu closes",
       {{0, 1, false, 2}, {0, 0, false, 1}, {-1, 0, true, 0}},
       std::nullopt},
      {"a press outside with the submenu open", {{0, 1, false, 2}, {-1, 0, true, 0}}, std::nullopt},
  };
  X11Ui x;
  ASSERT_TRUE(x.ui());
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    X11Menu menu(x, *input);
    ASSERT_TRUE(menu.opened());
    for (const Step& s : c.steps) {
      SCOPED_TRACE("step to " + std::to_string(s.level) + "," + std::to_string(s.index));
      ASSERT_TRUE(menu.pointAt(s.level, s.index));
      if (s.level >= 0) {
        ASSERT_TRUE(waitUntil([&] { return menu.highlightedIs(s.level, s.index); }));
      }
      if (s.click)
        input->click(1);
      ASSERT_TRUE(waitUntil([&] { return menu.depth() == s.depth; })) << "depth " << menu.depth();
    }
    EXPECT_EQ(menu.result(), c.result);
  }
  // The pointer goes to the screen's far corner, off the windows of the
  // program's other tests (a tooltip there would see it arrive).
  input->moveTo(input->windowId(), 1 << 14, 1 << 14);
  x.stop();
}

} // namespace
} // namespace platform::gui::test
