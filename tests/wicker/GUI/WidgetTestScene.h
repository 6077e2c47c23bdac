#pragma once
// A UI thread on the memory back end with widgets made in it: the GUI tests'
// common scene. The test thread is the UI thread.

#include "Wicker/GUI/CWidgetBase.h"

#include <platform/gui/UiThread.h>
#include <platform/gui/memory/MemoryBackend.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Wicker::Testing {

/// A widget that records what its class handler saw.
class CRecordingWidget : public GUI::CWidgetBase {
public:
  void HandleNativeMessage(GUI::INativeEvent& event) override {
    handled.push_back(event.GetMessageId());
    if (onMessage && onMessage(event))
      return;
    CWidgetBase::HandleNativeMessage(event);
  }
  bool IsTransparent() const override { return transparent; }

  std::vector<std::uint32_t> handled;
  std::function<bool(GUI::INativeEvent&)> onMessage;
  bool transparent = false;
};

/// A command counting its runs; destruction is reported through a flag.
class CCountingCommand : public Core::ICommand {
public:
  explicit CCountingCommand(int* runs, bool* destroyed = nullptr, std::function<void()> body = {})
      : mRuns(runs), mDestroyed(destroyed), mBody(std::move(body)) {}
  ~CCountingCommand() override {
    if (mDestroyed != nullptr)
      *mDestroyed = true;
  }
  void Execute() override {
    ++*mRuns;
    if (mBody)
      mBody();
  }

private:
  int* mRuns;
  bool* mDestroyed;
  std::function<void()> mBody;
};

/// A listener counting notifications.
class CCountingListener : public Core::ICommand {
public:
  void Execute() override { ++count; }
  int count = 0;
};

class CWidgetScene {
public:
  static constexpr const char* kClass = "WickerTestWidget";

  CWidgetScene() {
    auto backend = std::make_unique<platform::gui::MemoryBackend>();
    backend_ = backend.get();
    ui = platform::gui::UiThread::adoptCurrent(std::move(backend));
    platform::gui::ClassRegistry::add({kClass, 0, 0xFF808080u});
  }
  ~CWidgetScene() { ui.reset(); }

  /// Makes the widget's window (a root without parent), bound from NcCreate on.
  platform::gui::Window* Create(GUI::CWidgetBase& widget, platform::gui::Window* parent, platform::gui::Rect bounds,
                                bool visible = true) {
    platform::gui::CreateParams p;
    p.className = kClass;
    p.parent = parent;
    p.bounds = bounds;
    p.style = (parent != nullptr ? platform::gui::ws::kChild : 0u) | (visible ? platform::gui::ws::kVisible : 0u);
    p.proc = &GUI::CWidgetBase::WidgetProc;
    p.createParam = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(&widget));
    return platform::gui::Window::create(*ui, p);
  }

  /// A window without a widget (a foreign control).
  platform::gui::Window* CreatePlain(platform::gui::Window* parent, platform::gui::Rect bounds,
                                     platform::gui::WindowProc proc = {}) {
    platform::gui::CreateParams p;
    p.className = kClass;
    p.parent = parent;
    p.bounds = bounds;
    p.style = (parent != nullptr ? platform::gui::ws::kChild : 0u) | platform::gui::ws::kVisible;
    p.proc =
        proc ? std::move(proc) : [](platform::gui::Window& w, const platform::gui::Msg& m) { return w.defaultProc(m); };
    return platform::gui::Window::create(*ui, p);
  }

  void Pump() { ui->pumpUntilIdle(); }

  platform::gui::MemoryBackend* backend_ = nullptr;
  std::unique_ptr<platform::gui::UiThread> ui;
};

} // namespace Wicker::Testing
