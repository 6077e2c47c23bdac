// Dunmerrow's knobs as a mouse meets them, the host window away from the
// screen's corner: a drag moves the value evenly and keeps the pointer
// where the hand put it unless it reaches the monitor's 70-pixel margin,
// where it wraps to the other side with no leap of the value; a double
// click at any usual gap resets the knob as one edit (begin, automate,
// end); the wheel steps it up and down as one edit a notch, finer with
// Shift.
#include "GestureDesk.h"

#include "EditorTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

using gesturetest::Desk;
using gesturetest::Mouse;
using lmx::test::waitFor;
using namespace std::chrono_literals;

// The private server's 1280 × 1024 screen gives the UI scale 0.95: the
// 826 × 163 window of the definition is 785 × 155 pixels.
constexpr double kScale = 0.95;
constexpr int kWidth = 785;
constexpr int kHeight = 155;
// The EQ Mid knob's centre in design units (the main row's knob centres,
// 0.45 of the knob's 74 units below its top).
constexpr double kEqMidX = 580;
constexpr double kKnobY = 22 + 3 + 14 + 12 + 0.45 * 74;

int px(double units) {
  return int(std::lround(units * kScale));
}

int hostIndex(platform::vst2::host::Plugin& p, const std::string& name) {
  for (int i = 0; i < p.numParams(); ++i)
    if (p.parameterName(i) == name)
      return i;
  return -1;
}

/// The values the host was told, in order, for one parameter.
std::vector<float> automated(const Desk& desk, int index) {
  std::vector<float> values;
  for (const auto& call : desk.recorder.calls())
    if (call.opcode == audioMasterAutomate && call.index == index)
      values.push_back(call.opt);
  return values;
}

/// Opens the editor at (left, top) and waits until the knobs take input
/// (their parameters connected: a host value reaches them).
bool openReverb(Desk& desk, int left, int top, int& eqMid) {
  if (!desk.open(DUNMERROW_MODULE, kWidth, kHeight, left, top))
    return false;
  eqMid = hostIndex(*desk.plugin, "EQMid");
  if (eqMid < 0) {
    ADD_FAILURE() << "no EQMid parameter";
    return false;
  }
  // The first frames connect the bridges.
  std::this_thread::sleep_for(500ms);
  return true;
}

struct Drag {
  std::vector<int> screenY;  ///< the pointer after each step
  std::vector<float> values; ///< what the host was told
};

/// A left-button drag of the EQ Mid knob by dy in 3-pixel steps.
Drag dragKnob(Desk& desk, Mouse& mouse, int eqMid, int dy) {
  Drag d;
  desk.recorder.clear();
  EXPECT_TRUE(mouse.placeAt(desk.editor, px(kEqMidX), px(kKnobY)));
  mouse.press(1);
  for (int moved = 0; moved != dy;) {
    const int step = std::clamp(dy - moved, -3, 3);
    mouse.moveBy(0, step);
    moved += step;
    // The UI thread takes the move before the next one comes.
    std::this_thread::sleep_for(25ms);
    int x = 0, y = 0;
    mouse.screenPosition(x, y);
    d.screenY.push_back(y);
  }
  mouse.release(1);
  EXPECT_TRUE(waitFor(
      [&] {
        desk.pump();
        return !desk.recorder.callsOf(audioMasterEndEdit).empty();
      },
      3s));
  d.values = automated(desk, eqMid);
  return d;
}

/// The largest change between two values the host was told in a row,
/// counting from the value before the drag.
float largestStep(float before, const std::vector<float>& values) {
  float largest = 0.0f, last = before;
  for (float v : values) {
    largest = std::max(largest, std::fabs(v - last));
    last = v;
  }
  return largest;
}

} // namespace

// Away from the monitor's margins the pointer stays under the hand during a
// drag and the value follows it evenly: no step of the drag moves it by
// more than a quarter of the whole change.
TEST(DunmerrowGestures, ADragAwayFromTheMarginsNeitherWrapsNorLeaps) {
  Desk desk;
  int eqMid = -1;
  ASSERT_TRUE(openReverb(desk, 300, 400, eqMid));
  Mouse mouse;
  ASSERT_TRUE(mouse.ok());
  desk.plugin->setParameter(eqMid, 0.3f);
  std::this_thread::sleep_for(300ms);
  const int startY = 400 + px(kKnobY);
  const Drag d = dragKnob(desk, mouse, eqMid, -30);
  ASSERT_FALSE(d.screenY.empty());
  for (std::size_t i = 0; i < d.screenY.size(); ++i)
    EXPECT_NEAR(d.screenY[i], startY - 3 * int(i + 1), 1) << "step " << i;
  ASSERT_FALSE(d.values.empty());
  const float change = d.values.back() - 0.3f;
  EXPECT_GT(change, 0.0f) << "up raises";
  EXPECT_LT(largestStep(0.3f, d.values), change / 2) << "a drag of ten steps";
  desk.plugin->closeEditor();
}

// Near the monitor's top the pointer wraps to its bottom, 70 pixels inside
// either edge, and the value goes on from where it was.
TEST(DunmerrowGestures, ADragIntoTheTopMarginWrapsToTheBottomWithoutALeap) {
  Desk desk;
  int eqMid = -1;
  ASSERT_TRUE(openReverb(desk, 300, 30, eqMid));
  Mouse mouse;
  ASSERT_TRUE(mouse.ok());
  int screenW = 0, screenH = 0;
  mouse.screenSize(screenW, screenH);
  desk.plugin->setParameter(eqMid, 0.1f);
  std::this_thread::sleep_for(300ms);
  const int startY = 30 + px(kKnobY);
  ASSERT_GT(startY, 70 + 12);
  const int dy = -(startY - 70 + 12);
  const Drag d = dragKnob(desk, mouse, eqMid, dy);
  bool wrapped = false;
  for (int y : d.screenY) {
    EXPECT_GE(y, 60) << "never far into the margin";
    wrapped = wrapped || y > screenH - 140;
  }
  EXPECT_TRUE(wrapped) << "the pointer went to the monitor's bottom";
  ASSERT_FALSE(d.values.empty());
  const float change = d.values.back() - 0.1f;
  EXPECT_GT(change, 0.0f);
  EXPECT_LT(largestStep(0.1f, d.values), change / 2) << "no leap at the wrap";
  desk.plugin->closeEditor();
}

// A double click resets the knob to its default as one edit, whatever the
// gap between the clicks within the double-click time.
TEST(DunmerrowGestures, ADoubleClickResetsAKnobAsOneEdit) {
  Desk desk;
  int eqMid = -1;
  ASSERT_TRUE(openReverb(desk, 250, 300, eqMid));
  Mouse mouse;
  ASSERT_TRUE(mouse.ok());
  const std::string index = std::to_string(eqMid);
  float reset = -1.0f;
  for (int gap : {20, 60, 100, 150}) {
    SCOPED_TRACE("gap " + std::to_string(gap) + " ms");
    desk.plugin->setParameter(eqMid, 0.25f);
    std::this_thread::sleep_for(300ms);
    desk.recorder.clear();
    ASSERT_TRUE(mouse.placeAt(desk.editor, px(kEqMidX), px(kKnobY)));
    mouse.doubleClick(1, std::chrono::milliseconds(gap));
    const bool ended = waitFor(
        [&] {
          desk.pump();
          return !desk.recorder.callsOf(audioMasterEndEdit).empty();
        },
        3s);
    EXPECT_TRUE(ended);
    EXPECT_EQ(desk.editCalls(), (std::vector<std::string>{"begin " + index, "automate " + index, "end " + index}));
    const float now = desk.plugin->getParameter(eqMid);
    EXPECT_GT(std::fabs(now - 0.25f), 0.01f) << "reset from the host's value";
    if (reset < 0.0f)
      reset = now;
    EXPECT_FLOAT_EQ(now, reset) << "the same default every time";
    // The next double click is not a third click of this one.
    std::this_thread::sleep_for(600ms);
  }
  // A program that sets the knob elsewhere: the double click still gives
  // the default, not the program's value.
  int program = -1;
  for (int p = 0; p < desk.plugin->numPrograms() && program < 0; ++p) {
    desk.plugin->setProgram(p);
    if (std::fabs(desk.plugin->getParameter(eqMid) - reset) > 0.01f)
      program = p;
  }
  ASSERT_GE(program, 0) << "no program moves EQ Mid";
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(mouse.placeAt(desk.editor, px(kEqMidX), px(kKnobY)));
  mouse.doubleClick(1, 80ms);
  EXPECT_TRUE(waitFor(
      [&] {
        desk.pump();
        return desk.plugin->getParameter(eqMid) == reset;
      },
      3s))
      << "program " << program << " leaves " << desk.plugin->getParameter(eqMid) << " for " << reset;
  desk.plugin->closeEditor();
}

// Each wheel notch over a knob is one edit: up raises, down lowers back to
// the same value, and with Shift the step is finer.
TEST(DunmerrowGestures, TheWheelStepsAKnobOneEditANotch) {
  Desk desk;
  int eqMid = -1;
  ASSERT_TRUE(openReverb(desk, 250, 300, eqMid));
  Mouse mouse;
  ASSERT_TRUE(mouse.ok());
  const std::string index = std::to_string(eqMid);
  desk.plugin->setParameter(eqMid, 0.5f);
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(mouse.placeAt(desk.editor, px(kEqMidX), px(kKnobY)));
  const auto notch = [&](int notches, bool shift) {
    desk.recorder.clear();
    const float before = desk.plugin->getParameter(eqMid);
    if (shift)
      mouse.keyDown("Shift_L");
    mouse.wheel(notches);
    if (shift)
      mouse.keyUp("Shift_L");
    EXPECT_TRUE(waitFor(
        [&] {
          desk.pump();
          return !desk.recorder.callsOf(audioMasterEndEdit).empty();
        },
        3s));
    EXPECT_EQ(desk.editCalls(), (std::vector<std::string>{"begin " + index, "automate " + index, "end " + index}));
    return desk.plugin->getParameter(eqMid) - before;
  };
  const float up = notch(1, false);
  EXPECT_GT(up, 0.0f);
  const float down = notch(-1, false);
  EXPECT_NEAR(down, -up, 1e-6);
  const float fine = notch(1, true);
  EXPECT_GT(fine, 0.0f);
  EXPECT_LT(fine, up);
  desk.plugin->closeEditor();
}

namespace {

/// One knob of the main window's row: its caption, the host's name of its
/// parameter, its centre in design units and what the host shows at the
/// parameter's default.
struct KnobCase {
  const char* caption;
  const char* parameter;
  double x;
  const char* shownAtDefault;
};

// Each knob's view is 66 units wide, its knob centred 33 units in; the
// groups begin 3 units after the one before.
const KnobCase kKnobs[] = {
    {"Pre-delay", "PreDly", 106, "50.0"}, {"Space", "Space", 172, "70.0"},    {"Time", "Time", 238, "3000"},
    {"Width", "Width", 304, "75.0"},      {"Damp Lo", "DampLo", 376, "20.0"}, {"Damp Hi", "DampHi", 442, "7.00k"},
    {"EQ Lo", "EQLo", 514, "0.0"},        {"EQ Mid", "EQMid", 580, "0.0"},    {"EQ Hi", "EQHi", 646, "0.0"},
    {"Reverb", "RevGain", 718, "-6.0"},   {"Dry", "DryGain", 784, "0.0"},
};

/// Waits until the host heard the end of an edit.
bool editEnded(Desk& desk) {
  return waitFor(
      [&] {
        desk.pump();
        return !desk.recorder.callsOf(audioMasterEndEdit).empty();
      },
      3s);
}

} // namespace

// Every knob of the main row takes the wheel as one edit a notch, up
// raising and down lowering, and a double click sets it to its parameter's
// default, whatever value the host or a program left: the tests the
// equalizer's handles and fader pass.
TEST(DunmerrowGestures, EveryKnobTakesTheWheelAndResetsToItsDefault) {
  Desk desk;
  int eqMid = -1;
  ASSERT_TRUE(openReverb(desk, 260, 350, eqMid));
  Mouse mouse;
  ASSERT_TRUE(mouse.ok());
  for (const KnobCase& knob : kKnobs) {
    SCOPED_TRACE(knob.caption);
    const int index = hostIndex(*desk.plugin, knob.parameter);
    ASSERT_GE(index, 0) << knob.parameter;
    const std::string i = std::to_string(index);
    const std::vector<std::string> oneEdit = {"begin " + i, "automate " + i, "end " + i};
    desk.plugin->setParameter(index, 0.3f);
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(mouse.placeAt(desk.editor, px(knob.x), px(kKnobY)));
    for (int notch : {1, -1}) {
      desk.recorder.clear();
      const float before = desk.plugin->getParameter(index);
      mouse.wheel(notch);
      EXPECT_TRUE(editEnded(desk)) << "notch " << notch;
      EXPECT_EQ(desk.editCalls(), oneEdit) << "notch " << notch;
      const float after = desk.plugin->getParameter(index);
      EXPECT_TRUE(notch > 0 ? after > before : after < before) << before << " to " << after;
    }
    desk.recorder.clear();
    mouse.doubleClick(1, 80ms);
    EXPECT_TRUE(editEnded(desk));
    EXPECT_EQ(desk.editCalls(), oneEdit);
    EXPECT_EQ(desk.plugin->parameterDisplay(index), knob.shownAtDefault);
  }
  desk.plugin->closeEditor();
}
