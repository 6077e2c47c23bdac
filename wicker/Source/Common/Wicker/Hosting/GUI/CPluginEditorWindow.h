#pragma once
// The top-level window a hosted plug-in shows its own editor in: titled
// "Loading..." while the editor opens, the editor opened when the native
// window is made and closed when it goes, the client area kept at the
// editor's size, the editor idled every 50 ms, and keys passed on to the
// window of the widget that owns it.
#include "Wicker/Core/TCommand.h"
#include "Wicker/GUI/CKeyboardTarget.h"
#include "Wicker/GUI/CWindow.h"
#include "Wicker/Hosting/IPluginEditor.h"
#include "Wicker/Hosting/IPluginEditorWindow.h"

#include <atomic>
#include <string>

namespace Wicker::Audio::PluginHost {

class CPluginEditorWindow : public GUI::CGenericWindow, public IPluginEditorWindow {
public:
  /// A close box, the system menu and a minimise box on a captioned window
  /// with a plain border; the user cannot resize it.
  static constexpr std::uint32_t kEditorFlags = kFlagClose | kFlagMinimize | kFlagSystemMenu | kFlagTitleBar;
  static constexpr int kIdlePeriodMs = 50;
  static constexpr const char* kLoadingTitle = "Loading...";
  static constexpr const char* kDefaultName = "Plug-In";

  /// owner: the slot's widget, which receives the window's keys (not
  /// owned; may be null: the window then handles its keys itself).
  explicit CPluginEditorWindow(GUI::IWidget* owner = nullptr);
  ~CPluginEditorWindow() override;

  /// Detaches the current editor; then, with an owner widget, attaches
  /// editor under the widget's owner window, or under the widget's own
  /// window when no toolkit window owns it (an editor's root in a host);
  /// false, nothing attached, when the widget has no native window. Without
  /// an owner widget under no parent.
  bool SetEditor(Plugin::IPluginEditor* editor, const char* productName, GUI::IWidget* ownerWidget);
  /// Closes the attached editor and destroys the native window; then, with
  /// an editor, makes the native window with the editor open in it. True
  /// when the native window was made (an editor whose Open fails makes the
  /// creation fail; it stays attached). Without an editor, false.
  bool AttachEditor(Plugin::IPluginEditor* editor, const char* productName, GUI::HWND parent);
  /// The title is the prefix followed by the plug-in's name; the same text
  /// again changes nothing.
  void SetTitlePrefix(const char* prefix) override;
  /// The client area to the editor's size, position kept. On the window's
  /// thread at once; from any other thread (an editor may announce a new
  /// size on its own threads) posted there, one post in flight.
  void ResizeToEditor();

  /// The slot's side: SetEditor under the owner widget; closing detaches.
  bool ShowEditor(Plugin::IPluginEditor* editor, const char* productName) override {
    return SetEditor(editor, productName, mOwner);
  }
  void CloseEditor() override { AttachEditor(nullptr, nullptr, GUI::kNoWindow); }
  bool IsOpen() override { return HasHandle(); }
  void SetShown(bool shown) override { SetVisible(shown); }
  Core::C2DPoint GetPosition() override { return CGenericWindow::GetPosition(); }
  void SetPosition(Core::C2DPoint position) override { CGenericWindow::SetPosition(position); }
  void CenterOverOwner() override;
  Core::C2DPoint ClampToVirtualScreen(Core::C2DPoint position) override;
  void MakeTopMost() override { CGenericWindow::MakeTopMost(); }
  void BringToFront() override { CGenericWindow::BringToFront(); }
  /// The owner widget's owner window becomes the window's owner (the
  /// toolkit keeps a live window's owner; the next SetEditor asks the
  /// widget again).
  bool FollowOwner() override;
  Core::IEventProvider* GetClosedEvent() override { return GetWindowEvents(); }
  Core::IEventProvider* GetMovedEvent() override { return GetPositionChangedEvent(); }

  Plugin::IPluginEditor* GetEditor() const { return mEditor; }
  const std::string& GetTitlePrefix() const { return mTitlePrefix; }
  /// What the editor is opened in: the native window id of the window.
  virtual void* EditorParentHandle();

  /// The attached editor is closed before the native window goes.
  void DestroyWindow() override;
  GUI::IWidgetEventsTarget* GetEventsTarget() override { return &mEvents; }
  GUI::IKeyboardTarget* GetKeyboardTarget() override { return &mKeys; }

private:
  class CWindowEvents : public GUI::IWidgetEventsTarget {
  public:
    CWindowEvents(CPluginEditorWindow& window, GUI::IWidgetEventsTarget* base) : mWindow(window), mBase(base) {}
    bool OnCreate(GUI::IWindowCreateEvent& event) override;
    void OnDestroy(GUI::IEvent& event) override;
    void OnSize(GUI::ISizeEvent& event) override { mBase->OnSize(event); }
    void OnMove(GUI::IPositionEvent& event) override { mBase->OnMove(event); }
    void OnEnable(GUI::IEnableEvent& event) override { mBase->OnEnable(event); }
    void StopIdle();

  private:
    CPluginEditorWindow& mWindow;
    GUI::IWidgetEventsTarget* mBase;
    // The running idle timer's command (the provider deletes it on stop).
    Core::ICommand* mIdle = nullptr;
  };

  class CWindowKeyEvents : public GUI::CKeyboardTarget {
  public:
    CWindowKeyEvents(GUI::IWidget* owner, GUI::IKeyboardTarget* base) : CKeyboardTarget(base), mOwner(owner) {}
    void OnKeyDown(GUI::IKeyEvent& event) override { Forward(event, true); }
    void OnKeyUp(GUI::IKeyEvent& event) override { Forward(event, false); }
    /// With an owner every key goes to the owner's window.
    bool AcceptsKey(GUI::IKeyEvent& event) override { return mOwner != nullptr || CKeyboardTarget::AcceptsKey(event); }

  private:
    void Forward(GUI::IKeyEvent& event, bool down);
    GUI::IWidget* mOwner;
    int mDepth = 0;
  };

  void Detach();
  void Idle();
  void ResizeNow();
  void ApplyTitle();

  GUI::IWidget* mOwner;
  Plugin::IPluginEditor* mEditor = nullptr;
  Core::TCommand<CPluginEditorWindow> mResize{this, &CPluginEditorWindow::ResizeToEditor};
  CWindowEvents mEvents;
  CWindowKeyEvents mKeys;
  std::string mTitlePrefix;
  std::string mPluginName;
  // A resize posted from another thread and not yet run.
  std::atomic<bool> mResizePending{false};

  friend class CWindowEvents;
};

/// The slot widget's side of the slot: editor windows it owns, and its
/// information and warning boxes.
class CPluginEditorWindowFactory : public IPluginEditorWindowFactory {
public:
  /// widget: the slot's widget (not owned).
  explicit CPluginEditorWindowFactory(GUI::IWidget* widget) : mWidget(widget) {}
  std::unique_ptr<IPluginEditorWindow> CreateEditorWindow() override {
    return std::make_unique<CPluginEditorWindow>(mWidget);
  }
  void ShowInfoMessage(const char* text, const char* caption) override;
  void ShowWarningMessage(const char* text, const char* caption) override;

private:
  GUI::IWidget* mWidget;
};

} // namespace Wicker::Audio::PluginHost
