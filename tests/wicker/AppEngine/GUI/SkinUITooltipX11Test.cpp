// A skin's tooltip under a private X server: a TOOLTIP inside a widget of a
// skin window shows its string's text in the platform's drawn tip once the
// pointer rests over the widget; kept as <build>/screenshots/skin-tooltip.png
// (the skin window and the tip beside the pointer).
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <platform/gui/PngWriter.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/controls/Tooltip.h>
#include <platform/gui/x11/X11Backend.h>

#include "SkinUITestSupport.h"
#include "Wicker/AppEngine/CWidgetOpenList.h"
#include "Wicker/GUI/IWindow.h"
#include "Wicker/GUI/NativeWindow.h"
#include "Wicker/GUI/Widgets/CTooltipBase.h"
#include "X11DataTestSupport.h"

// Last: Xlib's macros would clash with the toolkit's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace Wicker::AppEngine::Testing {
namespace {

namespace controls = platform::gui::controls;

/// The platform's drawn tip, kept where the test can ask whether it shows.
class CKeptTip : public GUI::Widgets::ITipControl {
public:
  CKeptTip(platform::gui::UiThread& thread, controls::Tooltip** kept) : mTip(thread) { *kept = &mTip; }
  void AddWindowTool(platform::gui::Window& window, const std::string& text) override {
    mTip.addWindowTool(window, text);
  }
  void UpdateText(platform::gui::Window& window, const std::string& text) override { mTip.updateText(window, text); }
  void SetMaxWidth(std::int32_t px) override { mTip.setMaxWidth(px); }
  void SetColors(std::uint32_t background, std::uint32_t text) override { mTip.setColors(background, text); }
  void SetDelay(controls::TipDelay which, std::uint32_t ms) override { mTip.setDelay(which, ms); }
  void Activate(bool active) override { mTip.activate(active); }
  void SetFont(const platform::gui::Font& font) override { mTip.setFont(font); }
  const platform::gui::Font* GetFont() const override { return &mTip.font(); }
  void RelayEvent(platform::gui::Window& from, const platform::gui::Msg& message) override {
    mTip.relayEvent(from, message);
  }
  controls::Tooltip* GetPlatformTip() override { return &mTip; }

private:
  controls::Tooltip mTip;
};

TEST(SkinUITooltipX11, ATooltipShowsItsStringOverItsWidget) {
  Display* peer = platform::gui::test::openTestDisplay();
  ASSERT_NE(peer, nullptr);
  const std::string display = DisplayString(peer);
  platform::gui::X11Backend* backend = nullptr;
  auto ui = platform::gui::UiThread::start("skin-tooltip", [&]() -> std::unique_ptr<platform::gui::Backend> {
    std::string error;
    platform::gui::X11Options options;
    options.displayName = display;
    auto made = platform::gui::X11Backend::open(options, error);
    EXPECT_TRUE(made) << error;
    backend = made.get();
    return made;
  });
  ASSERT_TRUE(ui);
  std::unique_ptr<SSkinFixture> f;
  CWidgetOpenList outer;
  controls::Tooltip* tip = nullptr;
  platform::gui::Window* content = nullptr;
  bool loaded = false;
  ASSERT_TRUE(ui->callFromHost(
      [&] {
        f = std::make_unique<SSkinFixture>();
        outer.SetOpened(false);
        CSkinUIElementsHandler::CHandlerState state;
        state.openList = &outer;
        f->Handler().SetRootContext(state);
        // The first tooltip's font probe makes a tip too: kept only from the
        // skin's own on.
        loaded = f->factory->ParseSkinString(
            "<SKIN><MODEL><STRING id='hint' default='Cutoff: 1200 Hz'/></MODEL>"
            "<WINDOW id='w' title='Skin tooltip' width='200' height='60' h_position='20' v_position='30' "
            "visible='true' background_color='#304050'>"
            "<WIDGET width='200' height='60'><TOOLTIP string_id='hint' delay_ms='10' background_color='#FFF4C0' "
            "text_color='#202020'/></WIDGET></WINDOW></SKIN>",
            nullptr);
        GUI::Widgets::CTooltipBase::SetTipControlFactory([&tip](platform::gui::UiThread& thread, std::uint32_t) {
          return std::make_unique<CKeptTip>(thread, &tip);
        });
        outer.SetOpened(true);
        outer.Execute();
        GUI::Widgets::CTooltipBase::SetTipControlFactory({});
        GUI::IWindow* window = f->ui.windows["w"];
        if (window != nullptr && window->HasHandle())
          content = GUI::FindWindow(window->GetHandle());
        backend->sync();
      },
      std::chrono::milliseconds(10000)));
  EXPECT_TRUE(loaded) << f->log.Lines(0);
  ASSERT_NE(content, nullptr);
  ASSERT_NE(tip, nullptr) << "the skin's tooltip made its tip when the window opened";
  const unsigned long native = static_cast<unsigned long>(backend->nativeWindow(content->handle()));
  XWindowAttributes attributes{};
  bool mapped = false;
  for (int i = 0; i < 200 && !mapped; ++i) {
    mapped = XGetWindowAttributes(peer, native, &attributes) != 0 && attributes.map_state == IsViewable;
    if (!mapped)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(mapped);
  ASSERT_TRUE(ui->callFromHost([&] { content->warpPointer(60, 30); }, std::chrono::milliseconds(10000)));
  // The pointer's motion reaches the widget's host, which relays it to the
  // tip; should the motion come first, the same move is relayed again.
  bool shown = false;
  for (int i = 0; i < 250 && !shown; ++i) {
    ui->callFromHost(
        [&] {
          shown = tip->isShown() && tip->tipWindow() != nullptr;
          if (!shown && i > 25) {
            platform::gui::Window* under = content;
            for (platform::gui::Window* child : content->children())
              under = child;
            const std::uint32_t now = under->thread().tree().now();
            tip->relayEvent(*under, {platform::gui::msg::kMouseMove, 0, (30 << 16) | 60, now});
            tip->tick(now + 20);
            shown = tip->isShown();
          }
          backend->sync();
        },
        std::chrono::milliseconds(10000));
    if (!shown)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(shown);
  // The skin window and the tip, read from the screen until the tip painted.
  const int width = 320, height = 160;
  XImage* image = nullptr;
  const Window root = DefaultRootWindow(peer);
  for (int i = 0; i < 100; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    if (image != nullptr)
      XDestroyImage(image);
    image = XGetImage(peer, root, 0, 0, width, height, AllPlanes, ZPixmap);
    bool tipPainted = false;
    for (int y = 0; y < height && !tipPainted; ++y)
      for (int x = 0; x < width && !tipPainted; ++x)
        tipPainted = (XGetPixel(image, x, y) & 0xFFFFFFu) == 0xFFF4C0u;
    if (tipPainted)
      break;
  }
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(XGetPixel(image, 30, 40) & 0xFFFFFFu, 0x304050u) << "the skin window's content";
  int tipPixels = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      tipPixels += (XGetPixel(image, x, y) & 0xFFFFFFu) == 0xFFF4C0u ? 1 : 0;
  EXPECT_GT(tipPixels, 200) << "the tip in its background colour";
  platform::gui::SharedImage shot = platform::gui::SharedImage::allocate(width, height);
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      shot.row(row)[column] = static_cast<std::uint32_t>(XGetPixel(image, column, row)) | 0xFF000000u;
  XDestroyImage(image);
  std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
  EXPECT_TRUE(platform::gui::writePngFile(platform::gui::PixelView::of(shot),
                                          std::string(LMX_SCREENSHOT_DIR) + "/skin-tooltip.png"));

  ui->callFromHost([&] { f.reset(); }, std::chrono::milliseconds(10000));
  ui->stop();
  XCloseDisplay(peer);
}

} // namespace
} // namespace Wicker::AppEngine::Testing
