// Top-level windows, the modal loop, the default buttons and Tab cycling on
// the memory back end.
#include "NativeWidgetTestObjects.h"

#include "Wicker/GUI/CDefaultButtonManager.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/GUI/CWindow.h"
#include "Wicker/GUI/Win32WindowFunctions.h"

#include <platform/gui/Keys.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Wicker;
using namespace Wicker::Testing;
using platform::gui::InputEvent;
using platform::gui::InputKind;
using platform::gui::Rect;
namespace msg = platform::gui::msg;
namespace ws = GUI::wstyle;

/// A push button: a child widget that records its default look and presses.
class CTestButton : public CTestChildWidget, public virtual GUI::IButton {
public:
  // Each call is logged in order rather than kept as one flag, so a test can check the whole
  // sequence of looks as well as the last one.
  void SetDefault(bool isDefault) override { looks.push_back(isDefault); }
  void Click() override { ++clicks; }
  // Makes a 20 by 20 button at height 0, so callers that space x by 25 or more get buttons that
  // don't overlap. Position and size are set before creation, the tab stop only after it
  // succeeded; on failure the tab stop is left alone and false comes back.
  bool MakeIn(platform::gui::Window* parent, int x, bool tabStop = true) {
    SetPosition(Core::C2DPoint(x, 0));
    SetSize(Core::C2DSize(20, 20));
    if (!CreateChildWindow(parent, false, false))
      return false;
    SetTabStop(tabStop);
    return true;
  }
  std::vector<bool> looks;
  int clicks = 0;
};

/// A keyboard target that takes every key and logs the key codes.
class CAcceptingKeys : public GUI::CNativeKeyboardTarget {
public:
  CAcceptingKeys() : CNativeKeyboardTarget(nullptr) {}
  // A refusal here is how a test makes the window look for another receiver of the key; see the
  // accepts flag.
  bool AcceptsKey(GUI::IKeyEvent&) override { return accepts; }
  void OnKeyDown(GUI::IKeyEvent& key) override { keys.push_back(key.GetKey()); }
  void OnKeyUp(GUI::IKeyEvent&) override {}
  void OnSetFocus(GUI::IEvent&) override {}
  void OnKillFocus(GUI::IEvent&) override {}
  bool accepts = true;
  std::vector<int> keys;
};

// A generic window whose keyboard target a test can replace. With keys null it behaves like its
// base class.
class CTestWindow : public GUI::CGenericWindow {
public:
  GUI::IKeyboardTarget* GetKeyboardTarget() override {
    return keys != nullptr ? keys : CGenericWindow::GetKeyboardTarget();
  }
  // Looked up by handle on every call instead of being kept, so the result still fits after the
  // window was destroyed and made again.
  platform::gui::Window* Live() { return GUI::FindWindow(GetHandle()); }
  // Borrowed, never deleted here.
  GUI::IKeyboardTarget* keys = nullptr;
};

class CWindowTest : public ::testing::Test {
protected:
  // Gives each test an embedded editor root to own the windows under test. A fatal assertion here
  // keeps the test body from running, so the tests use the editor without checking it.
  void SetUp() override {
    // The editor's root inside the host's window 0x1234.
    platform::gui::CreateParams p;
    p.className = CWidgetScene::kClass;
    p.style = platform::gui::ws::kVisible;
    p.bounds = Rect::ofSize(0, 0, 300, 200);
    p.rootKind = platform::gui::RootKind::Embedded;
    p.nativeParent = 0x1234;
    // The id is logged before the default handling, so a message counts whatever the default does
    // with it. The lambda holds the fixture's this, which ties the editor window to the fixture's
    // lifetime.
    p.proc = [this](platform::gui::Window& w, const platform::gui::Msg& m) {
      editorSeen.push_back(m.id);
      return w.defaultProc(m);
    };
    editor = platform::gui::Window::create(*scene.ui, p);
    ASSERT_NE(editor, nullptr);
    scene.Pump();
  }
  // Injects one event at the given root and pumps, so its effects can be checked on return.
  // Modifiers are not worked out from earlier Shift events; the caller passes them in.
  void Key(platform::gui::Window* root, InputKind kind, std::uint32_t vk, char32_t c = 0, std::uint32_t mods = 0) {
    InputEvent e{kind};
    e.vk = vk;
    e.character = c;
    e.modifiers = mods;
    // The clock is raised before use, so times rise strictly: the first key gets 1000, the second
    // 2000. Tests that inject by hand use the same clock to keep that order.
    e.time = ++clock * 1000;
    scene.backend_->inject(root->handle(), e, e.time);
    scene.Pump();
  }
  // Counts since the editor was made and never starts again from zero, so an unchanged count after
  // another key means that key did not reach the editor.
  int EditorCount(std::uint32_t id) const {
    return static_cast<int>(std::count(editorSeen.begin(), editorSeen.end(), id));
  }

  // Members are destroyed in reverse order of declaration, and the editor's proc appends here for
  // any message that arrives while the scene goes down. Moving this below the scene would let it
  // write to a dead vector.
  std::vector<std::uint32_t> editorSeen; // outlives the scene's windows
  CWidgetScene scene;
  platform::gui::Window* editor = nullptr;
  std::uint32_t clock = 0;
};

// One row of the table: the flags that go in and the style, class and native frame expected to
// come out.
struct CGenericCase {
  std::uint32_t flags;
  std::uint32_t style; // as created, visibility aside
  std::uint32_t exStyle;
  // Only the tail of the name; the test passes it through CWindow::ClassName before comparing.
  const char* classSuffix;
  platform::gui::RootKind kind;
  // title, border, resizable, system menu, close, minimize, maximize
  platform::gui::RootFrame frame;
};

// In the table the rows with bit 0x20 (0x21, 0xB7, 0x30) come out captioned as ToolWindow roots,
// the others as popups. Bit 0x01 alone picks the class: 0x21 and 0xB7 have it, and the other four
// get the NoClose one.
TEST_F(CWindowTest, GenericFlagsGiveTheirStylesAndClasses) {
  const CGenericCase cases[] = {
      {0x00,
       ws::kPopup | ws::kBorder | ws::kClipChildren,
       0,
       "::_Wicker_GUI_GenericWindowClass_NoClose",
       platform::gui::RootKind::Popup,
       {false, true, false, false, false, false, false}},
      {0x21,
       ws::kClipChildren | ws::kCaption,
       0,
       "::_Wicker_GUI_GenericWindowClass_",
       platform::gui::RootKind::ToolWindow,
       {true, true, false, false, false, false, false}},
      {0xB7,
       ws::kClipChildren | ws::kOverlappedWindow,
       0,
       "::_Wicker_GUI_GenericWindowClass_",
       platform::gui::RootKind::ToolWindow,
       {true, true, true, true, true, true, true}},
      {0x48,
       ws::kPopup | ws::kClipChildren,
       ws::kExToolWindow,
       "::_Wicker_GUI_GenericWindowClass_NoClose",
       platform::gui::RootKind::Popup,
       {false, false, false, false, false, false, false}},
      // A system menu without the close flag: the class takes the close box away.
      {0x30,
       ws::kClipChildren | ws::kCaption | ws::kSysMenu,
       0,
       "::_Wicker_GUI_GenericWindowClass_NoClose",
       platform::gui::RootKind::ToolWindow,
       {true, true, false, true, false, false, false}},
      // Resizable without a title bar: a frame but no boxes.
      {0x82,
       ws::kPopup | ws::kClipChildren | ws::kBorder | ws::kThickFrame | ws::kSysMenu | ws::kMinimizeBox,
       0,
       "::_Wicker_GUI_GenericWindowClass_NoClose",
       platform::gui::RootKind::Popup,
       {false, true, true, false, false, false, false}},
  };
  // Keeps all the windows alive to the end, so that both classes are in use at once when the
  // registry is asked for them.
  std::vector<std::unique_ptr<CTestWindow>> windows;
  for (const CGenericCase& c : cases) {
    // The trace prints the flags in decimal, so a failure in the 0xB7 row reads 183.
    SCOPED_TRACE(c.flags);
    auto window = std::make_unique<CTestWindow>();
    window->SetFlags(c.flags);
    ASSERT_TRUE(window->Create(editor->handle()));
    platform::gui::Window* w = window->Live();
    ASSERT_NE(w, nullptr);
    // The visible bit is masked out because the table describes the style without it.
    EXPECT_EQ(w->style() & ~platform::gui::ws::kVisible, c.style);
    EXPECT_EQ(w->exStyle(), c.exStyle);
    EXPECT_EQ(w->className(), GUI::CWindow::ClassName(c.classSuffix));
    // The class style must agree with the name. For 0x30 the low bit is clear, so the no-close
    // style must be set even though the window has a system menu; for 0x21 it must be absent.
    EXPECT_EQ((w->classStyle() & ws::kClassNoClose) != 0, (c.flags & 1) == 0);
    // Owned by the editor: on the screen by the host's top-level window.
    const auto spec = scene.backend_->rootSpec(w->handle());
    // The spec is an optional, so it is asserted before it is dereferenced.
    ASSERT_TRUE(spec.has_value());
    EXPECT_EQ(spec->kind, c.kind);
    // The native parent is the host's window taken over from the editor, while the toolkit still
    // names the editor as owner. The two must not be mixed up.
    EXPECT_EQ(spec->nativeParent, 0x1234u);
    EXPECT_EQ(scene.backend_->rootFrame(w->handle()), c.frame);
    EXPECT_EQ(window->GetOwnerHandle(), editor->handle());
    windows.push_back(std::move(window));
  }
  // Both generic classes coexist.
  EXPECT_TRUE(platform::gui::ClassRegistry::find(GUI::CWindow::ClassName("::_Wicker_GUI_GenericWindowClass_")));
  EXPECT_TRUE(platform::gui::ClassRegistry::find(GUI::CWindow::ClassName("::_Wicker_GUI_GenericWindowClass_NoClose")));
}

// A parent marked as a null window makes Create fail without leaving a handle. The refusal must
// leave no trace in the object either: the same window is created once the mark is gone.
TEST_F(CWindowTest, ANullWindowParentRefusesCreation) {
  GUI::Win32::SetNullWindow(editor->handle(), true);
  CTestWindow window;
  EXPECT_FALSE(window.Create(editor->handle()));
  EXPECT_FALSE(window.HasHandle());
  GUI::Win32::SetNullWindow(editor->handle(), false);
  EXPECT_TRUE(window.Create(editor->handle()));
}

TEST_F(CWindowTest, TitleSizeAndOpacityBeforeAndAfterCreation) {
  CTestWindow window;
  EXPECT_EQ(window.GetSize(), Core::C2DSize(0, 0)); // CW_USEDEFAULT reads 0
  EXPECT_EQ(window.GetClientSize(), Core::C2DSize(0, 0));
  // 1 << 20 is 1,048,576 characters, far beyond a fixed title buffer, so a cut anywhere on the way
  // would show in the size check.
  const std::string big(1 << 20, 'x');
  window.SetTitle(big.c_str());
  window.SetSize(Core::C2DSize(120, 80));
  // The alpha is truncated, not rounded: 0.999 * 255 is 254.7 and gives 254. Rounding would give
  // 255, which counts as opaque.
  window.SetOpacity(0.999f);
  EXPECT_EQ(window.GetAlpha(), 254);
  window.SetFlags(0xB7);
  ASSERT_TRUE(window.Create(editor->handle()));
  EXPECT_EQ(window.GetTitle().size(), big.size());
  // The title reaches the window manager at creation and with every change.
  EXPECT_EQ(scene.backend_->rootTitle(window.GetHandle()), big);
  window.SetTitle("R\xC3\xA9glages");
  EXPECT_EQ(scene.backend_->rootTitle(window.GetHandle()), "R\xC3\xA9glages");
  // A null title is accepted and means an empty one.
  window.SetTitle(nullptr);
  EXPECT_EQ(scene.backend_->rootTitle(window.GetHandle()), "");
  EXPECT_EQ(window.GetSize(), Core::C2DSize(120, 80));
  EXPECT_TRUE(window.IsTransparent());
  // What the system composes: the alpha given before creation, then each new one.
  EXPECT_EQ(scene.backend_->rootOpacity(window.GetHandle()), 254);
  // 0.5 * 255 is 127.5, truncated again to 127.
  window.SetOpacity(0.5f);
  EXPECT_EQ(scene.backend_->rootOpacity(window.GetHandle()), 127);
  // Only the full 255 ends transparency; 254 above still counted as transparent.
  window.SetOpacity(1.0f);
  EXPECT_EQ(window.GetAlpha(), 255);
  EXPECT_EQ(scene.backend_->rootOpacity(window.GetHandle()), 255);
  EXPECT_FALSE(window.IsTransparent());
  EXPECT_TRUE(window.GetVisible()); // shown at once
}

TEST_F(CWindowTest, EnterPressesTheDefaultButtonAndWithoutOneGoesOn) {
  CAcceptingKeys keys;
  CTestWindow window;
  window.keys = &keys;
  window.SetFlags(0xB7);
  CTestButton ok;
  // Chosen before the window exists: the look follows creation.
  window.GetDefaultButtonManager()->SetDefaultButton(&ok);
  ASSERT_TRUE(window.Create(editor->handle()));
  ASSERT_TRUE(ok.MakeIn(window.Live(), 0));
  // The full sequence is compared, so a look that is missing, repeated or out of order fails even
  // when the last one is right.
  EXPECT_EQ(ok.looks, (std::vector<bool>{true, false, true}));
  // The focus is on the window itself, not on the button, so it is the default button that answers
  // Enter.
  window.Live()->setFocus();
  Key(window.Live(), InputKind::KeyDown, platform::gui::vk::kReturn);
  EXPECT_EQ(ok.clicks, 1);
  EXPECT_TRUE(keys.keys.empty()); // pressed, not passed on

  // A null default leaves the look but Enter presses nothing and goes on.
  window.GetDefaultButtonManager()->SetDefaultButton(nullptr);
  EXPECT_EQ(ok.looks.back(), true);
  Key(window.Live(), InputKind::KeyDown, platform::gui::vk::kReturn);
  EXPECT_EQ(ok.clicks, 1);
  // The target logs the toolkit's key code, hence GUI::kKeyReturn and not the platform's code.
  // There is one entry only, because the first Enter was used up by the button.
  EXPECT_EQ(keys.keys, (std::vector<int>{GUI::kKeyReturn}));
  // The button is declared after the window and so destroyed before it; the manager lets go of its
  // buttons while they still exist.
  window.GetDefaultButtonManager()->RemoveAllButtons();
}

// Registered buttons become the default when they gain the focus, without a call to
// SetDefaultButton.
TEST_F(CWindowTest, TheDefaultButtonFollowsFocus) {
  CTestWindow window;
  window.SetFlags(0xB7);
  ASSERT_TRUE(window.Create(editor->handle()));
  CTestButton a, b;
  ASSERT_TRUE(a.MakeIn(window.Live(), 0));
  ASSERT_TRUE(b.MakeIn(window.Live(), 30));
  GUI::CDefaultButtonManager& manager = *window.GetDefaultButtonManager();
  manager.AddButton(&a);
  manager.AddButton(&b);
  a.GetLiveWindow()->setFocus();
  scene.Pump();
  EXPECT_EQ(manager.GetDefaultButton(), &a);
  b.GetLiveWindow()->setFocus(); // a loses the focus (a again), then b gains it
  scene.Pump();
  EXPECT_EQ(manager.GetDefaultButton(), &b);
  EXPECT_EQ(b.looks.back(), true);
  EXPECT_EQ(a.looks.back(), false);
  manager.RemoveAllButtons();
  a.GetLiveWindow()->setFocus();
  // RemoveAllButtons stops the following but does not reset the default: b is still reported
  // although a has the focus now.
  EXPECT_EQ(manager.GetDefaultButton(), &b); // no longer registered
}

// Four buttons are made from bottom to top, of which only first and second qualify: skipped is no
// tab stop and third is disabled. Tab climbs and wraps from top to bottom, Shift+Tab goes the
// other way.
TEST_F(CWindowTest, TabAndShiftTabCycleAmongTabStops) {
  CTestWindow window;
  window.SetFlags(0xB7);
  ASSERT_TRUE(window.Create(editor->handle()));
  CTestButton first, skipped, second, third;
  ASSERT_TRUE(first.MakeIn(window.Live(), 0));
  ASSERT_TRUE(skipped.MakeIn(window.Live(), 25, false));
  ASSERT_TRUE(second.MakeIn(window.Live(), 50));
  ASSERT_TRUE(third.MakeIn(window.Live(), 75));
  third.SetEnabled(false);
  scene.Pump();
  // Asks the tree afresh on each call, since every key may move the focus.
  auto focus = [&] { return scene.ui->tree().focus(); };
  window.Live()->setFocus();
  // From the window itself: the topmost child first (disabled), then on
  // with the wrap to the bottom.
  Key(window.Live(), InputKind::KeyDown, platform::gui::vk::kTab);
  EXPECT_EQ(focus(), first.GetLiveWindow());
  Key(window.Live(), InputKind::KeyDown, platform::gui::vk::kTab);
  EXPECT_EQ(focus(), second.GetLiveWindow()); // past the one that is no tab stop
  Key(window.Live(), InputKind::KeyDown, platform::gui::vk::kTab);
  EXPECT_EQ(focus(), first.GetLiveWindow()); // past the disabled, wrapped
  const std::uint32_t shift = platform::gui::mods::kShift;
  // The Shift press carries no modifier while its release below does: the mask gives the state
  // just before the event. The Tab in between needs the mask passed explicitly.
  Key(window.Live(), InputKind::KeyDown, platform::gui::vk::kShift, 0);
  Key(window.Live(), InputKind::KeyDown, platform::gui::vk::kTab, 0, shift);
  EXPECT_EQ(focus(), second.GetLiveWindow()); // down from the bottom wraps to the top
  Key(window.Live(), InputKind::KeyUp, platform::gui::vk::kShift, 0, shift);

  // With none that qualifies the focus stays.
  first.SetEnabled(false);
  // The focus is on second, which keeps it although it is no tab stop any more. Now none of the
  // four qualifies, so the search has to end after one round and leave the focus alone.
  second.SetTabStop(false);
  scene.Pump();
  Key(window.Live(), InputKind::KeyDown, platform::gui::vk::kTab);
  EXPECT_EQ(focus(), second.GetLiveWindow());
}

TEST_F(CWindowTest, EscapeClosesOnlyWhenAsked) {
  CTestWindow window;
  window.SetFlags(0xB7);
  ASSERT_TRUE(window.Create(editor->handle()));
  std::vector<std::string> events;
  CCountingListener userClose, destroyed;
  window.GetWindowEvents()->AddListener(&userClose);
  window.GetDestroyedEvent()->AddListener(&destroyed);
  window.Live()->setFocus();
  Key(window.Live(), InputKind::KeyDown, platform::gui::vk::kEscape);
  // Closing on Escape is off unless asked for.
  EXPECT_TRUE(window.HasHandle());
  window.SetCloseOnEscape(true);
  Key(window.Live(), InputKind::KeyDown, platform::gui::vk::kEscape);
  EXPECT_FALSE(window.HasHandle());
  // A close by Escape counts as one by the user, so both events are raised, once each.
  EXPECT_EQ(userClose.count, 1);
  EXPECT_EQ(destroyed.count, 1);
}

// A key that the window's target refuses is passed to the owner, press and release alike, which
// shows in the messages the editor logged.
TEST_F(CWindowTest, RefusedKeysGoToTheOwnerUnlessTheTargetTakesTheirCharacter) {
  CAcceptingKeys keys;
  keys.accepts = false;
  CTestWindow window;
  window.keys = &keys;
  window.SetFlags(0xB7);
  ASSERT_TRUE(window.Create(editor->handle()));
  window.Live()->setFocus();
  Key(window.Live(), InputKind::KeyDown, platform::gui::vk::kF1);
  EXPECT_EQ(EditorCount(msg::kKeyDown), 1);
  Key(window.Live(), InputKind::KeyUp, platform::gui::vk::kF1);
  EXPECT_EQ(EditorCount(msg::kKeyUp), 1);

  // Without owner the key goes to the default handling.
  CTestWindow lone;
  // The same refusing target serves both windows, so the owner is the only thing that differs.
  lone.keys = &keys;
  lone.SetFlags(0xB7);
  ASSERT_TRUE(lone.Create(GUI::kNoWindow));
  lone.Live()->setFocus();
  Key(lone.Live(), InputKind::KeyDown, platform::gui::vk::kF1);
  // Still the one press from before: the key of the window without owner did not end up at the
  // editor.
  EXPECT_EQ(EditorCount(msg::kKeyDown), 1);
}

TEST_F(CWindowTest, EndModalReturnsFromTheLoopAndTheOwnerWorksAgain) {
  CTestWindow window;
  window.SetFlags(0xB7);
  ASSERT_TRUE(window.Create(editor->handle()));
  int runs = 0;
  // Posted before RunModal, which blocks this thread until EndModal is called. The checks on the
  // running state have to sit inside the command, as it is the only code of the test that runs
  // during the loop.
  ASSERT_TRUE(window.GetThreadInvoker()->AsyncExecute(new CCountingCommand(&runs, nullptr,
                                                                           [&] {
                                                                             EXPECT_TRUE(window.IsModalRunning());
                                                                             EXPECT_FALSE(editor->isEnabled());
                                                                             window.EndModal();
                                                                           }),
                                                      true));
  window.RunModal(true);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(window.IsModalRunning());
  EXPECT_TRUE(editor->isEnabled());
  // Ending the loop does not destroy the window.
  EXPECT_TRUE(window.HasHandle());
}

TEST_F(CWindowTest, EndModalReturnsRightAfterTheHandlerThatCalledIt) {
  CTestWindow window;
  window.SetFlags(0xB7);
  struct CEndOnKey : CAcceptingKeys {
    CTestWindow* window = nullptr;
    void OnKeyDown(GUI::IKeyEvent& key) override {
      // Logged first, so the key that ends the loop is counted too.
      CAcceptingKeys::OnKeyDown(key);
      window->EndModal();
    }
  } keys;
  keys.window = &window;
  window.keys = &keys;
  ASSERT_TRUE(window.Create(editor->handle()));
  window.Live()->setFocus();
  // Empties the queue, so that the loop starts with just the two keys injected below.
  scene.Pump();
  // Two keys in one batch: the loop returns after the first one's handler;
  // the second is handled once the loop is gone, by the owner that has the
  // focus again.
  for (std::uint32_t key : {platform::gui::vk::kF1, std::uint32_t(0x71)}) { // F1, F2
    // Injected by hand because Key() pumps after each event and would deliver the keys before the
    // loop runs.
    InputEvent e{InputKind::KeyDown};
    e.vk = key;
    e.time = ++clock * 1000;
    ASSERT_TRUE(scene.backend_->inject(window.Live()->handle(), e, e.time));
  }
  window.RunModal(true);
  EXPECT_EQ(keys.keys.size(), 1u);
  // F2 is neither handled nor lost at this point; it is still waiting in the queue.
  EXPECT_EQ(EditorCount(msg::kKeyDown), 0);
  EXPECT_TRUE(editor->isEnabled());
  // F2 was injected at the modal window, yet it arrives at the editor, because the focus went back
  // there when the loop ended.
  scene.Pump();
  EXPECT_EQ(keys.keys.size(), 1u);
  EXPECT_EQ(EditorCount(msg::kKeyDown), 1);
}

TEST_F(CWindowTest, EndModalFromAPostedCommandLeavesTheRestOfTheBatchForTheLoopBelow) {
  CTestWindow window;
  window.SetFlags(0xB7);
  ASSERT_TRUE(window.Create(editor->handle()));
  // Three commands posted in one batch, the first ending the loop: the loop
  // returns right after it, and the others run once it is gone.
  std::vector<int> order;
  int runs = 0;
  // Starts as true, so that false at the end proves a later command ran and found the loop gone.
  bool loopRunningAfter = true;
  System::IThreadInvoker* invoker = window.GetThreadInvoker();
  ASSERT_TRUE(invoker->AsyncExecute(new CCountingCommand(&runs, nullptr,
                                                         [&] {
                                                           order.push_back(1);
                                                           window.EndModal();
                                                         }),
                                    true));
  for (int i : {2, 3})
    ASSERT_TRUE(invoker->AsyncExecute(new CCountingCommand(&runs, nullptr,
                                                           [&order, &window, &loopRunningAfter, i] {
                                                             // i is captured by value, because the commands run
                                                             // long after the for loop has ended.
                                                             order.push_back(i);
                                                             loopRunningAfter = window.IsModalRunning();
                                                           }),
                                      true));
  window.RunModal(true);
  // Had the loop drained its batch before returning, 2 and 3 would be here already.
  EXPECT_EQ(order, (std::vector<int>{1}));
  EXPECT_FALSE(window.IsModalRunning());
  EXPECT_TRUE(editor->isEnabled());
  scene.Pump();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(loopRunningAfter);
  EXPECT_EQ(runs, 3);
}

TEST_F(CWindowTest, EndModalFromAnotherThreadThroughTheInvoker) {
  CTestWindow window;
  window.SetFlags(0xB7);
  ASSERT_TRUE(window.Create(editor->handle()));
  // It doesn't matter which thread is first: a command posted before the loop starts stays queued,
  // since nothing pumps in between, and one posted later is taken by the running loop.
  std::thread other([&] {
    struct CEnd : Core::ICommand {
      CTestWindow* w;
      explicit CEnd(CTestWindow* w) : w(w) {}
      void Execute() override { w->EndModal(); }
    };
    // Posted until the loop runs (the window's thread takes it).
    window.GetThreadInvoker()->AsyncExecute(new CEnd(&window), true);
  });
  window.RunModal(false);
  // Must happen before the end of the test, as destroying a std::thread that is still joinable
  // terminates the program.
  other.join();
  EXPECT_FALSE(window.IsModalRunning());
}

// With hide-on-close a close request hides the window, raises both events and ends the modal loop,
// but the handle stays valid and the window can be shown again.
TEST_F(CWindowTest, HideOnCloseKeepsTheWindowAndEndsItsModalLoop) {
  CTestWindow window;
  window.SetFlags(0xB7);
  window.SetHideOnClose(true);
  ASSERT_TRUE(window.Create(editor->handle()));
  CCountingListener userClose, destroyed;
  window.GetWindowEvents()->AddListener(&userClose);
  window.GetDestroyedEvent()->AddListener(&destroyed);
  int runs = 0;
  window.GetThreadInvoker()->AsyncExecute(
      new CCountingCommand(&runs, nullptr,
                           [&] {
                             // The close command marks the close as the user's, and kClose then
                             // carries it out. With kClose alone the user-close count would not be
                             // reached.
                             window.Live()->send(msg::kSysCommand, GUI::CWindowBase::kCloseCommand, 0);
                             window.Live()->send(msg::kClose);
                           }),
      true);
  window.RunModal(true);
  scene.Pump();
  EXPECT_TRUE(window.HasHandle());
  EXPECT_FALSE(window.Live()->isVisible());
  EXPECT_TRUE(editor->isEnabled());
  EXPECT_EQ(userClose.count, 1);
  // Raised although the window still exists: listeners hear of the close, not of a lost handle.
  EXPECT_EQ(destroyed.count, 1);
  window.SetVisible(true);
  scene.Pump();
  EXPECT_TRUE(window.Live()->isVisible());
}

TEST_F(CWindowTest, AClosedWindowRaisesDestroyedOnce) {
  CTestWindow window;
  window.SetFlags(0xB7);
  ASSERT_TRUE(window.Create(editor->handle()));
  CCountingListener userClose, destroyed;
  window.GetWindowEvents()->AddListener(&userClose);
  window.GetDestroyedEvent()->AddListener(&destroyed);
  // Marks the close as the user's, a mark that lasts only until the next system command. That is
  // why the user-close count ends at 0 while the destroyed event still comes once.
  window.Live()->send(msg::kSysCommand, GUI::CWindowBase::kCloseCommand, 0);
  window.Live()->send(msg::kSysCommand, 0xF020, 0); // another command clears the user close
  window.Live()->send(msg::kClose);
  EXPECT_FALSE(window.HasHandle());
  EXPECT_EQ(destroyed.count, 1);
  EXPECT_EQ(userClose.count, 0);
  // A window can be made again.
  EXPECT_TRUE(window.Create(editor->handle()));
}

TEST_F(CWindowTest, RunModalWithoutAWindowReturnsAtOnce) {
  CTestWindow window;
  // Nothing here would ever call EndModal, so if the loop were entered without a window the test
  // would hang.
  window.RunModal(true);
  EXPECT_FALSE(window.IsModalRunning());
}

// Sizes go both ways, and on attaching the content wins: the window asked for 200 by 100 but its
// client area becomes the content's 150 by 90.
TEST_F(CWindowTest, TheContentWidgetAndTheWindowFollowEachOther) {
  CTestChildWidget content; // a content not owned outlives its window
  CTestWindow window;
  window.SetFlags(0x21);
  window.SetSize(Core::C2DSize(200, 100));
  ASSERT_TRUE(window.Create(editor->handle()));
  content.SetSize(Core::C2DSize(150, 90));
  ASSERT_TRUE(content.CreateChildWindow(window.Live(), false, false));
  window.SetContentWidget(&content, false);
  EXPECT_EQ(window.GetClientSize(), Core::C2DSize(150, 90));
  content.SetSize(Core::C2DSize(170, 60));
  EXPECT_EQ(window.GetClientSize(), Core::C2DSize(170, 60));
  // The content gets the full 120 by 70: nothing is taken off for the caption or border here.
  window.SetSize(Core::C2DSize(120, 70));
  EXPECT_EQ(content.GetSize(), Core::C2DSize(120, 70));
}

TEST_F(CWindowTest, AChildWidgetMadeInAWindowBecomesItsContent) {
  CTestChildWidget content;
  CTestWindow window;
  window.SetFlags(0x21);
  ASSERT_TRUE(window.Create(editor->handle()));
  content.SetSize(Core::C2DSize(150, 90));
  // Passing the toolkit window itself as parent is enough to become its content; SetContentWidget
  // is not called, and the window takes over the 150 by 90 size as well.
  ASSERT_TRUE(content.CreateInNativeParent(&window));
  EXPECT_EQ(window.GetContentWidget(), &content);
  EXPECT_EQ(content.GetLiveWindow()->parent(), window.Live());
  EXPECT_EQ(window.GetClientSize(), Core::C2DSize(150, 90));
  // The owner window is the first ancestor that is no child, from any depth;
  // a widget in the editor's root has none of the toolkit's.
  CTestChildWidget inner, inEditor;
  inner.SetSize(Core::C2DSize(10, 10));
  inEditor.SetSize(Core::C2DSize(10, 10));
  // Two levels below the window, so the owner is found only by climbing past content, which is
  // itself a child.
  ASSERT_TRUE(inner.CreateChildWindow(content.GetLiveWindow(), false, false));
  ASSERT_TRUE(inEditor.CreateChildWindow(editor, false, false));
  EXPECT_EQ(content.GetOwnerWindow(), &window);
  EXPECT_EQ(inner.GetOwnerWindow(), &window);
  EXPECT_EQ(inEditor.GetOwnerWindow(), nullptr);
  inner.DestroyWindow();
  inEditor.DestroyWindow();
  // The window's passive adapter goes with the window, on its thread.
  window.DestroyWindow();
  // Adapters whose window is gone are cleared up by this call, so it comes before the count.
  GUI::CWidgetAdapter::CollectGone();
  EXPECT_EQ(GUI::CWidgetAdapter::GetAdapterCount(), 0u);
}

TEST_F(CWindowTest, EveryFlagCombinationMakesAWindow) {
  // Covers all eight flag bits. Each window is destroyed at the end of its round, before the next
  // is made.
  for (std::uint32_t flags = 0; flags < 256; ++flags) {
    SCOPED_TRACE(flags);
    CTestWindow window;
    window.SetFlags(flags);
    ASSERT_TRUE(window.Create(editor->handle()));
    // kCaption is compared as a whole below because it is made of several bits and shares the
    // border bit: a bordered popup, as flags 0 give, has part of it without being captioned.
    const std::uint32_t style = window.Live()->style();
    // Either a popup or a captioned window, never both.
    EXPECT_NE((style & ws::kPopup) != 0, (style & ws::kCaption) == ws::kCaption);
    EXPECT_EQ((style & ws::kThickFrame) != 0, (flags & 0x80) != 0);
    EXPECT_EQ(window.Live()->className(), GUI::CGenericWindow::ClassNameOfFlags(flags));
  }
}

TEST_F(CWindowTest, AWindowDestroyedInsideItsOwnHandler) {
  CTestWindow window;
  window.SetFlags(0xB7);
  ASSERT_TRUE(window.Create(editor->handle()));
  // Destroys the window from a listener, while the window's own message is still being dispatched.
  // The code that raised the event must then finish without touching the live window.
  struct CDestroyer : Core::TIArgCommand<GUI::IEvent&> {
    CTestWindow* w;
    explicit CDestroyer(CTestWindow* w) : w(w) {}
    void Execute(GUI::IEvent& e) override {
      // The provider reports other messages as well; without this filter the first of them would
      // already destroy the window.
      if (e.GetNativeEvent()->GetMessageId() == msg::kUser)
        w->DestroyWindow();
    }
  } destroyer(&window);
  window.GetEventProvider()->AddListener(&destroyer);
  window.Live()->send(msg::kUser);
  scene.Pump();
  EXPECT_FALSE(window.HasHandle());
  // The provider belongs to the CTestWindow object and outlives the native window, so it can still
  // be used here. The listener is declared after the window and dies first, hence the removal.
  window.GetEventProvider()->RemoveListener(&destroyer);
}

} // namespace
