// Wicker's windows a user sees, under a private X server: a generic window
// owned by the editor is a utility window transient for the host's
// top-level, and a three-level popup menu of Wicker's model; screenshots go
// to <build>/screenshots/wicker-*.png for review.
#include "X11TestSupport.h"

#include "Wicker/GUI/CMenuBase.h"
#include "Wicker/GUI/CWindow.h"

#include <platform/gui/Keys.h>
#include <platform/gui/PngWriter.h>
#include <platform/gui/controls/PopupMenu.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// Last: Xlib's macros would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace platform::gui;
using namespace platform::gui::test;
using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;

constexpr const char* kEditorClass = "WickerX11Editor";

/// A property's items as another client reads them; empty when it is unset.
template <typename Item> std::vector<Item> ReadProperty(Display* d, ::Window w, const char* name, Atom type) {
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<Item> items;
  if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1 << 16, False, type, &actual, &format, &count, &after,
                         &data) == Success &&
      data != nullptr) {
    if (actual == type)
      items.assign(reinterpret_cast<Item*>(data), reinterpret_cast<Item*>(data) + count);
    XFree(data);
  }
  return items;
}

std::string ReadText(Display* d, ::Window w, const char* name, Atom type) {
  const std::vector<char> bytes = ReadProperty<char>(d, w, name, type);
  return std::string(bytes.begin(), bytes.end());
}

::Window TopLevelOf(Display* d, ::Window w) {
  for (;;) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count))
      return 0;
    if (children != nullptr)
      XFree(children);
    if (parent == root || parent == 0)
      return w;
    w = parent;
  }
}

bool Shoot(EditorHostWindow& host, std::uint64_t native, const std::string& name) {
  Capture c;
  // Until the server shows the painted window (its class background).
  bool captured = waitUntil([&] {
    return host.capture(native, c) && c.width > 0 && (c.at(c.width / 2, c.height / 2) & 0xFFFFFFu) == 0xF0F0F0u;
  });
  if (!captured)
    return false;
  SharedImage shot = SharedImage::allocate(c.width, c.height);
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      shot.row(y)[x] = c.at(x, y) | 0xFF000000u;
  std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
  return writePngFile(PixelView::of(shot), std::string(LMX_SCREENSHOT_DIR) + "/" + name);
}

platform::gui::Window* MakeEditor(UiThread& ui, std::uint64_t hostWindow) {
  ClassRegistry::add({kEditorClass, 0, 0xFF404040u});
  CreateParams p;
  p.className = kEditorClass;
  p.style = ws::kVisible;
  p.bounds = Rect::ofSize(0, 0, 200, 100);
  p.rootKind = RootKind::Embedded;
  p.nativeParent = hostWindow;
  return platform::gui::Window::create(ui, p);
}

TEST(WickerX11Windows, AGenericWindowOwnedByTheEditorIsAUtilityWindowOfTheHost) {
  ASSERT_TRUE(privateServer());
  std::string error;
  auto host = EditorHostWindow::create(200, 100, "wicker host", error);
  ASSERT_TRUE(host) << error;
  X11Ui x;
  std::unique_ptr<Wicker::GUI::CGenericWindow> window;
  std::uint64_t native = 0;
  platform::gui::Window* editor = nullptr;
  ASSERT_TRUE(x.run([&] {
    editor = MakeEditor(*x.ui(), host->windowId());
    ASSERT_NE(editor, nullptr);
    window = std::make_unique<Wicker::GUI::CGenericWindow>();
    window->SetFlags(0xB7);
    window->SetPosition(Wicker::Core::C2DPoint(40, 30));
    window->SetSize(Wicker::Core::C2DSize(160, 90));
    window->SetTitle("R\xC3\xA9glages \xE2\x82\xAC"); // "Réglages €"
    ASSERT_TRUE(window->Create(editor->handle()));
    native = x.backend().nativeWindow(window->GetHandle());
  }));
  ASSERT_NE(native, 0u);

  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  ::Window owner = 0;
  EXPECT_TRUE(waitUntil([&] { return XGetTransientForHint(d, static_cast<::Window>(native), &owner) != 0; }));
  EXPECT_EQ(owner, TopLevelOf(d, static_cast<::Window>(host->windowId())));
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(d, static_cast<::Window>(native), XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), 0, 4,
                               False, XA_ATOM, &type, &format, &count, &after, &data),
            Success);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(*reinterpret_cast<Atom*>(data), XInternAtom(d, "_NET_WM_WINDOW_TYPE_UTILITY", False));
  XFree(data);

  // The title in both encodings (what Latin-1 lacks shown as '?'), and the
  // frame of flags 0xB7 (every box and a thick frame) as Motif hints: the
  // functions and decorations are given, move, resize, minimize, maximize
  // and close, and border, resize handles, title, menu, minimize, maximize.
  const ::Window w = static_cast<::Window>(native);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  EXPECT_EQ(ReadText(d, w, "_NET_WM_NAME", utf8), "R\xC3\xA9glages \xE2\x82\xAC");
  EXPECT_EQ(ReadText(d, w, "WM_NAME", XA_STRING), "R\xE9glages ?");
  const Atom motif = XInternAtom(d, "_MOTIF_WM_HINTS", False);
  EXPECT_EQ(ReadProperty<long>(d, w, "_MOTIF_WM_HINTS", motif), (std::vector<long>{0x3, 0x3E, 0x7E, 0, 0}));
  // A new title reaches the window manager too.
  ASSERT_TRUE(x.run([&] { window->SetTitle("Mixer"); }));
  EXPECT_TRUE(waitUntil([&] { return ReadText(d, w, "_NET_WM_NAME", utf8) == "Mixer"; }));
  EXPECT_EQ(ReadText(d, w, "WM_NAME", XA_STRING), "Mixer");
  XCloseDisplay(d);

  EXPECT_TRUE(Shoot(*host, native, "wicker-generic-window.png"));
  ASSERT_TRUE(x.run([&] {
    window.reset();
    editor->destroy();
  }));
  x.stop();
}

TEST(WickerX11Windows, AThreeLevelPopupMenuOfWickersModel) {
  ASSERT_TRUE(privateServer());
  std::string error;
  auto host = EditorHostWindow::create(200, 100, "wicker menu host", error);
  ASSERT_TRUE(host) << error;
  // Wicker's menus: texts with ampersands, a separator, a greyed and a
  // checked item, submenus two deep.
  Wicker::GUI::CPopupMenu menu;
  auto* presets = new Wicker::GUI::CMenu("Presets & Banks");
  auto* factory = new Wicker::GUI::CMenu("Factory");
  factory->AddItem("Warm Tape", nullptr);
  factory->AddItem("Bright & Wide", nullptr);
  presets->AddItem("Load...", nullptr);
  presets->AddSubMenu(factory, true);
  presets->AddItem("Save", nullptr);
  menu.AddItem("Copy", "C");
  menu.AddSubMenu(presets, true);
  menu.AddSeparator();
  menu.AddItem("Bypass", nullptr);
  menu.SetItemChecked(3, true);
  menu.AddItem("Undo", nullptr);
  menu.SetItemEnabled(4, false);

  X11Ui x;
  std::shared_ptr<controls::PopupMenu> open;
  std::vector<std::uint64_t> natives;
  std::vector<Rect> places;
  ASSERT_TRUE(x.run([&] {
    open = controls::PopupMenu::open(*x.ui(), menu.BuildModel(), 20, 10, [](std::optional<controls::MenuPath>) {});
    ASSERT_TRUE(open);
    platform::gui::Window* top = open->levelWindow(0);
    for (std::uint32_t key : {vk::kDown, vk::kDown, vk::kRight, vk::kDown, vk::kRight})
      top->send(msg::kKeyDown, key);
    for (int i = 0; i < open->depth(); ++i) {
      natives.push_back(x.backend().nativeWindow(open->levelWindow(i)->handle()));
      places.push_back(open->levelWindow(i)->bounds());
    }
  }));
  ASSERT_EQ(natives.size(), 3u);
  // The levels laid over each other where they are, on grey.
  Rect all = places[0];
  for (const Rect& r : places)
    all = Rect{std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
               std::max(all.bottom, r.bottom)};
  SharedImage shot = SharedImage::allocate(all.width() + 20, all.height() + 20);
  ASSERT_FALSE(shot.isEmpty());
  for (int y = 0; y < shot.height(); ++y)
    for (int xx = 0; xx < shot.width(); ++xx)
      shot.row(y)[xx] = 0xFF808080u;
  for (std::size_t i = 0; i < natives.size(); ++i) {
    Capture c;
    // Until the level is painted: its middle is no longer the unpainted black.
    ASSERT_TRUE(waitUntil([&] {
      return host->capture(natives[i], c) && c.width == places[i].width() &&
             (c.at(c.width / 2, c.height / 2) & 0xFFFFFFu) != 0;
    }));
    for (int y = 0; y < c.height; ++y)
      for (int xx = 0; xx < c.width; ++xx) {
        const int sx = places[i].left - all.left + 10 + xx, sy = places[i].top - all.top + 10 + y;
        if (sx >= 0 && sy >= 0 && sx < shot.width() && sy < shot.height())
          shot.row(sy)[sx] = c.at(xx, y) | 0xFF000000u;
      }
  }
  std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
  EXPECT_TRUE(writePngFile(PixelView::of(shot), std::string(LMX_SCREENSHOT_DIR) + "/wicker-popup-menu.png"));
  ASSERT_TRUE(x.run([&] {
    open->close();
    open.reset();
  }));
  x.stop();
}

} // namespace
