// What the skin slot tests under a private X server share: the plug-in
// editor's skin GUI opened in a host window of its own on the session's UI
// thread (the hosting skins as factory skins, no user skins, one of them as
// the default skin) and released there at the end, and the screen as the
// user sees it (a top-level window by title, an area grabbed, its colours).
// Included after the toolkit's headers: it ends with Xlib's, whose macros
// would clash with the toolkit's names.
#pragma once

#include "SkinX11TestSupport.h"

#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/GUI/CWindow.h"
#include "Wicker/GUI/NativeWindow.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace lmx::hosting_test {

/// The mapped top-level window whose title starts with prefix, or 0.
inline ::Window FindTitled(Display* d, const std::string& prefix) {
  ::Window root = 0, parent = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  ::Window found = 0;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count) == 0)
    return 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    XWindowAttributes a{};
    char* name = nullptr;
    if (XGetWindowAttributes(d, children[i], &a) != 0 && a.map_state == IsViewable &&
        XFetchName(d, children[i], &name) != 0 && name != nullptr) {
      if (std::string(name).rfind(prefix, 0) == 0)
        found = children[i];
      XFree(name);
    }
  }
  if (children != nullptr)
    XFree(children);
  return found;
}

/// A part of the screen as the user sees it.
inline platform::gui::SharedImage GrabScreen(Display* d, int left, int top, int width, int height) {
  XImage* image = XGetImage(d, DefaultRootWindow(d), left, top, width, height, AllPlanes, ZPixmap);
  if (image == nullptr)
    return {};
  platform::gui::SharedImage shot = platform::gui::SharedImage::allocate(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      shot.row(y)[x] = static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFFu) | 0xFF000000u;
  XDestroyImage(image);
  return shot;
}

/// The distinct colours of an image, counted up to 64.
inline std::size_t Colours(const platform::gui::SharedImage& image) {
  std::set<std::uint32_t> colours;
  for (int y = 0; y < image.height() && colours.size() < 64; ++y)
    for (int x = 0; x < image.width(); ++x)
      colours.insert(image.row(y)[x] & 0xFFFFFFu);
  return colours.size();
}

/// The plug-in editor's skin GUI in a host window of its own. Declared after
/// the session it runs on; its end releases the GUI and the window on the UI
/// thread, after `beforeRelease` (on the test's thread: a menu left open
/// would hold the UI thread) and `onUiRelease` (on the UI thread: seams a
/// test replaced put back).
class SlotEditorHost {
public:
  explicit SlotEditorHost(Wicker::AppEngine::Testing::SX11Session& x) : mX(x) {
    folders.factorySkins = std::string(LMX_HOSTING_SKINS) + "/";
    folders.userSkins = "/nonexistent/user/Skins/";
  }
  ~SlotEditorHost() {
    if (beforeRelease)
      beforeRelease();
    mX.On([&] {
      if (onUiRelease)
        onUiRelease();
      if (gui)
        gui->ReleaseWindows();
      gui.reset();
      if (host)
        host->DestroyWindow();
      host.reset();
      Wicker::GUI::CWidgetAdapter::CollectGone();
    });
  }
  SlotEditorHost(const SlotEditorHost&) = delete;
  SlotEditorHost& operator=(const SlotEditorHost&) = delete;

  /// UI thread: the host window titled `title`, `width` x 60, and the GUI with
  /// `skin` (a file of the hosting skins) as its default skin, opened in it;
  /// `prepare` sees the GUI before it opens. True when the skin loaded.
  bool Open(const std::string& skin, const char* title, int width,
            const std::function<void(Wicker::Audio::Plugin::CAudioPluginSkinGUI&)>& prepare = {}) {
    using Wicker::GUI::CGenericWindow;
    folders.defaultSkin = std::string(LMX_HOSTING_SKINS) + "/" + skin;
    host = std::make_unique<CGenericWindow>();
    host->SetFlags(CGenericWindow::kFlagTitleBar | CGenericWindow::kFlagClose);
    host->SetTitle(title);
    host->SetSize(Wicker::Core::C2DSize(width, 60));
    if (!host->Create(0))
      return false;
    host->SetVisible(true);
    parent = Wicker::GUI::FindWindow(host->GetHandle());
    gui = std::make_unique<Wicker::Audio::Plugin::CAudioPluginSkinGUI>(folders);
    if (prepare)
      prepare(*gui);
    return parent != nullptr && gui->Open(parent) && gui->GetSkinWidget().IsOpened();
  }
  /// UI thread: the skin's object `id`, or null.
  Wicker::Runtime::IDynamicObject* Find(const char* id) const {
    return gui->GetSkinWidget().GetSkinData().GetModel().GetObjects().FindObject(id);
  }

  Wicker::Audio::Plugin::SSkinFolders folders;
  std::unique_ptr<Wicker::GUI::CGenericWindow> host;
  std::unique_ptr<Wicker::Audio::Plugin::CAudioPluginSkinGUI> gui;
  platform::gui::Window* parent = nullptr;
  std::function<void()> beforeRelease;
  std::function<void()> onUiRelease;

private:
  Wicker::AppEngine::Testing::SX11Session& mX;
};

} // namespace lmx::hosting_test
