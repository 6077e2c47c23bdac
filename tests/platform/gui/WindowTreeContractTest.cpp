// The tree's contract: the ten Win32 orders, one row each (some orders have
// several rows for their edges), with the message log asserted.
#include "GuiTestScene.h"

#include <platform/gui/Keys.h>

#include <gtest/gtest.h>

namespace platform::gui::test {
namespace {

// The cases refer to the classes by these names, and SetUpTestSuite registers both before the
// first case runs.
const char* const kPlain = "LmxTestPlain";
const char* const kDbl = "LmxTestDblClks";

struct ContractCase {
  // Also the source of the test's name, where other characters become underscores. Two rows must
  // still differ after that, since googletest wants unique names.
  const char* name;
  std::function<void(Scene&)> run;
  // The whole log after `run`, in order, with the lines added by note() among the messages.
  std::vector<std::string> expected;
};

// A root of 200x100 at t=0 with two overlapping children a (bottom) and b (top).
struct Three {
  Window* root;
  Window* a;
  Window* b;
};
// Builds the scene that most rows start from. a covers x 10 to 109 and y 10 to 69, b covers x 80
// to 179 and y 20 to 79, so they share x 80 to 109 and y 20 to 69. b is made later and lies on top
// there.
Three three(Scene& s, const char* classOfA = kPlain, Scene::Extra bExtra = {}) {
  Window* root = s.make("root", kPlain, nullptr, Rect::ofSize(0, 0, 200, 100));
  Window* a = s.make("a", classOfA, root, Rect::ofSize(10, 10, 100, 60));
  Window* b = s.make("b", kPlain, root, Rect::ofSize(80, 20, 100, 60), ws::kVisible, std::move(bExtra));
  // Creation and first painting are drained before the log is cleared; otherwise their late
  // messages would show up in the row's own log.
  s.ui().pumpUntilIdle();
  s.log().clear();
  return {root, a, b};
}

// The release follows the press by 10 ms, so the time between two clicks, measured from press to
// press, is the difference of their `time` values.
void click(Scene& s, Window& root, std::int32_t x, std::int32_t y, std::uint32_t time, std::uint32_t button = 1) {
  s.input(root, pointer(InputKind::ButtonDown, x, y, button), time);
  s.input(root, pointer(InputKind::ButtonUp, x, y, button), time + 10);
}

// Second click of a pair against a's class and offsets; logs the down messages only.
std::function<void(Scene&)> pair(const char* cls, std::int32_t dx, std::int32_t dy, std::uint32_t dt,
                                 std::uint32_t secondButton) {
  // Captures by value, because the arguments of pair() are gone by the time the case runs.
  return [=](Scene& s) {
    Three t = three(s, cls);
    // Right-button messages are logged too, for the row whose second click uses button 3.
    s.logOnly({msg::kLButtonDown, msg::kLButtonDblClk, msg::kRButtonDown, msg::kRButtonDblClk});
    click(s, *t.root, 20, 20, 1000);
    // With 1, -2 and 500 the second press falls on (21, 18) at 1500, which is (11, 8) in a and
    // still a double click. 501 ms is too late, and an offset of 3 is too far.
    click(s, *t.root, 20 + dx, 20 + dy, 1000 + dt, secondButton);
  };
}

const ContractCase kCases[] = {
    {"1 Create runs before the window is visible",
     [](Scene& s) {
       s.logOnly({msg::kCreate, msg::kShowWindow});
       s.make("w", kPlain, nullptr, Rect::ofSize(0, 0, 10, 10), ws::kVisible, [&s](Window& w, const Msg& m) {
         // The note is written from inside the handler, so it lands between the Create and
         // ShowWindow lines and records the visibility at that moment.
         if (m.id == msg::kCreate)
           s.note(w.isVisible() ? "visible in Create" : "hidden in Create");
         return std::optional<std::int64_t>();
       });
     },
     {"w:Create", "hidden in Create", "w:ShowWindow"}},
    {"1 -1 from Create aborts creation",
     [](Scene& s) {
       Window* root = s.make("root", kPlain, nullptr, Rect::ofSize(0, 0, 50, 50));
       s.log().clear();
       Window* w = s.make("x", kPlain, root, Rect::ofSize(0, 0, 10, 10), ws::kVisible, [](Window&, const Msg& m) {
         // A failed Create still gets Destroy and NcDestroy, so a handler that set something up in
         // NcCreate has its usual place to release it.
         return m.id == msg::kCreate ? std::optional<std::int64_t>(-1) : std::nullopt;
       });
       s.note(w ? "made" : "null");
       s.note(root->children().empty() ? "no child" : "child left");
     },
     {"x:NcCreate", "x:Create", "x:Destroy", "x:NcDestroy", "null", "no child"}},
    {"2 Destroy parent-first, NcDestroy child-first",
     [](Scene& s) {
       Window* root = s.make("root", kPlain, nullptr, Rect::ofSize(0, 0, 50, 50));
       Window* a = s.make("a", kPlain, root, Rect::ofSize(0, 0, 20, 20));
       s.make("b", kPlain, a, Rect::ofSize(0, 0, 10, 10));
       s.make("c", kPlain, root, Rect::ofSize(20, 20, 10, 10));
       s.logOnly({msg::kDestroy, msg::kNcDestroy});
       // The tree is root with a and c, and b inside a. Destroy goes down through it, parent
       // before child: root, a, b, c. NcDestroy comes back up, with a parent told only after its
       // children: b, a, c, root.
       root->destroy();
     },
     {"root:Destroy", "a:Destroy", "b:Destroy", "c:Destroy", "b:NcDestroy", "a:NcDestroy", "c:NcDestroy",
      "root:NcDestroy"}},
    {"3 setBounds delivers Move and Size before it returns",
     [](Scene& s) {
       Three t = three(s);
       s.logOnly({msg::kMove, msg::kSize});
       // There is no pump in this row, so the two messages can only have been sent from within
       // setBounds; "returned" after them confirms it.
       t.a->setBounds(Rect::ofSize(5, 6, 30, 40));
       s.note("returned");
       // Going from 30 to 31 in width with the same corner sends Size alone; the next call changes
       // the corner and sends Move alone.
       t.a->setBounds(Rect::ofSize(5, 6, 31, 40)); // size only
       t.a->setBounds(Rect::ofSize(7, 6, 31, 40)); // position only
     },
     {"a:Move 5,6", "a:Size 30,40", "returned", "a:Size 31,40", "a:Move 7,6"}},
    {"4 paint is coalesced, EraseBkgnd first",
     [](Scene& s) {
       Three t = three(s);
       s.logOnly({msg::kEraseBkgnd, msg::kPaint});
       // Two separate areas, one of them invalidated twice, must still lead to a single erase and
       // a single paint.
       Rect r1 = Rect::ofSize(0, 0, 5, 5), r2 = Rect::ofSize(50, 30, 5, 5);
       t.a->invalidate(&r1);
       t.a->invalidate(&r2);
       t.a->invalidate(&r1);
       s.note("nothing yet");
       s.ui().pumpUntilIdle();
       // "1" means that the update region is empty: painting has used it up, and so the loop has
       // no cause to paint again.
       s.note(std::to_string(t.a->updateRegion().isEmpty()));
     },
     {"nothing yet", "a:EraseBkgnd", "a:Paint", "1"}},
    {"5 capture routes every mouse event to the captor",
     [](Scene& s) {
       Three t = three(s);
       t.a->setCapture();
       s.logOnly({msg::kMouseMove, msg::kLButtonDown, msg::kLButtonUp, msg::kCaptureChanged});
       // The point lies on b, yet a gets it in its own coordinates: 150 - 10 and 50 - 10. The
       // click below reaches a at (180, 80), outside its 100x60 area, as a captor must expect.
       s.input(*t.root, pointer(InputKind::PointerMove, 150, 50), 100); // over b
       click(s, *t.root, 190, 90, 200);                                 // over nothing but root
       s.ui().tree().releaseCapture();
       // With the capture gone, hit testing decides again: b gets 150 - 80 = 70 and 50 - 20 = 30.
       s.input(*t.root, pointer(InputKind::PointerMove, 150, 50), 300);
     },
     {"a:MouseMove 140,40", "a:LButtonDown 180,80", "a:LButtonUp 180,80", "a:CaptureChanged none",
      "b:MouseMove 70,30"}},
    {"6 HTTRANSPARENT falls through to the window below",
     [](Scene& s) {
       Three t = three(s, kPlain, [](Window&, const Msg& m) {
         return m.id == msg::kNcHitTest ? std::optional<std::int64_t>(ht::kTransparent) : std::nullopt;
       });
       s.logOnly({msg::kNcHitTest, msg::kLButtonDown});
       // b is on top and is asked first. Its answer sends the test on to a, which takes the press
       // at 90 - 10 = 80 and 30 - 10 = 20.
       s.input(*t.root, pointer(InputKind::ButtonDown, 90, 30, 1), 100); // a and b overlap here
     },
     {"b:NcHitTest", "a:NcHitTest", "a:LButtonDown 80,20"}},
    {"7 double click with CS_DBLCLKS", pair(kDbl, 1, -2, 500, 1), {"a:LButtonDown 10,10", "a:LButtonDblClk 11,8"}},
    {"7 no double click without CS_DBLCLKS",
     pair(kPlain, 0, 0, 100, 1),
     {"a:LButtonDown 10,10", "a:LButtonDown 10,10"}},
    {"7 no double click after 500 ms", pair(kDbl, 0, 0, 501, 1), {"a:LButtonDown 10,10", "a:LButtonDown 10,10"}},
    {"7 no double click beyond 4x4 px", pair(kDbl, 3, 0, 100, 1), {"a:LButtonDown 10,10", "a:LButtonDown 13,10"}},
    {"7 no double click with another button", pair(kDbl, 0, 0, 100, 3), {"a:LButtonDown 10,10", "a:RButtonDown 10,10"}},
    {"8 one MouseLeave per trackMouse, Hover at 400 ms",
     [](Scene& s) {
       Three t = three(s);
       s.logOnly({msg::kMouseHover, msg::kMouseLeave});
       s.input(*t.root, pointer(InputKind::PointerMove, 20, 20), 1000);
       // Time here is the event's own, so no real waiting is involved. Tracking starts at 1000 and
       // hover is due at 1400; the small moves in between, up to 2 px, do not start the wait
       // again.
       t.a->trackMouse(tme::kLeave | tme::kHover);
       s.input(*t.root, pointer(InputKind::PointerMove, 21, 21), 1200);
       s.input(*t.root, pointer(InputKind::PointerMove, 22, 21), 1399);
       s.note("399 ms");
       s.input(*t.root, pointer(InputKind::PointerMove, 22, 20), 1400);
       s.input(*t.root, pointer(InputKind::PointerMove, 22, 20), 1900);  // hover comes once
       // The leave uses up the request. Entering and leaving again below therefore sends nothing
       // until trackMouse is called once more.
       s.input(*t.root, pointer(InputKind::PointerMove, 150, 50), 2000); // onto b
       s.input(*t.root, pointer(InputKind::PointerMove, 20, 20), 2100);
       s.input(*t.root, pointer(InputKind::PointerMove, 150, 50), 2200); // not tracked any more
       s.note("tracked again");
       s.input(*t.root, pointer(InputKind::PointerMove, 20, 20), 2300);
       t.a->trackMouse(tme::kLeave);
       // The pointer leaving the root altogether counts as leaving a, just as moving onto b did.
       s.input(*t.root, pointer(InputKind::PointerLeave, 0, 0), 2400);
     },
     {"399 ms", "a:MouseHover 12,10", "a:MouseLeave", "tracked again", "a:MouseLeave"}},
    {"8 a leave still queued is not queued again",
     [](Scene& s) {
       Three t = three(s);
       s.logOnly({msg::kMouseLeave});
       s.input(*t.root, pointer(InputKind::PointerMove, 150, 50), 1000); // on b
       // The pointer is on b, so asking to track a calls for a leave at once. It is queued, and
       // the repeated requests must not add more.
       for (int i = 0; i < 3; ++i)
         t.a->trackMouse(tme::kLeave | tme::kHover); // as a handler does on every move
       EXPECT_EQ(s.ui().queue().pendingCount(), 1u);
       s.ui().pumpUntilIdle();
       s.note("handled");
       // Once the queued leave has been delivered, a new request queues a new one.
       t.a->trackMouse(tme::kLeave);
       s.ui().pumpUntilIdle();
     },
     {"a:MouseLeave", "handled", "a:MouseLeave"}},
    {"11 SetCursor before moves and presses, up to the parent, none while captured",
     [](Scene& s) {
       Three t = three(s);
       s.logOnly({msg::kSetCursor, msg::kMouseMove, msg::kLButtonDown});
       s.input(*t.root, pointer(InputKind::PointerMove, 20, 20), 1000);
       s.input(*t.root, pointer(InputKind::ButtonDown, 20, 20, 1), 1100);
       // Neither the release nor a SetCursor for it is expected in the log, although SetCursor
       // passes the filter: a release does not ask for a cursor.
       s.input(*t.root, pointer(InputKind::ButtonUp, 20, 20, 1), 1200);
       t.b->setCapture();
       // b holds the capture, so the move reaches it without any SetCursor. Coordinates left of
       // the captor are negative: 21 - 80 = -59.
       s.input(*t.root, pointer(InputKind::PointerMove, 21, 20), 1300);
     },
     {"a:SetCursor a 1 MouseMove", "root:SetCursor a 1 MouseMove", "a:MouseMove 10,10", "a:SetCursor a 1 LButtonDown",
      "root:SetCursor a 1 LButtonDown", "a:LButtonDown 10,10", "b:MouseMove -59,0"}},
    {"9 SetFocus and KillFocus name the other window",
     [](Scene& s) {
       Three t = three(s);
       s.logOnly({msg::kSetFocus, msg::kKillFocus});
       t.a->setFocus();
       t.b->setFocus();
       t.b->setFocus(); // no change, no messages
       // Destroying the focused window logs no KillFocus, and it leaves the focus with no window,
       // so a's next SetFocus names none instead of b.
       t.b->destroy();
       t.a->setFocus();
     },
     {"a:SetFocus none", "a:KillFocus b", "b:SetFocus a", "a:SetFocus none"}},
    {"9 Activate and ActivateApp follow the roots' focus",
     [](Scene& s) {
       Three t = three(s);
       Window* other = s.make("other", kPlain, nullptr, Rect::ofSize(0, 0, 10, 10));
       s.logOnly({msg::kActivate, msg::kActivateApp, msg::kSetFocus, msg::kKillFocus});
       InputEvent in;
       in.kind = InputKind::FocusIn;
       s.input(*t.root, in, 10);
       // The focus passes between two roots of the same thread: the old root hears Activate before
       // the new one, and no ActivateApp is sent, because the application stays active.
       s.input(*other, in, 20);
       InputEvent out;
       out.kind = InputKind::FocusOut;
       // Now no root has the focus, so ActivateApp follows Activate, and KillFocus names no
       // successor.
       s.input(*other, out, 30);
     },
     {"root:ActivateApp", "root:Activate", "root:SetFocus none", "root:Activate", "other:Activate",
      "root:KillFocus other", "other:SetFocus root", "other:Activate", "other:ActivateApp", "other:KillFocus none"}},
    {"10 Char follows KeyDown",
     [](Scene& s) {
       Three t = three(s);
       t.b->setFocus();
       s.logOnly({msg::kKeyDown, msg::kKeyUp, msg::kChar});
       InputEvent k;
       k.kind = InputKind::KeyDown;
       k.vk = 'A';
       k.character = U'a';
       // The event arrives at the root, but b has the focus and gets the messages.
       s.input(*t.root, k, 10);
       k.kind = InputKind::KeyUp;
       // `character` is still set from the press; a release must send no Char all the same.
       s.input(*t.root, k, 20);
       k.kind = InputKind::KeyDown;
       k.vk = vk::kLeft;
       // A key without a character sends KeyDown alone, with no Char after it.
       k.character = 0;
       s.input(*t.root, k, 30);
     },
     {"b:KeyDown 41", "b:Char 61", "b:KeyUp 41", "b:KeyDown 25"}},
    {"10 Alt gives SysKeyDown and SysChar, characters beyond 16 bits two Chars",
     [](Scene& s) {
       Three t = three(s);
       t.a->setFocus();
       s.logOnly({msg::kKeyDown, msg::kSysKeyDown, msg::kChar, msg::kSysChar});
       InputEvent k;
       k.kind = InputKind::KeyDown;
       k.vk = 'F';
       k.character = U'f';
       k.modifiers = mods::kAlt;
       s.input(*t.root, k, 10);
       k.modifiers = 0;
       k.vk = 0;
       // Beyond 16 bits the character is sent as a UTF-16 pair: 0x1F600 - 0x10000 = 0xF600, whose
       // upper ten bits give D800 + 3D = D83D and lower ten bits DC00 + 200 = DE00.
       k.character = U'\U0001F600';
       s.input(*t.root, k, 20);
     },
     {"a:SysKeyDown", "a:SysChar", "a:KeyDown 0", "a:Char D83D", "a:Char DE00"}},
};

class WindowTreeContract : public ::testing::TestWithParam<ContractCase> {
protected:
  // Runs once before the suite's first case; the class registry is process-wide, so the classes
  // outlast the separate scenes.
  static void SetUpTestSuite() {
    Scene::ensureClass(kPlain, 0);
    Scene::ensureClass(kDbl, cs::kDblClks);
  }
};

TEST_P(WindowTreeContract, LogsMessagesInOrder) {
  Scene s;
  GetParam().run(s);
  // Compares the complete log, so an extra message fails a row just as a missing or misplaced one
  // does.
  EXPECT_EQ(s.log(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Orders, WindowTreeContract, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ContractCase>& info) {
                           std::string n;
                           // Test names may hold only letters, digits and underscores, so "1 -1
                           // from Create" turns into "1__1_from_Create".
                           for (const char* c = info.param.name; *c; ++c)
                             n += std::isalnum(*c) ? *c : '_';
                           return n;
                         });

} // namespace
} // namespace platform::gui::test
