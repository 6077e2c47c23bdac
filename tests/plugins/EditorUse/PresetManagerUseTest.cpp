// Dunmerrow's Preset Manager as a user meets it under openbox, read from
// screenshots: a click on a list's row lights that row in the selection
// colour (the window manager's frame moves the dialog's client from the
// place it was asked for, and the click must still find its row); the
// wheel over the preset list moves its scroll bar's thumb from the top of
// its track down by more than 40 units and the rows with it, bringing the
// last programs into sight, where a click lights the bottom row.
#include "EditorTestHost.h"
#include "ManagedEditor.h"
#include "WindowManager.h"

#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using lmx::test::ManagedWindow;
using lmx::test::privateServer;
using lmx::test::waitFor;
using platform::vst2::host::Capture;
using platform::vst2::host::RecordingHost;
using platform::vst2::host::WindowGeometry;
using namespace std::chrono_literals;

// The private server's 1280 × 1024 screen gives the UI scale 0.95.
constexpr double kScale = 0.95;

int px(double units) {
  return int(std::lround(units * kScale));
}

// Dunmerrow's palette: the list text, the selected row's fill and the
// scroll bar's thumb.
constexpr std::uint32_t kText = 0xE4E0C8, kSelection = 0x6A5423, kThumb = 0x9AA08A;

bool near(std::uint32_t pixel, std::uint32_t colour, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((pixel >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) > tolerance)
      return false;
  return true;
}

struct Band {
  int top, bottom; ///< rows, bottom exclusive
};

/// Rows of text in a column of the capture: runs of rows holding a pixel
/// near the text colour, gaps of up to two rows joined.
std::vector<Band> textRows(const Capture& shot, int x0, int x1, int y0, int y1) {
  std::vector<Band> bands;
  for (int y = std::max(0, y0); y < std::min(shot.height, y1); ++y) {
    bool ink = false;
    for (int x = std::max(0, x0); x < std::min(shot.width, x1) && !ink; ++x)
      ink = near(shot.at(x, y), kText, 40);
    if (!ink)
      continue;
    if (!bands.empty() && y - bands.back().bottom <= 2)
      bands.back().bottom = y + 1;
    else
      bands.push_back({y, y + 1});
  }
  return bands;
}

/// The share of a rectangle's pixels near a colour.
double shareOf(const Capture& shot, int x0, int x1, int y0, int y1, std::uint32_t colour) {
  int hits = 0, all = 0;
  for (int y = std::max(0, y0); y < std::min(shot.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(shot.width, x1); ++x, ++all)
      hits += near(shot.at(x, y), colour, 14) ? 1 : 0;
  return all ? double(hits) / all : 0.0;
}

/// The share of a rectangle's pixels that differ between two captures.
double differs(const Capture& a, const Capture& b, int x0, int x1, int y0, int y1) {
  if (a.width != b.width || a.height != b.height)
    return 1.0;
  int hits = 0, all = 0;
  for (int y = std::max(0, y0); y < std::min(a.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(a.width, x1); ++x, ++all)
      hits += a.at(x, y) != b.at(x, y) ? 1 : 0;
  return all ? double(hits) / all : 0.0;
}

/// The first row of a column that holds the thumb's colour; -1 for none.
int thumbTop(const Capture& shot, int x0, int x1) {
  for (int y = 0; y < shot.height; ++y)
    for (int x = std::max(0, x0); x < std::min(shot.width, x1); ++x)
      if (near(shot.at(x, y), kThumb, 14))
        return y;
  return -1;
}

void keep(const Capture& shot, const char* name) {
  mkdir(LMX_SCREENSHOT_DIR, 0755);
  EXPECT_TRUE(
      platform::vst2::host::EditorHostWindow::writePng(shot, std::string(LMX_SCREENSHOT_DIR) + "/" + name + ".png"));
}

TEST(PresetManagerUse, AClickedRowLightsAndTheWheelBringsTheLastProgramsIntoSight) {
  ASSERT_TRUE(privateServer());
  lmx::test::WindowManager wm;
  ASSERT_TRUE(wm.running()) << "openbox did not start on the private server";
  lmx::test::EditorInHost e;
  ASSERT_TRUE(lmx::test::openManaged(e, {.module = DUNMERROW_MODULE, .title = "Dunmerrow presets", .xtest = true}));
  auto& [recorder, p, host, child] = e;

  // The title bar's Presets button (48 × 22 at x 290).
  const auto before = lmx::test::managedClients();
  ASSERT_TRUE(host->moveTo(child, px(290 + 24), px(11)));
  host->click(1);
  ManagedWindow dialog;
  ASSERT_TRUE(waitFor(
      [&] {
        host->pump();
        for (unsigned long w : lmx::test::managedClients())
          if (std::find(before.begin(), before.end(), w) == before.end() && lmx::test::describe(w, dialog) &&
              dialog.viewable && dialog.title == "Preset Manager")
            return true;
        return false;
      },
      5s));
  std::this_thread::sleep_for(400ms);
  const unsigned long window = dialog.window;
  const auto capture = [&](Capture& shot) {
    host->pump();
    p->idleEditor();
    return host->capture(window, shot);
  };

  // The bank list: the left column (180 units, a list 8 units in); the
  // preset list: the rest but for its scroll bar (14 units at the right).
  Capture shot;
  ASSERT_TRUE(capture(shot));
  const int bankX0 = px(10), bankX1 = px(170), presetX0 = px(190), presetX1 = shot.width - px(24);
  const int listY0 = px(26), listY1 = px(26 + 200);
  const std::vector<Band> banks = textRows(shot, bankX0, bankX1, listY0, listY1);
  ASSERT_GE(banks.size(), 2u) << "no bank rows";
  // Each click lights its own row and only that one (the window keeps its
  // last selection between openings, so both rows are clicked in turn).
  const auto lit = [&](const Band& b) { return shareOf(shot, bankX0, bankX1, b.top, b.bottom, kSelection); };
  for (const std::size_t row : {std::size_t(0), std::size_t(1)}) {
    SCOPED_TRACE("bank row " + std::to_string(row));
    const Band clicked = banks[row], other = banks[1 - row];
    ASSERT_TRUE(host->moveTo(window, bankX0 + px(20), (clicked.top + clicked.bottom) / 2));
    host->click(1);
    EXPECT_TRUE(waitFor([&] { return capture(shot) && lit(clicked) > 0.3 && lit(other) < 0.05; }, 3s))
        << "the clicked row is not drawn selected: " << lit(clicked) << ", the other " << lit(other);
  }
  keep(shot, "dunmerrow-presets-selected");

  const int thumbX0 = shot.width - px(24), thumbX1 = shot.width;
  // The factory's programs fill the preset list's rows.
  EXPECT_GE(textRows(shot, presetX0, presetX1, listY0, listY1).size(), 10u);
  ASSERT_GE(thumbTop(shot, thumbX0, thumbX1), 0) << "no scroll bar beside nineteen programs";

  // The wheel away from the user, over the list, scrolls to its start (the
  // window may have opened scrolled to the selection it keeps), towards the
  // user to its end.
  const auto turn = [&](int notches) {
    for (int notch = 0; notch < 14; ++notch) {
      host->wheel(notches);
      std::this_thread::sleep_for(20ms);
    }
    std::this_thread::sleep_for(300ms);
  };
  ASSERT_TRUE(host->moveTo(window, presetX0 + px(40), (listY0 + listY1) / 2));
  turn(1);
  ASSERT_TRUE(capture(shot));
  const int thumbBefore = thumbTop(shot, thumbX0, thumbX1);
  const Capture top = shot;
  keep(shot, "dunmerrow-presets-top");
  turn(-1);
  EXPECT_TRUE(waitFor([&] { return capture(shot) && thumbTop(shot, thumbX0, thumbX1) > thumbBefore + px(40); }, 3s))
      << "thumb from " << thumbBefore << " to " << thumbTop(shot, thumbX0, thumbX1);
  // The rows themselves moved, not only the thumb: the list's text shows
  // other programs where the first ones were.
  EXPECT_TRUE(
      waitFor([&] { return capture(shot) && differs(shot, top, presetX0, presetX1, listY0, listY1) > 0.02; }, 3s))
      << "the list's text stayed where it was";
  keep(shot, "dunmerrow-presets-scrolled");

  // A click on the bottom row, the last program, lights that row.
  const std::vector<Band> rows = textRows(shot, presetX0, presetX1, listY0, listY1);
  ASSERT_FALSE(rows.empty());
  const Band last = rows.back();
  ASSERT_TRUE(host->moveTo(window, presetX0 + px(20), (last.top + last.bottom) / 2));
  host->click(1);
  EXPECT_TRUE(waitFor(
      [&] { return capture(shot) && shareOf(shot, presetX0, presetX1, last.top, last.bottom, kSelection) > 0.3; }, 3s))
      << shareOf(shot, presetX0, presetX1, last.top, last.bottom, kSelection);
  keep(shot, "dunmerrow-presets-last-selected");

  ASSERT_TRUE(lmx::test::sendDelete(window));
  waitFor(
      [&] {
        host->pump();
        p->idleEditor();
        const auto clients = lmx::test::managedClients();
        return std::find(clients.begin(), clients.end(), window) == clients.end();
      },
      5s);
  p->closeEditor();
  host.reset();
}

} // namespace
