// The tab widget over the drawn tab bar and the scrollable pane behind the
// drawn scroll bars: pages shown and hidden in the notification order,
// ranges, pages and steps read back from the bars, the content's place.

#include "NativeControlsTestScene.h"

#include "../NativeWidgetTestObjects.h"

#include "Wicker/GUI/Widgets/CScrollablePane.h"
#include "Wicker/GUI/Widgets/CTabWidget.h"

#include <gtest/gtest.h>

namespace Wicker::Testing {
namespace {

using GUI::Widgets::CScrollablePane;
using GUI::Widgets::CTabWidget;
using platform::gui::controls::ScrollBarSide;
namespace controls = platform::gui::controls;
namespace msg = platform::gui::msg;
namespace vk = platform::gui::vk;

/// A page that logs when it is shown or hidden and when its window is made.
class CLoggingPage : public CTestChildWidget {
public:
  CLoggingPage(std::string name, std::vector<std::string>* log, bool* deleted = nullptr)
      : name(std::move(name)), log(log), deleted(deleted) {
    // Below the row of tabs, as the caller lays pages out.
    SetPosition(Core::C2DPoint(0, controls::TabBar::kRowHeight));
    SetSize(Core::C2DSize(200, 200 - controls::TabBar::kRowHeight));
  }
  // Reports the deletion through a flag outside the page, as the page cannot be asked once it is
  // gone.
  ~CLoggingPage() override {
    if (deleted != nullptr)
      *deleted = true;
  }
  bool CreateNativeWindow(GUI::IWidget* parent) override {
    // Logged before the base call, so the entry marks the attempt and keeps its place ahead of
    // what the creation sets off.
    log->push_back("make " + name);
    return CTestChildWidget::CreateNativeWindow(parent);
  }
  void SetVisible(bool visible) override {
    // Logs the call even when the visibility does not change, so a needless show or hide would
    // spoil the expected lists.
    log->push_back((visible ? "show " : "hide ") + name);
    CTestChildWidget::SetVisible(visible);
  }
  std::string name;
  std::vector<std::string>* log;
  bool* deleted;
};

TEST(CTabWidgetTest, ThreeTabsShowTheFirstAndAClickSwitchesInTheNotificationOrder) {
  CControlsScene scene;
  std::vector<std::string> log;
  // The pages are declared before the tab widget and outlive it; they are added with 0, which
  // leaves their ownership here.
  CLoggingPage general("general", &log), input("input", &log), output("output", &log);
  CTabWidget tabs;
  ASSERT_TRUE(scene.Make(tabs, 0, 0));
  tabs.AddTab(&general, "General", 0);
  tabs.AddTab(&input, "Control Input", 0);
  tabs.AddTab(&output, "Control Output", 0);
  // A page's window is made when the page is first shown. The second and third pages are just
  // hidden, with no "make" entry.
  EXPECT_EQ(log, (std::vector<std::string>{"make general", "show general", "hide input", "hide output"}));
  EXPECT_EQ(tabs.GetSelectedTab(), 0);
  log.clear();
  const platform::gui::Rect second = tabs.GetTabBar()->itemRect(1);
  scene.Click(second.left + 4, second.top + 4);
  // The old page is hidden before the new one is made and shown, so two pages are not visible
  // together.
  EXPECT_EQ(log, (std::vector<std::string>{"hide general", "make input", "show input"}));
  EXPECT_EQ(tabs.GetSelectedTab(), 1);
  log.clear();
  // A selection by the program takes the same route as a click: hide, make, show.
  tabs.SelectTab(2);
  EXPECT_EQ(log, (std::vector<std::string>{"hide input", "make output", "show output"}));
}

TEST(CTabWidgetTest, ASelectionBeforeTheWindowIsAppliedAtCreation) {
  CControlsScene scene;
  std::vector<std::string> log;
  CTabWidget tabs;
  CLoggingPage early("early", &log);
  tabs.SelectTab(0);
  tabs.AddTab(&early, "Early", 0); // no window: no item, the page hidden
  EXPECT_EQ(log, (std::vector<std::string>{"hide early"}));
  // Takes the page off again without deleting it, since it was added with 0 and lives on the
  // stack.
  tabs.RemoveAllTabs();
  // The index is kept although there is neither a tab nor a window to apply it to yet.
  tabs.SelectTab(1);
  EXPECT_EQ(tabs.GetSelectedTab(), 1);
  ASSERT_TRUE(scene.Make(tabs, 0, 0));
  CLoggingPage a("a", &log), b("b", &log);
  tabs.AddTab(&a, "A", 0);
  tabs.AddTab(&b, "B", 0);
  tabs.SelectTab(1);
  EXPECT_EQ(tabs.GetTabBar()->currentSelection(), 1);
}

TEST(CTabWidgetTest, RemovingAllTabsDeletesOnlyOwnedPagesAndTheImageList) {
  CControlsScene scene;
  std::vector<std::string> log;
  bool ownedGone = false;
  bool keptGone = false;
  CLoggingPage kept("kept", &log, &keptGone);
  CTabWidget tabs;
  ASSERT_TRUE(scene.Make(tabs, 0, 0));
  const platform::gui::SharedImage icon = platform::gui::SharedImage::allocate(16, 16);
  // The 1 hands the page to the tab widget, which is why it comes from new and is not deleted
  // here. The icon brings the image list into being.
  tabs.AddTab(new CLoggingPage("owned", &log, &ownedGone), "Owned", 1, &icon);
  tabs.AddTab(&kept, "Kept", 0);
  EXPECT_TRUE(tabs.HasImageList());
  tabs.RemoveAllTabs();
  EXPECT_TRUE(ownedGone);
  // The kept page is a local object, so deleting it in RemoveAllTabs would destroy it twice.
  EXPECT_FALSE(keptGone);
  EXPECT_FALSE(tabs.HasImageList());
  EXPECT_EQ(tabs.GetTabBar()->itemCount(), 0);
  EXPECT_EQ(tabs.GetTabCount(), 0);
}

class CScrollablePaneTest : public ::testing::Test {
public:
  void SetUp() override {
    // 300 x 200 of client beside the two bars.
    const int bar = controls::ScrollBar::kThickness;
    // The bars take their thickness from the pane, so adding it here leaves a client of exactly
    // 300 x 200 once both are shown.
    pane.SetSize(Core::C2DSize(300 + bar, 200 + bar));
    // 500 high in a client of 200 leaves 300 to scroll; the width matches the client, so there is
    // no way to go sideways.
    content.SetSize(Core::C2DSize(300, 500));
    pane.SetContent(&content, false);
    ASSERT_TRUE(scene.Make(pane, 0, 0));
    pane.ShowVerticalScrollBar(true);
    pane.ShowHorizontalScrollBar(true);
    pane.SetVerticalStep(20);
  }
  // The content is declared after the pane and destroyed before it, so the pane has to let go of
  // it first.
  void TearDown() override { pane.SetContent(nullptr, false); }
  int ContentY() { return static_cast<int>(content.GetPosition().GetY()); }
  void Scroll(std::uint32_t code, std::int32_t position = 0) {
    // Packed as in WM_VSCROLL: the code in the low word, the position in the high word, cut to 16
    // bits.
    pane.GetLiveWindow()->send(msg::kVScroll, (std::uint64_t(position & 0xFFFF) << 16) | code, 0);
  }

  CControlsScene scene{platform::gui::Rect::ofSize(0, 0, 400, 300)};
  CScrollablePane pane;
  CTestChildWidget content;
};

TEST_F(CScrollablePaneTest, RangesFollowTheContentAndPagesTheClient) {
  EXPECT_EQ(pane.GetClientArea().width(), 300);
  EXPECT_EQ(pane.GetClientArea().height(), 200);
  const controls::ScrollInfo v = pane.GetScrollInfo(ScrollBarSide::Vertical);
  // The maximum is the full content height, 500 and not 499, and the page is the client height.
  // The furthest position is therefore 500 - 200 = 300.
  EXPECT_EQ(std::make_tuple(v.min, v.max, v.page), std::make_tuple(0, 500, 200u));
  const controls::ScrollInfo h = pane.GetScrollInfo(ScrollBarSide::Horizontal);
  EXPECT_EQ(std::make_tuple(h.min, h.max, h.page), std::make_tuple(0, 300, 300u));
  // The resize is made on the content alone; the pane has to notice it and update the bar without
  // another SetContent.
  content.SetSize(Core::C2DSize(300, 800));
  EXPECT_EQ(pane.GetScrollInfo(ScrollBarSide::Vertical).max, 800);
}

TEST_F(CScrollablePaneTest, LinesWheelAndPagesMoveTheContent) {
  struct Step {
    const char* what;
    std::function<void(CScrollablePaneTest&)> act;
    int y;
  };
  const Step steps[] = {
      {"line down", [](CScrollablePaneTest& t) { t.Scroll(controls::sb::kLineDown); }, -20},
      {"three notches",
       [](CScrollablePaneTest& t) {
         // The wheel distance sits in the high word as a signed 16-bit number, negative for down.
         // -360 is three notches of 120, each worth one step of 20, so -20 becomes -80.
         t.pane.GetLiveWindow()->send(msg::kMouseWheel, std::uint64_t(std::uint16_t(-360)) << 16, 0);
       },
       -80},
      {"page down",
       [](CScrollablePaneTest& t) {
         // The argument is a distance and not a target: 0 leaves the content at -80, and the page
         // of 200 then takes it to -280.
         t.pane.ScrollVertically(0);
         t.Scroll(controls::sb::kPageDown);
       },
       -280},
      {"page down clamps", [](CScrollablePaneTest& t) { t.Scroll(controls::sb::kPageDown); }, -300},
      {"top", [](CScrollablePaneTest& t) { t.Scroll(controls::sb::kTop); }, 0},
      {"bottom", [](CScrollablePaneTest& t) { t.Scroll(controls::sb::kBottom); }, -300},
      {"thumb track", [](CScrollablePaneTest& t) { t.Scroll(controls::sb::kThumbTrack, 0); }, -300},
      {"line up", [](CScrollablePaneTest& t) { t.Scroll(controls::sb::kLineUp); }, -280},
  };
  // The steps share one pane and start where the one before ended, so their order is part of the
  // test. From -280 another page stops at the limit of -300. The thumb step sends position 0 and
  // still expects -300, so the place is taken from the bar and not from the message.
  for (const Step& step : steps) {
    step.act(*this);
    EXPECT_EQ(ContentY(), step.y) << step.what;
    // The bar's position is the content's y with the sign turned; both must move together.
    EXPECT_EQ(pane.GetScrollInfo(ScrollBarSide::Vertical).pos, -step.y) << step.what;
  }
}

TEST_F(CScrollablePaneTest, DraggingTheThumbScrollsAndItsReleaseDoesNotAgain) {
  const platform::gui::Window* window = pane.GetLiveWindow();
  ASSERT_NE(window, nullptr);
  // The vertical bar along the right edge: press the thumb, drag, release.
  const int x = 300 + controls::ScrollBar::kThickness / 2;
  platform::gui::InputEvent e;
  e.button = 1;
  const auto at = [&](platform::gui::InputKind kind, int y) {
    e.kind = kind;
    e.x = x;
    e.y = y;
    scene.Inject(e);
  };
  // At the top position the thumb begins below the bar's upper arrow, so 5 px further down hits
  // it. The drag then covers 40 px.
  at(platform::gui::InputKind::PointerMove, controls::ScrollBar::kThickness + 5);
  at(platform::gui::InputKind::ButtonDown, controls::ScrollBar::kThickness + 5);
  at(platform::gui::InputKind::PointerMove, controls::ScrollBar::kThickness + 45);
  const int dragged = ContentY();
  // Checks the direction alone, because the distance depends on the lengths of track and thumb.
  EXPECT_LT(dragged, 0);
  at(platform::gui::InputKind::ButtonUp, controls::ScrollBar::kThickness + 45);
  EXPECT_EQ(ContentY(), dragged);
}

TEST_F(CScrollablePaneTest, AContentOfTheSameSizeLeavesTheBarsAndTheWheelNeedsTheVerticalBar) {
  Scroll(controls::sb::kLineDown);
  CTestChildWidget same;
  same.SetSize(Core::C2DSize(300, 500));
  pane.SetContent(&same, false);
  EXPECT_EQ(pane.GetScrollInfo(ScrollBarSide::Vertical).pos, 20); // the position is the pane's business only
  // Puts the fixture's content back before the local one goes out of scope, so the pane does not
  // hold a destroyed widget.
  pane.SetContent(&content, false);
  pane.ShowVerticalScrollBar(false);
  // Taken after the bar is hidden, so a move caused by hiding it would not be mistaken for the
  // wheel's.
  const int y = ContentY();
  pane.GetLiveWindow()->send(msg::kMouseWheel, std::uint64_t(std::uint16_t(-120)) << 16, 0);
  EXPECT_EQ(ContentY(), y);
}

TEST_F(CScrollablePaneTest, ArrowAndPageKeysScrollTheFocusedPane) {
  pane.SetFocus(true);
  scene.Pump();
  scene.Key(vk::kDown);
  EXPECT_EQ(ContentY(), -20);
  // A page is the client height: -20 - 200 = -220. Page up and line up then take back 200 and 20
  // and end at 0.
  scene.Key(vk::kNext);
  EXPECT_EQ(ContentY(), -220);
  scene.Key(vk::kPrior);
  scene.Key(vk::kUp);
  EXPECT_EQ(ContentY(), 0);
  scene.Key(vk::kRight); // the content is as wide as the client: nothing to scroll
  EXPECT_EQ(content.GetPosition().GetX(), 0);
}

TEST_F(CScrollablePaneTest, KeysAreTakenOnlyWithTheirBar) {
  EXPECT_TRUE(pane.AcceptsKey(vk::kDown));
  EXPECT_TRUE(pane.AcceptsKey(vk::kLeft));
  // Hiding the vertical bar gives up the up, down and page keys, so they can serve another widget,
  // while the horizontal keys stay taken.
  pane.ShowVerticalScrollBar(false);
  EXPECT_FALSE(pane.AcceptsKey(vk::kDown));
  EXPECT_FALSE(pane.AcceptsKey(vk::kNext));
  EXPECT_TRUE(pane.AcceptsKey(vk::kRight));
  EXPECT_FALSE(pane.AcceptsKey('A'));
}

} // namespace
} // namespace Wicker::Testing

#include "Wicker/GUI/CKeyboardTarget.h"
#include "Wicker/GUI/CWin32TypedEvents.h"

namespace Wicker::Testing {
namespace {

class CLoggingKeys : public GUI::IKeyboardTarget {
public:
  void OnKeyDown(GUI::IKeyEvent&) override { log.push_back("down"); }
  void OnKeyUp(GUI::IKeyEvent&) override { log.push_back("up"); }
  void OnHotKey(GUI::IHotKeyEvent&) override { log.push_back("hot"); }
  bool AcceptsKey(GUI::IKeyEvent&) override {
    log.push_back("accepts");
    // The answer can be set from the test, so both true and false are seen to pass through the
    // forwarding object unchanged.
    return accept;
  }
  bool accept = true;
  void OnSetFocus(GUI::IEvent&) override { log.push_back("focus"); }
  void OnKillFocus(GUI::IEvent&) override { log.push_back("blur"); }
  std::vector<std::string> log;
};

TEST(CKeyboardTargetTest, ForwardsEveryEventToItsDelegateAndNothingWithout) {
  // One native message serves all the calls, since the test looks at which method is reached and
  // not at what the event contains.
  GUI::CWin32NativeEvent native(0, platform::gui::msg::kKeyDown, 'A', 1);
  GUI::CWin32KeyEvent key(native);
  GUI::CWin32TypedEventBase plain(native);
  CLoggingKeys delegate;
  GUI::CKeyboardTarget forwarding(&delegate);
  forwarding.OnKeyDown(key);
  forwarding.OnKeyUp(key);
  EXPECT_TRUE(forwarding.AcceptsKey(key));
  delegate.accept = false;
  EXPECT_FALSE(forwarding.AcceptsKey(key));
  forwarding.OnSetFocus(plain);
  forwarding.OnKillFocus(plain);
  EXPECT_EQ(delegate.log, (std::vector<std::string>{"down", "up", "accepts", "accepts", "focus", "blur"}));
  // Without a delegate the call must simply return, and the key is refused, so it stays free for
  // others.
  GUI::CKeyboardTarget alone;
  alone.OnKeyDown(key);
  EXPECT_FALSE(alone.AcceptsKey(key));
}

} // namespace
} // namespace Wicker::Testing
