// sorrelgeq's band handles as a mouse meets them, the host window away from
// the screen's corner: after a plain click on a handle the handles still
// follow the host's values; a drag with Shift, or with the left button
// while the right one is held, moves a band at the fine factor of a plain
// drag; a double click resets a band as one edit; the wheel over a handle
// steps its band as one edit a notch.
#include "GestureDesk.h"

#include "EditorTestHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

using gesturetest::Desk;
using gesturetest::Mouse;
using lmx::test::waitFor;
using platform::vst2::host::Capture;
using namespace std::chrono_literals;

// The 640 × 378 window of the definition at the private screen's UI scale
// 0.95.
constexpr int kWidth = 608;
constexpr int kHeight = 359;
// The band surface's rows and the bands' columns left of the output gain;
// the handles' fill.
constexpr int kSurfaceTop = 40, kSurfaceBottom = 350, kBandsRight = 540;
constexpr std::uint32_t kKnob = 0xE8A83A;

bool near(std::uint32_t pixel, std::uint32_t want, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int((pixel >> shift) & 0xff) - int((want >> shift) & 0xff)) > tolerance)
      return false;
  return true;
}

/// A band's handle column: the bands sit evenly between the first and the
/// last handle.
int bandX(int band) {
  return int(45 + (506 - 45) * band / 15.0 + 0.5);
}

/// The handles' centres from left to right: runs of handle-coloured pixels
/// left of the output gain, split where a column has none.
std::vector<double> handleCentres(const Capture& c) {
  std::vector<double> centres;
  double sumY = 0.0;
  int count = 0;
  for (int x = 0; x < kBandsRight && x < c.width; ++x) {
    int inColumn = 0;
    for (int y = kSurfaceTop; y < kSurfaceBottom && y < c.height; ++y)
      if (near(c.at(x, y), kKnob, 24)) {
        sumY += y;
        ++count;
        ++inColumn;
      }
    if (inColumn == 0 && count > 0) {
      centres.push_back(sumY / count);
      sumY = 0.0;
      count = 0;
    }
  }
  return centres;
}

/// The handles once the picture shows all sixteen and holds still.
bool settledHandles(Desk& desk, std::vector<double>& out) {
  std::vector<double> previous;
  return waitFor(
      [&] {
        std::this_thread::sleep_for(120ms);
        Capture c;
        if (!desk.host->capture(desk.editor, c) || c.width != kWidth)
          return false;
        const std::vector<double> now = handleCentres(c);
        const bool same = now.size() == 16 && now == previous;
        previous = now;
        if (same)
          out = now;
        return same;
      },
      5s);
}

bool openEqualizer(Desk& desk, int left, int top, std::vector<double>& handles) {
  if (!desk.open(SORRELGEQ_MODULE, kWidth, kHeight, left, top))
    return false;
  if (!settledHandles(desk, handles)) {
    ADD_FAILURE() << "the sixteen handles never showed";
    return false;
  }
  return true;
}

/// Host parameter of a band of the first channel group.
int bandParam(int band) {
  return 1 + band;
}

bool waitForEnd(Desk& desk) {
  return waitFor(
      [&] {
        desk.pump();
        return !desk.recorder.callsOf(audioMasterEndEdit).empty();
      },
      3s);
}

/// The change of a band's host value by a vertical drag of its handle: the
/// key is held before the left press, the other buttons pressed after it,
/// and all let go before its release.
float dragBand(Desk& desk, Mouse& mouse, int band, double handleY, int dy, const std::vector<unsigned>& heldButtons,
               const char* heldKey) {
  const int param = bandParam(band);
  desk.plugin->setParameter(param, 0.5f);
  std::this_thread::sleep_for(300ms);
  const float before = desk.plugin->getParameter(param);
  desk.recorder.clear();
  EXPECT_TRUE(mouse.placeAt(desk.editor, bandX(band), int(std::lround(handleY))));
  if (heldKey)
    mouse.keyDown(heldKey);
  mouse.press(1);
  for (unsigned b : heldButtons)
    mouse.press(b);
  mouse.moveBy(0, dy, 2);
  std::this_thread::sleep_for(100ms);
  for (unsigned b : heldButtons)
    mouse.release(b);
  mouse.release(1);
  if (heldKey)
    mouse.keyUp(heldKey);
  EXPECT_TRUE(waitForEnd(desk));
  return desk.plugin->getParameter(param) - before;
}

} // namespace

// A press and release on a handle with no movement between them leaves the
// handles following every host change.
TEST(SorrelGeqGestures, HandlesFollowTheHostAfterAClickOnAHandle) {
  Desk desk;
  std::vector<double> start;
  ASSERT_TRUE(openEqualizer(desk, 260, 320, start));
  Mouse mouse;
  ASSERT_TRUE(mouse.ok());
  constexpr int kClicked = 4;
  ASSERT_TRUE(mouse.placeAt(desk.editor, bandX(kClicked), int(std::lround(start[kClicked]))));
  mouse.press(1);
  mouse.release(1);
  // The pointer off the surface: no hover highlight in the picture.
  ASSERT_TRUE(mouse.placeAt(desk.editor, kWidth - 4, 4));
  for (int band : {kClicked, 0, 9}) {
    SCOPED_TRACE("band " + std::to_string(band));
    for (float value : {1.0f, 0.0f, 0.5f}) {
      desk.plugin->setParameter(bandParam(band), value);
      std::vector<double> now;
      ASSERT_TRUE(settledHandles(desk, now));
      if (value == 1.0f)
        EXPECT_LT(now[std::size_t(band)], start[std::size_t(band)] - 40.0) << "up";
      else if (value == 0.0f)
        EXPECT_GT(now[std::size_t(band)], start[std::size_t(band)] + 40.0) << "down";
      else
        EXPECT_NEAR(now[std::size_t(band)], start[std::size_t(band)], 1.0) << "back";
    }
  }
  desk.plugin->closeEditor();
}

// Shift, or the right button held under the left one, makes a drag fine:
// the same travel moves the band by the global fine factor of a plain one.
TEST(SorrelGeqGestures, FineDragsMoveABandAtTheFineFactor) {
  Desk desk;
  std::vector<double> start;
  ASSERT_TRUE(openEqualizer(desk, 240, 300, start));
  Mouse mouse;
  ASSERT_TRUE(mouse.ok());
  constexpr int kBand = 6;
  const float shifted = dragBand(desk, mouse, kBand, start[kBand], -40, {}, "Shift_L");
  const float plain = dragBand(desk, mouse, kBand, start[kBand], -40, {}, nullptr);
  ASSERT_GT(plain, 0.02f) << "a plain drag up raises the band";
  EXPECT_NEAR(shifted / plain, 0.2582, 0.06) << shifted << " against " << plain;
  const float bothButtons = dragBand(desk, mouse, kBand, start[kBand], -40, {3}, nullptr);
  EXPECT_NEAR(bothButtons / plain, 0.2582, 0.06) << bothButtons << " against " << plain;
  desk.plugin->closeEditor();
}

// A double click on a handle resets its band as one edit, and the wheel
// steps it one edit a notch, up and back down.
TEST(SorrelGeqGestures, DoubleClickAndWheelOnAHandleAreEdits) {
  Desk desk;
  std::vector<double> start;
  ASSERT_TRUE(openEqualizer(desk, 220, 340, start));
  Mouse mouse;
  ASSERT_TRUE(mouse.ok());
  constexpr int kBand = 8;
  const int param = bandParam(kBand);
  const std::string index = std::to_string(param);
  const std::vector<std::string> oneEdit = {"begin " + index, "automate " + index, "end " + index};
  const float neutral = desk.plugin->getParameter(param);
  desk.plugin->setParameter(param, 0.8f);
  std::vector<double> raised;
  ASSERT_TRUE(settledHandles(desk, raised));
  desk.recorder.clear();
  ASSERT_TRUE(mouse.placeAt(desk.editor, bandX(kBand), int(std::lround(raised[kBand]))));
  mouse.doubleClick(1, 80ms);
  EXPECT_TRUE(waitForEnd(desk));
  EXPECT_EQ(desk.editCalls(), oneEdit);
  EXPECT_FLOAT_EQ(desk.plugin->getParameter(param), neutral) << "back to its default";
  std::this_thread::sleep_for(600ms);
  std::vector<double> now;
  ASSERT_TRUE(settledHandles(desk, now));
  ASSERT_TRUE(mouse.placeAt(desk.editor, bandX(kBand), int(std::lround(now[kBand]))));
  const auto notch = [&](int notches) {
    desk.recorder.clear();
    const float before = desk.plugin->getParameter(param);
    mouse.wheel(notches);
    EXPECT_TRUE(waitForEnd(desk));
    EXPECT_EQ(desk.editCalls(), oneEdit);
    return desk.plugin->getParameter(param) - before;
  };
  const float up = notch(1);
  EXPECT_GT(up, 0.0f);
  EXPECT_NEAR(notch(-1), -up, 1e-6);
  desk.plugin->closeEditor();
}

// With Ctrl, a drag or a double click on a band also edits the same band of
// the other channel group shown beneath it (the underlay): the drag moves
// it by the band's own change, the double click resets both.
TEST(SorrelGeqGestures, CtrlEditsTheUnderlaysBandWithTheBand) {
  Desk desk;
  std::vector<double> start;
  ASSERT_TRUE(openEqualizer(desk, 250, 330, start));
  Mouse mouse;
  ASSERT_TRUE(mouse.ok());
  constexpr int kBand = 3;
  // Host parameters of the band in the first and the second channel group.
  const int own = 1 + kBand, underlay = 18 + kBand;
  const float neutral = desk.plugin->getParameter(own);
  ASSERT_FLOAT_EQ(desk.plugin->getParameter(underlay), neutral);
  desk.recorder.clear();
  ASSERT_TRUE(mouse.placeAt(desk.editor, bandX(kBand), int(std::lround(start[kBand]))));
  mouse.keyDown("Control_L");
  mouse.press(1);
  mouse.moveBy(0, -40, 2);
  std::this_thread::sleep_for(100ms);
  mouse.release(1);
  mouse.keyUp("Control_L");
  ASSERT_TRUE(waitForEnd(desk));
  const float moved = desk.plugin->getParameter(own) - neutral;
  EXPECT_GT(moved, 0.02f);
  EXPECT_NEAR(desk.plugin->getParameter(underlay) - neutral, moved, 0.002) << "the underlay's band follows";
  // The pointer off the surface while the handles are found.
  ASSERT_TRUE(mouse.placeAt(desk.editor, kWidth - 4, 4));
  std::vector<double> now;
  ASSERT_TRUE(settledHandles(desk, now));
  ASSERT_TRUE(mouse.placeAt(desk.editor, bandX(kBand), int(std::lround(now[kBand]))));
  std::this_thread::sleep_for(600ms);
  mouse.keyDown("Control_L");
  mouse.doubleClick(1, 80ms);
  mouse.keyUp("Control_L");
  EXPECT_TRUE(waitFor(
      [&] {
        desk.pump();
        return desk.plugin->getParameter(own) == neutral && desk.plugin->getParameter(underlay) == neutral;
      },
      3s))
      << desk.plugin->getParameter(own) << ", " << desk.plugin->getParameter(underlay);
  desk.plugin->closeEditor();
}

/// The output gain's handle: its centre in the columns right of the bands.
bool outGainHandle(Desk& desk, int& x, int& y) {
  Capture c;
  if (!desk.host->capture(desk.editor, c) || c.width != kWidth)
    return false;
  long sx = 0, sy = 0;
  int count = 0;
  for (int yy = kSurfaceTop; yy < kSurfaceBottom; ++yy)
    for (int xx = kBandsRight + 10; xx < kWidth; ++xx)
      if (near(c.at(xx, yy), kKnob, 24)) {
        sx += xx;
        sy += yy;
        ++count;
      }
  if (count < 10)
    return false;
  x = int(sx / count);
  y = int(sy / count);
  return true;
}

// The output gain's fader takes the wheel and the double click as the
// bands do: one edit a notch, and a reset to its default.
TEST(SorrelGeqGestures, TheOutputGainTakesTheWheelAndTheDoubleClick) {
  Desk desk;
  std::vector<double> start;
  ASSERT_TRUE(openEqualizer(desk, 230, 310, start));
  Mouse mouse;
  ASSERT_TRUE(mouse.ok());
  constexpr int kOutGain = 17;
  const std::string index = std::to_string(kOutGain);
  const std::vector<std::string> oneEdit = {"begin " + index, "automate " + index, "end " + index};
  const float neutral = desk.plugin->getParameter(kOutGain);
  int x = 0, y = 0;
  ASSERT_TRUE(lmx::test::waitFor([&] { return outGainHandle(desk, x, y); }, 3s));
  ASSERT_TRUE(mouse.placeAt(desk.editor, x, y));
  desk.recorder.clear();
  mouse.wheel(1);
  EXPECT_TRUE(waitForEnd(desk));
  EXPECT_EQ(desk.editCalls(), oneEdit);
  EXPECT_GT(desk.plugin->getParameter(kOutGain), neutral) << "a notch up";
  // Where the notch put it, found with the pointer off the surface.
  ASSERT_TRUE(mouse.placeAt(desk.editor, kWidth - 4, 4));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(outGainHandle(desk, x, y));
  ASSERT_TRUE(mouse.placeAt(desk.editor, x, y));
  std::this_thread::sleep_for(600ms);
  desk.recorder.clear();
  mouse.doubleClick(1, 60ms);
  EXPECT_TRUE(waitForEnd(desk));
  EXPECT_EQ(desk.editCalls(), oneEdit);
  EXPECT_FLOAT_EQ(desk.plugin->getParameter(kOutGain), neutral) << "back to its default";
  desk.plugin->closeEditor();
}

// The first band lies within 70 pixels of the window's left edge but far
// from the monitor's: its drag keeps the pointer in its column.
TEST(SorrelGeqGestures, TheFirstBandsDragKeepsThePointerInItsColumn) {
  Desk desk;
  std::vector<double> start;
  ASSERT_TRUE(openEqualizer(desk, 300, 320, start));
  Mouse mouse;
  ASSERT_TRUE(mouse.ok());
  ASSERT_TRUE(mouse.placeAt(desk.editor, bandX(0), int(std::lround(start[0]))));
  int startX = 0, startY = 0;
  ASSERT_TRUE(mouse.screenPosition(startX, startY));
  desk.recorder.clear();
  mouse.press(1);
  for (int step = 0; step < 10; ++step) {
    mouse.moveBy(0, -3);
    std::this_thread::sleep_for(25ms);
    int x = 0, y = 0;
    ASSERT_TRUE(mouse.screenPosition(x, y));
    EXPECT_NEAR(x, startX, 1) << "step " << step;
    EXPECT_NEAR(y, startY - 3 * (step + 1), 1) << "step " << step;
  }
  mouse.release(1);
  EXPECT_TRUE(waitForEnd(desk));
  EXPECT_GT(desk.plugin->getParameter(bandParam(0)), 0.5f) << "the band went up";
  desk.plugin->closeEditor();
}
