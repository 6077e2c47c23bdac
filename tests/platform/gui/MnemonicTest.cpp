// "&" mnemonics on buttons and tabs: a control whose label marks a
// character draws exactly what the unmarked label draws, plus a one-pixel
// underline under that character.
#include "ControlsTestSupport.h"

#include <platform/gui/controls/Button.h>
#include <platform/gui/controls/TabBar.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace platform::gui::test {
namespace {

using controls::Button;
using controls::ButtonKind;
using controls::TabBar;

enum class Kind { Push, CheckBox, Tab };

// Where the differing pixels of two renders of the same control lie.
struct Difference {
  int count = 0;
  std::int32_t left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
};

// The label's dark pixels in the rows just above the underline.
struct Ink {
  std::int32_t left = 1 << 20, right = -1;
};

bool dark(std::uint32_t argb) {
  return ((argb >> 8) & 0xFF) < 0x80;
}

TEST(Mnemonics, AMarkedCharacterIsUnderlinedAndNothingElseChanges) {
  struct Case {
    const char* name;
    Kind kind;
    std::string marked, plain;
    int at; // -1: no underline; 0: under the first character; 1: under a later one
  };
  const std::vector<Case> cases = {
      {"push, first letter", Kind::Push, "&Mute", "Mute", 0},
      {"push, later letter", Kind::Push, "Mu&te", "Mute", 1},
      {"check box, first letter", Kind::CheckBox, "&Solo", "Solo", 0},
      {"tab, first letter", Kind::Tab, "&Input", "Input", 0},
      {"tab, later letter", Kind::Tab, "Ou&tput", "Output", 1},
      {"a mark before a space marks nothing", Kind::Tab, "& Input", " Input", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ControlBench b(320, 120);
    // The same control twice: the marked label above, the plain below.
    const Rect places[2] = {Rect::ofSize(10, 10, 120, 30), Rect::ofSize(10, 60, 120, 30)};
    Rect area = Rect::ofSize(0, 0, 120, 30);
    for (int i = 0; i < 2; ++i) {
      const std::string& text = i == 0 ? c.marked : c.plain;
      if (c.kind == Kind::Tab) {
        TabBar* bar = TabBar::create(b.place(places[i], 1 + i));
        ASSERT_NE(bar, nullptr);
        bar->insertItem(0, text);
        const Rect r = bar->itemRect(0);
        area = Rect{r.left + 2, r.top + 3, r.right - 2, TabBar::kRowHeight - 2};
      } else {
        ASSERT_NE(Button::create(b.place(places[i], 1 + i, text),
                                 c.kind == Kind::Push ? ButtonKind::Push : ButtonKind::AutoCheckBox),
                  nullptr);
        // Inside the frame; right of a check box's box.
        area = Rect{c.kind == Kind::Push ? 3 : 18, 3, 117, 27};
      }
    }
    const SharedImage px = b.pixels();
    Difference d;
    for (std::int32_t y = area.top; y < area.bottom; ++y)
      for (std::int32_t x = area.left; x < area.right; ++x)
        if (px.pixel(places[0].left + x, places[0].top + y) != px.pixel(places[1].left + x, places[1].top + y)) {
          ++d.count;
          d.left = std::min(d.left, x), d.right = std::max(d.right, x);
          d.top = std::min(d.top, y), d.bottom = std::max(d.bottom, y);
        }
    if (c.at < 0) {
      EXPECT_EQ(d.count, 0);
      continue;
    }
    // One row, a character wide (at least 3 px, not the whole label).
    ASSERT_GT(d.count, 0);
    EXPECT_EQ(d.top, d.bottom);
    EXPECT_EQ(d.count, d.right - d.left + 1);
    EXPECT_GE(d.count, 3);
    Ink ink;
    for (std::int32_t y = d.top - 8; y < d.top; ++y)
      for (std::int32_t x = area.left; x < area.right; ++x)
        if (dark(px.pixel(places[1].left + x, places[1].top + y)))
          ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
    ASSERT_LT(ink.left, ink.right);
    EXPECT_LT(d.right, ink.right);
    if (c.at == 0)
      EXPECT_LE(std::abs(d.left - ink.left), 1);
    else
      EXPECT_GT(d.left, ink.left + 4);
  }
}

} // namespace
} // namespace platform::gui::test
