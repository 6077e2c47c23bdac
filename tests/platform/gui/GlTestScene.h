// A scene for the GL view tests, made the same way on every back end: a root
// with a grey background, a green virtual child on the left, a GL view in
// the middle (cleared to one colour, an inset quad of another) and a yellow
// virtual child on the right. GL calls go through the view's getProc, as the
// frameworks' do.
#pragma once

#include <platform/gui/GlContext.h>
#include <platform/gui/UiThread.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform::gui::test {

inline constexpr std::uint32_t kGlGrey = 0xFF808080u;
inline constexpr std::uint32_t kGlGreen = 0xFF00FF00u;
inline constexpr std::uint32_t kGlYellow = 0xFFFFFF00u;
inline constexpr std::int32_t kGlRootWidth = 160;
inline constexpr std::int32_t kGlRootHeight = 100;
/// Where the GL view sits in the root.
inline constexpr Rect kGlViewRect = Rect::ofSize(40, 10, 100, 60);

/// The few GL 1.1 entry points the tests draw with.
struct GlCalls {
  void (*clearColor)(float, float, float, float) = nullptr;
  void (*clear)(std::uint32_t) = nullptr;
  void (*viewport)(int, int, int, int) = nullptr;
  void (*begin)(std::uint32_t) = nullptr;
  void (*end)() = nullptr;
  void (*color3f)(float, float, float) = nullptr;
  void (*vertex2f)(float, float) = nullptr;
  void (*bindTexture)(std::uint32_t, std::uint32_t) = nullptr;
  std::uint32_t (*getError)() = nullptr;
  /// All found.
  bool load(const GlView& view);
};

/// What the GL view's handler draws at each paint.
struct GlPicture {
  std::uint32_t clear = 0xFF0000FFu; ///< ARGB, opaque
  std::uint32_t quad = 0xFFFF0000u;
  /// Instead of the clear and quad: this image through GlView::drawImage(),
  /// in imageMode, after a clear to imageBackdrop (ARGB, opaque).
  SharedImage image;
  GlImageMode imageMode = GlImageMode::Over;
  std::uint32_t imageBackdrop = 0xFF000000u;
  /// When set, drawn Over after image.
  SharedImage overImage{};
};

/// Destroying the scene destroys its root (its handlers refer to the scene).
struct GlScene {
  GlScene() = default;
  ~GlScene();
  GlScene(const GlScene&) = delete;
  GlScene& operator=(const GlScene&) = delete;

  Window* root = nullptr;
  WindowHandle rootHandle = 0;
  Window* left = nullptr;
  Window* right = nullptr;
  Window* glWindow = nullptr;
  std::unique_ptr<GlView> view;
  GlPicture picture;
  int paints = 0;  ///< paints that drew and swapped
  int skipped = 0; ///< paints where makeCurrent() was refused
  bool anyCurrentInPaint = false;
};

/// How the GL window chooses its format at Create: the multisampled choice
/// through the display's chooser (classic depth 32, multisampled depth 16), or
/// a given config.
struct GlSceneOptions {
  std::optional<GlConfig> config;
  RootKind rootKind = RootKind::Embedded;
  std::uint64_t nativeParent = 1;
  Rect viewRect = kGlViewRect;
};

/// Builds the scene on the calling UI thread; scene must stay where it is
/// while its windows live. False when a window cannot be made.
bool buildGlScene(UiThread& ui, GlDisplay& display, GlScene& scene, const GlSceneOptions& options = {});

/// Makes the scene's GL window anew (after the last one was destroyed), as
/// the OpenGL widget re-creates its window for another pixel format.
Window* createGlWindow(UiThread& ui, GlDisplay& display, GlScene& scene, const std::optional<GlConfig>& config,
                       const Rect& bounds);

/// The colour the scene shows at a root point, from its layout.
std::uint32_t expectedGlSceneColour(const GlScene& scene, std::int32_t x, std::int32_t y);

/// The inset quad's rectangle in view coordinates (the middle half each way).
Rect glQuadRect(std::int32_t viewWidth, std::int32_t viewHeight);

/// Interior test points of the scene's root: a few in each part, away from edges.
std::vector<std::pair<std::int32_t, std::int32_t>> glScenePoints();

} // namespace platform::gui::test
