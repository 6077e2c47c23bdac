// The probe's fixed scene, shared by guiprobe.so and the tests that render it
// on the memory back end for comparison: a 400x300 root filled #2060A0, child
// A at (40, 30) 120x80 filled #E0A020, child B inside A at (10, 10) 40x40
// filled #F0F0F0. A pixel factor scales every rectangle.
#pragma once

#include <platform/gui/UiThread.h>
#include <platform/gui/Window.h>

namespace platform::gui::probe {

inline constexpr std::int32_t kWidth = 400;
inline constexpr std::int32_t kHeight = 300;
inline constexpr std::uint32_t kRootColor = 0xFF2060A0u;
inline constexpr std::uint32_t kAColor = 0xFFE0A020u;
inline constexpr std::uint32_t kBColor = 0xFFF0F0F0u;

struct Scene {
  Window* root = nullptr;
  Window* a = nullptr;
  Window* b = nullptr;
};

/// Makes the scene's windows on the calling UI thread (root of the given kind
/// and native parent). Empty when the root cannot be made.
/// proc (if any) is the handler of all three windows. Their classes take
/// double clicks.
Scene buildScene(UiThread& ui, RootKind kind, std::uint64_t nativeParent, int pixelFactor = 1, WindowProc proc = {});

} // namespace platform::gui::probe
