#include "DialogFrame.h"

#include "../controls/Canvas.h"

#include <platform/gui/Monitors.h>
#include <platform/gui/Placement.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/controls/Control.h>
#include <platform/gui/controls/Text.h>

#include <algorithm>

namespace platform::gui::dialogs::detail {

ModalHold::ModalHold(UiThread& thread, WindowHandle owner) : mThread(thread) {
  if (Window* f = thread.tree().focus())
    mFocus = f->handle();
  Window* w = thread.tree().find(owner);
  if (!w || !w->isAlive())
    return;
  Window& root = w->root();
  mOwner = root.handle();
  mWasEnabled = root.isEnabled();
  if (mWasEnabled)
    root.enable(false);
}

ModalHold::~ModalHold() {
  if (Window* root = owner(); root && mWasEnabled)
    root->enable(true);
  if (Window* f = mThread.tree().find(mFocus); f && f->isAlive() && f->root().isEnabled())
    f->setFocus();
}

Window* ModalHold::owner() const {
  Window* w = mThread.tree().find(mOwner);
  return w && w->isAlive() ? w : nullptr;
}

Window* makeDialogRoot(UiThread& thread, const char* className, WindowHandle owner, const std::string& title,
                       std::int32_t width, std::int32_t height, WindowProc proc) {
  ClassRegistry::add({className, 0, controls::syscolor::kBtnFace});
  Window* ownerWindow = thread.tree().find(owner);
  Window* ownerRoot = ownerWindow && ownerWindow->isAlive() ? &ownerWindow->root() : nullptr;
  // Over the owner's root where the system shows it (an embedded one's
  // place read through the window tree); an owner not on the screen (an
  // editor's stand-in window before the host opened the editor) places
  // nothing: the box goes on the screen's centre, not around that window's
  // unseen place at the screen's corner.
  const Rect placed = placement::overOwner(thread, owner, width, height);
  CreateParams p;
  p.className = className;
  p.style = ws::kVisible | ws::kClipChildren;
  p.bounds = placed;
  p.rootKind = RootKind::ToolWindow;
  // The host's window for an embedded owner: the back end makes the box
  // transient for that window's top-level.
  p.nativeParent = ownerRoot ? ownerRoot->nativeParent() : 0;
  p.proc = std::move(proc);
  Window* root = Window::create(thread, p);
  // The window manager's title bar shows what the caption strip draws.
  if (root)
    root->setTitle(title);
  return root;
}

std::int32_t captionHeight(UiThread& thread) {
  return thread.backend().framesRoots() ? 0 : kCaptionHeight;
}

void paintCaption(controls::Canvas& canvas, const Rect& client, std::string_view caption, std::int32_t height) {
  if (height <= 0)
    return;
  const Rect strip{client.left, client.top, client.right, client.top + height};
  canvas.fill(strip, 0xFF3C4650u);
  canvas.text(dialogFont(), caption, strip.left + 10, Rect{strip.left + 10, strip.top, strip.right - 10, strip.bottom},
              0xFFFFFFFFu);
}

const Font& dialogFont() {
  thread_local Font font = Fonts::instance().resolve(Fonts::defaultGuiFont());
  return font;
}

namespace {

// Cuts one paragraph (no line breaks) into lines; false once maxLines is reached.
bool wrapParagraph(const Font& font, std::string_view p, double maxWidth, std::size_t maxLines,
                   std::vector<std::string>& out) {
  const std::vector<std::size_t> starts = controls::characterStarts(p);
  std::size_t lineStart = 0;
  while (true) {
    if (out.size() >= maxLines)
      return false;
    if (controls::textWidth(font, p.substr(lineStart)) <= maxWidth) {
      out.emplace_back(p.substr(lineStart));
      return true;
    }
    // The longest prefix that fits, by character starts (binary search on
    // the measured width, which grows with the prefix).
    auto first = std::upper_bound(starts.begin(), starts.end(), lineStart);
    std::size_t lo = static_cast<std::size_t>(first - starts.begin()), hi = starts.size() - 1, fit = lo;
    while (lo <= hi) {
      const std::size_t mid = (lo + hi) / 2;
      if (controls::textWidth(font, p.substr(lineStart, starts[mid] - lineStart)) <= maxWidth) {
        fit = mid;
        lo = mid + 1;
      } else {
        if (mid == 0)
          break;
        hi = mid - 1;
      }
    }
    std::size_t end = starts[fit];
    // Break at the last blank of the fitting prefix when there is one.
    const std::size_t blank = p.substr(lineStart, end - lineStart + 1).rfind(' ');
    std::size_t next = end;
    if (blank != std::string_view::npos && blank > 0) {
      end = lineStart + blank;
      next = end + 1;
    }
    out.emplace_back(p.substr(lineStart, end - lineStart));
    lineStart = next;
    while (lineStart < p.size() && p[lineStart] == ' ')
      ++lineStart;
    if (lineStart >= p.size())
      return true;
  }
}

} // namespace

std::vector<std::string> wrapText(const Font& font, std::string_view text, double maxWidth, std::size_t maxLines) {
  std::vector<std::string> out;
  if (maxLines == 0)
    return out;
  std::size_t start = 0;
  bool complete = true;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
      end = text.size();
    std::string_view p = text.substr(start, end - start);
    if (!p.empty() && p.back() == '\r')
      p.remove_suffix(1);
    if (!wrapParagraph(font, p, maxWidth, maxLines, out)) {
      complete = false;
      break;
    }
    start = end + 1;
  }
  if (!complete && !out.empty())
    out.back() += "...";
  return out;
}

std::string elideMiddle(const Font& font, std::string_view text, double maxWidth) {
  if (controls::textWidth(font, text) <= maxWidth)
    return std::string(text);
  const std::vector<std::size_t> starts = controls::characterStarts(text);
  const std::size_t count = starts.size() - 1;
  auto kept = [&](std::size_t k) {
    const std::size_t tail = (k + 1) / 2, head = k - tail;
    return std::string(text.substr(0, starts[head])) + "..." + std::string(text.substr(starts[count - tail]));
  };
  // The widest that fits, by the number of characters kept (the width
  // grows with it); none kept leaves "..." alone.
  std::size_t lo = 1, hi = count - 1, fit = 0;
  while (lo <= hi && hi < count) {
    const std::size_t mid = (lo + hi) / 2;
    if (controls::textWidth(font, kept(mid)) <= maxWidth) {
      fit = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return kept(fit);
}

} // namespace platform::gui::dialogs::detail
