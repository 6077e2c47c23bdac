// The texture path that stands in for cairo's GL back end: a 1000x600
// premultiplied ARGB32 image uploaded to the view's texture, put over the
// whole view (blended quad, or the opaque copy) and swapped (headless: the
// frame read back into the root; GLX under a private Xvfb: glXSwapBuffers,
// then glFinish), beside a bare glTexSubImage2D of the same bytes into a
// texture of the view's internal format and into a GL_RGBA8 one. Goal: the
// whole frame under 3 ms on llvmpipe with LP_NUM_THREADS=2.
#include <XvfbFixture.h>
#include <platform/gui/GlContext.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/memory/MemoryBackend.h>
#include <platform/gui/x11/X11Backend.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

namespace {

using namespace platform::gui;

constexpr int kWidth = 1000, kHeight = 600;
constexpr std::uint32_t kTexture2D = 0x0DE1, kBgra = 0x80E1, kUnsignedByte = 0x1401, kRgba = 0x1908, kRgba8 = 0x8058;

lmx::peers::XvfbFixture& server() {
  static lmx::peers::XvfbFixture xvfb;
  if (!xvfb.running()) {
    std::string error;
    xvfb.start(error);
  }
  return xvfb;
}

struct Gl {
  void (*genTextures)(int, std::uint32_t*) = nullptr;
  void (*bindTexture)(std::uint32_t, std::uint32_t) = nullptr;
  void (*texImage2D)(std::uint32_t, int, int, int, int, int, std::uint32_t, std::uint32_t, const void*) = nullptr;
  void (*texSubImage2D)(std::uint32_t, int, int, int, int, int, std::uint32_t, std::uint32_t, const void*) = nullptr;
  void (*finish)() = nullptr;
  bool load(const GlView& v) {
    auto get = [&v](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(v.getProc(name));
      return fn != nullptr;
    };
    return get(genTextures, "glGenTextures") && get(bindTexture, "glBindTexture") && get(texImage2D, "glTexImage2D") &&
           get(texSubImage2D, "glTexSubImage2D") && get(finish, "glFinish");
  }
};

// One view filling a root; what a kUser message does is set per benchmark.
struct Rig {
  std::unique_ptr<UiThread> ui;
  std::unique_ptr<GlDisplay> display;
  Window* root = nullptr;
  Window* glWindow = nullptr;
  std::unique_ptr<GlView> view;
  std::function<void(GlView&)> work;
  bool ok = false;

  Rig(bool glx, bool multisampled, std::string& error) {
    setenv("LP_NUM_THREADS", "2", 0);
    if (glx) {
      if (!server().running()) {
        error = "no Xvfb";
        return;
      }
      auto backend = X11Backend::open(X11Options{}, error);
      if (!backend)
        return;
      X11Backend* x11 = backend.get();
      ui = UiThread::adoptCurrent(std::move(backend));
      if (ui)
        display = openGlxDisplay(*ui, *x11, {}, error);
    } else {
      ui = UiThread::adoptCurrent(std::make_unique<MemoryBackend>());
      if (ui)
        display = openEglDisplay(error);
    }
    if (!ui || !display)
      return;
    ClassRegistry::add({"LmxGlBenchRoot", 0, 0xFF000000u});
    ClassRegistry::add({"LmxGlBenchView", cs::kOwnDC, std::nullopt});
    CreateParams r;
    r.className = "LmxGlBenchRoot";
    r.style = ws::kVisible | ws::kClipChildren;
    r.bounds = Rect::ofSize(0, 0, kWidth, kHeight);
    r.rootKind = RootKind::HiddenTopLevel;
    root = Window::create(*ui, r);
    if (!root)
      return;
    CreateParams g;
    g.className = "LmxGlBenchView";
    g.style = ws::kChild | ws::kVisible;
    g.bounds = Rect::ofSize(0, 0, kWidth, kHeight);
    g.parent = root;
    g.proc = glViewProc([this, multisampled](Window& w, const Msg& m) -> std::int64_t {
      if (m.id == msg::kCreate) {
        auto config = multisampled
                          ? chooseMultisampled(display->chooser(), GlFormat{32, true, 0}, GlFormat{16, true, 4})
                          : display->chooser().choose(GlFormat{24, true, 0});
        view = display->createView(w, config.value_or(GlConfig{}));
        return 0;
      }
      if (m.id == msg::kUser && view && view->makeCurrent() && work)
        work(*view);
      if (m.id == msg::kDestroy)
        view.reset();
      return w.defaultProc(m);
    });
    glWindow = Window::create(*ui, g);
    ui->pumpUntilIdle();
    ok = glWindow && view && view->hasContext();
    if (!ok)
      error = "no GL view";
  }

  ~Rig() {
    if (root)
      root->destroy();
    if (ui)
      ui->pumpUntilIdle();
    view.reset();
    display.reset();
    if (ui)
      ui->stop();
  }
};

SharedImage testImage() {
  SharedImage image = SharedImage::allocate(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      image.row(y)[x] = 0xFF000000u | std::uint32_t(x * 255 / kWidth) << 16 | std::uint32_t(y * 255 / kHeight) << 8;
  return image;
}

// range(0): 1 GLX under Xvfb, 0 EGL headless; range(1): 1 a 4-sample format
// (what the OpenGL widgets choose), 0 the plain one; range(2): 1 with the
// swap, 0 upload and quad only; range(3): 0 GlImageMode::Over, 1 Replace.
void BM_GlUploadQuadSwap(benchmark::State& state) {
  std::string error;
  Rig rig(state.range(0) == 1, state.range(1) == 1, error);
  if (!rig.ok) {
    state.SkipWithError(error.c_str());
    return;
  }
  const SharedImage image = testImage();
  Gl gl;
  const bool swap = state.range(2) == 1;
  const GlImageMode mode = state.range(3) == 1 ? GlImageMode::Replace : GlImageMode::Over;
  rig.work = [&](GlView& v) {
    if (!gl.finish)
      gl.load(v);
    v.drawImage(image, mode);
    if (swap)
      v.swapBuffers();
    gl.finish();
  };
  for (auto _ : state)
    rig.glWindow->send(msg::kUser);
  state.SetBytesProcessed(state.iterations() * std::int64_t(image.byteSize()));
}

// range(0) as above; range(1): 0 the view's unsized GL_RGBA, 1 GL_RGBA8.
void BM_GlTexSubImageAlone(benchmark::State& state) {
  std::string error;
  Rig rig(state.range(0) == 1, false, error);
  if (!rig.ok) {
    state.SkipWithError(error.c_str());
    return;
  }
  const SharedImage image = testImage();
  Gl gl;
  std::uint32_t texture = 0;
  const int internalFormat = int(state.range(1) == 1 ? kRgba8 : kRgba);
  rig.work = [&](GlView& v) {
    if (!gl.finish) {
      gl.load(v);
      gl.genTextures(1, &texture);
      gl.bindTexture(kTexture2D, texture);
      gl.texImage2D(kTexture2D, 0, internalFormat, kWidth, kHeight, 0, kBgra, kUnsignedByte, nullptr);
    }
    gl.bindTexture(kTexture2D, texture);
    gl.texSubImage2D(kTexture2D, 0, 0, 0, kWidth, kHeight, kBgra, kUnsignedByte, image.data());
    gl.finish();
  };
  for (auto _ : state)
    rig.glWindow->send(msg::kUser);
  state.SetBytesProcessed(state.iterations() * std::int64_t(image.byteSize()));
}

BENCHMARK(BM_GlUploadQuadSwap)
    ->ArgNames({"glx", "msaa", "swap", "replace"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_GlTexSubImageAlone)
    ->ArgNames({"glx", "rgba8"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
