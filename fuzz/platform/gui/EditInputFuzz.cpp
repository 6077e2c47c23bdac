// Text reaches an edit box from other programs' clipboards and from users:
// any bytes pasted, then any key sequence, must leave the text within the
// limit, the caret and selection on character starts inside it, and must
// draw. The input's first half is the clipboard text; each later byte is a
// key (a character, a movement with or without Shift, a control character).
#include <platform/gui/Keys.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/controls/Edit.h>
#include <platform/gui/controls/Text.h>
#include <platform/gui/memory/MemoryBackend.h>
#include <platform/gui/memory/MemoryClipboard.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace platform::gui;

struct Setup {
  MemoryBackend* backend = nullptr;
  std::unique_ptr<UiThread> ui;
  Window* root = nullptr;
  MemoryClipboard clipboard;
  Setup() {
    auto owned = std::make_unique<MemoryBackend>();
    backend = owned.get();
    ui = UiThread::adoptCurrent(std::move(owned));
    ClassRegistry::add({"LmxFuzzDialog", 0, 0xFFF0F0F0u});
    CreateParams p;
    p.className = "LmxFuzzDialog";
    p.style = ws::kVisible;
    p.bounds = Rect::ofSize(0, 0, 200, 40);
    root = Window::create(*ui, p);
  }
};

Setup& setup() {
  static Setup* s = new Setup(); // process-wide: the fonts and the UI thread are made once
  return *s;
}

bool isStart(const std::string& text, std::size_t at) {
  if (at == text.size())
    return true;
  if (at > text.size())
    return false;
  const std::vector<std::size_t> starts = controls::characterStarts(text);
  return std::binary_search(starts.begin(), starts.end(), at);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Setup& s = setup();
  const std::size_t half = size / 2;
  controls::Edit* edit = controls::Edit::create({s.root, Rect::ofSize(4, 4, 150, 22), 1, ws::kVisible, ""});
  if (!edit)
    std::abort();
  edit->setClipboard(&s.clipboard);
  edit->setLimit(4096);
  edit->window().setFocus();
  s.clipboard.takeFromOutside({{"UTF8_STRING", std::vector<std::uint8_t>(data, data + half)}});
  std::uint32_t time = 1;
  const auto key = [&](std::uint32_t vk, char32_t ch) {
    InputEvent e;
    e.kind = InputKind::KeyDown;
    e.vk = vk;
    e.character = ch;
    s.backend->inject(s.root->handle(), e, ++time);
    e.kind = InputKind::KeyUp;
    e.character = 0;
    s.backend->inject(s.root->handle(), e, ++time);
  };
  key('V', 0x16); // paste
  for (std::size_t i = half; i < size; ++i) {
    const std::uint8_t b = data[i];
    static const std::uint32_t kMoves[] = {vk::kLeft, vk::kRight, vk::kHome, vk::kEnd, vk::kDelete, vk::kShift};
    if (b < 6 * 2) {
      const std::uint32_t v = kMoves[b / 2];
      InputEvent e;
      e.kind = (b & 1) && v == vk::kShift ? InputKind::KeyUp : InputKind::KeyDown;
      e.vk = v;
      s.backend->inject(s.root->handle(), e, ++time);
    } else if (b < 0x20) {
      key('A' + b, b); // control characters: Ctrl+A/C/V/X, Backspace, Enter, Tab...
    } else {
      key('A', b < 0x80 ? b : 0xC0 + (b & 0x3F)); // ASCII and some Latin-1 letters
    }
  }
  s.ui->pumpUntilIdle();
  s.ui->tree().paintAll();
  const std::string& text = edit->text();
  const auto [a, e] = edit->selection();
  if (text.size() > edit->limit() || !isStart(text, a) || !isStart(text, e) || !isStart(text, edit->caret()))
    std::abort();
  edit->window().destroy();
  s.ui->pumpUntilIdle();
  return 0;
}
