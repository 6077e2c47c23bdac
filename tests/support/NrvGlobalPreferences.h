#pragma once
// The editor preferences of a whole nrv editor (its "ui.global-settings" and
// the main window's render timer), checked and edited through the standard
// windows as a user edits them: the global settings window's three sliders
// and the settings window's frame-rate buttons. Header only: each module's
// editor harness (find, runUntil) is the template argument. UI thread (the
// harness's calling thread).
#include "Core/CObject.h"
#include "UI/Controls/CSelector.h"
#include "UI/Params/CUIParam.h"
#include "UI/Views/CGlobalSettings.h"
#include "UI/Views/CView.h"
#include "UI/Window/CUpdateTimer.h"
#include "UI/Window/CWindowRenderer.h"
#include "UI/Window/CWindowSharedData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace nrvtest {

struct GlobalPreferences {
  double drag = 0.0;
  double wheel = 0.0;
  double shift = 0.0;
  std::int32_t fps = 0;
};

/// The open popup window whose root view came from the template, or null.
inline nrv::CWindowRenderer* openPopupOf(nrv::CObject* sharedData, const std::string& tag) {
  auto* shared = dynamic_cast<nrv::CWindowSharedData*>(sharedData);
  for (std::uint32_t w = 0; shared && w < shared->windows().count(); ++w)
    if (nrv::CWindowRenderer* r = shared->window(w);
        r && r->isPopupWindow() && r->rootView() && r->window() && r->window()->isAlive()) {
      const nrv::CObject* source = r->rootView()->getTemplateSource();
      if (source && source->getShortName().toUtf8() == tag)
        return r;
    }
  return nullptr;
}

/// Opens a standard window as a trigger of the main window does; null when it did not open.
template <class Editor> nrv::CWindowRenderer* openStandardWindow(Editor& editor, const char* tag) {
  nrv::CObject* main = editor.find("ui.main-window");
  if (!main)
    return nullptr;
  nrv::CAttrMap args;
  args.obtain(nrv::CTextString("popup-tag"))->value.setText(nrv::CTextString(tag));
  if (nrv::CError* error = main->runEvent(nrv::CTextString("popup-toggle"), args)) {
    ADD_FAILURE() << "popup-toggle " << tag;
    nrv::discardError(error);
    return nullptr;
  }
  nrv::CWindowRenderer* window = nullptr;
  editor.runUntil([&] { return (window = openPopupOf(editor.find("ui.window-shared-data"), tag)) != nullptr; });
  return window;
}

/// What the editor's drags, wheel and main window timer use now equals what
/// the precisions and rate give (waiting for the stored values to arrive).
template <class Editor> void expectPreferences(Editor& editor, const GlobalPreferences& want) {
  auto* settings = dynamic_cast<nrv::CGlobalSettings*>(editor.find("ui.global-settings"));
  auto* timer = dynamic_cast<nrv::CUpdateTimer*>(editor.find("ui.main-window.window-renderer.render-timer"));
  ASSERT_NE(settings, nullptr);
  ASSERT_NE(timer, nullptr);
  const std::int32_t interval = std::int32_t(std::lround(1000.0 / want.fps));
  const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-12 * std::fabs(b); };
  editor.runUntil([&] {
    return near(settings->dragFactor(), nrv::CGlobalSettings::dragFactorOf(want.drag)) &&
           near(settings->wheelFactor(), nrv::CGlobalSettings::wheelFactorOf(want.wheel)) &&
           near(settings->shiftFactor(), nrv::CGlobalSettings::shiftFactorOf(want.shift)) &&
           settings->framesPerSecond() == want.fps && timer->interval() == interval;
  });
  EXPECT_DOUBLE_EQ(settings->dragFactor(), nrv::CGlobalSettings::dragFactorOf(want.drag)) << "drag " << want.drag;
  EXPECT_DOUBLE_EQ(settings->wheelFactor(), nrv::CGlobalSettings::wheelFactorOf(want.wheel)) << "wheel " << want.wheel;
  EXPECT_DOUBLE_EQ(settings->shiftFactor(), nrv::CGlobalSettings::shiftFactorOf(want.shift)) << "shift " << want.shift;
  EXPECT_EQ(settings->framesPerSecond(), want.fps);
  EXPECT_EQ(timer->interval(), interval) << "ms of the main window's render timer";
}

/// Sets the three precisions through the global settings window's sliders
/// (the write a drag ends in) and the rate through the settings window's
/// button of that title (one of 20, 30, 40, 50, 60); each slider shows the
/// value it wrote. Both windows are closed again.
template <class Editor> void editPreferences(Editor& editor, const GlobalPreferences& to) {
  nrv::CWindowRenderer* global = openStandardWindow(editor, "ui:win-global-settings");
  ASSERT_NE(global, nullptr);
  const struct {
    const char* slider;
    double value;
  } sliders[] = {{".drag-precision-slider.ui-param", to.drag},
                 {".mouse-wheel-precision-slider.ui-param", to.wheel},
                 {".shift-key-precision-slider.ui-param", to.shift}};
  for (const auto& s : sliders) {
    auto* param = dynamic_cast<nrv::CUIParam*>(global->rootView()->findObject(nrv::CTextString(s.slider)));
    ASSERT_NE(param, nullptr) << s.slider;
    nrv::CUIParam::Values values;
    values.v[0] = s.value;
    param->beginEdit();
    param->setValues(0, values);
    param->endEdit();
    double shown = -1.0;
    editor.runUntil([&] {
      shown = param->getValues(0).v[0];
      return std::fabs(shown - s.value) < 1e-9;
    });
    EXPECT_NEAR(shown, s.value, 1e-9) << s.slider << " reads back";
  }
  nrv::discardError(global->rootView()->runEvent(nrv::CTextString("close-window")));
  ASSERT_TRUE(editor.runUntil(
      [&] { return openPopupOf(editor.find("ui.window-shared-data"), "ui:win-global-settings") == nullptr; }));

  nrv::CWindowRenderer* settings = openStandardWindow(editor, "ui:win-settings");
  ASSERT_NE(settings, nullptr);
  auto* selector =
      dynamic_cast<nrv::CSelector*>(settings->rootView()->findObject(nrv::CTextString(".fps-row.fps-selector")));
  ASSERT_NE(selector, nullptr);
  const std::int32_t index = (to.fps - 20) / 10;
  ASSERT_TRUE(index >= 0 && index < 5 && to.fps % 10 == 0) << to.fps;
  nrv::CError* error = selector->setActiveButton(index, true);
  EXPECT_EQ(error, nullptr);
  nrv::discardError(error);
  nrv::discardError(settings->rootView()->runEvent(nrv::CTextString("close-window")));
  ASSERT_TRUE(
      editor.runUntil([&] { return openPopupOf(editor.find("ui.window-shared-data"), "ui:win-settings") == nullptr; }));
}

} // namespace nrvtest
