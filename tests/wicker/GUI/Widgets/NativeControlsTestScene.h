#pragma once
// A settings-like root on the memory back end whose widget reflects its
// controls' notifications, with injected input, and data-model objects that
// record what the controls write and the gestures they make.

#include "../WidgetTestScene.h"

#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/DataModel/Objects/CCaptureString.h"
#include "Wicker/GUI/CWidget.h"

#include <platform/gui/Backend.h>
#include <platform/gui/Keys.h>

#include <memory>
#include <string>
#include <vector>

namespace Wicker::Testing {

/// Logs "begin", "end" and "value <v>" (with the gesture state) of one parameter.
class CParamRecorder {
public:
  explicit CParamRecorder(DataModel::Objects::CCaptureParam& param)
      : param(param), mValue(this, &CParamRecorder::OnValue), mBegin(this, &CParamRecorder::OnBegin),
        mEnd(this, &CParamRecorder::OnEnd) {
    param.GetValueChangedEvent()->AddListener(&mValue);
    param.GetBeginCaptureEvent()->AddListener(&mBegin);
    param.GetEndCaptureEvent()->AddListener(&mEnd);
  }
  ~CParamRecorder() {
    param.GetValueChangedEvent()->RemoveListener(&mValue);
    param.GetBeginCaptureEvent()->RemoveListener(&mBegin);
    param.GetEndCaptureEvent()->RemoveListener(&mEnd);
  }
  DataModel::Objects::CCaptureParam& param;
  std::vector<std::string> log;

private:
  void OnValue() {
    log.push_back("value " + std::to_string(param.GetValue()) + (param.IsCapturing() ? " in gesture" : " outside"));
  }
  void OnBegin() { log.push_back("begin"); }
  void OnEnd() { log.push_back("end"); }
  Core::TCommand<CParamRecorder> mValue;
  Core::TCommand<CParamRecorder> mBegin;
  Core::TCommand<CParamRecorder> mEnd;
};

/// A parameter over [min, max] of a type, at value.
inline std::unique_ptr<DataModel::Objects::CCaptureParam> MakeParam(double min, double max, double value,
                                                                    int type = 2) {
  auto param = std::make_unique<DataModel::Objects::CCaptureParam>();
  param->GetEditableInfo().SetType(type);
  param->GetEditableInfo().SetMax(max);
  param->GetEditableInfo().SetMin(min);
  param->SetValue(value);
  return param;
}

class CControlsScene : public CWidgetScene {
public:
  explicit CControlsScene(platform::gui::Rect bounds = platform::gui::Rect::ofSize(0, 0, 320, 200)) {
    root = Create(parentWidget, nullptr, bounds);
    Inject(Focus(platform::gui::InputKind::FocusIn));
  }
  ~CControlsScene() {
    if (root != nullptr && root->isAlive())
      root->destroy();
    Pump();
  }

  /// Places the widget and makes its window under the root's widget.
  bool Make(GUI::CWidget& widget, int x, int y) {
    widget.SetPosition(Core::C2DPoint(x, y));
    const bool made = widget.CreateNativeWindow(&parentWidget);
    Pump();
    return made;
  }

  static platform::gui::InputEvent Focus(platform::gui::InputKind kind) {
    platform::gui::InputEvent e;
    e.kind = kind;
    return e;
  }
  void Inject(platform::gui::InputEvent e) {
    time += 600; // well apart: no double clicks
    e.time = time;
    backend_->inject(root->handle(), e, time);
    Pump();
  }
  void Click(int x, int y) {
    platform::gui::InputEvent e;
    e.x = x;
    e.y = y;
    e.button = 1;
    e.kind = platform::gui::InputKind::PointerMove;
    Inject(e);
    e.kind = platform::gui::InputKind::ButtonDown;
    Inject(e);
    e.kind = platform::gui::InputKind::ButtonUp;
    Inject(e);
  }
  void Key(std::uint32_t vk, char32_t character = 0, std::uint32_t modifiers = 0) {
    platform::gui::InputEvent e;
    e.kind = platform::gui::InputKind::KeyDown;
    e.vk = vk;
    e.character = character;
    e.modifiers = modifiers;
    Inject(e);
    e.kind = platform::gui::InputKind::KeyUp;
    e.character = 0;
    Inject(e);
  }
  /// Each character as a key press of its own.
  void Type(const std::string& text) {
    for (char c : text)
      Key(static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c), static_cast<unsigned char>(c));
  }

  CRecordingWidget parentWidget;
  platform::gui::Window* root = nullptr;
  std::uint32_t time = 1000;
};

} // namespace Wicker::Testing
