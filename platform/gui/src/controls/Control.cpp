#include <platform/gui/controls/Control.h>

#include <platform/gui/UiThread.h>

namespace platform::gui::controls {

void Control::setFont(Font font) {
  mFont = font.isNull() ? Fonts::instance().resolve(Fonts::defaultGuiFont()) : std::move(font);
  repaint();
}

bool Control::bind(std::shared_ptr<Control> owner, const ControlPlace& place, const std::string& className,
                   std::uint32_t classStyle) {
  if (!place.parent || !place.parent->isAlive())
    return false;
  // Registered once per process; a name already taken is ours from an earlier call.
  ClassRegistry::add({className, classStyle, std::nullopt});
  owner->mId = place.id;
  owner->mFont = Fonts::instance().resolve(Fonts::defaultGuiFont());
  Control* control = owner.get();
  CreateParams p;
  p.className = className;
  p.style = place.style | ws::kChild;
  p.bounds = place.bounds;
  p.parent = place.parent;
  // The handler owns the object: it goes when the window is collected, which
  // the tree does only once no handler of the window runs.
  p.proc = [owner = std::move(owner)](Window& w, const Msg& m) -> std::int64_t {
    owner->mWindow = &w;
    if (std::optional<std::int64_t> r = owner->handle(m))
      return *r;
    if (m.id == msg::kSetCursor)
      return owner->setCursor(w, m);
    return w.defaultProc(m);
  };
  return Window::create(place.parent->thread(), p) != nullptr && control->mWindow != nullptr;
}

int Control::classCursor() const {
  return static_cast<int>(CursorKind::Arrow);
}

std::int64_t Control::setCursor(Window& w, const Msg& m) {
  // DefWindowProc's order: the parent chooses first; then the class cursor,
  // over the client area of the window under the pointer only (a child's
  // message passing by keeps that child's choice).
  if (w.defaultProc(m) != 0)
    return 1;
  if (m.wParam != w.handle() || (m.lParam & 0xFFFF) != ht::kClient)
    return 0;
  w.thread().backend().setRootCursor(w.root().handle(), classCursor());
  return 1;
}

bool Control::notifyCommand(std::uint32_t code) {
  if (!isAlive() || !mWindow->parent())
    return isAlive();
  mWindow->parent()->send(msg::kCommand, makeCommandWParam(mId, code), static_cast<std::int64_t>(mWindow->handle()));
  return isAlive();
}

std::optional<std::int64_t> Control::notify(std::int32_t code) {
  if (!isAlive())
    return std::nullopt;
  NotifyHeader header{mWindow->handle(), mId, code};
  std::int64_t answer = 0;
  if (mWindow->parent())
    answer = mWindow->parent()->send(msg::kNotify, mId, reinterpret_cast<std::intptr_t>(&header));
  if (!isAlive())
    return std::nullopt;
  return answer;
}

ControlColors Control::askColors(std::uint32_t id, ControlColors defaults) {
  if (!isAlive() || !mWindow->parent())
    return defaults;
  ControlColors asked = defaults;
  const std::int64_t used = mWindow->parent()->send(id, reinterpret_cast<std::uintptr_t>(&asked),
                                                    static_cast<std::int64_t>(mWindow->handle()));
  return used != 0 ? asked : defaults;
}

} // namespace platform::gui::controls
