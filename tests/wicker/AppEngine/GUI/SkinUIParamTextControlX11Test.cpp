// A skin's parameter text control under a private X server, operated by
// XTest: a click and the key E open the fine-edit dialog, "3.5" and Enter write
// 3.5 inside one gesture of the parameter, and a second dialog's "12" is
// held to the maximum 10; the window with its value text is kept as
// <build>/screenshots/skin-param-text-control.png.
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "SkinX11SkinSession.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/GUI/CLightWidgetAdapter.h"
#include "Wicker/GUI/CLightWidgetLayoutCell.h"
#include "Wicker/GUI/CWidgetLayoutCell.h"
#include "Wicker/GUI/IWindow.h"
#include "Wicker/GUI/SkinWidgets/CGUIParamTextControl.h"

// Last: Xlib's macros would clash with the toolkit's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace Wicker::AppEngine::Testing {
namespace {

/// The parameter's gestures and value changes, in order.
class CGestureLog {
public:
  explicit CGestureLog(DataModel::ICaptureParam& param)
      : mParam(param), mValue(this, &CGestureLog::OnValue), mBegin(this, &CGestureLog::OnBegin),
        mEnd(this, &CGestureLog::OnEnd) {
    mParam.GetValueChangedEvent()->AddListener(&mValue);
    mParam.GetBeginCaptureEvent()->AddListener(&mBegin);
    mParam.GetEndCaptureEvent()->AddListener(&mEnd);
  }
  ~CGestureLog() {
    mParam.GetValueChangedEvent()->RemoveListener(&mValue);
    mParam.GetBeginCaptureEvent()->RemoveListener(&mBegin);
    mParam.GetEndCaptureEvent()->RemoveListener(&mEnd);
  }
  std::vector<std::string> entries;

private:
  void OnValue() {
    char text[64];
    std::snprintf(text, sizeof text, "value %g%s", mParam.GetValue(), mParam.IsCapturing() ? " in gesture" : "");
    entries.emplace_back(text);
  }
  void OnBegin() { entries.emplace_back("begin"); }
  void OnEnd() { entries.emplace_back("end"); }
  DataModel::ICaptureParam& mParam;
  Core::TCommand<CGestureLog> mValue;
  Core::TCommand<CGestureLog> mBegin;
  Core::TCommand<CGestureLog> mEnd;
};

TEST(SkinUIParamTextControlX11, TypingInTheFineEditDialogWritesTheValueInOneGesture) {
  SX11SkinSession s;
  ASSERT_TRUE(s.Start("skin-param-text")) << s.error;
  std::unique_ptr<SSkinFixture>& f = s.f;
  Display* const peer = s.peer;
  int event = 0, error = 0, major = 0, minor = 0;
  ASSERT_TRUE(XTestQueryExtension(peer, &event, &error, &major, &minor));
  std::unique_ptr<CGestureLog> gestures;
  DataModel::GUIWidgets::CGUIParamTextControl* control = nullptr;
  // The skin goes on the UI thread, whatever way the test ends, before the
  // session stops.
  struct SCleanup {
    std::function<void()> run;
    ~SCleanup() { run(); }
  } cleanup{[&] {
    s.On([&] {
      gestures.reset();
      if (f != nullptr)
        f->ui.model.Clear();
      f.reset();
    });
  }};
  ASSERT_TRUE(s.Load("<SKIN><MODEL><PARAM id='gain' max='10' default='1'/></MODEL>"
                     "<WINDOW id='w' title='Value text' width='160' height='60' h_position='20' v_position='30' "
                     "background_color='#E8E4D8' "
                     "visible='true'><ROW margin='10'>"
                     "<PARAM_TEXT_CONTROL id='t' param_id='gain' value_format='.2' width='140' height='40' "
                     "font_size='20' text_color='#1040C0' text_color_focus='#C02010'/>"
                     "</ROW></WINDOW></SKIN>",
                     {}, [&] {
                       // Outside a light parent the control has a native host of its own.
                       if (auto* cell = dynamic_cast<GUI::CWidgetLayoutCell*>(f->ui.Cell("t")))
                         if (auto* host = dynamic_cast<GUI::CLightWidgetAdapter*>(cell->GetWidget()))
                           control = dynamic_cast<DataModel::GUIWidgets::CGUIParamTextControl*>(host->GetRootWidget());
                       if (auto* cell = dynamic_cast<GUI::CLightWidgetLayoutCell*>(f->ui.Cell("t")))
                         control = dynamic_cast<DataModel::GUIWidgets::CGUIParamTextControl*>(cell->GetWidget());
                       if (auto* param = Runtime::GetInterface<DataModel::ICaptureParam>(
                               f->ui.model.GetObjects().FindObject("gain")))
                         gestures = std::make_unique<CGestureLog>(*param);
                     }));
  ASSERT_TRUE(s.loaded) << f->log.Lines(0);
  const unsigned long native = s.WindowOf("w");
  ASSERT_NE(control, nullptr);
  ASSERT_NE(gestures, nullptr);
  ASSERT_NE(native, 0u);
  const auto onUi = [&](const std::function<void()>& step) { ASSERT_TRUE(s.On(step)); };
  const auto value = [&] {
    double v = -1;
    onUi([&] {
      v = gestures != nullptr
              ? Runtime::GetInterface<DataModel::ICaptureParam>(f->ui.model.GetObjects().FindObject("gain"))->GetValue()
              : -1;
    });
    return v;
  };
  ASSERT_TRUE(WaitMapped(peer, native));

  // A click on the text gives it the focus; 'E' opens its fine-edit
  // dialog, which is given the input focus (as a window manager would) and
  // takes the typed value and Enter.
  const auto openDialog = [&]() -> unsigned long {
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(peer, native, DefaultRootWindow(peer), 80, 30, &x, &y, &child);
    XTestFakeMotionEvent(peer, -1, x, y, 0);
    XTestFakeButtonEvent(peer, 1, True, 0);
    XTestFakeButtonEvent(peer, 1, False, 10);
    XSync(peer, False);
    // The click has reached the control before its key is typed.
    WaitFor([&] {
      bool focused = false;
      onUi([&] { focused = control->HasFocus(); });
      return focused;
    });
    XSetInputFocus(peer, native, RevertToParent, CurrentTime);
    XSync(peer, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const KeyCode e = XKeysymToKeycode(peer, XK_e);
    XTestFakeKeyEvent(peer, e, True, 0);
    XTestFakeKeyEvent(peer, e, False, 10);
    XFlush(peer);
    unsigned long dialog = 0;
    WaitFor([&] {
      onUi([&] {
        auto* d = control->GetKeyboardControl().GetFineEditDialog();
        dialog = d != nullptr && d->HasHandle() && d->IsVisible()
                     ? static_cast<unsigned long>(s.backend->nativeWindow(d->GetHandle()))
                     : 0;
      });
      return dialog != 0;
    });
    return dialog;
  };
  const auto type = [&](unsigned long dialog, std::initializer_list<KeySym> keys) {
    ASSERT_TRUE(WaitMapped(peer, dialog));
    XSetInputFocus(peer, dialog, RevertToParent, CurrentTime);
    XSync(peer, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (KeySym key : keys) {
      const KeyCode code = XKeysymToKeycode(peer, key);
      XTestFakeKeyEvent(peer, code, True, 0);
      XTestFakeKeyEvent(peer, code, False, 5);
    }
    XFlush(peer);
  };

  const unsigned long first = openDialog();
  if (first == 0) {
    std::vector<std::string> seen;
    int x = 0, y = 0, w = 0, h = 0;
    onUi([&] {
      seen = gestures->entries;
      x = control->GetPositionInWindow().GetX();
      y = control->GetPositionInWindow().GetY();
      w = control->GetSize().GetWidth();
      h = control->GetSize().GetHeight();
    });
    ADD_FAILURE() << testing::PrintToString(seen) << " at " << x << "," << y << " " << w << "x" << h;
  }
  ASSERT_NE(first, 0u) << "no dialog opened";
  std::size_t opened = 0;
  onUi([&] { opened = gestures->entries.size(); });
  type(first, {XK_3, XK_period, XK_5, XK_Return});
  ASSERT_TRUE(WaitFor([&] { return value() == 3.5; })) << value();
  std::vector<std::string> log;
  ASSERT_TRUE(WaitFor([&] {
    onUi([&] { log = gestures->entries; });
    return !log.empty() && log.back() == "end";
  })) << testing::PrintToString(log);
  // The dialog's gesture began when it opened; the typed value is its one
  // change, and Enter ends it.
  ASSERT_GE(opened, 1u);
  EXPECT_EQ(log[opened - 1], "begin") << testing::PrintToString(log);
  EXPECT_EQ(std::vector<std::string>(log.begin() + std::ptrdiff_t(opened), log.end()),
            (std::vector<std::string>{"value 3.5 in gesture", "end"}))
      << testing::PrintToString(log);

  // Above the range: held to the maximum, again one gesture.
  const unsigned long second = openDialog();
  ASSERT_NE(second, 0u) << "no second dialog opened";
  onUi([&] { opened = gestures->entries.size(); });
  type(second, {XK_1, XK_2, XK_Return});
  ASSERT_TRUE(WaitFor([&] { return value() == 10.0; })) << value();
  ASSERT_TRUE(WaitFor([&] {
    onUi([&] { log = gestures->entries; });
    return !log.empty() && log.back() == "end";
  }));
  EXPECT_EQ(std::vector<std::string>(log.begin() + std::ptrdiff_t(opened), log.end()),
            (std::vector<std::string>{"value 10 in gesture", "end"}))
      << testing::PrintToString(log);
  const char* shown = "";
  onUi([&] { shown = control->GetTextViewer().GetValue(); });
  EXPECT_STREQ(shown, "10.00");

  // The window once the text shows the new value in one of its two
  // colours (the text's, or the focus colour while the control keeps the
  // focus): pixels near either, inside its cell.
  const auto near = [](std::uint32_t pixel, std::uint32_t rgb) {
    const int dr = int((pixel >> 16) & 255) - int((rgb >> 16) & 255);
    const int dg = int((pixel >> 8) & 255) - int((rgb >> 8) & 255);
    const int db = int(pixel & 255) - int(rgb & 255);
    return dr * dr + dg * dg + db * db < 40 * 40;
  };
  int textPixels = 0;
  const platform::gui::SharedImage shot =
      GrabWindow(peer, native, 160, 60, [&](const platform::gui::SharedImage& image) {
        textPixels = 0;
        for (int y = 10; y < 50; ++y)
          for (int x = 10; x < 150; ++x) {
            const std::uint32_t pixel = RgbAt(image, x, y);
            textPixels += near(pixel, 0x1040C0u) || near(pixel, 0xC02010u) ? 1 : 0;
          }
        return textPixels > 20;
      });
  EXPECT_GT(textPixels, 20) << "the value text never painted";
  ASSERT_FALSE(shot.isEmpty());
  EXPECT_TRUE(SaveScreenshot(shot, "skin-param-text-control.png"));
}

} // namespace
} // namespace Wicker::AppEngine::Testing
