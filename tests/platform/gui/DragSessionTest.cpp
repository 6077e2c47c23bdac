/*
 * Runs drags over a small set of windows and checks which drop target is called, with what
 * coordinates and modifiers, and what the drag ends with. A DragSession finds the window under the
 * pointer, asks its target for an operation and limits the answer to what the source allows. The
 * targets write their calls into one shared log, and the provider counts how often it is asked for
 * data. Moves, keys and releases come in as direct calls, as back-end events or as answers from
 * another program.
 */
#include <platform/gui/DragDrop.h>

#include <platform/gui/Keys.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

#include "GuiTestScene.h"

namespace platform::gui::test {
namespace {

// Supplies the format's own name as its bytes, so "_fmt" gives 4 bytes, the size RecordingTarget
// checks for. The counts in asked show whether the session fetches the data once and keeps it.
class CountingProvider : public DragDataProvider {
public:
  std::vector<std::string> formats() const override { return {"text/plain", "_fmt"}; }
  bool data(std::string_view format, std::vector<std::uint8_t>& bytes) override {
    ++asked[std::string(format)];
    bytes.assign(format.begin(), format.end());
    return true;
  }
  std::map<std::string, int> asked;
};

// Logs every call; answers copy with Control held, else its answer. Reads
// "_fmt" on every call, as a framework checking the data would.
class RecordingTarget : public DropTarget {
public:
  RecordingTarget(std::string name, std::vector<std::string>& log, std::uint32_t answer = dropop::kMove)
      : mName(std::move(name)), mLog(log), mAnswer(answer) {}
  std::uint32_t dragEnter(DragData& data, const DragState& s) override { return note("enter", data, s); }
  std::uint32_t dragOver(DragData& data, const DragState& s) override { return note("over", data, s); }
  void dragLeave() override { mLog.push_back(mName + " leave"); }
  std::uint32_t drop(DragData& data, const DragState& s) override { return note("drop", data, s); }

private:
  // Shared by enter, over and drop, so these write lines of one form, such as "child enter 10,15
  // mods 256 allowed 7". The coordinates are those of the target's own window, and " no data" is
  // added when the read fails.
  std::uint32_t note(const char* what, DragData& data, const DragState& s) {
    const auto* bytes = data.get("_fmt");
    std::ostringstream line;
    line << mName << ' ' << what << ' ' << s.x << ',' << s.y << " mods " << s.modifiers << " allowed " << s.allowed
         << (bytes != nullptr && bytes->size() == 4 ? "" : " no data");
    mLog.push_back(line.str());
    // Control outweighs the configured answer, which lets a test change the operation without
    // changing the target.
    return (s.modifiers & mods::kControl) ? dropop::kCopy : mAnswer;
  }
  std::string mName;
  std::vector<std::string>& mLog;
  std::uint32_t mAnswer;
};

// Root a covers x 0 to 100 with the child at 10 to 50 inside it, root b covers 200 to 300 and bare
// 400 to 450. Only the child and root b have targets, so root a and bare serve as windows of ours
// that take no drop.
class DragSessionTest : public ::testing::Test {
protected:
  void SetUp() override {
    Scene::ensureClass("LmxDragPlain", 0);
    rootA = scene.make("a", "LmxDragPlain", nullptr, Rect::ofSize(0, 0, 100, 100));
    child = scene.make("a.child", "LmxDragPlain", rootA, Rect::ofSize(10, 10, 40, 40));
    rootB = scene.make("b", "LmxDragPlain", nullptr, Rect::ofSize(200, 0, 100, 100));
    bare = scene.make("bare", "LmxDragPlain", nullptr, Rect::ofSize(400, 0, 50, 50));
    setDropTarget(*child, &childTarget);
    setDropTarget(*rootB, &rootTarget);
  }
  Scene scene;
  Window* rootA = nullptr;
  Window* child = nullptr;
  Window* rootB = nullptr;
  Window* bare = nullptr;
  // Declared ahead of the two targets, which keep a reference to it.
  std::vector<std::string> log;
  RecordingTarget childTarget{"child", log};
  RecordingTarget rootTarget{"b", log};
  CountingProvider provider;
  // The three bits together print as "allowed 7" in the log.
  const std::uint32_t all = dropop::kCopy | dropop::kMove | dropop::kLink;
};

// Points go in relative to the space the roots lie in and come out relative to the target: 20,25
// over the child at 10,10 is logged as 10,15, and 250,40 over root b as 50,40.
TEST_F(DragSessionTest, AcrossTwoRootsOfOneThread) {
  DragSession drag(scene.ui().tree(), provider, all);
  drag.pointerMoved(5, 5, mods::kLButton); // root a itself takes no drops
  EXPECT_EQ(drag.currentWindow(), nullptr);
  EXPECT_EQ(drag.feedbackCursor(), CursorKind::No);
  drag.pointerMoved(20, 25, mods::kLButton); // into the child
  drag.pointerMoved(21, 25, mods::kLButton);
  EXPECT_EQ(drag.currentOperation(), dropop::kMove);
  EXPECT_EQ(drag.feedbackCursor(), CursorKind::Arrow);
  drag.pointerMoved(250, 40, mods::kLButton); // over the other root
  EXPECT_EQ(drag.currentWindow(), rootB);
  // A release at a new point first sends a dragOver there and then the drop. The button is already
  // up, so both carry mods 0.
  drag.released(251, 41, 0);
  EXPECT_TRUE(drag.finished());
  EXPECT_EQ(drag.result(), dropop::kMove);
  const std::vector<std::string> expected = {
      "child enter 10,15 mods 256 allowed 7", "child over 11,15 mods 256 allowed 7", "child leave",
      "b enter 50,40 mods 256 allowed 7",     "b over 51,41 mods 0 allowed 7",       "b drop 51,41 mods 0 allowed 7",
  };
  EXPECT_EQ(log, expected);
  // Six reads of the data, one question to the provider.
  EXPECT_EQ(provider.asked["_fmt"], 1);
  // count() looks without inserting, so it proves that the format nobody read was never asked for.
  EXPECT_EQ(provider.asked.count("text/plain"), 0u);
}

// Shift neither ends the drag nor adds a line to the log. Escape sends the target a leave in place
// of a drop, and the release that follows must add nothing.
TEST_F(DragSessionTest, EscapeEndsWithNoOperation) {
  DragSession drag(scene.ui().tree(), provider, all);
  drag.pointerMoved(20, 20, mods::kLButton);
  drag.keyDown(vk::kShift);
  EXPECT_FALSE(drag.finished());
  drag.keyDown(vk::kEscape);
  EXPECT_TRUE(drag.finished());
  EXPECT_EQ(drag.result(), dropop::kNone);
  drag.released(20, 20, 0); // after the end: nothing
  EXPECT_EQ(log, (std::vector<std::string>{"child enter 10,10 mods 256 allowed 7", "child leave"}));
}

TEST_F(DragSessionTest, ModifierStateReachesTheTargetWhichChooses) {
  DragSession drag(scene.ui().tree(), provider, all);
  drag.pointerMoved(260, 10, mods::kLButton);
  EXPECT_EQ(drag.currentOperation(), dropop::kMove);
  // The pointer stays where it is; a change of modifiers alone has to make the session ask the
  // target again.
  drag.modifiersChanged(mods::kLButton | mods::kControl);
  EXPECT_EQ(drag.currentOperation(), dropop::kCopy);
  drag.released(260, 10, mods::kControl);
  EXPECT_EQ(drag.result(), dropop::kCopy);
  EXPECT_EQ(log.back(), "b drop 60,10 mods 2 allowed 7");
}

// A refused drop still has to end the drag, and the target that was entered must hear a leave. In
// the second case the target answers move while the source allows copy, so nothing is left after
// limiting the answer.
TEST_F(DragSessionTest, RefusedDropsCallNoReceiver) {
  struct Case {
    const char* name;
    std::uint32_t allowed;
    std::uint32_t answer;
    std::int32_t x;
  };
  const Case cases[] = {
      {"target answers none", all, dropop::kNone, 250},
      {"answer not allowed by the source", dropop::kCopy, dropop::kMove, 250},
      {"released over a root without a target", all, dropop::kMove, 420},
      {"released outside every root", all, dropop::kMove, 700},
  };
  for (const Case& c : cases) {
    log.clear();
    // Declared before the session so that it outlives it.
    RecordingTarget refusing("r", log, c.answer);
    setDropTarget(*rootB, &refusing);
    DragSession drag(scene.ui().tree(), provider, c.allowed);
    drag.pointerMoved(250, 50, mods::kLButton);
    drag.released(c.x, 50, 0);
    EXPECT_TRUE(drag.finished()) << c.name;
    EXPECT_EQ(drag.result(), dropop::kNone) << c.name;
    for (const std::string& line : log)
      EXPECT_EQ(line.find("drop"), std::string::npos) << c.name << ": " << line;
    EXPECT_EQ(log.back(), "r leave") << c.name;
  }
  // The last refusing target is gone by now, so root b gets the fixture's own target back and
  // keeps no binding to a destroyed object.
  setDropTarget(*rootB, &rootTarget);
}

// The same drag fed as a back end reports it for the source root at (0, 0),
// the pointer grabbed there (so the coordinates run past its edge).
TEST_F(DragSessionTest, BackEndEventsDriveTheDrag) {
  DragSession drag(scene.ui().tree(), provider, all);
  // The last argument fills both button and vk, so the same helper makes pointer and key events.
  auto event = [](InputKind kind, std::int32_t x, std::int32_t y, std::uint32_t mods, std::uint32_t vkOrButton = 0) {
    InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.modifiers = mods;
    e.button = vkOrButton;
    e.vk = vkOrButton;
    return e;
  };
  EXPECT_TRUE(drag.handleInput(event(InputKind::PointerMove, 250, 30, mods::kLButton), 0, 0));
  EXPECT_EQ(drag.currentOperation(), dropop::kMove);
  // An event carries the modifiers from before it happened: the KeyDown of Control does not have
  // kControl set yet, and the KeyUp still has it. The session has to apply the key itself to get
  // copy and then move.
  EXPECT_TRUE(drag.handleInput(event(InputKind::KeyDown, 250, 30, mods::kLButton, vk::kControl), 0, 0));
  EXPECT_EQ(drag.currentOperation(), dropop::kCopy);
  EXPECT_TRUE(drag.handleInput(event(InputKind::KeyUp, 250, 30, mods::kLButton | mods::kControl, vk::kControl), 0, 0));
  EXPECT_EQ(drag.currentOperation(), dropop::kMove);
  EXPECT_TRUE(drag.handleInput(event(InputKind::ButtonUp, 240, 35, mods::kLButton, 3), 0, 0)); // not the left button
  EXPECT_FALSE(drag.finished());
  // The event still names the left button as held, but the drop is logged with mods 0, so the
  // session removes the released button.
  EXPECT_TRUE(drag.handleInput(event(InputKind::ButtonUp, 240, 35, mods::kLButton, 1), 0, 0));
  EXPECT_TRUE(drag.finished());
  EXPECT_EQ(drag.result(), dropop::kMove);
  EXPECT_EQ(log.back(), "b drop 40,35 mods 0 allowed 7");
  // Once the drag is over, handleInput() returns false and no longer takes the event.
  EXPECT_FALSE(drag.handleInput(event(InputKind::PointerMove, 1, 1, 0), 0, 0));
}

// With the child hidden, the point 20,20 belongs to root a, which has no target. Passing nullptr
// unbinds root b, so the second move finds nothing either.
TEST_F(DragSessionTest, HiddenWindowsAndUnboundTargetsAreSkipped) {
  child->show(false);
  DragSession drag(scene.ui().tree(), provider, all);
  drag.pointerMoved(20, 20, mods::kLButton);
  EXPECT_EQ(drag.currentWindow(), nullptr);
  child->show(true);
  setDropTarget(*rootB, nullptr);
  drag.pointerMoved(250, 20, mods::kLButton);
  EXPECT_EQ(drag.currentWindow(), nullptr);
  EXPECT_TRUE(log.empty());
}

// The feedback hears each change of the answer, over our windows and over
// another program's (as the X11 back end's XDND source reports it), and a
// drag that ends over another program's window takes what it did.
TEST_F(DragSessionTest, FeedbackAndAnswersFromOutside) {
  DragSession drag(scene.ui().tree(), provider, dropop::kCopy | dropop::kMove);
  std::vector<std::uint32_t> told;
  drag.setFeedback([&](std::uint32_t operation) { told.push_back(operation); });
  struct {
    const char* step;
    std::function<void()> act;
    std::uint32_t operation;
  } const steps[] = {
      {"into the child", [&] { drag.pointerMoved(20, 25, mods::kLButton); }, dropop::kMove},
      {"the same answer again", [&] { drag.pointerMoved(21, 25, mods::kLButton); }, dropop::kMove},
      {"Control", [&] { drag.modifiersChanged(mods::kLButton | mods::kControl); }, dropop::kCopy},
      {"out of our windows", [&] { drag.pointerMoved(600, 600, mods::kLButton); }, dropop::kNone},
      {"another program answers link, not allowed", [&] { drag.answerFromOutside(dropop::kLink); }, dropop::kNone},
      {"another program answers copy", [&] { drag.answerFromOutside(dropop::kCopy); }, dropop::kCopy},
  };
  std::vector<std::uint32_t> expected;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.act();
    EXPECT_EQ(drag.currentOperation(), s.operation);
    // Repeats are folded: the steps give move, move, copy, none, none, copy, and the feedback must
    // have heard move, copy, none, copy. The refused link leaves the operation at none, so it is
    // not reported.
    if (expected.empty() || expected.back() != s.operation)
      expected.push_back(s.operation);
    EXPECT_EQ(told, expected);
  }
  EXPECT_EQ(drag.feedbackCursor(), CursorKind::Arrow);
  // The outcome is limited like any answer: copy and link against an allowed copy and move leaves
  // copy.
  drag.finishOutside(dropop::kCopy | dropop::kLink);
  EXPECT_TRUE(drag.finished());
  EXPECT_EQ(drag.result(), dropop::kCopy);
  drag.finishOutside(dropop::kMove); // once only
  EXPECT_EQ(drag.result(), dropop::kCopy);
  // Over one of our targets the outside's answer is not taken.
  DragSession second(scene.ui().tree(), provider, dropop::kCopy | dropop::kMove);
  second.pointerMoved(20, 25, mods::kLButton);
  second.answerFromOutside(dropop::kCopy);
  EXPECT_EQ(second.currentOperation(), dropop::kMove);
}

} // namespace
} // namespace platform::gui::test
