// Window services beside the ordered contract: the class registry, keyed
// slots, posted and cross-thread messages, wheel routing, moving a child to
// another parent, roots of each kind, the place of a moved root's events.
#include "GuiTestScene.h"

#include <platform/gui/Keys.h>

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace platform::gui::test {
namespace {

TEST(ClassRegistry, NamesAreTakenOnceAndKeepTheFirstClass) {
  EXPECT_EQ(ClassRegistry::add({"LmxRegA", cs::kDblClks, std::nullopt}), ClassResult::Added);
  // The second add differs in both style and background, so the checks below can tell whether any
  // part of it replaced the first class.
  EXPECT_EQ(ClassRegistry::add({"LmxRegA", 0, 0xFF00FF00u}), ClassResult::AlreadyExists);
  std::optional<WindowClass> c = ClassRegistry::find("LmxRegA");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->style, cs::kDblClks);
  EXPECT_FALSE(c->background);
  EXPECT_FALSE(ClassRegistry::find("lmxrega")); // names compare exactly
  // An empty name is refused with a result of its own, distinct from a name already taken.
  EXPECT_EQ(ClassRegistry::add({"", 0, std::nullopt}), ClassResult::Invalid);
  EXPECT_TRUE(ClassRegistry::remove("LmxRegA"));
  EXPECT_FALSE(ClassRegistry::remove("LmxRegA"));
  // Removal frees the name, so it can be added again as new.
  EXPECT_EQ(ClassRegistry::add({"LmxRegA", 0, std::nullopt}), ClassResult::Added);
  ClassRegistry::remove("LmxRegA"); // the registry is process-wide: leave it as found
}

TEST(Window, UnknownClassOrForeignThreadMakesNoWindow) {
  Scene s;
  CreateParams p;
  p.className = "LmxNoSuchClass";
  EXPECT_EQ(Window::create(s.ui(), p), nullptr);
  Scene::ensureClass("LmxWinPlain", 0);
  p.className = "LmxWinPlain";
  Window* made = nullptr;
  // The parameters are the valid ones by now, so the calling thread is the one thing left that can
  // make create() refuse. Joining before the check makes the write to `made` visible here.
  std::thread other([&] { made = Window::create(s.ui(), p); });
  other.join();
  EXPECT_EQ(made, nullptr);
  // A refused creation must also leave nothing behind in the tree.
  EXPECT_TRUE(s.ui().tree().roots().empty());
}

TEST(Window, SlotsBindObjectsPerWindowAndKey) {
  Scene s;
  Scene::ensureClass("LmxWinPlain", 0);
  Window* a = s.make("a", "LmxWinPlain", nullptr, Rect::ofSize(0, 0, 10, 10));
  Window* b = s.make("b", "LmxWinPlain", nullptr, Rect::ofSize(0, 0, 10, 10));
  // A slot's key is the address, not the value: both ints are 0 yet name two slots. As separate
  // static objects they have distinct addresses that stay fixed for the whole run.
  static const int keyOne = 0, keyTwo = 0;
  int x = 1, y = 2;
  a->setSlot(&keyOne, &x);
  a->setSlot(&keyTwo, &y);
  b->setSlot(&keyOne, &y);
  EXPECT_EQ(a->slot(&keyOne), &x);
  EXPECT_EQ(a->slot(&keyTwo), &y);
  EXPECT_EQ(b->slot(&keyOne), &y);
  // A key never set on this window gives null, even though the other window uses it.
  EXPECT_EQ(b->slot(&keyTwo), nullptr);
  // Storing null empties the slot, so an empty slot and a stored null look the same to a reader.
  a->setSlot(&keyOne, nullptr);
  EXPECT_EQ(a->slot(&keyOne), nullptr);
}

TEST(Window, PostedAndCrossThreadMessagesReachTheHandlerAndStopAtNcDestroy) {
  Scene s;
  Scene::ensureClass("LmxWinPlain", 0);
  Window* w = s.make("w", "LmxWinPlain", nullptr, Rect::ofSize(0, 0, 10, 10), ws::kVisible,
                     [](Window&, const Msg& m) -> std::optional<std::int64_t> {
                       if (m.id == msg::kUser + 1)
                         return std::int64_t(m.wParam * 2);
                       return std::nullopt;
                     });
  // The handler's own message, kUser + 1, is left out of the filter, so the sends below add no
  // lines to the expected log.
  s.logOnly({msg::kUser, msg::kWickerInvoke, msg::kNrvFirst});
  EXPECT_TRUE(w->post(msg::kUser));
  EXPECT_TRUE(w->post(msg::kWickerInvoke, 0, 1234567));
  // Marks the moment after both posts. It comes first in the expected log because post() only
  // queues; the handler runs in pumpUntilIdle().
  s.note("posted");
  s.ui().pumpUntilIdle();
  // On the window's own thread send() needs no pumping: the handler's result, 21 * 2, comes
  // straight back.
  EXPECT_EQ(w->send(msg::kUser + 1, 21), 42);
  // A send from another thread runs on this one while it pumps.
  std::optional<std::int64_t> answer;
  // A copy kept apart from the window, so that it can be used from another thread and again after
  // the window has been destroyed.
  const platform::os::MessageTarget target = w->target();
  std::thread other([&] { answer = target.send(msg::kUser + 1, 5, 0, std::chrono::seconds(20)); });
  while (!answer)
    s.ui().iterate(std::chrono::milliseconds(10));
  other.join();
  EXPECT_EQ(*answer, 10);
  // Queued but not yet delivered when the window goes. kNrvFirst passes the log filter, so its
  // absence from the expected log proves that the message was dropped and not merely left
  // unlogged.
  w->post(msg::kNrvFirst);
  w->destroy();
  s.ui().pumpUntilIdle();
  // The target outlives its window and refuses the post; `w` itself is not touched after
  // destroy().
  EXPECT_FALSE(target.post(msg::kUser));
  EXPECT_EQ(s.log(), (std::vector<std::string>{"posted", "w:0x0400", "w:0x8001"}));
}

TEST(Window, WheelGoesToTheWindowUnderThePointerAndUpToItsParent) {
  Scene s;
  Scene::ensureClass("LmxWinPlain", 0);
  Window* root = s.make("root", "LmxWinPlain", nullptr, Rect::ofSize(100, 50, 60, 60));
  s.make("child", "LmxWinPlain", root, Rect::ofSize(10, 10, 20, 20));
  s.logOnly({msg::kMouseWheel});
  // The point is in the root's client coordinates. The child covers 10 to 29 on both axes, so (15,
  // 15) hits it first; with no handler to take the message, the default passes it up to the root.
  InputEvent e = pointer(InputKind::Wheel, 15, 15);
  e.delta = -kWheelDelta;
  s.input(*root, e, 10);
  // Screen coordinates: the root's origin added.
  EXPECT_EQ(s.log(), (std::vector<std::string>{"child:MouseWheel", "root:MouseWheel"}));
}

// A top-level root moved since its events were queued (a window drag moves
// it at each move) places them where it was when they happened; an embedded
// root's bounds are its host's coordinates and place its events as before.
TEST(Window, PointerEventsOfAMovedRootKeepItsPlaceOfTheirMoment) {
  Scene s;
  Scene::ensureClass("LmxWinOrigin", 0);
  // The origin during an event is its screen point less its client point: 105 - 5 = 100 and 206 -
  // 6 = 200 in the first row. With no screen point, or for an embedded root, the current bounds
  // count instead, and the wheel's point is those plus the client point: 300 + 5 = 305 and 400 + 6
  // = 406.
  const struct {
    const char* name;
    RootKind kind;
    bool hasScreen;
    std::int32_t screenX, screenY; // of the event at client (5, 6)
    std::int32_t originX, originY; // during the event
    std::int32_t wheelX, wheelY;   // the wheel's screen point
  } cases[] = {
      {"tool window, screen point", RootKind::ToolWindow, true, 105, 206, 100, 200, 105, 206},
      {"popup, screen point", RootKind::Popup, true, 45, 26, 40, 20, 45, 26},
      {"tool window, no screen point", RootKind::ToolWindow, false, 0, 0, 300, 400, 305, 406},
      {"embedded, screen point ignored", RootKind::Embedded, true, 105, 206, 300, 400, 305, 406},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> seen;
    CreateParams p;
    p.className = "LmxWinOrigin";
    p.style = ws::kVisible;
    p.rootKind = c.kind;
    p.bounds = Rect::ofSize(c.originX, c.originY, 50, 50);
    p.proc = [&](Window& w, const Msg& m) -> std::int64_t {
      std::int32_t left = 0, top = 0;
      w.thread().tree().eventOrigin(w, left, top);
      // Moves and presses carry client coordinates, so the origin is logged for them; the wheel
      // carries a screen point in lParam, which is logged directly.
      if (m.id == msg::kMouseMove || m.id == msg::kLButtonDown)
        seen.push_back(messageName(m.id) + " " + std::to_string(left) + "," + std::to_string(top));
      if (m.id == msg::kMouseWheel)
        seen.push_back("wheel " + std::to_string(lParamX(m.lParam)) + "," + std::to_string(lParamY(m.lParam)));
      return w.defaultProc(m);
    };
    Window* root = Window::create(s.ui(), p);
    ASSERT_NE(root, nullptr);
    // In the first two rows this makes the bounds differ from the place the event implies, so
    // using the wrong one of the two shows in the log. In the other rows the root already stands
    // at (300, 400).
    root->setBounds(Rect::ofSize(300, 400, 50, 50)); // moved before the events arrive
    for (InputKind kind : {InputKind::PointerMove, InputKind::ButtonDown, InputKind::Wheel}) {
      InputEvent e = pointer(kind, 5, 6, kind == InputKind::ButtonDown ? 1 : 0);
      e.delta = kWheelDelta;
      e.hasScreen = c.hasScreen;
      e.screenX = c.screenX;
      e.screenY = c.screenY;
      s.input(*root, e, 10);
    }
    const std::string at = std::to_string(c.originX) + "," + std::to_string(c.originY);
    EXPECT_EQ(seen, (std::vector<std::string>{"MouseMove " + at, "LButtonDown " + at,
                                              "wheel " + std::to_string(c.wheelX) + "," + std::to_string(c.wheelY)}));
    // Outside the event: the bounds.
    std::int32_t left = 0, top = 0;
    s.ui().tree().eventOrigin(*root, left, top);
    EXPECT_EQ(left, 300);
    EXPECT_EQ(top, 400);
    // The procedure refers to `seen`, which ends with this pass of the loop, so the window must be
    // gone before then.
    root->destroy();
  }
}

TEST(Window, AChildMovesToAnotherParentAndBothPlacesRepaint) {
  Scene s;
  Scene::ensureClass("LmxWinGrey", 0, 0xFF808080u);
  Scene::ensureClass("LmxWinBlue", 0, 0xFF0000FFu);
  Scene::ensureClass("LmxWinRed", 0, 0xFFFF0000u);
  Window* first = s.make("first", "LmxWinGrey", nullptr, Rect::ofSize(0, 0, 60, 60));
  Window* second = s.make("second", "LmxWinBlue", nullptr, Rect::ofSize(100, 0, 60, 60));
  Window* child = s.make("child", "LmxWinRed", first, Rect::ofSize(10, 10, 20, 20));
  // Has the child's own colour and covers 12 to 16 of the root on both axes, so the pixel read at
  // (15, 15) is red whichever of the two painted it.
  Window* inner = s.make("inner", "LmxWinRed", child, Rect::ofSize(2, 2, 5, 5));
  s.ui().tree().paintAll();
  // The starting state, without which the grey found there later would prove nothing about a
  // repaint.
  ASSERT_EQ(s.backend().readback(first->handle()).pixel(15, 15), 0xFFFF0000u);
  // Refused: roots, itself, its own descendants.
  EXPECT_FALSE(first->setParent(*second));
  EXPECT_FALSE(child->setParent(*child));
  EXPECT_FALSE(child->setParent(*inner));
  ASSERT_TRUE(child->setParent(*second));
  EXPECT_EQ(child->parent(), second);
  // The grandchild was never moved itself; its root follows from its parent chain.
  EXPECT_EQ(&inner->root(), second);
  EXPECT_EQ(first->children().size(), 0u);
  s.ui().tree().paintAll();
  // The place the child left must be painted again with the old parent's background, although
  // nothing there was invalidated by the test.
  EXPECT_EQ(s.backend().readback(first->handle()).pixel(15, 15), 0xFF808080u);
  // The child keeps its bounds and they now count from the new parent, so it appears at the same
  // client point. (40, 40) lies outside it and stays blue.
  EXPECT_EQ(s.backend().readback(second->handle()).pixel(15, 15), 0xFFFF0000u);
  EXPECT_EQ(s.backend().readback(second->handle()).pixel(40, 40), 0xFF0000FFu);
  // The pointer finds it in its new root, at the same numbers.
  s.logOnly({msg::kMouseMove});
  // 25 less the child's offset of 10 gives 15. That is beyond the inner window, which ends at 6 in
  // the child, so the child itself gets the move.
  s.input(*second, pointer(InputKind::PointerMove, 25, 25), 10);
  EXPECT_EQ(s.log(), (std::vector<std::string>{"child:MouseMove 15,15"}));
}

// Which of a key's messages the focused window keeps from defaultProc decides
// whether the key was taken (back ends pass the others on to the host).
TEST(Window, AKeyIsTakenWhenAnyOfItsMessagesStaysOutOfTheDefault) {
  struct Case {
    const char* name;
    InputKind kind;
    char32_t character;
    std::set<std::uint32_t> kept; // ids the handler does not give to defaultProc
    bool taken;
  };
  // Two rows keep a message that the key never produces: a KeyDown with character 0 sends no Char,
  // and a KeyUp sends no KeyDown. Keeping such an id must not count as taking the key.
  const Case cases[] = {
      {"down kept", InputKind::KeyDown, U'a', {msg::kKeyDown}, true},
      {"only the char kept", InputKind::KeyDown, U'a', {msg::kChar}, true},
      {"down and char defaulted", InputKind::KeyDown, U'a', {}, false},
      {"down without char defaulted", InputKind::KeyDown, 0, {msg::kChar}, false},
      {"up kept", InputKind::KeyUp, 0, {msg::kKeyUp}, true},
      {"up defaulted", InputKind::KeyUp, 0, {msg::kKeyDown}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each row, so neither focus nor the last key's result carries over.
    Scene s;
    Scene::ensureClass("LmxWinPlain", 0);
    Window* root = s.make("root", "LmxWinPlain", nullptr, Rect::ofSize(0, 0, 40, 40), ws::kVisible,
                          [&](Window&, const Msg& m) -> std::optional<std::int64_t> {
                            if (c.kept.count(m.id))
                              return 0;
                            return std::nullopt;
                          });
    Window* child = s.make("child", "LmxWinPlain", root, Rect::ofSize(5, 5, 10, 10));
    child->setFocus(); // the focus window has the key; the root's handler never sees it
    InputEvent e;
    e.kind = c.kind;
    e.vk = vk::kA;
    e.character = c.character;
    s.input(*root, e, 10);
    EXPECT_FALSE(s.ui().tree().lastKeyTaken()) << "the focused child defaults every key";
    // The same event is sent again with the focus on the root, so the difference in the result
    // comes from the handler alone.
    root->setFocus();
    s.input(*root, e, 20);
    EXPECT_EQ(s.ui().tree().lastKeyTaken(), c.taken);
  }
}

TEST(MemoryBackend, RootsOfEveryKindKeepTheirSpecAndVisibility) {
  Scene s;
  Scene::ensureClass("LmxWinPlain", 0);
  const RootKind kinds[] = {RootKind::Embedded, RootKind::HiddenTopLevel, RootKind::ToolWindow, RootKind::Popup};
  for (RootKind kind : kinds) {
    CreateParams p;
    p.className = "LmxWinPlain";
    p.rootKind = kind;
    p.nativeParent = 0x400001;
    p.bounds = Rect::ofSize(5, 6, 30, 20);
    // A hidden top-level root is created without the visible style; the other three kinds must be
    // shown as soon as create() returns.
    p.style = kind == RootKind::HiddenTopLevel ? 0 : ws::kVisible;
    Window* w = Window::create(s.ui(), p);
    ASSERT_NE(w, nullptr);
    std::optional<RootSpec> spec = s.backend().rootSpec(w->handle());
    ASSERT_TRUE(spec);
    EXPECT_EQ(spec->kind, kind);
    EXPECT_EQ(spec->nativeParent, 0x400001u);
    EXPECT_EQ(spec->bounds, p.bounds);
    EXPECT_EQ(s.backend().isShown(w->handle()), kind != RootKind::HiddenTopLevel);
    // Only after the pump is the surface checked: its width must have followed from 30 to 40.
    w->setBounds(Rect::ofSize(0, 0, 40, 25));
    s.ui().pumpUntilIdle();
    EXPECT_EQ(s.backend().readback(w->handle()).width(), 40);
    // Copied first, because the window may not be asked for its handle after destroy(). The back
    // end must then no longer know it.
    const WindowHandle h = w->handle();
    w->destroy();
    EXPECT_FALSE(s.backend().rootSpec(h));
  }
}

} // namespace
} // namespace platform::gui::test
