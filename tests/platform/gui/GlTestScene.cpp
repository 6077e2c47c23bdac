/*
 * Builds the small window scene that the GL tests draw and predicts the colour each point of it
 * should show. buildGlScene makes the root, then the left child, the GL window and the right
 * child, keeping every pointer in the caller's GlScene. The GL window's messages go to glHandler,
 * which creates the view at Create, draws scene.picture at Paint and drops the view at Destroy.
 * Since the handler holds the scene and display by address, both must outlive the window.
 * expectedGlSceneColour works from the windows' bounds and the picture's two colours, without
 * reading pixels.
 */
#include "GlTestScene.h"

namespace platform::gui::test {

namespace {

constexpr std::uint32_t kColorBufferBit = 0x4000;
constexpr std::uint32_t kQuads = 0x0007;

// The shift picks the byte: 16 red, 8 green, 0 blue. For 0xFF800080 a shift of 16 gives 0x80, so
// 128/255, about 0.502.
float channel(std::uint32_t argb, int shift) {
  return float((argb >> shift) & 0xFF) / 255.f;
}

void registerClasses() {
  ClassRegistry::add({"LmxGlRoot", 0, kGlGrey});
  ClassRegistry::add({"LmxGlLeft", 0, kGlGreen});
  ClassRegistry::add({"LmxGlRight", 0, kGlYellow});
  // As the OpenGL widget's window: a private DC, nothing erased under GL.
  ClassRegistry::add({"LmxGlView", cs::kOwnDC, std::nullopt});
}

std::int64_t glHandler(GlScene& scene, GlDisplay& display, const std::optional<GlConfig>& given, Window& w,
                       const Msg& m) {
  switch (m.id) {
  case msg::kCreate: {
    // A given config wins; the chooser is asked only without one.
    std::optional<GlConfig> config = given;
    if (!config)
      config = chooseMultisampled(display.chooser(), GlFormat{32, true, 0}, GlFormat{16, true, 4});
    scene.view = display.createView(w, config.value_or(GlConfig{}));
    return scene.view ? 0 : -1;
  }
  case msg::kPaint: {
    GlView* view = scene.view.get();
    // The context must be current before load() and the GL calls below; a refusal is counted and
    // nothing is drawn.
    if (!view || !view->makeCurrent()) {
      ++scene.skipped;
      return 0;
    }
    scene.anyCurrentInPaint = display.anyCurrent();
    GlCalls gl;
    if (!gl.load(*view))
      return 0;
    const GlPicture& p = scene.picture;
    // Set at each paint, so a resized view is filled at its present size.
    gl.viewport(0, 0, view->width(), view->height());
    if (!p.image.isEmpty()) {
      gl.clearColor(channel(p.imageBackdrop, 16), channel(p.imageBackdrop, 8), channel(p.imageBackdrop, 0), 1.f);
      gl.clear(kColorBufferBit);
      view->drawImage(p.image, p.imageMode);
      if (!p.overImage.isEmpty())
        view->drawImage(p.overImage, GlImageMode::Over);
    } else {
      gl.clearColor(channel(p.clear, 16), channel(p.clear, 8), channel(p.clear, 0), 1.f);
      gl.clear(kColorBufferBit);
      gl.color3f(channel(p.quad, 16), channel(p.quad, 8), channel(p.quad, 0));
      // No matrix is set here, so these are clip coordinates: ±0.5 on a 100x60 view spans x 25 to
      // 75 and y 15 to 45, which is glQuadRect's answer.
      gl.begin(kQuads);
      gl.vertex2f(-0.5f, -0.5f);
      gl.vertex2f(0.5f, -0.5f);
      gl.vertex2f(0.5f, 0.5f);
      gl.vertex2f(-0.5f, 0.5f);
      gl.end();
    }
    view->swapBuffers();
    ++scene.paints;
    return 0;
  }
  case msg::kDestroy:
    // As ReleaseGL: the context current once more, then the view goes.
    if (scene.view)
      scene.view->makeCurrent();
    scene.view.reset();
    return 0;
  default:
    return w.defaultProc(m);
  }
}

} // namespace

// Destroying the root here, before the members go, lets the Destroy handler still use view.
// Without a current UI thread nothing is destroyed, so the windows must be gone by then.
GlScene::~GlScene() {
  // By handle: the root may be gone already (a test destroyed it).
  UiThread* ui = UiThread::current();
  if (ui && rootHandle != 0) {
    if (Window* w = ui->tree().find(rootHandle))
      w->destroy();
  }
}

bool GlCalls::load(const GlView& view) {
  auto get = [&view](auto& fn, const char* name) {
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(view.getProc(name));
    return fn != nullptr;
  };
  // Stops at the first name not found, leaving the later pointers as they were.
  return get(clearColor, "glClearColor") && get(clear, "glClear") && get(viewport, "glViewport") &&
         get(begin, "glBegin") && get(end, "glEnd") && get(color3f, "glColor3f") && get(vertex2f, "glVertex2f") &&
         get(bindTexture, "glBindTexture") && get(getError, "glGetError");
}

bool buildGlScene(UiThread& ui, GlDisplay& display, GlScene& scene, const GlSceneOptions& options) {
  registerClasses();
  CreateParams root;
  root.className = "LmxGlRoot";
  root.style = ws::kVisible | ws::kClipChildren;
  root.bounds = Rect::ofSize(0, 0, kGlRootWidth, kGlRootHeight);
  root.rootKind = options.rootKind;
  root.nativeParent = options.nativeParent;
  scene.root = Window::create(ui, root);
  if (!scene.root)
    return false;
  // Stored before the children are made, so a scene that fails halfway still has its root
  // destroyed by ~GlScene.
  scene.rootHandle = scene.root->handle();
  auto child = [&](const char* cls, const Rect& r) {
    CreateParams p;
    p.className = cls;
    p.style = ws::kChild | ws::kVisible | ws::kClipSiblings;
    p.bounds = r;
    p.parent = scene.root;
    return Window::create(ui, p);
  };
  scene.left = child("LmxGlLeft", Rect::ofSize(0, 0, 40, kGlRootHeight));
  createGlWindow(ui, display, scene, options.config, options.viewRect);
  scene.right = child("LmxGlRight", Rect::ofSize(145, 0, 15, kGlRootHeight));
  return scene.left && scene.glWindow && scene.right;
}

Window* createGlWindow(UiThread& ui, GlDisplay& display, GlScene& scene, const std::optional<GlConfig>& config,
                       const Rect& bounds) {
  CreateParams gl;
  gl.className = "LmxGlView";
  gl.style = ws::kChild | ws::kVisible | ws::kClipChildren | ws::kClipSiblings;
  gl.bounds = bounds;
  gl.parent = scene.root;
  GlScene* s = &scene;
  GlDisplay* d = &display;
  // config is captured by value because Create may be handled with the caller's options long gone
  // from view, while s and d stay plain pointers.
  gl.proc = glViewProc([s, d, config](Window& w, const Msg& m) { return glHandler(*s, *d, config, w, m); });
  scene.glWindow = Window::create(ui, gl);
  return scene.glWindow;
}

// Taking the far edges as w - w / 4 keeps the margins equal for odd sizes: a width of 101 gives 25
// to 76.
Rect glQuadRect(std::int32_t w, std::int32_t h) {
  return {w / 4, h / 4, w - w / 4, h - h / 4};
}

// Later siblings are tested first, so an overlap resolves to the one created last. Edges are
// half-open. With the default view, (90,40) falls in the quad at x 65 to 115, y 25 to 55, while
// (44,14) gets the clear colour. A picture's image is not considered.
std::uint32_t expectedGlSceneColour(const GlScene& scene, std::int32_t x, std::int32_t y) {
  auto inside = [x, y](const Rect& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; };
  if (scene.right && inside(scene.right->bounds()))
    return kGlYellow;
  if (scene.glWindow && inside(scene.glWindow->bounds())) {
    const Rect v = scene.glWindow->bounds();
    Rect q = glQuadRect(v.width(), v.height());
    // GL's y runs up; the inset quad is symmetric, so only its place counts.
    q = Rect::ofSize(v.left + q.left, v.top + q.top, q.width(), q.height());
    return inside(q) ? scene.picture.quad : scene.picture.clear;
  }
  if (scene.left && inside(scene.left->bounds()))
    return kGlGreen;
  return kGlGrey;
}

std::vector<std::pair<std::int32_t, std::int32_t>> glScenePoints() {
  // The places hold for the default view rectangle; (142,5) lies in the strip between the view's
  // right edge at 140 and the right child at 145.
  return {{10, 50},  {30, 90},            // left child
          {44, 14},  {135, 65}, {60, 20}, // GL clear colour, near the view's corners
          {90, 40},  {80, 30},            // the inset quad
          {150, 50},                      // right child
          {100, 85}, {142, 5}};           // the root below the view
}

} // namespace platform::gui::test
