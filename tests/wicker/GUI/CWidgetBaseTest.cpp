/*
 * Checks how a widget and its native window act together, from binding at creation through
 * geometry, focus, message reflection and painting to destruction. A scene makes windows bound to
 * recording widgets; a test then calls the widget or sends its window a message and reads the
 * recorded messages, the window tree or the back end. Some effects happen at once while others are
 * posted to the window's thread, so the tests pump the queue wherever posted work has to be
 * finished first. The widgets are locals of each test and the scene belongs to the fixture, so
 * widgets go before the scene does.
 */
#include "WidgetTestScene.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace Wicker;
using namespace Wicker::GUI;
using platform::gui::Rect;
using platform::gui::Window;
using Wicker::Testing::CCountingListener;
using Wicker::Testing::CRecordingWidget;
namespace msg = platform::gui::msg;

namespace {

class CWidgetBaseTest : public ::testing::Test {
protected:
  Testing::CWidgetScene scene;
};

TEST_F(CWidgetBaseTest, MessagesRunThroughTheHandlerOfTheBoundWidget) {
  CRecordingWidget widget;
  Window* window = scene.Create(widget, nullptr, Rect::ofSize(0, 0, 200, 100));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(widget.GetHandle(), window->handle());
  EXPECT_EQ(WidgetOf(*window), &widget);
  // Creation reached the class handler in the tree's order.
  ASSERT_GE(widget.handled.size(), 2u);
  // The handler already sees kNcCreate, so the binding has to be in place before the first
  // creation message is dispatched.
  EXPECT_EQ(widget.handled[0], msg::kNcCreate);
  EXPECT_EQ(widget.handled[1], msg::kCreate);
  EXPECT_EQ(widget.GetSize(), Core::C2DSize(200, 100));
}

TEST_F(CWidgetBaseTest, AWindowWithoutBindingGetsTheDefaultHandling) {
  platform::gui::CreateParams p;
  p.className = Testing::CWidgetScene::kClass;
  p.bounds = Rect::ofSize(0, 0, 10, 10);
  p.proc = &CWidgetBase::WidgetProc; // no widget in createParam
  Window* window = Window::create(*scene.ui, p);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(WidgetOf(*window), nullptr);
  EXPECT_EQ(window->send(msg::kNcHitTest, 0, platform::gui::makeLParam(5, 5)), platform::gui::ht::kClient);
  // The marker is right but 0x1234 is not the address of any record. The procedure must answer 0
  // without following it as a pointer.
  EXPECT_EQ(window->send(CWin32ThreadInvokerBase::kInvokeMessage, 0x1234, CWin32ThreadInvokerBase::kMarker), 0);
}

TEST_F(CWidgetBaseTest, OpacityIsClampedAndAnUnchangedValueRaisesNothing) {
  CRecordingWidget widget;
  Window* window = scene.Create(widget, nullptr, Rect::ofSize(0, 0, 50, 50));
  ASSERT_NE(window, nullptr);
  CCountingListener changed;
  widget.GetOpacityChangedEvent()->AddListener(&changed);
  // The events column is a running total. The alpha is cut off, not rounded: 0.5 * 255 = 127.5
  // gives 127 and 0.999 * 255 = 254.745 gives 254. The value 1.5 is clamped to 1.0, so the row
  // that then sets 1.0 changes nothing and the total stays at 2.
  struct {
    float set;
    float stored;
    std::uint8_t alpha;
    int events;
  } const cases[] = {
      {0.5f, 0.5f, 127, 1}, {1.5f, 1.0f, 255, 2}, {1.0f, 1.0f, 255, 2}, {-3.0f, 0.0f, 0, 3}, {0.999f, 0.999f, 254, 4},
  };
  for (const auto& c : cases) {
    widget.SetOpacity(c.set);
    EXPECT_FLOAT_EQ(widget.GetOpacity(), c.stored) << c.set;
    EXPECT_EQ(widget.GetWindowAlpha(), c.alpha) << c.set;
    EXPECT_EQ(scene.backend_->rootOpacity(window->handle()), c.alpha) << c.set; // what the system composes
    EXPECT_EQ(changed.count, c.events) << c.set;
  }
  // The listener is declared after the widget and so is destroyed before it; unless it is removed,
  // the event would be left with a dangling pointer.
  widget.GetOpacityChangedEvent()->RemoveListener(&changed);
}

TEST_F(CWidgetBaseTest, RootOpacityReachesItsWindowAtCreationAndFromOtherThreads) {
  CRecordingWidget root, child;
  root.SetOpacity(0.5f); // no window yet: given to it when made
  Window* window = scene.Create(root, nullptr, Rect::ofSize(0, 0, 50, 50));
  ASSERT_NE(window, nullptr);
  // The value set before creation must already have reached the system here, without any pumping.
  EXPECT_EQ(scene.backend_->rootOpacity(window->handle()), 127);
  // From another thread the window's thread applies it.
  std::thread([&] { root.SetOpacity(0.25f); }).join();
  // join() proves only that SetOpacity has returned. The system still shows the old alpha, since
  // the change waits in the queue of the window's thread.
  EXPECT_EQ(scene.backend_->rootOpacity(window->handle()), 127);
  scene.Pump();
  // 0.25 * 255 = 63.75, cut off to 63.
  EXPECT_EQ(scene.backend_->rootOpacity(window->handle()), 63);
  EXPECT_EQ(root.GetWindowAlpha(), 63);
  // A child keeps its window opaque: its owner composes it.
  Window* inner = scene.Create(child, window, Rect::ofSize(5, 5, 20, 20));
  ASSERT_NE(inner, nullptr);
  child.SetOpacity(0.5f);
  EXPECT_EQ(child.GetWindowAlpha(), 255);
  // The window of a child refuses an alpha outright, and neither attempt disturbs the 63 of the
  // root.
  EXPECT_FALSE(inner->setOpacity(127));
  EXPECT_EQ(scene.backend_->rootOpacity(window->handle()), 63);
}

TEST_F(CWidgetBaseTest, StateBeforeCreationIsOnlyStored) {
  CRecordingWidget widget;
  EXPECT_EQ(widget.GetClientAreaRect(), Core::C2DRectangle(0, 0, 0, 0)); // CW_USEDEFAULT reads 0
  widget.SetSize(Core::C2DSize(40, 30));
  widget.SetPosition(Core::C2DPoint(7, 8));
  // Works on the stored position: (7, 8) + (1, 1) = (8, 9).
  widget.MoveBy(Core::C2DVector(1, 1));
  // The client rectangle starts at (0, 0) wherever the widget is placed; only the size comes from
  // what was stored.
  EXPECT_EQ(widget.GetClientAreaRect(), Core::C2DRectangle(0, 0, 40, 30));
  EXPECT_EQ(widget.GetPosition(), Core::C2DPoint(8, 9));
  EXPECT_FALSE(widget.HasHandle());
  // The point lies inside the stored 40 by 30 area, yet without a window there is nothing to ask
  // and the answer is no.
  EXPECT_FALSE(widget.HitTest(Core::C2DPoint(1, 1)));
}

TEST_F(CWidgetBaseTest, PositionAndParentOfChildren) {
  CRecordingWidget parent;
  CRecordingWidget child;
  Window* root = scene.Create(parent, nullptr, Rect::ofSize(0, 0, 300, 200));
  ASSERT_NE(scene.Create(child, root, Rect::ofSize(10, 20, 50, 40)), nullptr);
  EXPECT_EQ(parent.GetParentWidget(), nullptr);
  EXPECT_EQ(child.GetParentWidget(), &parent);
  EXPECT_EQ(child.GetPosition(), Core::C2DPoint(10, 20));

  // Counts the move messages the child has handled. The tests compare against a starting value, as
  // creation may have added some already.
  const auto moves = [&] { return std::count(child.handled.begin(), child.handled.end(), msg::kMove); };
  const auto before = moves();
  child.SetPosition(Core::C2DPoint(10, 20)); // unchanged: no move
  EXPECT_EQ(moves(), before);
  child.SetPosition(Core::C2DPoint(30, 5));
  EXPECT_EQ(moves(), before + 1);
  EXPECT_EQ(child.GetPosition(), Core::C2DPoint(30, 5));
  // (30, 5) + (-5, 5) = (25, 10), relative to the parent's client area.
  child.MoveBy(Core::C2DVector(-5, 5));
  EXPECT_EQ(child.GetPosition(), Core::C2DPoint(25, 10));
  parent.MoveBy(Core::C2DVector(5, 5)); // a root does not move this way
  EXPECT_EQ(parent.GetPosition(), Core::C2DPoint(0, 0));

  // SetParentWidget moves the child under another window, at the same place.
  CRecordingWidget other;
  Window* second = scene.Create(other, nullptr, Rect::ofSize(400, 0, 100, 100));
  ASSERT_NE(second, nullptr);
  child.SetParentWidget(&other);
  EXPECT_EQ(child.GetParentWidget(), &other);
  // The position is kept relative to the new parent, not on the screen: the second root stands at
  // x = 400 and the child still reads 25.
  EXPECT_EQ(child.GetPosition(), Core::C2DPoint(25, 10));
  EXPECT_TRUE(root->children().empty());
  parent.SetParentWidget(&other); // a root stays a root
  EXPECT_EQ(parent.GetParentWidget(), nullptr);
  CRecordingWidget unmade;
  child.SetParentWidget(&unmade); // no window: nothing moves
  EXPECT_EQ(child.GetParentWidget(), &other);
}

TEST_F(CWidgetBaseTest, HitTestAsksTheWindowWithThePackedPoint) {
  CRecordingWidget widget;
  std::int64_t asked = 0;
  // Returning true marks the message as answered with the result set here; returning false leaves
  // it to the usual handling.
  widget.onMessage = [&](INativeEvent& e) {
    if (e.GetMessageId() != msg::kNcHitTest)
      return false;
    asked = e.GetLParam();
    e.SetResult(platform::gui::lParamX(asked) > 350 ? platform::gui::ht::kTransparent : platform::gui::ht::kClient);
    return true;
  };
  ASSERT_NE(scene.Create(widget, nullptr, Rect::ofSize(0, 0, 400, 300)), nullptr);
  EXPECT_TRUE(widget.HitTest(Core::C2DPoint(300, 200)));
  // The point is packed with y in the high word and x in the low word: 200 is 0x00C8 and 300 is
  // 0x012C.
  EXPECT_EQ(asked, 0x00C8012C);
  // x = 360 is inside the 400 wide window, but the handler answers kTransparent above 350, and
  // HitTest counts that as a miss.
  EXPECT_FALSE(widget.HitTest(Core::C2DPoint(360, 10)));
}

TEST_F(CWidgetBaseTest, GivingAwayTheFocusOnlyWhenHeld) {
  CRecordingWidget parent;
  CRecordingWidget a;
  CRecordingWidget b;
  Window* root = scene.Create(parent, nullptr, Rect::ofSize(0, 0, 300, 200));
  ASSERT_NE(scene.Create(a, root, Rect::ofSize(0, 0, 50, 50)), nullptr);
  ASSERT_NE(scene.Create(b, root, Rect::ofSize(60, 0, 50, 50)), nullptr);
  CCountingListener focusA;
  a.GetFocusChangedEvent()->AddListener(&focusA);
  b.SetFocus(true);
  EXPECT_TRUE(b.HasFocus());
  a.SetFocus(false); // a does not hold it: b keeps it
  EXPECT_TRUE(b.HasFocus());
  // The listener hangs on a alone, so neither b gaining the focus nor the call that had no effect
  // is counted.
  EXPECT_EQ(focusA.count, 0);
  a.SetFocus(true);
  EXPECT_TRUE(a.HasFocus());
  EXPECT_EQ(focusA.count, 1);
  a.SetFocus(false);
  EXPECT_FALSE(a.HasFocus());
  // Gaining and giving up the focus raise the event once each.
  EXPECT_EQ(focusA.count, 2);
  a.GetFocusChangedEvent()->RemoveListener(&focusA);
}

TEST_F(CWidgetBaseTest, EnableThroughTheMessageRaisesOnceBeforeTheNativeEvent) {
  CRecordingWidget widget;
  Window* window = scene.Create(widget, nullptr, Rect::ofSize(0, 0, 50, 50));
  ASSERT_NE(window, nullptr);
  // Both listeners write to this one list, which is what makes their relative order visible.
  std::vector<std::string> order;
  struct CRecord : Core::ICommand {
    std::vector<std::string>* order;
    void Execute() override { order->push_back("enable-changed"); }
  } enabled;
  enabled.order = &order;
  struct CNative : Core::TIArgCommand<IEvent&> {
    std::vector<std::string>* order;
    void Execute(IEvent& e) override {
      // The provider passes on other native messages too. The cast to a reference throws
      // std::bad_cast if an event is not a native one, so such an event could not slip by
      // unnoticed.
      if (dynamic_cast<INativeEvent&>(e).GetMessageId() == msg::kEnable)
        order->push_back("native WM_ENABLE");
    }
  } native;
  native.order = &order;
  widget.GetEnabledChangedEvent()->AddListener(&enabled);
  widget.GetEventProvider()->AddListener(&native);
  // A wParam of 0 tells the window that it is being disabled.
  window->send(msg::kEnable, 0);
  EXPECT_FALSE(widget.IsEnabled());
  window->send(msg::kEnable, 0); // unchanged
  // The second message changes no state, so it adds only the native entry: three entries, not
  // four.
  EXPECT_EQ(order, (std::vector<std::string>{"enable-changed", "native WM_ENABLE", "native WM_ENABLE"}));
  widget.GetEnabledChangedEvent()->RemoveListener(&enabled);
  widget.GetEventProvider()->RemoveListener(&native);
}

TEST_F(CWidgetBaseTest, ColourMessagesAreReflectedOnlyToFrameworkControls) {
  CRecordingWidget parent;
  CRecordingWidget control;
  Window* root = scene.Create(parent, nullptr, Rect::ofSize(0, 0, 300, 200));
  Window* ours = scene.Create(control, root, Rect::ofSize(0, 0, 50, 20));
  std::vector<std::uint32_t> foreignSaw;
  Window* foreign = scene.CreatePlain(root, Rect::ofSize(60, 0, 50, 20), [&](Window& w, const platform::gui::Msg& m) {
    foreignSaw.push_back(m.id);
    return w.defaultProc(m);
  });
  ASSERT_NE(ours, nullptr);
  ASSERT_NE(foreign, nullptr);
  control.onMessage = [](INativeEvent& e) {
    // A reflected message arrives under its own id plus kReflectBase, so the control can tell it
    // from a colour message sent by one of its own children.
    if (e.GetMessageId() != CWidgetBase::kReflectBase + msg::kCtlColorStatic)
      return false;
    e.SetResult(0x55);
    return true;
  };
  // Drops the messages from creation, so that the counts below cover only the two sends.
  parent.handled.clear();
  // The lParam names the control that asks. The parent finds its widget through that handle, and
  // the control's 0x55 becomes the result of the send.
  EXPECT_EQ(root->send(msg::kCtlColorStatic, 9, ours->handle()), 0x55);
  EXPECT_EQ(std::count(parent.handled.begin(), parent.handled.end(), msg::kCtlColorStatic),
            0); // answered by the control
  // A plain window has no widget to reflect to, so the parent handles the message itself and the
  // result must equal that of the default procedure.
  EXPECT_EQ(root->send(msg::kCtlColorStatic, 9, foreign->handle()), root->defaultProc({msg::kCtlColorStatic, 9, 0, 0}));
  EXPECT_EQ(std::count(parent.handled.begin(), parent.handled.end(), msg::kCtlColorStatic), 1);
  EXPECT_EQ(std::count(foreignSaw.begin(), foreignSaw.end(), CWidgetBase::kReflectBase + msg::kCtlColorStatic), 0);
  foreign->destroy(); // its procedure refers to this test's locals
}

TEST_F(CWidgetBaseTest, CommandAndNotifyAreReflectedToTheirControl) {
  CRecordingWidget parent;
  CRecordingWidget control;
  Window* root = scene.Create(parent, nullptr, Rect::ofSize(0, 0, 300, 200));
  Window* ours = scene.Create(control, root, Rect::ofSize(0, 0, 50, 20));
  ASSERT_NE(ours, nullptr);
  control.handled.clear();
  root->send(msg::kCommand, 3, ours->handle());
  // The notification carries a pointer to this block, and its first field names the control. A
  // local is enough because send() returns only after the message has been handled.
  CNotifyHeader header{ours->handle(), 3, 7};
  root->send(msg::kNotify, 3, static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(&header)));
  root->send(msg::kNotify, 3, 0); // no block: nothing reflected
  // The base is written out as a number, so a changed kReflectBase fails here, while the colour
  // test above would follow the change.
  EXPECT_EQ(control.handled, (std::vector<std::uint32_t>{0xBC00 + msg::kCommand, 0xBC00 + msg::kNotify}));
}

TEST_F(CWidgetBaseTest, ForeignInvokeMessageReachesTheHandler) {
  CRecordingWidget widget;
  Window* window = scene.Create(widget, nullptr, Rect::ofSize(0, 0, 50, 50));
  ASSERT_NE(window, nullptr);
  widget.handled.clear();
  int dummy = 0;
  // The address of a plain int, which is far too small to be read as a record. A procedure that
  // trusted the marker alone would read beyond it.
  const auto notARecord = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&dummy));
  window->send(0x8001, notARecord, 42);                               // another lParam
  window->send(0x8001, notARecord, CWin32ThreadInvokerBase::kMarker); // no pending record: never read
  window->send(0x8001, 0, CWin32ThreadInvokerBase::kMarker);
  // A wrong marker, an unknown record and a null record all end up as ordinary messages in the
  // class handler.
  EXPECT_EQ(widget.handled, (std::vector<std::uint32_t>{0x8001, 0x8001, 0x8001}));
}

TEST_F(CWidgetBaseTest, AutoUpdatePostsOneUpdateForManyInvalidations) {
  CRecordingWidget widget;
  Window* window = scene.Create(widget, nullptr, Rect::ofSize(0, 0, 100, 100));
  ASSERT_NE(window, nullptr);
  // Works off what creation left behind, so the counts below start from nothing.
  scene.Pump();
  widget.SetAutoUpdate(true);
  for (int i = 0; i < 10; ++i)
    widget.InvalidateRect(Core::C2DRectangle(i, i, 5, 5));
  EXPECT_TRUE(widget.IsUpdatePending());
  // The first of the ten calls posts the update; the other nine find it pending and only add their
  // area.
  EXPECT_EQ(widget.GetInvoker().GetPendingCount(), 1u);
  widget.handled.clear();
  scene.ui->queue().pump(std::chrono::milliseconds(0)); // the posted update, before any paint pass
  EXPECT_FALSE(widget.IsUpdatePending());
  EXPECT_EQ(std::count(widget.handled.begin(), widget.handled.end(), msg::kPaint), 1);
  // Running the update has cleared the pending state, so a new invalidation must post again. If
  // the flag stayed set, automatic updating would stop after the first round.
  widget.InvalidateRect(Core::C2DRectangle(0, 0, 5, 5));
  EXPECT_EQ(widget.GetInvoker().GetPendingCount(), 1u);
}

TEST_F(CWidgetBaseTest, HidingInvalidatesBeforeTheWindowHides) {
  CRecordingWidget parent;
  CRecordingWidget child;
  Window* root = scene.Create(parent, nullptr, Rect::ofSize(0, 0, 100, 100));
  Window* window = scene.Create(child, root, Rect::ofSize(10, 10, 30, 30));
  ASSERT_NE(window, nullptr);
  // Creation leaves the window dirty. Without this pump the update region could be non-empty at
  // the hide for that reason alone.
  scene.Pump();
  bool dirtyAtHide = false;
  child.onMessage = [&](INativeEvent& e) {
    // kShowWindow with a wParam of 0 announces hiding. Sampling the region at this moment shows
    // whether the invalidation came first.
    if (e.GetMessageId() == msg::kShowWindow && e.GetWParam() == 0)
      dirtyAtHide = !window->updateRegion().isEmpty();
    return false;
  };
  CCountingListener visible;
  child.GetVisibleChangedEvent()->AddListener(&visible);
  child.SetVisible(false);
  EXPECT_EQ(visible.count, 1);      // raised at once on the window's thread
  EXPECT_TRUE(window->isVisible()); // the window work is posted
  scene.Pump();
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(dirtyAtHide);
  child.SetVisible(true);
  // Only the queue is pumped here: the paint pass in scene.Pump() would empty the update region
  // that is checked next.
  scene.ui->queue().pump(std::chrono::milliseconds(0));
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->updateRegion().isEmpty()); // invalidated after showing
  EXPECT_EQ(visible.count, 2);
  child.GetVisibleChangedEvent()->RemoveListener(&visible);
}

TEST_F(CWidgetBaseTest, InvalidationReachesTransparentSiblingsAbove) {
  CRecordingWidget parent;
  CRecordingWidget below;
  CRecordingWidget above;
  CRecordingWidget aside;
  // What lies beneath a transparent widget shows through it, so it has to be repainted whenever
  // that area changes.
  above.transparent = true;
  aside.transparent = true;
  Window* root = scene.Create(parent, nullptr, Rect::ofSize(0, 0, 200, 200));
  Window* b = scene.Create(below, root, Rect::ofSize(10, 10, 50, 50));
  Window* a = scene.Create(above, root, Rect::ofSize(40, 40, 50, 50));
  Window* s = scene.Create(aside, root, Rect::ofSize(150, 150, 20, 20));
  ASSERT_NE(s, nullptr);
  scene.Pump();
  ASSERT_TRUE(a->updateRegion().isEmpty());
  below.InvalidateRect(Core::C2DRectangle(0, 0, 50, 50));
  EXPECT_FALSE(b->updateRegion().isEmpty());
  // In the parent, below covers 10 to 60 and above starts at 40. They share 40 to 60 on both axes,
  // which is 0 to 20 in the coordinates of above.
  EXPECT_EQ(a->updateRegion().bounds(), (Rect{0, 0, 20, 20}));
  // Transparent as well, but at 150 it does not touch the invalidated area and stays clean.
  EXPECT_TRUE(s->updateRegion().isEmpty());
}

TEST_F(CWidgetBaseTest, ZOrderOperations) {
  CRecordingWidget parent;
  CRecordingWidget w[3];
  Window* root = scene.Create(parent, nullptr, Rect::ofSize(0, 0, 200, 200));
  Window* win[3];
  for (int i = 0; i < 3; ++i)
    win[i] = scene.Create(w[i], root, Rect::ofSize(i * 10, 0, 10, 10));
  // The list runs from bottom to top, so the last entry is the front window. New children go on
  // top, giving 0, 1, 2 at the start.
  const auto order = [&] { return root->children(); };
  w[0].BringToFront();
  EXPECT_EQ(order(), (std::vector<Window*>{win[1], win[2], win[0]}));
  w[0].SendToBack();
  EXPECT_EQ(order(), (std::vector<Window*>{win[0], win[1], win[2]}));
  // Places the window directly beneath the given sibling, not at the very bottom.
  w[2].PlaceBelow(&w[1]);
  EXPECT_EQ(order(), (std::vector<Window*>{win[0], win[2], win[1]}));
  // Directly above w[2], and so still beneath w[1].
  w[0].PlaceAbove(&w[2]);
  EXPECT_EQ(order(), (std::vector<Window*>{win[2], win[0], win[1]}));
  std::unique_ptr<Containers::IIterator<IWidget>> it(parent.CreateChildIterator(false));
  std::vector<IWidget*> seen;
  for (it->First(); !it->IsEnd(); it->Next())
    seen.push_back(it->GetValue());
  // The iterator follows the current stacking order, not the order in which the widgets were
  // created.
  EXPECT_EQ(seen, (std::vector<IWidget*>{&w[2], &w[0], &w[1]}));
}

TEST_F(CWidgetBaseTest, AWindowDestroyedInsideItsOwnHandler) {
  CRecordingWidget widget;
  Window* window = scene.Create(widget, nullptr, Rect::ofSize(0, 0, 50, 50));
  ASSERT_NE(window, nullptr);
  CCountingListener destroyed;
  widget.GetDestroyedEvent()->AddListener(&destroyed);
  // The window goes while its handler for kUser is still on the stack. Returning false then lets
  // the rest of the dispatch carry on after the destruction, which must not touch the window any
  // more.
  widget.onMessage = [&](INativeEvent& e) {
    if (e.GetMessageId() == msg::kUser)
      widget.DestroyWindow();
    return false;
  };
  window->send(msg::kUser);
  scene.Pump();
  EXPECT_FALSE(widget.HasHandle());
  // Nested destruction must still raise the event exactly once.
  EXPECT_EQ(destroyed.count, 1);
  // The widget outlives its window and stays usable.
  widget.SetVisible(false); // only stored now
  EXPECT_FALSE(widget.GetVisible());
  widget.GetDestroyedEvent()->RemoveListener(&destroyed);
}

TEST_F(CWidgetBaseTest, DestroyingTheWidgetDestroysItsWindowUnbound) {
  auto widget = std::make_unique<CRecordingWidget>();
  Window* window = scene.Create(*widget, nullptr, Rect::ofSize(0, 0, 50, 50));
  ASSERT_NE(window, nullptr);
  // Kept by value for the lookup at the end, when the window no longer exists.
  const HWND handle = window->handle();
  bool sawDestroy = false;
  // Wraps the widget procedure and passes each message on, so the behaviour stays the same. The
  // flag is combined with its old value, since a later message would otherwise set it back to
  // false.
  window->setProc([&](Window& w, const platform::gui::Msg& m) {
    // What the window receives after its widget went: the widget procedure
    // would find no binding; record that destruction still happens.
    sawDestroy = sawDestroy || m.id == msg::kDestroy;
    return CWidgetBase::WidgetProc(w, m);
  });
  widget.reset();
  scene.Pump();
  EXPECT_TRUE(sawDestroy);
  // The handle must no longer lead to a window.
  EXPECT_EQ(FindWindow(handle), nullptr);
}

} // namespace
