// A skin's tooltip under a private X server: a TOOLTIP inside a widget of a
// skin window shows its string's text in the platform's drawn tip once the
// pointer rests over the widget; kept as <build>/screenshots/skin-tooltip.png
// (the skin window and the tip beside the pointer).
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include <platform/gui/UiThread.h>
#include <platform/gui/controls/Tooltip.h>

#include "SkinX11SkinSession.h"
#include "Wicker/GUI/NativeWindow.h"
#include "Wicker/GUI/Widgets/CTooltipBase.h"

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
  SX11SkinSession s;
  ASSERT_TRUE(s.Start("skin-tooltip")) << s.error;
  controls::Tooltip* tip = nullptr;
  platform::gui::Window* content = nullptr;
  // The first tooltip's font probe makes a tip too: kept only from the
  // skin's own on.
  ASSERT_TRUE(s.Load(
      "<SKIN><MODEL><STRING id='hint' default='Cutoff: 1200 Hz'/></MODEL>"
      "<WINDOW id='w' title='Skin tooltip' width='200' height='60' h_position='20' v_position='30' "
      "visible='true' background_color='#304050'>"
      "<WIDGET width='200' height='60'><TOOLTIP string_id='hint' delay_ms='10' background_color='#FFF4C0' "
      "text_color='#202020'/></WIDGET></WINDOW></SKIN>",
      [&] {
        GUI::Widgets::CTooltipBase::SetTipControlFactory([&tip](platform::gui::UiThread& thread, std::uint32_t) {
          return std::make_unique<CKeptTip>(thread, &tip);
        });
      },
      [&] {
        GUI::Widgets::CTooltipBase::SetTipControlFactory({});
        GUI::IWindow* window = s.f->ui.windows["w"];
        if (window != nullptr && window->HasHandle())
          content = GUI::FindWindow(window->GetHandle());
      }));
  EXPECT_TRUE(s.loaded) << s.f->log.Lines(0);
  ASSERT_NE(content, nullptr);
  ASSERT_NE(tip, nullptr) << "the skin's tooltip made its tip when the window opened";
  unsigned long native = 0;
  ASSERT_TRUE(s.On([&] { native = static_cast<unsigned long>(s.backend->nativeWindow(content->handle())); }));
  ASSERT_TRUE(WaitMapped(s.peer, native));
  ASSERT_TRUE(s.On([&] { content->warpPointer(60, 30); }));
  // The pointer's motion reaches the widget's host, which relays it to the
  // tip; should the motion come first, the same move is relayed again.
  bool shown = false;
  for (int i = 0; i < 250 && !shown; ++i) {
    s.On([&] {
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
      s.backend->sync();
    });
    if (!shown)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(shown);
  // The skin window and the tip, read from the screen until the tip painted.
  const int width = 320, height = 160;
  const platform::gui::SharedImage shot =
      GrabWindow(s.peer, DefaultRootWindow(s.peer), width, height, [&](const platform::gui::SharedImage& i) {
        for (int y = 0; y < height; ++y)
          for (int x = 0; x < width; ++x)
            if (RgbAt(i, x, y) == 0xFFF4C0u)
              return true;
        return false;
      });
  ASSERT_FALSE(shot.isEmpty());
  EXPECT_EQ(RgbAt(shot, 30, 40), 0x304050u) << "the skin window's content";
  int tipPixels = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      tipPixels += RgbAt(shot, x, y) == 0xFFF4C0u ? 1 : 0;
  EXPECT_GT(tipPixels, 200) << "the tip in its background colour";
  EXPECT_TRUE(SaveScreenshot(shot, "skin-tooltip.png"));
}

} // namespace
} // namespace Wicker::AppEngine::Testing
