// Each drawn control under a private X server: what the server shows of the
// control's scene (its popups included) equals the memory back end's render
// byte for byte, and the screenshot goes to <build>/screenshots/gui-<name>.png
// for review.
#include "ControlsGallery.h"
#include "GuiTestScene.h"
#include "X11TestSupport.h"

#include <platform/gui/PngWriter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace platform::gui::test {
namespace {

using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;

struct Rendered {
  SharedImage root;
  std::vector<std::pair<Rect, SharedImage>> popups; // bounds, pixels
};

// Renders the gallery in memory as the expected picture, read back only once nothing is pending
// and the whole tree is painted. A control that cannot be built gives a null root and so an empty
// image, which the caller asserts against.
Rendered memoryGallery(const std::string& name) {
  Rendered r;
  Scene s;
  Gallery g = buildGallery(s.ui(), name, 0);
  if (!g.root)
    return r;
  s.ui().pumpUntilIdle();
  s.ui().tree().paintAll();
  r.root = s.backend().readback(g.root->handle());
  for (Window* p : g.popups)
    r.popups.push_back({p->bounds(), s.backend().readback(p->handle())});
  return r;
}

// Captures the window again and again until it equals the expected image or waitUntil gives up,
// since the drawing may reach the server late. The rectangles in covered are in the window's own
// coordinates and are left out of the compare. After a failure diff describes the last attempt,
// such as "first at 3,4; 12 pixels differ".
bool waitForUncovered(EditorHostWindow& host, std::uint64_t window, const SharedImage& expected,
                      const std::vector<Rect>& covered, std::string& diff) {
  bool same = false;
  waitUntil([&] {
    Capture c;
    if (!host.capture(window, c) || c.width != expected.width() || c.height != expected.height()) {
      diff = "no capture of the expected size";
      return false;
    }
    int differing = 0;
    diff.clear();
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        if (std::any_of(covered.begin(), covered.end(), [&](const Rect& r) { return r.contains(x, y); }))
          continue;
        // Alpha is set to FF on both sides, so 00102030 equals FF102030 and only colour counts.
        if ((c.at(x, y) | 0xFF000000u) != (expected.pixel(x, y) | 0xFF000000u) && ++differing == 1)
          diff = "first at " + std::to_string(x) + "," + std::to_string(y);
      }
    same = differing == 0;
    if (!same)
      diff += "; " + std::to_string(differing) + " pixels differ";
    return same;
  });
  return same;
}

class X11Controls : public ::testing::TestWithParam<std::string> {};

TEST_P(X11Controls, ServerShowsTheMemoryRenderAndTheScreenshotIsWritten) {
  ASSERT_TRUE(privateServer());
  const std::string name = GetParam();
  const Rendered expected = memoryGallery(name);
  ASSERT_FALSE(expected.root.isEmpty());
  std::string error;
  auto host = EditorHostWindow::create(kGalleryWidth, kGalleryHeight, "controls " + name, error);
  ASSERT_TRUE(host) << error;
  X11Ui x;
  Gallery g;
  std::vector<std::uint64_t> natives; // root, then popups
  // The windows are built and asked for their ids on the UI thread; the test thread then works
  // with the plain ids.
  ASSERT_TRUE(x.run([&] {
    g = buildGallery(*x.ui(), name, host->windowId());
    if (!g.root)
      return;
    natives.push_back(x.backend().nativeWindow(g.root->handle()));
    for (Window* p : g.popups)
      natives.push_back(x.backend().nativeWindow(p->handle()));
  }));
  // Also stops the test when no root was built, as natives is then empty and natives[0] would be
  // out of range.
  ASSERT_EQ(natives.size(), expected.popups.size() + 1);
  // The root as the server holds it, outside its popups: what a window
  // covered by an override-redirect popup holds there is undefined.
  std::vector<Rect> covered;
  for (const auto& [bounds, px] : expected.popups)
    covered.push_back(bounds);
  std::string diff;
  EXPECT_TRUE(waitForUncovered(*host, natives[0], expected.root, covered, diff)) << diff;
  for (std::size_t i = 0; i < expected.popups.size(); ++i) {
    SCOPED_TRACE("popup " + std::to_string(i));
    // A submenu may overlap its parent's edge.
    const Rect own = expected.popups[i].first;
    std::vector<Rect> above;
    // Later popups lie above this one. Their bounds are moved into its coordinates: with this one
    // at 100,40, a later one at 180,60 starts at 80,20.
    for (std::size_t j = i + 1; j < expected.popups.size(); ++j)
      above.push_back(expected.popups[j].first.offsetBy(-own.left, -own.top));
    EXPECT_TRUE(waitForUncovered(*host, natives[i + 1], expected.popups[i].second, above, diff)) << diff;
  }
  // The screenshot: the root with its popups laid over it where they are.
  Rect all = Rect::ofSize(0, 0, kGalleryWidth, kGalleryHeight);
  for (const auto& [bounds, px] : expected.popups)
    all = Rect{std::min(all.left, bounds.left), std::min(all.top, bounds.top), std::max(all.right, bounds.right),
               std::max(all.bottom, bounds.bottom)};
  // left and top began at 0 and could only shrink, so this makes them exactly 0. A popup starting
  // at -5 loses five columns, and root coordinates serve as image coordinates.
  all.left = std::max(all.left, 0);
  all.top = std::max(all.top, 0);
  SharedImage shot = SharedImage::allocate(all.width(), all.height());
  ASSERT_FALSE(shot.isEmpty());
  for (std::int32_t y = 0; y < shot.height(); ++y)
    for (std::int32_t xx = 0; xx < shot.width(); ++xx)
      shot.row(y)[xx] = 0xFF808080u;
  // Pixels outside the shot are skipped, which cuts popups that begin left of or above the root.
  // The root is laid first and the popups in order, so a later one covers an earlier one.
  const auto lay = [&](std::uint64_t native, std::int32_t left, std::int32_t top) {
    Capture c;
    if (!host->capture(native, c))
      return false;
    for (int y = 0; y < c.height; ++y)
      for (int xx = 0; xx < c.width; ++xx)
        if (left + xx >= 0 && top + y >= 0 && left + xx < shot.width() && top + y < shot.height())
          shot.row(top + y)[left + xx] = c.at(xx, y) | 0xFF000000u;
    return true;
  };
  EXPECT_TRUE(lay(natives[0], 0, 0));
  for (std::size_t i = 0; i < expected.popups.size(); ++i)
    EXPECT_TRUE(lay(natives[i + 1], expected.popups[i].first.left, expected.popups[i].first.top));
  std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
  // The compares above are EXPECTs, so a control that differs still gets its picture.
  EXPECT_TRUE(writePngFile(PixelView::of(shot), std::string(LMX_SCREENSHOT_DIR) + "/gui-" + name + ".png"));
  // The scene's objects go on the UI thread, before it stops.
  ASSERT_TRUE(x.run([&] { g = Gallery{}; }));
  x.stop();
}

// The control's name becomes part of the test's name, where gtest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Each, X11Controls, ::testing::ValuesIn(galleryNames()),
                         [](const auto& info) { return info.param; });

} // namespace
} // namespace platform::gui::test
