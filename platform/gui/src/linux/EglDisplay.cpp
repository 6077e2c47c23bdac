// Headless GL views: EGL on Mesa's surfaceless platform, one pbuffer of the
// view's size per view (made anew on resize), and the frame read back into
// the window's area of its root at each swap.
#include "GlCommon.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <platform/gui/UiThread.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace platform::gui {

namespace {

struct ProcessDisplay {
  EGLDisplay display = EGL_NO_DISPLAY;
  std::string error;
};

// One EGL display per process: EGL displays are process-wide objects that
// eglTerminate would pull from under every other user, and Mesa keeps its
// caches for the life of the process anyway.
const ProcessDisplay& processDisplay() {
  static ProcessDisplay pd;
  static std::once_flag once;
  std::call_once(once, [] {
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!clientExtensions || !std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless")) {
      pd.error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
      return;
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
      pd.error = "EGL has no eglGetPlatformDisplayEXT";
      return;
    }
    EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
      pd.error = "the surfaceless EGL display does not initialise";
      return;
    }
    pd.display = d;
  });
  return pd;
}

EGLint attribute(EGLDisplay d, EGLConfig c, EGLint name) {
  EGLint v = 0;
  eglGetConfigAttrib(d, c, name, &v);
  return v;
}

class EglChooser final : public GlChooser {
public:
  explicit EglChooser(EGLDisplay display) : mDisplay(display) {}

  std::optional<GlConfig> choose(const GlFormat& wanted) override {
    const bool multi = wanted.samples > 0;
    const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                 EGL_PBUFFER_BIT,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_ALPHA_SIZE,
                                 8,
                                 EGL_DEPTH_SIZE,
                                 std::max(0, wanted.depthBits),
                                 EGL_SAMPLE_BUFFERS,
                                 multi ? 1 : 0,
                                 EGL_SAMPLES,
                                 multi ? wanted.samples : 0,
                                 EGL_NONE};
    EGLConfig configs[64];
    EGLint count = 0;
    if (!eglChooseConfig(mDisplay, attributes, configs, 64, &count))
      return std::nullopt;
    // EGL sorts fewer samples and smaller depth first; "at least" rules let
    // multisampled configs through a plain request, so filter.
    for (EGLint i = 0; i < count; ++i) {
      const EGLint samples = attribute(mDisplay, configs[i], EGL_SAMPLES);
      if ((samples > 0) != multi)
        continue;
      GlConfig out;
      out.format.depthBits = attribute(mDisplay, configs[i], EGL_DEPTH_SIZE);
      // A pbuffer has one buffer, drawn and read as the back buffer.
      out.format.doubleBuffer = wanted.doubleBuffer;
      out.format.samples = samples;
      out.native = std::uint64_t(attribute(mDisplay, configs[i], EGL_CONFIG_ID));
      return out;
    }
    return std::nullopt;
  }

private:
  EGLDisplay mDisplay;
};

class EglView final : public GlView {
public:
  EglView(GlDisplay& display, Window& window, const GlConfig& config, EGLDisplay egl)
      : GlView(display, window, config), mEgl(egl) {}

  ~EglView() override { releaseDrawable(); }

  // Context and first drawable; the strings from the context.
  void start() {
    const EGLint attributes[] = {EGL_CONFIG_ID, EGLint(mConfig.native), EGL_NONE};
    EGLint count = 0;
    if (mConfig.native == 0 || !eglChooseConfig(mEgl, attributes, &mEglConfig, 1, &count) || count != 1) {
      syncGeometry();
      return;
    }
    const EGLint pbMax = std::min(attribute(mEgl, mEglConfig, EGL_MAX_PBUFFER_WIDTH),
                                  attribute(mEgl, mEglConfig, EGL_MAX_PBUFFER_HEIGHT));
    limitSide(pbMax);
    eglBindAPI(EGL_OPENGL_API);
    mContext = eglCreateContext(mEgl, mEglConfig, EGL_NO_CONTEXT, nullptr);
    mHasContext = mContext != EGL_NO_CONTEXT;
    syncGeometry();
    if (mHasContext && bindContext()) {
      const std::int32_t before = mDisplay.maxSide();
      readContextInfo();
      unbindContext();
      if (mDisplay.maxSide() != before)
        syncGeometry(); // the viewport limit is lower than the pbuffer's
    }
  }

private:
  void applyGeometry(bool resized) override {
    if (!resized && mSurface != EGL_NO_SURFACE)
      return;
    destroySurface();
    if (!mEglConfig)
      return;
    const EGLint attributes[] = {EGL_WIDTH, mWidth, EGL_HEIGHT, mHeight, EGL_NONE};
    mSurface = eglCreatePbufferSurface(mEgl, mEglConfig, attributes);
  }

  bool bindContext() override {
    if (mContext == EGL_NO_CONTEXT || mSurface == EGL_NO_SURFACE)
      return false;
    eglBindAPI(EGL_OPENGL_API);
    return eglMakeCurrent(mEgl, mSurface, mSurface, mContext) == EGL_TRUE;
  }

  void unbindContext() override {
    eglBindAPI(EGL_OPENGL_API);
    eglMakeCurrent(mEgl, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }

  bool contextIsCurrent() const override {
    eglBindAPI(EGL_OPENGL_API);
    return mContext != EGL_NO_CONTEXT && eglGetCurrentContext() == mContext;
  }

  // The frame lands in the root by readback, never shown from the pbuffer.
  bool readsFramesBack() const override { return true; }

  void present() override {
    readFrame(mFrame);
    mHaveFrame = !mFrame.isEmpty();
    if (mPainting && mWindow->paintContext()) {
      blit();
      mSwappedInPaint = true;
    } else {
      // Outside a paint the frame waits for the window's next one.
      mWindow->invalidate();
    }
  }

  void paintBegins() override {
    mPainting = true;
    mSwappedInPaint = false;
  }

  void paintEnds() override {
    // A paint that drew no new frame (an overlapping window moved, say)
    // still shows the last one.
    if (!mSwappedInPaint && mHaveFrame)
      blit();
    mPainting = false;
  }

  void blit() {
    PaintContext* pc = mWindow ? mWindow->paintContext() : nullptr;
    if (pc && mHaveFrame && mShown)
      pc->copyFrom(mFrame, Rect::ofSize(0, 0, mFrame.width(), mFrame.height()), 0, 0);
  }

  void releaseDrawable() override {
    if (mContext != EGL_NO_CONTEXT) {
      if (contextIsCurrent())
        unbindContext();
      eglDestroyContext(mEgl, mContext);
      mContext = EGL_NO_CONTEXT;
    }
    destroySurface();
    mHasContext = false;
    mHaveFrame = false;
  }

  void destroySurface() {
    if (mSurface != EGL_NO_SURFACE) {
      eglDestroySurface(mEgl, mSurface);
      mSurface = EGL_NO_SURFACE;
    }
  }

  EGLDisplay mEgl;
  EGLConfig mEglConfig = nullptr;
  EGLContext mContext = EGL_NO_CONTEXT;
  EGLSurface mSurface = EGL_NO_SURFACE;
  SharedImage mFrame;
  bool mHaveFrame = false;
  bool mPainting = false;
  bool mSwappedInPaint = false;
};

class EglDisplay final : public GlDisplay {
public:
  explicit EglDisplay(EGLDisplay egl) : mEgl(egl), mChooser(egl) {}

  GlChooser& driverChooser() override { return mChooser; }

  std::unique_ptr<GlView> createView(Window& window, const GlConfig& config) override {
    if (!window.isAlive() || !window.thread().isCurrent())
      return nullptr;
    auto view = std::make_unique<EglView>(*this, window, config, mEgl);
    view->start();
    return view;
  }

  bool anyCurrent() const override {
    eglBindAPI(EGL_OPENGL_API);
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
  }

  void* procAddress(const char* name) const override { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

  const char* apiName() const override { return "EGL"; }

private:
  EGLDisplay mEgl;
  EglChooser mChooser;
};

} // namespace

std::unique_ptr<GlDisplay> openEglDisplay(std::string& error) {
  const ProcessDisplay& pd = processDisplay();
  if (pd.display == EGL_NO_DISPLAY) {
    error = pd.error;
    return nullptr;
  }
  if (!eglBindAPI(EGL_OPENGL_API)) {
    error = "EGL does not offer desktop OpenGL";
    return nullptr;
  }
  return std::make_unique<EglDisplay>(pd.display);
}

} // namespace platform::gui
