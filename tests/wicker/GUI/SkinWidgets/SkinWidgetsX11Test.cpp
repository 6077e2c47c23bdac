// A skin's knobs, meter and button bound to wrenfold's parameters, the
// parameters seen by a recording VST2 host through their adapters, in an
// editor under a private X server: an XTest drag on a knob moves its
// parameter and the host sees begin, automation and end, as for a wheel
// notch on the knob and a click on the button; the screenshot
// goes to <build>/screenshots/wicker-skin-widgets.png for review.
#include "SkinArtwork.h"
#include "X11TestSupport.h"

#include "CViriro.h"
#include "Wicker/GUI/CLightWidgetAdapter.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageParamButton.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageParamKnob.h"
#include "Wicker/Graphics/CColorDrawer.h"
#include "WickerExt/VSTPlugin/CVSTParamAdapter.h"

#include <platform/gui/PngWriter.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace Wicker;
using DataModel::GUIWidgets::CGUIImageParamButton;
using DataModel::GUIWidgets::CGUIImageParamKnob;
using DataModel::GUIWidgets::CGUIImageParamMeter;
using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;
using Testing::MakeButtonStrip;
using Testing::MakeKnobStrip;
using Testing::MakeMeterStrip;

constexpr const char* kEditorClass = "WickerSkinWidgetsX11Editor";
enum Param { kGain = 0, kWet = 2, kDelay = 3, kShape = 7 };

/// What a VST2 host hears of the parameters.
struct CHost : WickerExt::VSTPlugin::IVSTParamHost {
  void OnParamChanged(int index, float, bool automate) override {
    Add((automate ? "automate " : "change ") + std::to_string(index));
  }
  void OnParamBeginEdit(int index) override { Add("begin " + std::to_string(index)); }
  void OnParamEndEdit(int index) override { Add("end " + std::to_string(index)); }
  void Add(std::string entry) {
    std::lock_guard lock(mutex);
    if (log.empty() || log.back() != entry) // runs of automation as one entry
      log.push_back(std::move(entry));
  }
  std::vector<std::string> Log() {
    std::lock_guard lock(mutex);
    return log;
  }
  std::mutex mutex;
  std::vector<std::string> log;
};

/// wrenfold's parameters, each with its host adapter.
struct CPlugin {
  explicit CPlugin(CHost& host) {
    const auto& infos = PluginsFilters::GetViriroParamInfos();
    for (int i = 0; i < int(infos.GetCount()); ++i) {
      params.push_back(std::make_unique<Audio::Plugin::CPluginParameter>(infos.GetItem(i)));
      params.back()->SetValue(infos.GetItem(i).GetDefault());
      adapters.push_back(std::make_unique<WickerExt::VSTPlugin::CVSTParamAdapter>(&host, *params.back(), nullptr, i));
    }
  }
  std::vector<std::unique_ptr<Audio::Plugin::CPluginParameter>> params;
  std::vector<std::unique_ptr<WickerExt::VSTPlugin::CVSTParamAdapter>> adapters;
};

/// The editor's widgets over the plug-in's adapters.
struct CSkin {
  explicit CSkin(CPlugin& plugin) {
    auto* drawer = new Graphics::CColorDrawer({34, 36, 40}, true);
    drawer->SetSize(Core::C2DSize(300, 120));
    root = std::make_unique<GUI::LightWidgets::CGraphicsLightWidget>(drawer, 1);
    knobStrip.reset(MakeKnobStrip(64, 64));
    const int knobs[] = {kGain, kWet, kDelay};
    for (int i = 0; i < 3; ++i) {
      auto* knob = new CGUIImageParamKnob(plugin.adapters[knobs[i]].get());
      knob->GetKnobGraphics().SetImagesCount(64);
      for (int s = 0; s < 5; ++s)
        knob->GetKnobGraphics().SetStateImage(s, knobStrip.get(), nullptr);
      knob->GetKnobGraphics().FitSizeToImages();
      knob->SetPosition({16 + 76 * i, 16});
      root->AddChild(knob, true);
      this->knobs.push_back(knob);
    }
    meterStrip.reset(MakeMeterStrip(14, 88, 10));
    meter = new CGUIImageParamMeter(plugin.adapters[kWet].get());
    meter->GetMeterGraphics().SetImagesCount(10);
    meter->GetMeterGraphics().SetStateImage(0, meterStrip.get(), nullptr);
    meter->GetMeterGraphics().SetStateImage(1, meterStrip.get(), nullptr);
    meter->GetMeterGraphics().FitSizeToImages();
    meter->SetPosition({250, 16});
    root->AddChild(meter, true);
    buttonStrip.reset(MakeButtonStrip(64, 20, 2));
    button = new CGUIImageParamButton(plugin.adapters[kShape].get());
    for (int s = 0; s < 5; ++s)
      button->GetButtonGraphics().SetStateImage(s, buttonStrip.get(), nullptr);
    button->GetButtonGraphics().FitSizeToImages();
    button->SetPosition({16, 90});
    root->AddChild(button, true);
  }
  std::unique_ptr<Graphics::CDIBBitmap> knobStrip, meterStrip, buttonStrip;
  std::unique_ptr<GUI::LightWidgets::CGraphicsLightWidget> root;
  std::vector<CGUIImageParamKnob*> knobs;
  CGUIImageParamMeter* meter = nullptr;
  CGUIImageParamButton* button = nullptr;
};

TEST(SkinWidgetsX11, AnXTestDragOnAKnobIsOneHostGesture) {
  using namespace platform::gui;
  using namespace platform::gui::test;
  ASSERT_TRUE(privateServer());
  std::string error;
  auto hostWindow = EditorHostWindow::create(340, 160, "skin widgets", error);
  ASSERT_TRUE(hostWindow) << error;
  ASSERT_TRUE(hostWindow->hasXTest());
  CHost host;
  CPlugin plugin(host);
  X11Ui x;
  std::unique_ptr<CSkin> skin;
  std::unique_ptr<GUI::CLightWidgetAdapter> adapter;
  platform::gui::Window* editor = nullptr;
  unsigned long native = 0;
  ASSERT_TRUE(x.run([&] {
    ClassRegistry::add({kEditorClass, 0, 0xFF202020u});
    CreateParams p;
    p.className = kEditorClass;
    p.style = ws::kVisible;
    p.bounds = Rect::ofSize(0, 0, 340, 160);
    p.rootKind = RootKind::Embedded;
    p.nativeParent = hostWindow->windowId();
    editor = platform::gui::Window::create(*x.ui(), p);
    ASSERT_NE(editor, nullptr);
    skin = std::make_unique<CSkin>(plugin);
    adapter = std::make_unique<GUI::CLightWidgetAdapter>(skin->root.get(), false);
    adapter->SetPosition(Core::C2DPoint(20, 20));
    ASSERT_TRUE(adapter->CreateNativeWindow(GUI::CWidgetAdapter::FindOrCreate(editor->handle())));
    native = static_cast<unsigned long>(x.backend().nativeWindow(editor->handle()));
  }));
  ASSERT_NE(native, 0u);
  hostWindow->pump();

  // The Wet knob (50 %, frame 32): press at its centre, 20 px up in steps, release.
  const int kx = 20 + 16 + 76 + 32, ky = 20 + 16 + 32;
  ASSERT_TRUE(hostWindow->moveTo(native, kx, ky));
  hostWindow->pump();
  hostWindow->press(1);
  for (int dy = 2; dy <= 20; dy += 2) {
    ASSERT_TRUE(hostWindow->moveTo(native, kx, ky - dy));
    hostWindow->pump();
  }
  hostWindow->release(1);
  EXPECT_TRUE(waitUntil([&] {
    hostWindow->pump();
    std::vector<std::string> log = host.Log();
    return !log.empty() && log.back() == "end 2";
  })) << testing::PrintToString(host.Log());
  EXPECT_EQ(host.Log(), (std::vector<std::string>{"begin 2", "automate 2", "end 2"}));
  // 20 of 60 pixels over 64 frames: a third of the range up, to the nearest frame.
  const double wet = plugin.params[kWet]->GetValue();
  EXPECT_NEAR(wet, 50 + 100.0 / 3, 100.0 / 63);
  int meterFrame = -1, knobFrame = -1;
  ASSERT_TRUE(x.run([&] {
    meterFrame = skin->meter->GetMeterGraphics().GetDrawer().GetFrameIndex();
    knobFrame = skin->knobs[1]->GetKnobGraphics().GetDrawer().GetFrameIndex();
  }));
  EXPECT_EQ(knobFrame, int(wet / 100 * 63 + 0.5));
  EXPECT_EQ(meterFrame, int(wet / 100 * 9 + 0.5));       // the meter over the same parameter follows, in its 10 frames
  EXPECT_DOUBLE_EQ(plugin.params[kGain]->GetValue(), 0); // the other knobs untouched

  // The wheel goes to the focused knob: one notch up is one of its 64 frames, one gesture.
  hostWindow->click(4);
  EXPECT_TRUE(waitUntil([&] {
    hostWindow->pump();
    return host.Log().size() >= 6;
  })) << testing::PrintToString(host.Log());
  EXPECT_EQ(host.Log(), (std::vector<std::string>{"begin 2", "automate 2", "end 2", "begin 2", "automate 2", "end 2"}));
  EXPECT_NEAR(plugin.params[kWet]->GetValue(), wet + 100.0 / 63, 1e-9);

  // A click on the button steps Shape to its second value.
  ASSERT_TRUE(hostWindow->moveTo(native, 20 + 16 + 30, 20 + 90 + 10));
  hostWindow->pump();
  hostWindow->click(1);
  EXPECT_TRUE(waitUntil([&] {
    hostWindow->pump();
    return host.Log().back() == "end 7";
  })) << testing::PrintToString(host.Log());
  EXPECT_DOUBLE_EQ(plugin.params[kShape]->GetValue(), 1);

  Capture c;
  EXPECT_TRUE(waitUntil([&] {
    hostWindow->pump();
    return hostWindow->capture(native, c) && c.width >= 320 && c.height >= 140;
  }));
  if (c.width > 0) {
    SharedImage shot = SharedImage::allocate(c.width, c.height);
    for (int py = 0; py < c.height; ++py)
      for (int px = 0; px < c.width; ++px)
        shot.row(py)[px] = c.at(px, py) | 0xFF000000u;
    std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
    EXPECT_TRUE(writePngFile(PixelView::of(shot), std::string(LMX_SCREENSHOT_DIR) + "/wicker-skin-widgets.png"));
  }
  ASSERT_TRUE(x.run([&] {
    adapter.reset();
    skin.reset();
    editor->destroy();
    GUI::CWidgetAdapter::CollectGone();
  }));
  x.stop();
}

} // namespace
