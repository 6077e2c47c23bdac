// The MIDI settings windows under a private X server, each kept as a
// screenshot for review: a control's "MIDI & Automation Settings" window
// (an input's and an output's) and every page of the settings dialog (the
// current preset's "General", "Control Input" and "Control Output", and
// the global scope's "General").
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include <platform/gui/PngWriter.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/x11/X11Backend.h>

#include "MidiLearnFakes.h"
#include "WickerManualTimers.h"
#include "Wicker/Audio/Plugin/CConstMIDICCMessageTimerProxy.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/PluginGUI/CControlSettingsDialog.h"
#include "Wicker/PluginGUI/CPluginSettingsDialog.h"
#include "X11DataTestSupport.h"

// Last: Xlib's macros would clash with the toolkit's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace Wicker::Audio::Plugin {
namespace {

using Testing::CFakeMIDIController;

/// The screen where a native window shows, as a PNG; the number of distinct
/// colours in it (a window that drew nothing has one or two).
int Shot(Display* peer, unsigned long native, const std::string& name) {
  // The early returns of 0 make the caller's colour check fail, so a window that can't be queried
  // or has no area is reported as one that drew nothing.
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(peer, native, &attributes) == 0 || attributes.width <= 0 || attributes.height <= 0)
    return 0;
  int x = 0, y = 0;
  Window child = 0;
  // The pixels are read from the root window, so the window's origin is first turned into root
  // coordinates. Whatever lies over the window on screen is in the picture too, and the window has
  // to lie wholly on the screen, because XGetImage fails with BadMatch for a rectangle that leaves
  // it.
  XTranslateCoordinates(peer, native, DefaultRootWindow(peer), 0, 0, &x, &y, &child);
  XImage* image = XGetImage(peer, DefaultRootWindow(peer), x, y, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr)
    return 0;
  platform::gui::SharedImage shot = platform::gui::SharedImage::allocate(attributes.width, attributes.height);
  std::set<unsigned long> colours;
  for (int row = 0; row < attributes.height; ++row)
    for (int column = 0; column < attributes.width; ++column) {
      // Only the low 24 bits are the colour; bits above them could make one colour count as two.
      // The PNG needs opaque alpha instead, so 0x00336699 is counted as it is and stored as
      // 0xFF336699.
      const unsigned long pixel = XGetPixel(image, column, row) & 0xFFFFFFu;
      colours.insert(pixel);
      shot.row(row)[column] = static_cast<std::uint32_t>(pixel) | 0xFF000000u;
    }
  // Frees the pixel data along with the structure, so it comes after the last XGetPixel; the PNG
  // is written from the copy in shot.
  XDestroyImage(image);
  std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
  platform::gui::writePngFile(platform::gui::PixelView::of(shot), std::string(LMX_SCREENSHOT_DIR) + "/" + name);
  return static_cast<int>(colours.size());
}

TEST(MidiSettingsX11, EachWindowAndPageDrawsItsControls) {
  Display* peer = platform::gui::test::openTestDisplay();
  ASSERT_NE(peer, nullptr);
  // The backend opens its own connection to the same display, so the windows it makes can be read
  // through peer.
  const std::string display = DisplayString(peer);
  platform::gui::X11Backend* backend = nullptr;
  // The factory hands the backend over to the UI thread and keeps only a borrowed pointer, which
  // must not be used once ui->stop() has run.
  auto ui = platform::gui::UiThread::start("midi-settings-x11", [&]() -> std::unique_ptr<platform::gui::Backend> {
    std::string failure;
    platform::gui::X11Options options;
    options.displayName = display;
    auto made = platform::gui::X11Backend::open(options, failure);
    backend = made.get();
    return made;
  });
  ASSERT_TRUE(ui != nullptr && backend != nullptr);
  // The proxy, the dialogs and the backend are touched only through this helper, with a limit of
  // 60000 ms, one minute, for a call.
  const auto on = [&](auto f) { return ui->callFromHost(f, std::chrono::milliseconds(60000)); };

  // Input 1 and output 0 get settings of their own, and they are the two controls whose setup
  // windows are opened below.
  CFakeMIDIController controller(3, 2);
  controller.inputs[1].SetMidiEnabled(true);
  controller.inputs[1].SetChannel(3);
  controller.inputs[1].SetNumber(21);
  controller.outputs[0].SetAutomationEnabled(true);
  // The proxy is given pointers to the controller's message and to these timers, and the dialogs a
  // pointer to the proxy. Declaring them in this order destroys the users first, also when an
  // ASSERT leaves the test early.
  Testing::CManualTimers timers;
  std::unique_ptr<CConstMIDICCMessageTimerProxy> proxy;
  DataModel::CCaptureText path;
  path.SetValue("/usr/share/wrenfold/Skins/default.xml");
  Core::TValue<bool> useGlobalSkin(false), inputsUseGlobal(false), outputsUseGlobal(false);
  Core::TValue<double> rate(20.0);
  std::unique_ptr<CGUIControlSetupDialog> setup;
  std::unique_ptr<CPluginSettingsDialog> dialog;
  ASSERT_TRUE(on([&] { proxy = std::make_unique<CConstMIDICCMessageTimerProxy>(&controller.message, &timers); }));

  // Shot reads through another connection and sees only what the server has already drawn. The
  // wait of 300 ms gives the window time to paint, and the second sync covers requests made during
  // it.
  auto settle = [&] {
    on([&] { backend->sync(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    on([&] { backend->sync(); });
  };
  auto native = [&](GUI::HWND handle) {
    unsigned long n = 0;
    on([&] { n = static_cast<unsigned long>(backend->nativeWindow(handle)); });
    return n;
  };

  for (bool output : {false, true}) {
    bool made = false;
    ASSERT_TRUE(on([&] {
      // The cast gives both arms of the conditional one pointer type, to which the output's
      // pointer converts.
      CMIDICCSetting* s = output ? &controller.outputs[0] : static_cast<CMIDICCSetting*>(&controller.inputs[1]);
      const DataModel::Objects::IConstParamInfo* info =
          output ? &controller.outputInfos.infos[0] : &controller.inputInfos.infos[1];
      setup = std::make_unique<CGUIControlSetupDialog>(s, proxy.get(), info, nullptr, output, &controller);
      setup->SetVisible(false);
      made = setup->Create(GUI::kNoWindow);
      setup->SetPosition(Core::C2DPoint(40, 40));
      setup->SetVisible(true);
    }));
    // Checked out here because a failed ASSERT inside the lambda would leave only the lambda, and
    // the test would go on without a window.
    ASSERT_TRUE(made);
    settle();
    EXPECT_GT(Shot(peer, native(setup->GetHandle()), output ? "control-setup-output.png" : "control-setup-input.png"),
              3);
    // The window goes before the next one is made; as Shot reads the screen, a window left open
    // could end up in a later picture.
    on([&] { setup.reset(); });
  }

  struct SPage {
    bool globalScope;
    int tab;
    const char* file;
  };
  for (const SPage page :
       {SPage{false, 0, "settings-general.png"}, SPage{false, 1, "settings-control-input.png"},
        SPage{false, 2, "settings-control-output.png"}, SPage{true, 0, "settings-global-general.png"}}) {
    SCOPED_TRACE(page.file);
    bool made = false;
    ASSERT_TRUE(on([&] {
      // The record is filled with pointers to the test's own locals, which are declared before
      // dialog and so outlive it.
      SPluginSettingsValues v;
      v.lastMessage = proxy.get();
      v.skinPath = &path;
      v.inputParams = &controller.inputInfos;
      v.outputParams = &controller.outputInfos;
      for (auto& s : controller.inputs)
        v.inputSettings.push_back(&s);
      for (auto& s : controller.outputs)
        v.outputSettings.push_back(&s);
      // The scope is decided by which pointers are set: a global page gets the refresh rate, a
      // preset page the three use-global flags, and neither gets the other's.
      if (page.globalScope) {
        v.refreshRate = &rate;
      } else {
        v.useGlobalSkin = &useGlobalSkin;
        v.inputsUseGlobal = &inputsUseGlobal;
        v.outputsUseGlobal = &outputsUseGlobal;
      }
      dialog = std::make_unique<CPluginSettingsDialog>(v);
      dialog->SetVisible(false);
      made = dialog->Create(GUI::kNoWindow);
      dialog->SetTitle(page.globalScope ? "wrenfold Global Settings" : "wrenfold Current Preset Settings");
      dialog->SetPosition(Core::C2DPoint(20, 20));
      // The tab is chosen while the dialog is still hidden, so the page to be pictured is the
      // first one shown.
      dialog->SelectTab(page.tab);
      dialog->SetVisible(true);
    }));
    ASSERT_TRUE(made);
    settle();
    EXPECT_GT(Shot(peer, native(dialog->GetHandle()), page.file), 3);
    on([&] {
      dialog.reset();
      GUI::CWidgetAdapter::CollectGone();
    });
  }
  // The proxy was made on the UI thread and is released there, which has to happen before the
  // thread stops.
  on([&] { proxy.reset(); });
  ui->stop();
  XCloseDisplay(peer);
}

} // namespace
} // namespace Wicker::Audio::Plugin
