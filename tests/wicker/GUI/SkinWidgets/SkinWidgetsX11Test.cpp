// A skin's knobs, meter and button bound to wrenfold's parameters, the
// parameters seen by a recording VST2 host through their adapters, in an
// editor under a private X server: an XTest drag on a knob moves its
// parameter and the host sees begin, automation and end, as for a wheel
// notch on the knob and a click on the button; the screenshot
// goes to <build>/screenshots/wicker-skin-widgets.png for review.
#include "SkinArtwork.h"
#include "SkinWidgetsX11Support.h"
#include "X11TestSupport.h"

#include "CViriro.h"
#include "Wicker/GUI/CLightWidgetAdapter.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageParamButton.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageActionButton.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageParamDropDownList.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageParamJoystick.h"
#include "Wicker/GUI/SkinWidgets/CGUIInvisibleControls.h"
#include "Wicker/GUI/SkinWidgets/CGUIXYZoomSelector.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageGroupBox.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageParamKnob.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageParamLinearMeter.h"
#include "Wicker/GUI/SkinWidgets/CSkinLinearParamSlider.h"
#include "Wicker/Graphics/CColorDrawer.h"
#include "WickerExt/VSTPlugin/CVSTParamAdapter.h"

#include <platform/gui/PngWriter.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Wicker;
using DataModel::GUIWidgets::CGUIImageActionButton;
using DataModel::GUIWidgets::CGUIImageGroupBox;
using DataModel::GUIWidgets::CGUIImageParamButton;
using DataModel::GUIWidgets::CGUIImageParamDropDownList;
using DataModel::GUIWidgets::CGUIImageParamJoystick;
using DataModel::GUIWidgets::CGUIImageParamKnob;
using DataModel::GUIWidgets::CGUIImageParamLinearMeter;
using DataModel::GUIWidgets::CGUIImageParamMeter;
using DataModel::GUIWidgets::CGUIInvisibleParamToggleSwitch;
using DataModel::GUIWidgets::CGUIXYZoomSelector;
using DataModel::GUIWidgets::CSkinLinearParamSlider;
using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;
using Testing::MakeButtonStrip;
using Testing::MakeKnobStrip;
using Testing::MakeMeterStrip;

constexpr const char* kEditorClass = "WickerSkinWidgetsX11Editor";
using Testing::CHost;
using Testing::CPlugin;
using Testing::kDelay;
using Testing::kGain;
using Testing::kShape;
using Testing::kWet;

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

/// Sliders and bar meters in a group box: a horizontal slider and a
/// segmented meter over Wet, a vertical slider and a horizontal bar over
/// Delay.
struct CLinearSkin {
  explicit CLinearSkin(CPlugin& plugin) {
    auto* drawer = new Graphics::CColorDrawer({34, 36, 40}, true);
    drawer->SetSize(Core::C2DSize(320, 220));
    root = std::make_unique<GUI::LightWidgets::CGraphicsLightWidget>(drawer, 1);
    box = new CGUIImageGroupBox;
    for (int i = 0; i < 9; ++i) {
      Keep(Testing::MakeFramePiece(8, i));
      box->GetBoxGraphics().SetPieceImage(i, images.back().get(), nullptr);
    }
    box->SetSize(Core::C2DSize(304, 204));
    box->SetPosition({8, 8});
    root->AddChild(box, true);
    wetSlider = MakeSlider(plugin.adapters[kWet].get(), true, 200, {24, 24});
    delaySlider = MakeSlider(plugin.adapters[kDelay].get(), false, 120, {24, 64});
    wetMeter = MakeMeter(plugin.adapters[kWet].get(), false, Testing::MakeSegmentBar(16, 120, false),
                         Testing::MakeSegmentBar(16, 120, true), {80, 70});
    delayBar = MakeMeter(plugin.adapters[kDelay].get(), true, Testing::MakeGroove(180, 10, false),
                         Testing::MakeGroove(180, 10, true), {120, 120});
  }
  Graphics::CDIBBitmap* Keep(Graphics::CDIBBitmap* image) {
    images.emplace_back(image);
    return image;
  }
  template <int N> void FillTrack(DataModel::GUIWidgets::TGUISkinParamLinearMeterGraphics<N>& g,
                                  Graphics::CDIBBitmap* normal, Graphics::CDIBBitmap* lit) {
    for (int s = 0; s < N; ++s) {
      g.GetTrackNormalImages().SetImage(s, normal, nullptr);
      g.GetTrackSelectedImages().SetImage(s, lit, nullptr);
    }
  }
  CSkinLinearParamSlider* MakeSlider(DataModel::ICaptureParam* param, bool horizontal, int length, Core::C2DPoint at) {
    auto* slider = new CSkinLinearParamSlider(param);
    slider->SetOrientation(horizontal);
    auto& g = slider->GetSliderGraphics();
    const int w = horizontal ? length : 10, h = horizontal ? 10 : length;
    FillTrack(g, Keep(Testing::MakeGroove(w, h, false)), Keep(Testing::MakeGroove(w, h, true)));
    Graphics::CDIBBitmap* thumb = Keep(Testing::MakeThumb(horizontal ? 15 : 26, horizontal ? 26 : 15, horizontal));
    for (int s = 0; s < 4; ++s)
      g.GetThumbImages().SetImage(s, thumb, nullptr);
    g.FitSizeToImages();
    slider->SetPosition(at);
    root->AddChild(slider, true);
    return slider;
  }
  CGUIImageParamLinearMeter* MakeMeter(DataModel::IConstCaptureParam* param, bool horizontal,
                                       Graphics::CDIBBitmap* normal, Graphics::CDIBBitmap* lit, Core::C2DPoint at) {
    auto* meter = new CGUIImageParamLinearMeter(param);
    meter->GetMeterGraphics().SetHorizontal(horizontal);
    FillTrack(meter->GetMeterGraphics(), Keep(normal), Keep(lit));
    meter->GetMeterGraphics().FitSizeToImages();
    meter->SetPosition(at);
    root->AddChild(meter, true);
    return meter;
  }
  std::vector<std::unique_ptr<Graphics::CDIBBitmap>> images;
  std::unique_ptr<GUI::LightWidgets::CGraphicsLightWidget> root;
  CGUIImageGroupBox* box = nullptr;
  CSkinLinearParamSlider* wetSlider = nullptr;
  CSkinLinearParamSlider* delaySlider = nullptr;
  CGUIImageParamLinearMeter* wetMeter = nullptr;
  CGUIImageParamLinearMeter* delayBar = nullptr;
};

/// A background that counts its paints.
class CCountingDrawer : public Graphics::CColorDrawer {
public:
  CCountingDrawer() : CColorDrawer({34, 36, 40}, true) {}
  void Draw(Graphics::IDrawSurface& surface) override {
    draws.fetch_add(1, std::memory_order_relaxed);
    CColorDrawer::Draw(surface);
  }
  std::atomic<int> draws{0};
};

/// One segmented meter over Wet on a background that counts the paints.
struct CMeterSkin {
  explicit CMeterSkin(CPlugin& plugin) {
    background = new CCountingDrawer;
    background->SetSize(Core::C2DSize(100, 160));
    root = std::make_unique<GUI::LightWidgets::CGraphicsLightWidget>(background, 1);
    normal.reset(Testing::MakeSegmentBar(16, 120, false));
    lit.reset(Testing::MakeSegmentBar(16, 120, true));
    meter = new CGUIImageParamLinearMeter(plugin.adapters[kWet].get());
    for (int s = 0; s < 2; ++s) {
      meter->GetMeterGraphics().GetTrackNormalImages().SetImage(s, normal.get(), nullptr);
      meter->GetMeterGraphics().GetTrackSelectedImages().SetImage(s, lit.get(), nullptr);
    }
    meter->GetMeterGraphics().FitSizeToImages();
    meter->SetPosition({20, 20});
    root->AddChild(meter, true);
  }
  std::unique_ptr<Graphics::CDIBBitmap> normal, lit;
  CCountingDrawer* background = nullptr; // owned by the root
  std::unique_ptr<GUI::LightWidgets::CGraphicsLightWidget> root;
  CGUIImageParamLinearMeter* meter = nullptr;
};

/// A drop-down list over Shape beside a stepping button over it that shows
/// the value (its second frame lit for Triangle).
struct CMenuSkin {
  explicit CMenuSkin(CPlugin& plugin) {
    auto* drawer = new Graphics::CColorDrawer({34, 36, 40}, true);
    drawer->SetSize(Core::C2DSize(260, 100));
    root = std::make_unique<GUI::LightWidgets::CGraphicsLightWidget>(drawer, 1);
    normal.reset(Testing::MakeGroove(90, 24, false));
    lit.reset(Testing::MakeGroove(90, 24, true));
    list = new CGUIImageParamDropDownList(plugin.adapters[kShape].get());
    for (int s = 0; s < 4; ++s)
      list->GetButtonGraphics().SetImage(s, normal.get(), nullptr);
    list->GetButtonGraphics().SetImage(4, lit.get(), nullptr);
    list->GetButtonGraphics().FitSizeToImages();
    list->SetPosition({16, 16});
    root->AddChild(list, true);
    buttonStrip.reset(MakeButtonStrip(64, 24, 2));
    shown = new CGUIImageParamButton(plugin.adapters[kShape].get());
    for (int s = 0; s < 5; ++s)
      shown->GetButtonGraphics().SetStateImage(s, buttonStrip.get(), nullptr);
    shown->GetButtonGraphics().FitSizeToImages();
    shown->SetPosition({130, 16});
    root->AddChild(shown, true);
  }
  std::unique_ptr<Graphics::CDIBBitmap> normal, lit, buttonStrip;
  std::unique_ptr<GUI::LightWidgets::CGraphicsLightWidget> root;
  CGUIImageParamDropDownList* list = nullptr;
  CGUIImageParamButton* shown = nullptr;
};

/// An action button over a counting action with an invisible toggle over
/// Shape laid on a picture beside it; a joystick over Wet (x) and Delay (y)
/// on a panel, margins 10; a zoom selector over four view parameters of its
/// own on a panel.
struct CPadsSkin {
  struct CCounter : Core::ICommand {
    void Execute() override { ++runs; }
    int runs = 0;
  };
  explicit CPadsSkin(CPlugin& plugin) {
    auto* drawer = new Graphics::CColorDrawer({34, 36, 40}, true);
    drawer->SetSize(Core::C2DSize(340, 200));
    root = std::make_unique<GUI::LightWidgets::CGraphicsLightWidget>(drawer, 1);
    normal.reset(Testing::MakeGroove(90, 24, false));
    lit.reset(Testing::MakeGroove(90, 24, true));
    counter = new CCounter;
    action = std::make_unique<DataModel::Objects::CAction>(counter, true);
    button = new CGUIImageActionButton(action.get());
    for (int s = 0; s < 4; ++s)
      button->GetButtonGraphics().SetImage(s, normal.get(), nullptr);
    button->GetButtonGraphics().SetImage(4, lit.get(), nullptr);
    button->GetButtonGraphics().FitSizeToImages();
    button->SetPosition({16, 16});
    root->AddChild(button, true);
    Panel({130, 16}, {90, 24}, {60, 62, 70});
    toggle = new CGUIInvisibleParamToggleSwitch(plugin.adapters[kShape].get());
    toggle->SetPosition({130, 16});
    toggle->SetSize({90, 24});
    root->AddChild(toggle, true);
    Panel({16, 56}, {120, 120}, {24, 26, 30});
    handle.reset(Testing::MakeThumb(21, 21, true));
    stick = new CGUIImageParamJoystick(plugin.adapters[kWet].get(), plugin.adapters[kDelay].get());
    stick->SetFineEditEnabled(false);
    for (int s = 0; s < 5; ++s)
      stick->GetJoystickGraphics().SetHandleImage(s, handle.get(), nullptr);
    stick->GetJoystickGraphics().SetHMargin(10);
    stick->GetJoystickGraphics().SetVMargin(10);
    stick->SetSize({120, 120});
    stick->SetPosition({16, 56});
    root->AddChild(stick, true);
    Panel({160, 56}, {160, 120}, {24, 26, 30});
    for (auto* p : {&xZoom, &yZoom}) {
      p->GetEditableInfo().SetMax(16);
      p->GetEditableInfo().SetMin(1);
      p->GetEditableInfo().SetDefault(1);
      p->SetValue(1);
    }
    selector = new CGUIXYZoomSelector(&px, &py, &xZoom, &yZoom, &xOffset, &yOffset);
    selector->GetSelectorGraphics().GetBand().SetColor({255, 255, 255});
    selector->SetSize({160, 120});
    selector->SetPosition({160, 56});
    root->AddChild(selector, true);
  }
  void Panel(Core::C2DPoint at, Core::C2DSize size, Graphics::CByteColor color) {
    auto* panel = new Graphics::CColorDrawer(color, false);
    panel->SetSize(size);
    auto* widget = new GUI::LightWidgets::CGraphicsLightWidget(panel, 1);
    widget->SetPosition(at);
    root->AddChild(widget, true);
  }
  std::unique_ptr<Graphics::CDIBBitmap> normal, lit, handle;
  // The action and the parameters outlive the widgets bound to them.
  CCounter* counter = nullptr;
  std::unique_ptr<DataModel::Objects::CAction> action;
  DataModel::Objects::CCaptureParam px, py, xZoom, yZoom, xOffset, yOffset;
  std::unique_ptr<GUI::LightWidgets::CGraphicsLightWidget> root;
  CGUIImageActionButton* button = nullptr;
  CGUIInvisibleParamToggleSwitch* toggle = nullptr;
  CGUIImageParamJoystick* stick = nullptr;
  CGUIXYZoomSelector* selector = nullptr;
};

/// A skin in an editor window embedded in a host's window under the
/// private X server, the root at (20, 20); the caller drives it, then
/// takes the screenshot.
template <class TSkin> struct CEditorScene {
  CEditorScene(int width, int height) : width(width), height(height), plugin(hostLog) {}
  /// Fatal failures of its own; check HasFatalFailure after.
  void Open() {
    using namespace platform::gui;
    using namespace platform::gui::test;
    ASSERT_TRUE(privateServer());
    std::string error;
    host = EditorHostWindow::create(width, height, "skin widgets", error);
    ASSERT_TRUE(host) << error;
    ASSERT_TRUE(host->hasXTest());
    x = std::make_unique<X11Ui>();
    ASSERT_TRUE(x->run([&] {
      ClassRegistry::add({kEditorClass, 0, 0xFF202020u});
      CreateParams p;
      p.className = kEditorClass;
      p.style = ws::kVisible;
      p.bounds = Rect::ofSize(0, 0, width, height);
      p.rootKind = RootKind::Embedded;
      p.nativeParent = host->windowId();
      editor = platform::gui::Window::create(*x->ui(), p);
      ASSERT_NE(editor, nullptr);
      skin = std::make_unique<TSkin>(plugin);
      adapter = std::make_unique<GUI::CLightWidgetAdapter>(skin->root.get(), false);
      adapter->SetPosition(Core::C2DPoint(20, 20));
      ASSERT_TRUE(adapter->CreateNativeWindow(GUI::CWidgetAdapter::FindOrCreate(editor->handle())));
      native = static_cast<unsigned long>(x->backend().nativeWindow(editor->handle()));
    }));
    ASSERT_NE(native, 0u);
    host->pump();
  }
  /// Waits for `done` to hold of the host's log, pumping the host window.
  bool WaitForLog(const std::function<bool(const std::vector<std::string>&)>& done) {
    return platform::gui::test::waitUntil([&] {
      host->pump();
      return done(hostLog.Log());
    });
  }
  /// <build>/screenshots/<file>, once the picture is whole and `ready`
  /// holds of it (the last change painted).
  void Screenshot(const char* file, const std::function<bool(const Capture&)>& ready = {}) {
    using namespace platform::gui;
    Capture c;
    EXPECT_TRUE(test::waitUntil([&] {
      host->pump();
      return host->capture(native, c) && c.width >= width - 20 && c.height >= height - 20 && (!ready || ready(c));
    }));
    if (c.width == 0)
      return;
    SharedImage shot = SharedImage::allocate(c.width, c.height);
    for (int py = 0; py < c.height; ++py)
      for (int px = 0; px < c.width; ++px)
        shot.row(py)[px] = c.at(px, py) | 0xFF000000u;
    std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
    EXPECT_TRUE(writePngFile(PixelView::of(shot), std::string(LMX_SCREENSHOT_DIR) + "/" + file));
  }
  ~CEditorScene() {
    if (x == nullptr)
      return;
    if (editor != nullptr) {
      EXPECT_TRUE(x->run([&] {
        adapter.reset();
        skin.reset();
        editor->destroy();
        GUI::CWidgetAdapter::CollectGone();
      }));
    }
    x->stop();
  }

  int width, height;
  CHost hostLog;
  CPlugin plugin;
  std::unique_ptr<platform::gui::test::X11Ui> x; // once the server runs
  std::unique_ptr<EditorHostWindow> host;
  std::unique_ptr<TSkin> skin;
  std::unique_ptr<GUI::CLightWidgetAdapter> adapter;
  platform::gui::Window* editor = nullptr;
  unsigned long native = 0;
};

TEST(SkinWidgetsX11, AnXTestDragOnAKnobIsOneHostGesture) {
  CEditorScene<CSkin> e(340, 160);
  e.Open();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  // The Wet knob (50 %, frame 32): press at its centre, 20 px up in steps, release.
  const int kx = 20 + 16 + 76 + 32, ky = 20 + 16 + 32;
  ASSERT_TRUE(e.host->moveTo(e.native, kx, ky));
  e.host->pump();
  e.host->press(1);
  for (int dy = 2; dy <= 20; dy += 2) {
    ASSERT_TRUE(e.host->moveTo(e.native, kx, ky - dy));
    e.host->pump();
  }
  e.host->release(1);
  EXPECT_TRUE(platform::gui::test::waitUntil([&] {
    e.host->pump();
    std::vector<std::string> log = e.hostLog.Log();
    return !log.empty() && log.back() == "end 2";
  })) << testing::PrintToString(e.hostLog.Log());
  EXPECT_EQ(e.hostLog.Log(), (std::vector<std::string>{"begin 2", "automate 2", "end 2"}));
  // 20 of 60 pixels over 64 frames: a third of the range up, to the nearest frame.
  const double wet = e.plugin.params[kWet]->GetValue();
  EXPECT_NEAR(wet, 50 + 100.0 / 3, 100.0 / 63);
  int meterFrame = -1, knobFrame = -1;
  ASSERT_TRUE(e.x->run([&] {
    meterFrame = e.skin->meter->GetMeterGraphics().GetDrawer().GetFrameIndex();
    knobFrame = e.skin->knobs[1]->GetKnobGraphics().GetDrawer().GetFrameIndex();
  }));
  EXPECT_EQ(knobFrame, int(wet / 100 * 63 + 0.5));
  EXPECT_EQ(meterFrame, int(wet / 100 * 9 + 0.5)); // the meter over the same parameter follows, in its 10 frames
  EXPECT_DOUBLE_EQ(e.plugin.params[kGain]->GetValue(), 0); // the other knobs untouched

  // The wheel goes to the focused knob: one notch up is one of its 64 frames, one gesture.
  e.host->click(4);
  EXPECT_TRUE(platform::gui::test::waitUntil([&] {
    e.host->pump();
    return e.hostLog.Log().size() >= 6;
  })) << testing::PrintToString(e.hostLog.Log());
  EXPECT_EQ(e.hostLog.Log(),
            (std::vector<std::string>{"begin 2", "automate 2", "end 2", "begin 2", "automate 2", "end 2"}));
  EXPECT_NEAR(e.plugin.params[kWet]->GetValue(), wet + 100.0 / 63, 1e-9);

  // A click on the button steps Shape to its second value.
  ASSERT_TRUE(e.host->moveTo(e.native, 20 + 16 + 30, 20 + 90 + 10));
  e.host->pump();
  e.host->click(1);
  EXPECT_TRUE(platform::gui::test::waitUntil([&] {
    e.host->pump();
    return e.hostLog.Log().back() == "end 7";
  })) << testing::PrintToString(e.hostLog.Log());
  EXPECT_DOUBLE_EQ(e.plugin.params[kShape]->GetValue(), 1);

  e.Screenshot("wicker-skin-widgets.png");
}

TEST(SkinWidgetsX11, AnXTestDragOnASliderIsOneHostGestureAndTheMeterFollows) {
  CEditorScene<CLinearSkin> e(360, 260);
  e.Open();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  // Wet at 50 %: the 15-pixel thumb at x 100 of the slider (bar at 7,
  // 200 long), its middle in the window at 20 + 24 + 107.
  Core::C2DPoint thumb;
  ASSERT_TRUE(e.x->run([&] { thumb = e.skin->wetSlider->GetSliderGraphics().GetThumbPosition(); }));
  EXPECT_EQ(thumb, Core::C2DPoint(100, 0));
  const int sx = 20 + 24 + 107, sy = 20 + 24 + 13;
  ASSERT_TRUE(e.host->moveTo(e.native, sx, sy));
  e.host->pump();
  e.host->press(1);
  for (int dx = 5; dx <= 50; dx += 5) {
    ASSERT_TRUE(e.host->moveTo(e.native, sx + dx, sy + (dx % 10 == 0 ? 2 : 0))); // a wobble across the axis
    e.host->pump();
  }
  e.host->release(1);
  EXPECT_TRUE(e.WaitForLog([](const std::vector<std::string>& log) { return !log.empty() && log.back() == "end 2"; }))
      << testing::PrintToString(e.hostLog.Log());
  EXPECT_EQ(e.hostLog.Log(), (std::vector<std::string>{"begin 2", "automate 2", "end 2"}));
  // 50 of the bar's 200 pixels: a quarter of the range.
  EXPECT_NEAR(e.plugin.params[kWet]->GetValue(), 75, 1e-6);
  float meter = -1;
  ASSERT_TRUE(e.x->run([&] {
    meter = e.skin->wetMeter->GetMeterGraphics().GetTrack().GetValue();
    thumb = e.skin->wetSlider->GetSliderGraphics().GetThumbPosition();
  }));
  EXPECT_FLOAT_EQ(meter, 0.75f);
  EXPECT_EQ(thumb, Core::C2DPoint(149, 0)); // the thumb went along with the pointer

  // A press on the bar 40 pixels into it jumps Wet to 20 %, in one more gesture.
  ASSERT_TRUE(e.host->moveTo(e.native, 20 + 24 + 7 + 40, sy));
  e.host->pump();
  e.host->click(1);
  EXPECT_TRUE(e.WaitForLog([](const std::vector<std::string>& log) { return log.size() >= 6; }))
      << testing::PrintToString(e.hostLog.Log());
  EXPECT_EQ(e.hostLog.Log(),
            (std::vector<std::string>{"begin 2", "automate 2", "end 2", "begin 2", "automate 2", "end 2"}));
  EXPECT_NEAR(e.plugin.params[kWet]->GetValue(), 20, 1e-6);
  // Back to 60 % for the picture: the segmented meter three fifths lit.
  ASSERT_TRUE(e.host->moveTo(e.native, 20 + 24 + 7 + 120, sy));
  e.host->pump();
  e.host->click(1);
  EXPECT_TRUE(e.WaitForLog([](const std::vector<std::string>& log) { return log.size() >= 9; }));
  EXPECT_NEAR(e.plugin.params[kWet]->GetValue(), 60, 1e-6);
  // Taken once the bar is lit at its middle (orange, red above 200).
  e.Screenshot("wicker-skin-linear-widgets.png",
               [&](const Capture& c) { return (c.at(20 + 24 + 7 + 100, sy) >> 16 & 255) > 200; });
}

// Wet written about a thousand times a second from another thread, as a
// plug-in's processing would: with a refresh time the editor paints at most
// at that rate (generous bounds for a loaded machine), and the last value
// written always reaches the screen. Without one it paints at every pass of
// the loop that finds a change; that count is only reported.
TEST(SkinWidgetsX11, AMeterFedFromAnotherThreadPaintsAtMostAtTheRefreshRate) {
  for (const int refreshMs : {0, 50}) {
    SCOPED_TRACE(refreshMs);
    CEditorScene<CMeterSkin> e(140, 200);
    e.Open();
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_TRUE(e.x->run([&] { e.adapter->SetRefreshTime(refreshMs); }));
    // Let the first paints settle before counting.
    ASSERT_TRUE(platform::gui::test::waitUntil([&] { return e.skin->background->draws.load() > 0; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto& wet = *e.plugin.params[kWet];
    const int before = e.skin->background->draws.load();
    const auto start = std::chrono::steady_clock::now();
    std::thread writer([&] {
      for (int i = 0; i < 1000; ++i) {
        wet.SetValue(i % 60); // never above 60 %: the top segment stays dark
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      wet.SetValue(100);
    });
    writer.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The top segment of the bar (red, lit only near the top of the range).
    const int tx = 20 + 20 + 8, ty = 20 + 20 + 5;
    platform::vst2::host::Capture c;
    EXPECT_TRUE(platform::gui::test::waitUntil([&] {
      e.host->pump();
      return e.host->capture(e.native, c) && c.width > tx && c.height > ty && (c.at(tx, ty) >> 16 & 255) > 200;
    })) << "the last value was not painted";
    const int paints = e.skin->background->draws.load() - before;
    std::printf("refresh time %d ms: %d paints in %.2f s (%.0f per second) for 1000 writes\n", refreshMs, paints,
                seconds, paints / seconds);
    testing::Test::RecordProperty("paints_per_second_refresh_" + std::to_string(refreshMs),
                                  static_cast<int>(paints / seconds));
    if (refreshMs > 0) {
      const double rate = 1000.0 / refreshMs;
      EXPECT_LE(paints, 1.5 * rate * seconds + 5);
      EXPECT_GE(paints, 2); // it kept painting while the values changed
    }
  }
}

TEST(SkinWidgetsX11, AnXTestChoiceInTheDropDownMenuSetsItsParameter) {
  CEditorScene<CMenuSkin> e(300, 140);
  e.Open();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  EXPECT_DOUBLE_EQ(e.plugin.params[kShape]->GetValue(), 0);
  // A click on the list opens the drawn menu with its top left at the
  // list's centre: Sine (checked), then Triangle, 20 pixels each below a
  // 1-pixel border.
  const int cx = 20 + 16 + 45, cy = 20 + 16 + 12;
  ASSERT_TRUE(e.host->moveTo(e.native, cx, cy));
  e.host->pump();
  e.host->click(1);
  bool open = false;
  EXPECT_TRUE(platform::gui::test::waitUntil([&] {
    e.host->pump();
    EXPECT_TRUE(e.x->run([&] { open = e.skin->list->GetListAction().IsRunning(); }));
    return open;
  }));
  ASSERT_TRUE(open);
  // The open menu's own window, for a picture of it.
  unsigned long popup = 0;
  ASSERT_TRUE(e.x->run([&] {
    for (platform::gui::Window* root : e.x->ui()->tree().roots())
      if (root->rootKind() == platform::gui::RootKind::Popup)
        popup = static_cast<unsigned long>(e.x->backend().nativeWindow(root->handle()));
  }));
  EXPECT_NE(popup, 0u);
  Capture menu;
  EXPECT_TRUE(platform::gui::test::waitUntil([&] {
    e.host->pump();
    return popup != 0 && e.host->capture(popup, menu) && menu.height == 2 + 2 * 20;
  })) << menu.width
      << " x " << menu.height;
  if (menu.width > 0) {
    std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
    EXPECT_TRUE(EditorHostWindow::writePng(menu, std::string(LMX_SCREENSHOT_DIR) + "/wicker-skin-drop-down-menu.png"));
  }
  ASSERT_TRUE(e.host->moveTo(e.native, cx + 30, cy + 1 + 20 + 10));
  e.host->pump();
  e.host->click(1);
  EXPECT_TRUE(e.WaitForLog([](const std::vector<std::string>& log) { return !log.empty() && log.back() == "end 7"; }))
      << testing::PrintToString(e.hostLog.Log());
  EXPECT_EQ(e.hostLog.Log(), (std::vector<std::string>{"begin 7", "automate 7", "end 7"}));
  EXPECT_DOUBLE_EQ(e.plugin.params[kShape]->GetValue(), 1);
  bool running = true;
  ASSERT_TRUE(e.x->run([&] { running = e.skin->list->GetListAction().IsRunning(); }));
  EXPECT_FALSE(running);
  // The button beside it shows Triangle in its second frame.
  e.Screenshot("wicker-skin-drop-down.png");
}

TEST(SkinWidgetsX11, XTestOnTheActionButtonTheHitAreaTheJoystickAndTheZoomSelector) {
  CEditorScene<CPadsSkin> e(380, 240);
  e.Open();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  auto runs = [&] {
    int n = -1;
    EXPECT_TRUE(e.x->run([&] { n = e.skin->counter->runs; }));
    return n;
  };
  // A click on the action button runs its action once.
  ASSERT_TRUE(e.host->moveTo(e.native, 20 + 16 + 45, 20 + 16 + 12));
  e.host->pump();
  e.host->click(1);
  EXPECT_TRUE(platform::gui::test::waitUntil([&] {
    e.host->pump();
    return runs() == 1;
  }));
  // The hit area over the picture beside it holds Shape at Triangle while pressed.
  ASSERT_TRUE(e.host->moveTo(e.native, 20 + 130 + 80, 20 + 16 + 20));
  e.host->pump();
  e.host->press(1);
  EXPECT_TRUE(e.WaitForLog([](const std::vector<std::string>& log) {
    return !log.empty() && log.back() == "automate 7";
  })) << testing::PrintToString(e.hostLog.Log());
  EXPECT_DOUBLE_EQ(e.plugin.params[kShape]->GetValue(), 1);
  e.host->release(1);
  EXPECT_TRUE(e.WaitForLog([](const std::vector<std::string>& log) { return !log.empty() && log.back() == "end 7"; }));
  EXPECT_DOUBLE_EQ(e.plugin.params[kShape]->GetValue(), 0);

  // The joystick's handle: Wet at 50 % puts its hot spot at 10 + 50 across.
  Core::C2DPoint at;
  ASSERT_TRUE(e.x->run([&] { at = e.skin->stick->GetJoystickGraphics().GetHandlePosition(); }));
  EXPECT_EQ(at.GetX(), 10 + 50 - 10);
  const double delay = e.plugin.params[kDelay]->GetValue();
  const int hx = 20 + 16 + at.GetX() + 10, hy = 20 + 56 + at.GetY() + 10;
  ASSERT_TRUE(e.host->moveTo(e.native, hx, hy));
  e.host->pump();
  e.host->press(1);
  for (int dx = 3; dx <= 30; dx += 3) {
    ASSERT_TRUE(e.host->moveTo(e.native, hx + dx, hy));
    e.host->pump();
  }
  e.host->release(1);
  // 30 of the 100 pixels of travel: Wet to 80 %, in one gesture; Delay kept.
  EXPECT_TRUE(e.WaitForLog([](const std::vector<std::string>& log) {
    return std::count(log.begin(), log.end(), "end 2") == 1;
  })) << testing::PrintToString(e.hostLog.Log());
  EXPECT_NEAR(e.plugin.params[kWet]->GetValue(), 80, 1e-6);
  EXPECT_NEAR(e.plugin.params[kDelay]->GetValue(), delay, 1e-6);
  ASSERT_TRUE(e.x->run([&] { at = e.skin->stick->GetJoystickGraphics().GetHandlePosition(); }));
  EXPECT_EQ(at.GetX() + 10, hx + 30 - 20 - 16); // the handle went along with the pointer

  // A band on the zoom selector from (10, 10) to (90, 70): shown while held,
  // then half the width and half the height become zooms of 2.
  const int sx = 20 + 160, sy = 20 + 56;
  ASSERT_TRUE(e.host->moveTo(e.native, sx + 10, sy + 10));
  e.host->pump();
  e.host->press(1);
  for (int step = 1; step <= 8; ++step) {
    ASSERT_TRUE(e.host->moveTo(e.native, sx + 10 + 10 * step, sy + 10 + 60 * step / 8));
    e.host->pump();
  }
  // Taken once the band's white outline is on the screen.
  e.Screenshot("wicker-skin-pads.png", [&](const Capture& c) {
    return (c.at(sx + 50, sy + 10) & 0xFFFFFF) == 0xFFFFFF && (c.at(sx + 89, sy + 40) & 0xFFFFFF) == 0xFFFFFF;
  });
  e.host->release(1);
  double xZoom = 0, yZoom = 0;
  EXPECT_TRUE(platform::gui::test::waitUntil([&] {
    e.host->pump();
    EXPECT_TRUE(e.x->run([&] {
      xZoom = e.skin->xZoom.GetValue();
      yZoom = e.skin->yZoom.GetValue();
    }));
    return xZoom != 1;
  }));
  EXPECT_DOUBLE_EQ(xZoom, 2);
  EXPECT_DOUBLE_EQ(yZoom, 2);
}

} // namespace
