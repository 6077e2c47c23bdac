#pragma once
// What the skin widget tests share: film strips authored here (each frame a
// solid colour of its own, so a drawn pixel tells the frame), input events
// with chosen modifiers, counters of invalidations and a message log that
// keeps its warnings.

#include "../../Graphics/GraphicsTestSupport.h"

#include "Wicker/Core/IMessageLog.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/GUI/ITypedEvents.h"
#include "Wicker/Graphics/C2DGraphicsBase.h"
#include "Wicker/Graphics/CBitmap.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Wicker::Testing {

/// The opaque colour of a frame as a 32-bit word (alpha, red, green, blue).
inline std::uint32_t FrameColor(int frame) {
  return 0xFF000000u | std::uint32_t((40 + 50 * frame) & 255) << 16 | std::uint32_t((frame * 20) & 255) << 8 | 200u;
}

/// A strip of frames of w x h each, stacked along y (or x), frame f in
/// FrameColor(f + colorBase).
inline Graphics::CDIBBitmap* MakeStrip(int w, int h, int frames, bool vertical = true, int colorBase = 0) {
  const int width = vertical ? w : w * frames;
  const int height = vertical ? h * frames : h;
  auto* strip = new Graphics::CDIBBitmap(Core::C2DSize(width, height), 32);
  std::uint8_t* data = strip->GetData();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t word = FrameColor((vertical ? y / h : x / w) + colorBase);
      std::memcpy(data + (std::ptrdiff_t(y) * width + x) * 4, &word, 4);
    }
  return strip;
}

/// A grey mask of one level everywhere.
inline Graphics::CDIBBitmap* MakeMask(int width, int height, std::uint8_t level) {
  auto* mask = new Graphics::CDIBBitmap(Core::C2DSize(width, height), 32);
  const std::uint32_t word = 0xFF000000u | std::uint32_t(level) << 16 | std::uint32_t(level) << 8 | level;
  for (int i = 0; i < width * height; ++i)
    std::memcpy(mask->GetData() + std::ptrdiff_t(i) * 4, &word, 4);
  return mask;
}

/// A mouse, wheel or key event at a point with the modifiers held.
class CInput : public GUI::IMouseEvent,
               public GUI::IPositionEvent,
               public GUI::IMouseWheelEvent,
               public GUI::IKeyEvent {
public:
  CInput(int x = 0, int y = 0) : point(x, y) {}
  GUI::INativeEvent* GetNativeEvent() override { return nullptr; }
  bool IsKeyDown(int modifier) const override {
    return (modifier == GUI::kModifierShift && shift) || (modifier == GUI::kModifierAlt && alt) ||
           (modifier == GUI::kModifierControl && ctrl);
  }
  bool IsButtonDown(int) const override { return true; }
  bool IsAnyButtonDown() const override { return true; }
  Core::C2DPoint GetPosition() const override { return point; }
  int GetWheelSteps() const override { return notches; }
  int GetKey() const override { return key; }
  unsigned char GetChar() const override { return character; }
  int GetRepeatCount() const override { return repeat; }

  Core::C2DPoint point;
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
  int notches = 0;
  int key = GUI::kKeyOther;
  unsigned char character = 255;
  int repeat = 1;
};

inline CInput Key(int key, bool shift = false, int repeat = 1) {
  CInput e;
  e.key = key;
  e.shift = shift;
  e.repeat = repeat;
  return e;
}
inline CInput Char(char c) {
  CInput e;
  e.key = GUI::kKeyCharacter;
  e.character = static_cast<unsigned char>(c);
  return e;
}

/// Counts the invalidations a graphics object notifies.
class CInvalidations {
public:
  explicit CInvalidations(Graphics::C2DGraphicsBase& graphics) : mGraphics(graphics) {
    mGraphics.GetEventProvider()->AddListener(&mCommand);
  }
  ~CInvalidations() { mGraphics.GetEventProvider()->RemoveListener(&mCommand); }
  int count = 0;
  Core::C2DRectangle last;
  std::vector<Core::C2DRectangle> areas; // every one, in order

private:
  void On(const Core::C2DRectangle& area) {
    ++count;
    last = area;
    areas.push_back(area);
  }
  Graphics::C2DGraphicsBase& mGraphics;
  Core::TArgCommand<CInvalidations, const Core::C2DRectangle&> mCommand{this, &CInvalidations::On};
};

class CWarningLog : public Core::IMessageLog {
public:
  void Log(int severity, const char* text, unsigned) override {
    if (severity == kWarning)
      warnings.emplace_back(text);
  }
  std::vector<std::string> warnings;
};

} // namespace Wicker::Testing
