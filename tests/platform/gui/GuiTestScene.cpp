/*
 * Turns the messages that test windows receive into lines of text a test can compare. A Scene
 * adopts the calling thread as a UI thread over an in-memory back end, and every window made
 * through it gets a handler that writes to the scene's shared log, name and paint maps before any
 * handling runs. Input is injected into the back end and the loop is pumped until idle, so the log
 * already shows the effects when the call returns. The handlers capture the scene's address, so
 * the scene must outlive its windows.
 */
#include "GuiTestScene.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace platform::gui::test {

std::string messageName(std::uint32_t id) {
  static const std::map<std::uint32_t, std::string> kNames = {
      {msg::kCreate, "Create"},
      {msg::kDestroy, "Destroy"},
      {msg::kMove, "Move"},
      {msg::kSize, "Size"},
      {msg::kActivate, "Activate"},
      {msg::kSetFocus, "SetFocus"},
      {msg::kKillFocus, "KillFocus"},
      {msg::kPaint, "Paint"},
      {msg::kClose, "Close"},
      {msg::kEraseBkgnd, "EraseBkgnd"},
      {msg::kShowWindow, "ShowWindow"},
      {msg::kActivateApp, "ActivateApp"},
      {msg::kNcCreate, "NcCreate"},
      {msg::kNcDestroy, "NcDestroy"},
      {msg::kNcHitTest, "NcHitTest"},
      {msg::kKeyDown, "KeyDown"},
      {msg::kKeyUp, "KeyUp"},
      {msg::kChar, "Char"},
      {msg::kSysKeyDown, "SysKeyDown"},
      {msg::kSysChar, "SysChar"},
      {msg::kTimer, "Timer"},
      {msg::kMouseMove, "MouseMove"},
      {msg::kLButtonDown, "LButtonDown"},
      {msg::kLButtonUp, "LButtonUp"},
      {msg::kLButtonDblClk, "LButtonDblClk"},
      {msg::kRButtonDown, "RButtonDown"},
      {msg::kRButtonUp, "RButtonUp"},
      {msg::kRButtonDblClk, "RButtonDblClk"},
      {msg::kMouseWheel, "MouseWheel"},
      {msg::kCaptureChanged, "CaptureChanged"},
      {msg::kMouseHover, "MouseHover"},
      {msg::kMouseLeave, "MouseLeave"},
      {msg::kSetCursor, "SetCursor"},
  };
  auto it = kNames.find(id);
  if (it != kNames.end())
    return it->second;
  // An id outside the table prints with at least four digits, 0x400 as "0x0400". A full 32-bit id
  // needs ten characters and the terminator, which 16 bytes hold.
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%04X", id);
  return buf;
}

Scene::Scene() {
  auto backend = std::make_unique<MemoryBackend>();
  // The raw pointer has to be taken before the move empties the local. It only observes: ownership
  // goes along with the move.
  mBackend = backend.get();
  mUi = UiThread::adoptCurrent(std::move(backend));
  if (!mUi) {
    ADD_FAILURE() << "no UI thread";
  }
}

Scene::~Scene() {
  // The log and maps are declared after mUi, so by default they would be destroyed before it.
  // Resetting here keeps them alive for handlers that run during teardown.
  mUi.reset();
}

void Scene::ensureClass(const std::string& name, std::uint32_t style, std::optional<std::uint32_t> background) {
  ClassRegistry::add({name, style, background});
}

std::string Scene::nameOf(std::uint64_t handle) const {
  if (handle == 0)
    return "none";
  // A handle is known only once its window has received a message through a handler made by this
  // scene; others show as "?".
  auto it = mNames.find(static_cast<WindowHandle>(handle));
  return it == mNames.end() ? "?" : it->second;
}

std::string Scene::describe(const Window& w, const Msg& m) const {
  // at() throws for an unrecorded window, so the handler in make must enter the name before it
  // calls this.
  std::string line = mNames.at(w.handle()) + ":" + messageName(m.id);
  auto xy = [](std::int64_t l) {
    char buf[32];
    std::snprintf(buf, sizeof buf, " %d,%d", lParamX(l), lParamY(l));
    return std::string(buf);
  };
  switch (m.id) {
  case msg::kMove:
  case msg::kSize:
  case msg::kMouseMove:
  case msg::kLButtonDown:
  case msg::kLButtonUp:
  case msg::kLButtonDblClk:
  case msg::kRButtonDown:
  case msg::kRButtonDblClk:
  case msg::kMouseHover:
    return line + xy(m.lParam);
  case msg::kSetFocus:
  case msg::kKillFocus:
    return line + " " + nameOf(m.wParam);
  case msg::kCaptureChanged:
    return line + " " + nameOf(static_cast<std::uint64_t>(m.lParam));
  case msg::kSetCursor: // the window under the pointer, the hit-test code, the mouse message
    // The low 16 bits and the 16 above them are separate values: 0x02010001 gives code 1 and
    // message id 0x0201.
    return line + " " + nameOf(m.wParam) + " " + std::to_string(m.lParam & 0xFFFF) + " " +
           messageName(static_cast<std::uint32_t>((m.lParam >> 16) & 0xFFFF));
  case msg::kKeyDown:
  case msg::kKeyUp:
  case msg::kChar:
  case msg::kTimer: {
    char buf[16];
    // Printed in hex without a prefix, so key 0x41 logs as "KeyDown 41".
    std::snprintf(buf, sizeof buf, " %llX", static_cast<unsigned long long>(m.wParam));
    return line + buf;
  }
  default:
    return line;
  }
}

Window* Scene::make(const std::string& name, const std::string& className, Window* parent, const Rect& bounds,
                    std::uint32_t style, Extra extra) {
  CreateParams p;
  p.className = className;
  p.parent = parent;
  p.bounds = bounds;
  p.style = style | (parent ? ws::kChild : 0);
  p.proc = [this, name, extra](Window& w, const Msg& m) -> std::int64_t {
    // The name is entered at the first message, not after create returns, so messages sent during
    // creation can be described too.
    if (!mNames.count(w.handle()))
      mNames[w.handle()] = name;
    if (mFilter.empty() || mFilter.count(m.id))
      mLog.push_back(describe(w, m));
    // Paints are counted even when the filter hides them from the log, and before extra can
    // swallow the message.
    if (m.id == msg::kPaint)
      ++mPaints[name];
    // An empty result from extra means "not handled" and falls through to the default; a value,
    // even 0, ends the handling.
    if (extra) {
      if (std::optional<std::int64_t> r = extra(w, m))
        return *r;
    }
    return w.defaultProc(m);
  };
  return Window::create(*mUi, p);
}

void Scene::input(Window& root, InputEvent event, std::uint32_t time) {
  EXPECT_TRUE(mBackend->inject(root.handle(), event, time));
  mUi->pumpUntilIdle();
}

InputEvent pointer(InputKind kind, std::int32_t x, std::int32_t y, std::uint32_t button) {
  InputEvent e;
  e.kind = kind;
  e.x = x;
  e.y = y;
  e.button = button;
  return e;
}

} // namespace platform::gui::test
