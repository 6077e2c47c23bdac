#include "Wicker/Audio/Plugin/VST2/VSTPlugEditor.h"

#include "Wicker/GUI/CWindow.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"

#include <platform/gui/UiThread.h>
#include <platform/gui/Window.h>

#include <algorithm>

namespace Wicker::Audio::Plugin::VST2 {
namespace {

/// The classes of the editor's two roots, one pair per module copy.
const std::string& DummyClass() {
  static const std::string name = [] {
    std::string made = GUI::CWindow::ClassName("::_DummyVSTEditorWindowClass64_");
    platform::gui::ClassRegistry::add({made, 0, std::nullopt});
    return made;
  }();
  return name;
}

const std::string& HostRootClass() {
  static const std::string name = [] {
    std::string made = GUI::CWindow::ClassName("::_VSTEditorHostWindowClass_");
    platform::gui::ClassRegistry::add({made, 0, std::nullopt});
    return made;
  }();
  return name;
}

std::int64_t DefaultProc(platform::gui::Window& window, const platform::gui::Msg& message) {
  return window.defaultProc(message);
}

/// The window of handle on this thread while it lives (the host may have
/// destroyed it under us).
platform::gui::Window* Live(platform::gui::WindowHandle handle) {
  platform::gui::UiThread* thread = platform::gui::UiThread::current();
  if (handle == 0 || thread == nullptr)
    return nullptr;
  return thread->tree().find(handle);
}

platform::gui::WindowHandle HandleOf(const platform::gui::Window* window) {
  return window != nullptr ? window->handle() : 0;
}

} // namespace

VSTPlugEditor::VSTPlugEditor(AudioEffect* effect, CAudioPluginSkinGUI* gui, SizeWindow sizeWindow, ScaleSource scale)
    : AEffEditor(effect), mGui(gui), mSizeWindow(std::move(sizeWindow)), mScale(std::move(scale)) {
  if (mGui != nullptr)
    mGui->GetSizeChangedEvent()->AddListener(&mSizeListener);
}

VSTPlugEditor::~VSTPlugEditor() {
  close();
  if (mGui != nullptr) {
    mGui->GetSizeChangedEvent()->RemoveListener(&mSizeListener);
    mGui->ReleaseWindows();
    mGui = nullptr;
  }
  if (platform::gui::Window* dummy = Live(mDummy))
    dummy->destroy();
  mDummy = 0;
}

platform::gui::Window* VSTPlugEditor::GetHostRoot() const {
  return Live(mHostRoot);
}

void VSTPlugEditor::EnsureDummyWindow() {
  if (Live(mDummy) != nullptr)
    return;
  mDummy = 0;
  platform::gui::UiThread* thread = platform::gui::UiThread::current();
  if (thread == nullptr)
    return;
  // A root that is never shown: the skin is loaded and measured in it.
  platform::gui::CreateParams p;
  p.className = DummyClass();
  p.bounds = platform::gui::Rect::ofSize(0, 0, 10, 10);
  p.rootKind = platform::gui::RootKind::ToolWindow;
  p.proc = &DefaultProc;
  platform::gui::Window* dummy = platform::gui::Window::create(*thread, p);
  if (dummy != nullptr)
    dummy->setTitle("Dummy");
  mDummy = HandleOf(dummy);
}

void VSTPlugEditor::GetSize(int& width, int& height) {
  width = 0;
  height = 0;
  if (mGui == nullptr)
    return;
  const Core::C2DSize size = mGui->GetSize();
  width = size.GetWidth();
  height = size.GetHeight();
}

void VSTPlugEditor::ApplyScale() {
  if (mGui == nullptr)
    return;
  // The host's own report wins over the display's: the host knows which
  // scale its window is drawn at. The GUI reloads only for a new value.
  const double scale = mHostScale > 0.0 ? mHostScale : mScale ? mScale() : 0.0;
  if (scale > 0.0)
    mGui->SetScaleFactor(scale);
}

void VSTPlugEditor::SetHostScale(double scale) {
  if (!(scale > 0.0))
    return;
  mHostScale = scale;
  ApplyScale();
}

bool VSTPlugEditor::getRect(ERect** rect) {
  if (!mOpenInHost && mGui != nullptr) {
    ApplyScale();
    EnsureDummyWindow();
    if (platform::gui::Window* dummy = Live(mDummy))
      mGui->Open(dummy);
  }
  int width = 0, height = 0;
  GetSize(width, height);
  mRect.top = 0;
  mRect.left = 0;
  mRect.right = static_cast<VstInt16>(width);
  mRect.bottom = static_cast<VstInt16>(height);
  *rect = &mRect;
  return true;
}

bool VSTPlugEditor::open(void* ptr) {
  if (mOpenInHost || ptr == nullptr)
    return false;
  platform::gui::UiThread* thread = platform::gui::UiThread::current();
  if (thread == nullptr)
    return false;
  AEffEditor::open(ptr);
  ApplyScale();
  if (mGui != nullptr && !mGui->GetSkinWidget().IsLoaded()) {
    // Loaded first, so that the host's window gets the skin's size at once.
    EnsureDummyWindow();
    if (platform::gui::Window* dummy = Live(mDummy))
      mGui->Open(dummy);
  }
  int width = 0, height = 0;
  GetSize(width, height);
  platform::gui::CreateParams p;
  p.className = HostRootClass();
  p.style = platform::gui::ws::kVisible;
  p.bounds = platform::gui::Rect::ofSize(0, 0, std::max(width, 1), std::max(height, 1));
  p.rootKind = platform::gui::RootKind::Embedded;
  p.nativeParent = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(ptr));
  p.proc = &DefaultProc;
  platform::gui::Window* root = platform::gui::Window::create(*thread, p);
  if (root == nullptr) {
    AEffEditor::close();
    return false;
  }
  mHostRoot = root->handle();
  // Where the host gives the editor more room than its rectangle (Ardour's
  // tool-bar allowance), its window continues the editor's bottom edge.
  root->setEdgeOnHost(true);
  if (mGui != nullptr) {
    mGui->Open(root);
    mGui->SetVisible(true);
  }
  mAfterOpenSent = false;
  mOpenInHost = true;
  mIdleCount = 0;
  return true;
}

void VSTPlugEditor::close() {
  if (!mOpenInHost)
    return;
  if (mGui != nullptr)
    mGui->Close();
  // A root the host destroyed first is gone already: no request on it.
  if (platform::gui::Window* root = Live(mHostRoot))
    root->destroy();
  mHostRoot = 0;
  mOpenInHost = false;
  mAfterOpenSent = false;
  AEffEditor::close();
}

void VSTPlugEditor::idle() {
  if (!mAfterOpenSent && mOpenInHost && mIdleCount > 2) {
    mAfterOpenSent = true;
    if (mGui != nullptr)
      mGui->OnOpened();
  }
  if (!mAfterOpenSent)
    ++mIdleCount;
}

void VSTPlugEditor::OnSizeChanged() {
  if (!mOpenInHost || mGui == nullptr)
    return;
  mAfterOpenSent = false;
  mIdleCount = 0;
  int width = 0, height = 0;
  GetSize(width, height);
  if (platform::gui::Window* root = Live(mHostRoot))
    root->setBounds(platform::gui::Rect::ofSize(0, 0, std::max(width, 1), std::max(height, 1)));
  // Whole sizes to the host, even those the rectangle cuts.
  if (mSizeWindow)
    mSizeWindow(width, height);
}

} // namespace Wicker::Audio::Plugin::VST2
