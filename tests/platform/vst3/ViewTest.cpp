// The test module's view in a real X window (a private Xvfb): it embeds
// itself, asks its frame for the grown size, shows the four bars, and goes
// when removed.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <filesystem>
#include <vector>
#include <sstream>

#include "XvfbFixture.h"
#include "platform/gui/PngWriter.h"
#include "platform/vst3/HostApplication.h"
#include "platform/vst3/MemoryStream.h"
#include "platform/vst3/Module.h"
#include "platform/vst3/Vst3Controller.h"
#include "platform/vst3/Vst3View.h"
#include "plugins/StateBlob.h"
#include "plugins/TestIds.h"

using namespace platform::vst3;
namespace t = lmx::vst3test;

namespace {

// Starts the server on the first call and keeps it for the rest of the process; later calls get
// the same outcome and the same error text. `startError` is declared before `started` because the
// start writes into it.
lmx::peers::XvfbFixture* sharedDisplay(std::string& error) {
  static lmx::peers::XvfbFixture server;
  static std::string startError;
  static const bool started = server.start(startError);
  error = startError;
  return started ? &server : nullptr;
}

/// A host frame: answers resizeView by sizing the view, as hosts do.
class TestFrame final : public Object<IPlugFrame> {
public:
  // Records the request first, then calls back into the view, so onSize runs while the view is
  // still waiting for resizeView to return. The view's own result is passed on as the answer.
  tresult resizeView(IPlugView* view, ViewRect* newSize) override {
    if (!view || !newSize) {
      return kInvalidArgument;
    }
    asked = *newSize;
    ++calls;
    return view->onSize(newSize);
  }
  ViewRect asked{};
  int calls = 0;
};

// Copies the list before XFree, since Xlib allocated it. A failed query also gives an empty
// vector.
std::vector<Window> children(Display* display, Window window) {
  Window root = 0;
  Window parent = 0;
  Window* list = nullptr;
  unsigned count = 0;
  std::vector<Window> out;
  if (XQueryTree(display, window, &root, &parent, &list, &count)) {
    out.assign(list, list + count);
    XFree(list);
  }
  return out;
}

} // namespace

TEST(Vst3View, EmbedsItselfGrowsThroughItsFrameAndShowsItsBars) {
  std::string error;
  ASSERT_NE(nullptr, sharedDisplay(error)) << error;
  // A null name makes Xlib use the DISPLAY variable, so the server has to be up before this call.
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(nullptr, display);
  const Window host = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 600, 400, 0, 0, 0);
  XMapWindow(display, host);
  // Waits until the server has handled the requests, so the window exists before its id is given
  // to the view.
  XSync(display, False);

  auto module = Module::load(std::string(LMX_VST3_MODULE_DIR) + "/LanternTest.vst3", error);
  ASSERT_TRUE(module) << error;
  auto app = Ptr<HostApplication>::adopt(new HostApplication());
  auto controller = module->create<IEditController>(t::kControllerClass, error);
  ASSERT_TRUE(controller) << error;
  ASSERT_EQ(kResultOk, controller->initialize(app.get()));
  EXPECT_EQ(nullptr, controller->createView("other"));
  auto view = Ptr<IPlugView>::adopt(controller->createView(kViewTypeEditor));
  ASSERT_TRUE(view);
  EXPECT_EQ(kResultTrue, view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID));
  EXPECT_EQ(kResultFalse, view->isPlatformTypeSupported(kPlatformTypeHWND));
  auto frame = Ptr<TestFrame>::adopt(new TestFrame());
  // The frame must be set before attaching, because the view asks it for the larger size from
  // within attached().
  ASSERT_EQ(kResultOk, view->setFrame(frame.get()));
  ViewRect rect{};
  ASSERT_EQ(kResultOk, view->getSize(&rect));
  EXPECT_EQ(t::kViewWidth, rect.width());
  EXPECT_EQ(t::kViewHeight, rect.height());

  // The window is good but the type is not, and this refusal must not spoil the proper attach that
  // follows.
  EXPECT_EQ(kInvalidArgument, view->attached(reinterpret_cast<void*>(host), kPlatformTypeHWND));
  ASSERT_EQ(kResultOk, view->attached(reinterpret_cast<void*>(host), kPlatformTypeX11EmbedWindowID));
  // Exactly one request, made during attached(); by the time it returns, getSize already gives the
  // grown size.
  EXPECT_EQ(1, frame->calls);
  EXPECT_EQ(t::kGrownWidth, frame->asked.width());
  EXPECT_EQ(t::kGrownHeight, frame->asked.height());
  ASSERT_EQ(kResultOk, view->getSize(&rect));
  EXPECT_EQ(t::kGrownWidth, rect.width());

  XSync(display, False);
  const auto kids = children(display, host);
  ASSERT_EQ(1u, kids.size());
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(display, kids[0], &attributes));
  EXPECT_EQ(t::kGrownWidth, attributes.width);
  EXPECT_EQ(t::kGrownHeight, attributes.height);
  XImage* image = XGetImage(display, kids[0], 0, 0, static_cast<unsigned>(t::kGrownWidth),
                            static_cast<unsigned>(t::kGrownHeight), AllPlanes, ZPixmap);
  ASSERT_NE(nullptr, image);
  for (int bar = 0; bar < 4; ++bar) {
    // The middle of each bar: at a width of 480 the bars are 120 wide and x is 60, 180, 300 and
    // 420, well away from the edges.
    const int x = t::kGrownWidth * bar / 4 + t::kGrownWidth / 8;
    // The mask keeps the 24 colour bits, as a pixel may carry others above them.
    EXPECT_EQ(t::kBarColours[bar], XGetPixel(image, x, t::kGrownHeight / 2) & 0xFFFFFF) << "bar " << bar;
  }
  // The view as read back, for a look: <build>/screenshots/vst3-view.png.
  std::vector<uint32_t> pixels(static_cast<std::size_t>(t::kGrownWidth * t::kGrownHeight));
  for (int y = 0; y < t::kGrownHeight; ++y) {
    for (int x = 0; x < t::kGrownWidth; ++x) {
      // Sets the top byte to full, so that the picture is opaque whatever the server returned
      // there.
      pixels[static_cast<std::size_t>(y * t::kGrownWidth + x)] =
          0xFF000000u | static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
    }
  }
  // Only now, after the last XGetPixel, can the image go; `pixels` holds its own copy.
  XDestroyImage(image);
  std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
  EXPECT_TRUE(platform::gui::writePngFile({pixels.data(), t::kGrownWidth, t::kGrownHeight, t::kGrownWidth * 4},
                                          std::string(LMX_SCREENSHOT_DIR) + "/vst3-view.png"));

  // Removing the view has to take its window out of the host while the host window still exists.
  ASSERT_EQ(kResultOk, view->removed());
  XSync(display, False);
  EXPECT_TRUE(children(display, host).empty());
  // The frame is taken away before the view is released, in the order the log is checked for
  // below.
  view->setFrame(nullptr);
  view.reset();

  // The controller keeps the size the view ended with in its state.
  auto state = Ptr<MemoryStream>::adopt(MemoryStream::create());
  // The view is already gone, so the size can only come from what the controller kept.
  ASSERT_EQ(kResultOk, controller->getState(state.get()));
  t::ControllerState saved;
  ASSERT_TRUE(t::decode(state->bytes(), saved));
  EXPECT_EQ(t::kGrownWidth, saved.viewWidth);
  EXPECT_EQ(t::kGrownHeight, saved.viewHeight);

  // The function lives in the loaded module, which must stay loaded while it is called.
  auto log = reinterpret_cast<t::LogProc>(module->symbol(t::kLogExport));
  ASSERT_NE(nullptr, log);
  const std::string text = log();
  const char* expected[] = {"view.create",         "view.setFrame set", "view.attached X11EmbedWindowID",
                            "view.onSize 480x320", "view.resizeView 0", "view.removed",
                            "view.setFrame none",  "view.destroy"};
  std::size_t at = 0;
  for (const char* line : expected) {
    // Each search starts where the last match was found, so the lines must come in this order,
    // though others may stand between them. "view.onSize" comes before "view.resizeView 0" because
    // the frame calls onSize before it returns. The added newline stops a line from matching the
    // start of a longer one.
    at = text.find(std::string(line) + "\n", at);
    ASSERT_NE(std::string::npos, at) << line << "\n" << text;
  }
  // The controller is terminated before its last reference here is dropped, and the host window
  // goes after both.
  controller->terminate();
  controller.reset();
  XDestroyWindow(display, host);
  XCloseDisplay(display);
}
