// A drag between the widgets of two editors of one module under a private
// X server: XTest presses in the first editor's window, moves 3 px (the
// widget starts the drag in the back end's drag loop, with no loop of the
// test's own), crosses to the second editor's window and releases there;
// the data moves through the session into the second widget's receiver.
#include "WidgetTestScene.h"

#include "Wicker/GUI/CDragDropBases.h"

#include <gtest/gtest.h>

#include <platform/gui/UiThread.h>
#include <platform/gui/x11/X11Backend.h>
#include <platform/vst2/host/EditorHostWindow.h>

#include "X11DataTestSupport.h"

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace Wicker;
using namespace Wicker::GUI;
using platform::gui::Rect;

namespace {

class CNames : public Containers::IConstValueIterator<const char*> {
public:
  explicit CNames(std::vector<std::string> names) : mNames(std::move(names)) {}
  bool IsEnd() const override { return mIndex >= mNames.size(); }
  void SetEnd() override { mIndex = mNames.size(); }
  void First() override { mIndex = 0; }
  void Next() override { ++mIndex; }
  const char* GetValue() const override { return mNames[mIndex].c_str(); }

private:
  std::vector<std::string> mNames;
  std::size_t mIndex = 0;
};

class CPresetProvider : public IClipboardDataProvider {
public:
  Containers::IConstValueIterator<const char*>* GetFormats() override { return new CNames({"wrenfold/preset"}); }
  bool GetData(System::IClipboard& clipboard, const char* format) override {
    ++rendered;
    return clipboard.SetData("gain=3", 6, format);
  }
  std::atomic<int> rendered{0};
};

class CPresetReceiver : public IClipboardDataReceiver {
public:
  Containers::IConstValueIterator<const char*>* GetFormats() override { return new CNames({"wrenfold/preset"}); }
  bool CanReceive(System::IClipboard& data) override { return data.IsFormatAvailable("wrenfold/preset"); }
  bool Receive(System::IClipboard& data) override {
    std::unique_ptr<Core::IConstBuffer> bytes(data.GetData("wrenfold/preset"));
    if (!bytes)
      return false;
    std::lock_guard lock(mutex);
    got.emplace_back(static_cast<const char*>(bytes->GetData()), std::size_t(bytes->GetSize()));
    return true;
  }
  std::mutex mutex;
  std::vector<std::string> got;
};

class CSource : public CDragDropSourceBase {
public:
  void EndDrag(std::uint32_t operation) override {
    ended.push_back(operation);
    CDragDropSourceBase::EndDrag(operation);
  }
  std::vector<std::uint32_t> ended; // UI thread; read after the thread stopped
};

// A question answered on the UI thread (host calls also run inside the drag's nested loop).
bool Ask(platform::gui::UiThread& ui, const std::function<bool()>& question) {
  bool answer = false;
  ui.callFromHost([&] { answer = question(); }, std::chrono::milliseconds(10000));
  return answer;
}

bool WaitUntil(const std::function<bool()>& pred) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(WidgetDragX11, ADragMovesDataBetweenTheWidgetsOfTwoEditors) {
  Display* probe = platform::gui::test::openTestDisplay();
  ASSERT_NE(probe, nullptr);
  const std::string display = DisplayString(probe);
  XCloseDisplay(probe);
  setenv("DISPLAY", display.c_str(), 1); // the XTest connection of the test host
  std::string error;
  auto input = platform::vst2::host::EditorHostWindow::create(20, 20, "wicker drag test", error);
  ASSERT_TRUE(input) << error;
  ASSERT_TRUE(input->hasXTest());
  platform::gui::X11Backend* backend = nullptr;
  auto ui = platform::gui::UiThread::start("wicker-drag", [&]() -> std::unique_ptr<platform::gui::Backend> {
    platform::gui::X11Options options;
    options.displayName = display;
    auto made = platform::gui::X11Backend::open(options, error);
    backend = made.get();
    return made;
  });
  ASSERT_TRUE(ui) << error;
  Testing::CRecordingWidget editorA, editorB;
  CPresetProvider provider;
  CSource source;
  CPresetReceiver receiver;
  CDragDropTargetBase target;
  unsigned long wa = 0, wb = 0;
  ASSERT_TRUE(ui->callFromHost(
      [&] {
        platform::gui::ClassRegistry::add({Testing::CWidgetScene::kClass, 0, 0xFF808080u});
        const auto make = [&](Testing::CRecordingWidget& w, std::int32_t x) -> unsigned long {
          platform::gui::CreateParams p;
          p.className = Testing::CWidgetScene::kClass;
          p.bounds = Rect::ofSize(x, 300, 200, 150);
          p.style = platform::gui::ws::kVisible;
          p.rootKind = platform::gui::RootKind::HiddenTopLevel;
          p.proc = &CWidgetBase::WidgetProc;
          p.createParam = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(&w));
          platform::gui::Window* window = platform::gui::Window::create(*ui, p);
          return window ? static_cast<unsigned long>(backend->nativeWindow(window->handle())) : 0;
        };
        wa = make(editorA, 100);
        wb = make(editorB, 500);
        source.AddDataProvider(&provider);
        editorA.AddDragSource(&source);
        target.AddDataReceiver(&receiver, kDragCopy | kDragMove);
        editorB.AddDropTarget(&target);
        backend->sync();
      },
      std::chrono::milliseconds(10000)));
  ASSERT_TRUE(wa != 0 && wb != 0);
  ASSERT_TRUE(input->moveTo(wa, 20, 20));
  input->press(1);
  ASSERT_TRUE(input->moveTo(wa, 22, 20)); // 2 px: no drag yet
  ASSERT_TRUE(input->moveTo(wa, 24, 20)); // 4 px: the drag runs in the back end's loop
  // Answered from inside the drag's nested loop: the grab is in place then.
  ASSERT_TRUE(WaitUntil([&] { return Ask(*ui, [&] { return source.IsDragging(); }); }));
  ASSERT_TRUE(input->moveTo(wb, 30, 40));
  ASSERT_TRUE(input->moveTo(wb, 32, 41));
  ASSERT_TRUE(WaitUntil([&] { return Ask(*ui, [&] { return target.GetDropOperation() != kDragNone; }); }));
  input->release(1);
  ASSERT_TRUE(WaitUntil([&] { return Ask(*ui, [&] { return !source.IsDragging(); }); }));
  ui->callFromHost(
      [&] {
        editorA.DestroyWindow();
        editorB.DestroyWindow();
      },
      std::chrono::milliseconds(10000));
  ui->stop();
  {
    std::lock_guard lock(receiver.mutex);
    EXPECT_EQ(receiver.got, (std::vector<std::string>{"gain=3"}));
  }
  ASSERT_EQ(source.ended.size(), 1u);
  EXPECT_NE(source.ended[0], std::uint32_t(kDragNone));
  EXPECT_EQ(provider.rendered.load(), 1);
}

} // namespace
