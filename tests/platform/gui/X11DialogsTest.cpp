// Each drawn dialog under a private X server: what the server shows of the
// dialog's window equals the memory back end's render byte for byte, and
// the screenshot goes to <build>/screenshots/gui-dialog-<name>.png for review.
#include "DialogsGallery.h"
#include "GuiTestScene.h"
#include "X11TestSupport.h"

#include <TempFolder.h>
#include <platform/gui/PngWriter.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace platform::gui::test {
namespace {

using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;

class X11Dialogs : public ::testing::TestWithParam<std::string> {};

TEST_P(X11Dialogs, ServerShowsTheMemoryRenderAndTheScreenshotIsWritten) {
  ASSERT_TRUE(privateServer());
  const std::string name = GetParam();
  lmx::test::TempFolder folder("dialogs");
  makeDialogTree(folder.path());
  SharedImage expected;
  {
    Scene s;
    DialogScene d = buildDialogScene(s.ui(), name, folder.path());
    ASSERT_TRUE(d.root);
    s.ui().pumpUntilIdle();
    s.ui().tree().paintAll();
    expected = s.backend().readback(d.root->handle());
  }
  ASSERT_FALSE(expected.isEmpty());
  // The host window only gives the test its connection for captures.
  std::string error;
  auto host = EditorHostWindow::create(64, 64, "dialog " + name, error);
  ASSERT_TRUE(host) << error;
  X11Ui x;
  DialogScene d;
  std::uint64_t native = 0;
  ASSERT_TRUE(x.run([&] {
    d = buildDialogScene(*x.ui(), name, folder.path());
    if (d.root)
      native = x.backend().nativeWindow(d.root->handle());
  }));
  ASSERT_NE(native, 0u);
  std::string diff;
  EXPECT_TRUE(waitForPixels(*host, native, expected, diff)) << diff;
  Capture c;
  ASSERT_TRUE(host->capture(native, c));
  SharedImage shot = SharedImage::allocate(c.width, c.height);
  ASSERT_FALSE(shot.isEmpty());
  for (int y = 0; y < c.height; ++y)
    for (int xx = 0; xx < c.width; ++xx)
      shot.row(y)[xx] = c.at(xx, y) | 0xFF000000u;
  std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
  EXPECT_TRUE(writePngFile(PixelView::of(shot), std::string(LMX_SCREENSHOT_DIR) + "/gui-dialog-" + name + ".png"));
  ASSERT_TRUE(x.run([&] { d = DialogScene{}; }));
  x.stop();
}

INSTANTIATE_TEST_SUITE_P(Each, X11Dialogs, ::testing::ValuesIn(dialogGalleryNames()), [](const auto& info) {
  std::string n = info.param;
  for (char& ch : n)
    if (ch == '-')
      ch = '_';
  return n;
});

} // namespace
} // namespace platform::gui::test
