// The window a hosted plug-in's editor is shown in, on the memory back end,
// with an editor that records what the window asks of it.
#include "NativeWidgetTestObjects.h"

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/GUI/Win32WindowFunctions.h"
#include "Wicker/Hosting/GUI/CPluginEditorWindow.h"

#include <platform/gui/Msg.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace Wicker;
using Audio::PluginHost::CPluginEditorWindow;
using platform::gui::Rect;
namespace msg = platform::gui::msg;

/// An editor that opens wherever it is asked, reports the size it is given
/// and counts its calls; it notes the window's title when it is opened.
class CFakeEditor : public Audio::Plugin::IPluginEditor {
public:
  explicit CFakeEditor(CPluginEditorWindow*& window) : mWindow(window) {}
  bool Open(void* parent) override {
    ++opens;
    this->parent = parent;
    titleWhileOpening = mWindow->GetTitle();
    if (!opensOk)
      return false;
    open = true;
    Resize(width, height);
    return true;
  }
  void Close() override {
    if (open)
      ++closes;
    open = false;
  }
  bool SetScaleFactor(double) override { return false; }
  void Idle() override { ++idles; }
  Core::C2DSize GetSize() override { return open ? Core::C2DSize(width, height) : Core::C2DSize(0, 0); }
  Core::IEventProvider* GetSizeChangedEvent() override { return &sizeChanged; }
  void Resize(int w, int h) {
    width = w;
    height = h;
    sizeChanged.Notify();
  }

  Core::CEventProvider sizeChanged;
  bool opensOk = true, open = false;
  int width = 400, height = 300;
  int opens = 0, closes = 0, idles = 0;
  void* parent = nullptr;
  std::string titleWhileOpening;

private:
  CPluginEditorWindow*& mWindow;
};

/// An owner widget that sends every key it gets back to the editor window.
class CEchoingOwner : public Testing::CTestChildWidget {
public:
  void HandleNativeMessage(GUI::INativeEvent& event) override {
    if (event.GetMessageId() == msg::kKeyDown) {
      ++keys;
      lastKey = event.GetWParam();
      if (echoTo != nullptr)
        echoTo->send(msg::kKeyDown, event.GetWParam(), event.GetLParam());
    }
    CTestChildWidget::HandleNativeMessage(event);
  }
  platform::gui::Window* echoTo = nullptr;
  int keys = 0;
  std::uint64_t lastKey = 0;
};

class CPluginEditorWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The host's editor root with the slot's widget in it.
    platform::gui::CreateParams p;
    p.className = Testing::CWidgetScene::kClass;
    p.style = platform::gui::ws::kVisible;
    p.bounds = Rect::ofSize(0, 0, 300, 200);
    p.rootKind = platform::gui::RootKind::Embedded;
    p.nativeParent = 0x1234;
    root = platform::gui::Window::create(*scene.ui, p);
    ASSERT_NE(root, nullptr);
    owner.SetPosition(Core::C2DPoint(10, 10));
    owner.SetSize(Core::C2DSize(40, 20));
    ASSERT_TRUE(owner.CreateChildWindow(root, false, false));
    scene.Pump();
  }
  platform::gui::Window* Live() { return GUI::FindWindow(window->GetHandle()); }
  /// Pumps until pred holds (5 s at most).
  bool PumpUntil(const std::function<bool()>& pred) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end)
        return false;
      scene.ui->iterate(std::chrono::milliseconds(10));
    }
    return true;
  }
  void PumpFor(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end)
      scene.ui->iterate(std::chrono::milliseconds(10));
  }

  Testing::CWidgetScene scene;
  platform::gui::Window* root = nullptr;
  CEchoingOwner owner;
  CPluginEditorWindow* window = nullptr;
  CFakeEditor editor{window};
};

TEST_F(CPluginEditorWindowTest, TheTitleIsLoadingWhileTheEditorOpensThenPrefixAndName) {
  CPluginEditorWindow w(&owner);
  window = &w;
  w.SetTitlePrefix("Slot 1: ");
  ASSERT_TRUE(w.SetEditor(&editor, "Room", &owner));
  EXPECT_EQ(editor.titleWhileOpening, "Loading...");
  ASSERT_NE(Live(), nullptr);
  EXPECT_EQ(Live()->title(), "Slot 1: Room");
  // The editor opened in the window's own native window, owned by the root
  // that holds the slot's widget.
  EXPECT_EQ(editor.parent, reinterpret_cast<void*>(static_cast<std::uintptr_t>(w.GetHandle())));
  EXPECT_EQ(Live()->rootKind(), platform::gui::RootKind::ToolWindow);
  EXPECT_EQ(Live()->nativeParent(), 0x1234u);

  w.SetTitlePrefix("Slot 2: ");
  EXPECT_EQ(Live()->title(), "Slot 2: Room");
  // Without product information the name is "Plug-In".
  ASSERT_TRUE(w.SetEditor(&editor, nullptr, nullptr));
  EXPECT_EQ(Live()->title(), "Slot 2: Plug-In");
  EXPECT_EQ(editor.opens, 2);
  EXPECT_EQ(editor.closes, 1);
}

TEST_F(CPluginEditorWindowTest, TheClientAreaFollowsTheEditorWithoutMoving) {
  CPluginEditorWindow w;
  window = &w;
  w.SetPosition(Core::C2DPoint(70, 50));
  ASSERT_TRUE(w.AttachEditor(&editor, "Room", GUI::kNoWindow));
  ASSERT_NE(Live(), nullptr);
  EXPECT_EQ(Live()->bounds(), Rect::ofSize(70, 50, 400, 300));
  editor.Resize(500, 300);
  EXPECT_EQ(Live()->bounds(), Rect::ofSize(70, 50, 500, 300));
}

TEST_F(CPluginEditorWindowTest, ASizeAnnouncedOnAnotherThreadIsAppliedOnTheWindowsThread) {
  CPluginEditorWindow w;
  window = &w;
  ASSERT_TRUE(w.AttachEditor(&editor, "Room", GUI::kNoWindow));
  const Rect before = Live()->bounds();
  // A burst of announcements from the plug-in's own thread.
  std::thread other([&] {
    for (int i = 1; i <= 100; ++i)
      editor.Resize(400 + i, 300);
  });
  other.join();
  EXPECT_EQ(Live()->bounds(), before); // nothing touched the tree off its thread
  scene.Pump();
  EXPECT_EQ(Live()->bounds().width(), 500);
  EXPECT_EQ(Live()->bounds().left, before.left);
}

TEST_F(CPluginEditorWindowTest, TheEditorIsIdledUntilTheWindowIsClosedAndReopensLater) {
  CPluginEditorWindow w;
  window = &w;
  ASSERT_TRUE(w.AttachEditor(&editor, "Room", GUI::kNoWindow));
  ASSERT_TRUE(PumpUntil([&] { return editor.idles >= 3; }));
  // The close box: the native window goes, the editor closes, idling stops.
  Live()->send(msg::kSysCommand, GUI::CWindowBase::kCloseCommand, 0);
  Live()->send(msg::kClose);
  scene.Pump();
  EXPECT_EQ(Live(), nullptr);
  EXPECT_EQ(editor.closes, 1);
  EXPECT_FALSE(editor.open);
  EXPECT_EQ(w.GetEditor(), &editor);
  const int idles = editor.idles;
  PumpFor(std::chrono::milliseconds(200));
  EXPECT_EQ(editor.idles, idles);

  ASSERT_TRUE(w.SetEditor(&editor, "Room", nullptr));
  EXPECT_TRUE(editor.open);
  EXPECT_EQ(editor.opens, 2);
  EXPECT_TRUE(PumpUntil([&] { return editor.idles > idles; }));
}

TEST_F(CPluginEditorWindowTest, AnEditorThatFailsToOpenMakesNoWindowAndStaysAttached) {
  CPluginEditorWindow w;
  window = &w;
  editor.opensOk = false;
  EXPECT_FALSE(w.AttachEditor(&editor, "Room", GUI::kNoWindow));
  EXPECT_EQ(Live(), nullptr);
  EXPECT_EQ(w.GetEditor(), &editor);
  PumpFor(std::chrono::milliseconds(150));
  EXPECT_EQ(editor.idles, 0);
}

TEST_F(CPluginEditorWindowTest, DetachingClosesTheEditorAndDestroysTheWindow) {
  CPluginEditorWindow w;
  window = &w;
  ASSERT_TRUE(w.AttachEditor(&editor, "Room", GUI::kNoWindow));
  EXPECT_FALSE(w.AttachEditor(nullptr, nullptr, GUI::kNoWindow));
  EXPECT_EQ(Live(), nullptr);
  EXPECT_EQ(editor.closes, 1);
  EXPECT_EQ(w.GetEditor(), nullptr);
  // No longer listening: a size change reaches no window.
  editor.Resize(10, 10);
  EXPECT_EQ(w.GetEditor(), nullptr);
}

TEST_F(CPluginEditorWindowTest, AnOwnerWithoutANativeWindowAttachesNothing) {
  CPluginEditorWindow w;
  window = &w;
  Testing::CTestChildWidget unmade;
  ASSERT_TRUE(w.AttachEditor(&editor, "Room", GUI::kNoWindow));
  EXPECT_FALSE(w.SetEditor(&editor, "Room", &unmade));
  EXPECT_EQ(w.GetEditor(), nullptr);
  EXPECT_EQ(Live(), nullptr);
  EXPECT_EQ(editor.closes, 1);
}

TEST_F(CPluginEditorWindowTest, KeysGoToTheOwnersWindowAndBounceAtMostTwice) {
  CPluginEditorWindow w(&owner);
  window = &w;
  ASSERT_TRUE(w.SetEditor(&editor, "Room", &owner));
  Live()->send(msg::kKeyDown, 'A', 0x1E0001);
  EXPECT_EQ(owner.keys, 1);
  EXPECT_EQ(owner.lastKey, static_cast<std::uint64_t>('A'));
  // An owner that sends every key back: forwarded twice, then dropped.
  owner.echoTo = Live();
  Live()->send(msg::kKeyDown, 'B', 0x300001);
  EXPECT_EQ(owner.keys, 1 + 2);
}

} // namespace
