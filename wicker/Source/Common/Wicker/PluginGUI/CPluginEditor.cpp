/*
 * Hosts the skin GUI in an embedded root window made inside a native parent handle. Open makes the
 * root, hands it to the GUI and fits it to the skin; later size events from the GUI lead to the
 * same fitting in OnSizeChanged. The root is kept as a handle and looked up again before use, so a
 * root that went away with its parent is found missing instead of being reached through a stale
 * pointer.
 */
#include "Wicker/PluginGUI/CPluginEditor.h"

#include "Wicker/GUI/CWindow.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"

#include <platform/gui/UiThread.h>

#include <algorithm>
#include <cstdint>

namespace Wicker::Audio::Plugin {
namespace {

// The class is registered on the first call only, because the initializer of a function-local
// static runs once even when threads compete.
const std::string& RootClass() {
  static const std::string name = [] {
    std::string made = GUI::CWindow::ClassName("::_HostedSkinEditorWindowClass_");
    platform::gui::ClassRegistry::add({made, 0, std::nullopt});
    return made;
  }();
  return name;
}

std::int64_t DefaultProc(platform::gui::Window& window, const platform::gui::Msg& message) {
  return window.defaultProc(message);
}

// At least 1 by 1, whatever the GUI reports: 0 by 300 becomes 1 by 300.
platform::gui::Rect RootBounds(Core::C2DSize size) {
  return platform::gui::Rect::ofSize(0, 0, std::max(size.GetWidth(), 1), std::max(size.GetHeight(), 1));
}

} // namespace

CPluginEditor::CPluginEditor(CAudioPluginSkinGUI& gui) : mGui(gui) {
  mGui.GetSizeChangedEvent()->AddListener(&mSizeListener);
}

CPluginEditor::~CPluginEditor() {
  Close();
  mGui.GetSizeChangedEvent()->RemoveListener(&mSizeListener);
}

platform::gui::Window* CPluginEditor::Root() const {
  platform::gui::UiThread* thread = platform::gui::UiThread::current();
  // The window that holds the root may have destroyed it with itself.
  if (mRoot == 0 || thread == nullptr)
    return nullptr;
  return thread->tree().find(mRoot);
}

bool CPluginEditor::Open(void* parent) {
  platform::gui::UiThread* thread = platform::gui::UiThread::current();
  if (parent == nullptr || thread == nullptr)
    return false;
  Close();
  platform::gui::CreateParams p;
  p.className = RootClass();
  p.style = platform::gui::ws::kVisible;
  p.bounds = RootBounds(mGui.GetSize());
  p.rootKind = platform::gui::RootKind::Embedded;
  p.nativeParent = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(parent));
  p.proc = &DefaultProc;
  platform::gui::Window* root = platform::gui::Window::create(*thread, p);
  if (root == nullptr)
    return false;
  mRoot = root->handle();
  // The first open loads the skin: only then is its size known.
  const bool opened = mGui.Open(root);
  mGui.SetVisible(true);
  OnSizeChanged();
  return opened;
}

void CPluginEditor::Close() {
  if (mRoot == 0)
    return;
  // The GUI closes while its root still exists. The handle is cleared last because Root() needs it
  // for the lookup.
  mGui.Close();
  if (platform::gui::Window* root = Root())
    root->destroy();
  mRoot = 0;
}

bool CPluginEditor::SetScaleFactor(double factor) {
  return mGui.SetScaleFactor(factor);
}

Core::C2DSize CPluginEditor::GetSize() {
  return mGui.GetSize();
}

Core::IEventProvider* CPluginEditor::GetSizeChangedEvent() {
  return mGui.GetSizeChangedEvent();
}

void CPluginEditor::OnSizeChanged() {
  platform::gui::Window* root = Root();
  if (root == nullptr)
    return;
  const platform::gui::Rect wanted = RootBounds(mGui.GetSize());
  // Only width and height are compared, so an event that changes neither leaves the window alone.
  const platform::gui::Rect now = root->bounds();
  if (now.width() != wanted.width() || now.height() != wanted.height())
    root->setBounds(wanted);
}

} // namespace Wicker::Audio::Plugin
