// The drawn tab bar: the veto on SELCHANGING, selection by request, the image list.
#include "ControlsTestSupport.h"

#include <platform/gui/Keys.h>
#include <platform/gui/controls/TabBar.h>

#include <gtest/gtest.h>

namespace platform::gui::test {
namespace {

using controls::ImageList;
using controls::TabBar;
namespace tcn = controls::tcn;

// The bar is offset by 10 in both directions, so a test that forgot to add its origin to an item's
// rectangle would miss.
constexpr Rect kPlace = Rect::ofSize(10, 10, 300, 120);

// Three tabs, the first of which becomes the selection by being inserted. The bar is null if
// creation failed, so tests check it before use.
struct Tabs {
  ControlBench bench;
  TabBar* bar = nullptr;
  Tabs() {
    bar = TabBar::create(bench.place(kPlace, 12));
    if (bar)
      for (const char* t : {"Input", "Output", "Meters"})
        bar->insertItem(bar->itemCount(), t);
  }
  void clickTab(int index) {
    const Rect r = bar->itemRect(index);
    bench.click(kPlace.left + (r.left + r.right) / 2, kPlace.top + (r.top + r.bottom) / 2);
  }
};

TEST(TabBar, UserChoiceAsksFirstAndAVetoKeepsTheSelection) {
  for (bool veto : {false, true}) {
    SCOPED_TRACE(veto ? "vetoed" : "allowed");
    Tabs t;
    ASSERT_NE(t.bar, nullptr);
    ASSERT_EQ(t.bar->currentSelection(), 0);
    // Records the selection as seen during each notification: 0 while asked and 2 once told, so
    // the change happens between the two.
    std::vector<int> selectionSeen;
    t.bench.onNotification = [&](const Msg& m) -> std::optional<std::int64_t> {
      selectionSeen.push_back(t.bar->currentSelection());
      const auto* h = reinterpret_cast<const controls::NotifyHeader*>(m.lParam);
      EXPECT_EQ(h->from, t.bar->window().handle());
      // A result of 1 for kSelChanging refuses the change; 0 lets it go on.
      return std::int64_t(veto && h->code == tcn::kSelChanging ? 1 : 0);
    };
    t.clickTab(2);
    if (veto) {
      EXPECT_EQ(t.bench.log(), (std::vector<std::string>{notifyLine(12, tcn::kSelChanging)}));
      EXPECT_EQ(t.bar->currentSelection(), 0);
      EXPECT_EQ(selectionSeen, (std::vector<int>{0}));
    } else {
      EXPECT_EQ(t.bench.log(),
                (std::vector<std::string>{notifyLine(12, tcn::kSelChanging), notifyLine(12, tcn::kSelChange)}));
      EXPECT_EQ(t.bar->currentSelection(), 2);
      EXPECT_EQ(selectionSeen, (std::vector<int>{0, 2}));
    }
  }
}

TEST(TabBar, ClicksOnTheCurrentTabOrBesideTheTabsSayNothing) {
  Tabs t;
  ASSERT_NE(t.bar, nullptr);
  t.clickTab(0);
  t.bench.click(kPlace.right - 5, kPlace.top + 5);    // right of the last tab
  t.bench.click(kPlace.left + 20, kPlace.bottom - 5); // the page
  EXPECT_TRUE(t.bench.log().empty());
  EXPECT_EQ(t.bar->currentSelection(), 0);
}

TEST(TabBar, ArrowKeysChooseNeighboursTheSameWay) {
  Tabs t;
  ASSERT_NE(t.bar, nullptr);
  t.bar->window().setFocus();
  t.bench.key(vk::kRight);
  t.bench.key(vk::kRight);
  t.bench.key(vk::kRight); // already at the last tab
  EXPECT_EQ(t.bar->currentSelection(), 2);
  t.bench.key(vk::kLeft);
  EXPECT_EQ(t.bar->currentSelection(), 1);
  // From 0, two of the three Right presses and the Left one change the tab; each change sends two
  // notifications, giving 3 * 2 = 6.
  EXPECT_EQ(t.bench.log().size(), 6u);
}

TEST(TabBar, SettingTheSelectionReturnsThePreviousOneSilently) {
  Tabs t;
  ASSERT_NE(t.bar, nullptr);
  EXPECT_EQ(t.bar->setCurrentSelection(2), 0);
  EXPECT_EQ(t.bar->setCurrentSelection(1), 2);
  EXPECT_EQ(t.bar->setCurrentSelection(1), 1);
  // With three tabs the last index is 2; a refused index returns -1 and leaves the selection
  // alone.
  EXPECT_EQ(t.bar->setCurrentSelection(3), -1);
  EXPECT_EQ(t.bar->setCurrentSelection(-1), -1);
  EXPECT_EQ(t.bar->currentSelection(), 1);
  // Inserting before the selection keeps it on its tab.
  EXPECT_EQ(t.bar->insertItem(0, "First"), 0);
  EXPECT_EQ(t.bar->currentSelection(), 2);
  // An index past the end appends: there are four tabs by now, so the new one is 4. A negative
  // index is refused.
  EXPECT_EQ(t.bar->insertItem(99, "Last"), 4);
  EXPECT_EQ(t.bar->insertItem(-1, "Never"), -1);
  t.bar->deleteAllItems();
  EXPECT_EQ(t.bar->currentSelection(), -1);
  EXPECT_EQ(t.bar->setCurrentSelection(0), -1);
  // Lets anything posted be delivered first, so the empty log counts late notifications too.
  t.bench.scene().ui().pumpUntilIdle();
  EXPECT_TRUE(t.bench.log().empty());
}

TEST(TabBar, ImageListTakesStripsOfSixteenPixelImages) {
  // Each 16-pixel column block gets its own opaque colour, numbered from 1, so a pixel tells which
  // image of the strip it came from.
  const auto strip = [](std::int32_t w, std::int32_t h) {
    SharedImage img = SharedImage::allocate(w, h);
    for (std::int32_t y = 0; y < h; ++y)
      for (std::int32_t x = 0; x < w; ++x)
        img.row(y)[x] = 0xFF000000u | std::uint32_t(x / 16 + 1);
    return img;
  };
  struct Case {
    std::int32_t w, h;
    int first;
    int countAfter;
  };
  ImageList list;
  // A 48-wide strip adds three images, the first at index 1. A width of 20 is no multiple of 16, a
  // height of 15 does not fit, and an empty image holds nothing; these return -1 and leave the
  // count at 4.
  for (const Case& c :
       std::vector<Case>{{16, 16, 0, 1}, {48, 16, 1, 4}, {20, 16, -1, 4}, {16, 15, -1, 4}, {0, 0, -1, 4}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(list.add(strip(c.w, c.h)), c.first);
    EXPECT_EQ(list.count(), c.countAfter);
  }
  // Index 3 is the third block of the second strip, hence colour 3.
  EXPECT_EQ(list.image(3).pixel(5, 5), 0xFF000003u);
  EXPECT_TRUE(list.image(4).isEmpty());
  // A tab with an image is wider by the image and its gap.
  Tabs t;
  ASSERT_NE(t.bar, nullptr);
  // Tab 1 has the same text as the tab inserted below, so the widths differ by the image and its
  // gap alone.
  const std::int32_t plain = t.bar->itemRect(1).width();
  t.bar->setImageList(std::make_shared<ImageList>(list));
  t.bar->insertItem(3, "Output", 2);
  EXPECT_EQ(t.bar->itemRect(3).width(), plain + ImageList::kSide + 4);
  // The image is drawn: its pixels appear inside the tab.
  const Rect r = t.bar->itemRect(3);
  const SharedImage px = t.bench.pixels();
  // Samples 4 pixels inside the image, which starts 8 from the tab's left edge and is centred in
  // the height below the top 2 pixels. For a tab 24 high that is 2 + 3 + 4 = 9 down. Image 2 is
  // the strip's second block, hence colour 2.
  EXPECT_EQ(px.pixel(kPlace.left + r.left + 8 + 4, kPlace.top + 2 + (r.height() - 2 - 16) / 2 + 4), 0xFF000002u);
}

TEST(TabBar, DestroyedWhileAskedFinishesQuietly) {
  Tabs t;
  ASSERT_NE(t.bar, nullptr);
  t.bench.onNotification = [&](const Msg&) -> std::optional<std::int64_t> {
    t.bar->window().destroy();
    // The answer allows the change, so the missing kSelChange below is due to the bar being gone.
    // The bar pointer must not be used after the click.
    return std::int64_t(0);
  };
  t.clickTab(1);
  EXPECT_EQ(t.bench.log(), (std::vector<std::string>{notifyLine(12, tcn::kSelChanging)}));
  EXPECT_TRUE(t.bench.dialog().children().empty());
}

} // namespace
} // namespace platform::gui::test
