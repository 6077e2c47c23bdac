// GL views under X11: each view is a real X subwindow of its root's window,
// made with the visual of the chosen GLX FBConfig (fixed for the window's
// life, so another format means another subwindow), with a direct context.
//
// The views keep a connection of their own to the back end's server: the back
// end's connection is private to it, and an X window may have children made
// by any client. Input still reaches the root: the subwindows select only
// Expose and StructureNotify, so pointer and key events propagate to the root
// window, whose connection reports them in root coordinates. The module's
// error handler swallows this connection's errors as it does the back end's.
#include "GlCommon.h"
#include "XErrors.h"

#include <platform/gui/UiThread.h>
#include <platform/gui/x11/X11Backend.h>

#include <GL/glx.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <unordered_map>

namespace platform::gui {

namespace {

int fbAttribute(Display* d, GLXFBConfig c, int name) {
  int v = 0;
  glXGetFBConfigAttrib(d, c, name, &v);
  return v;
}

// Keeps the loaded GL driver mapped for the life of the process. Mesa loads
// its DRI driver with the first context of a connection and unloads it when
// the connection closes; a driver that brings LLVM leaves exit handlers
// behind that must not be unmapped under a host, and loading it anew for
// every editor is slow.
void pinDriverModules() {
  static std::atomic<bool> pinned{false};
  if (pinned.load(std::memory_order_acquire))
    return;
  bool any = false;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        const char* name = info->dlpi_name;
        if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium"))) {
          if (dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE))
            *static_cast<bool*>(data) = true;
        }
        return 0;
      },
      &any);
  if (any)
    pinned.store(true, std::memory_order_release);
}

class GlxDisplay;

class GlxChooser final : public GlChooser {
public:
  explicit GlxChooser(Display* display) : mDisplay(display) {}

  std::optional<GlConfig> choose(const GlFormat& wanted) override {
    const bool multi = wanted.samples > 0;
    const int attributes[] = {GLX_X_RENDERABLE,
                              True,
                              GLX_DRAWABLE_TYPE,
                              GLX_WINDOW_BIT,
                              GLX_RENDER_TYPE,
                              GLX_RGBA_BIT,
                              GLX_X_VISUAL_TYPE,
                              GLX_TRUE_COLOR,
                              GLX_RED_SIZE,
                              8,
                              GLX_GREEN_SIZE,
                              8,
                              GLX_BLUE_SIZE,
                              8,
                              GLX_ALPHA_SIZE,
                              8,
                              GLX_DEPTH_SIZE,
                              std::max(0, wanted.depthBits),
                              GLX_DOUBLEBUFFER,
                              wanted.doubleBuffer ? True : False,
                              GLX_SAMPLE_BUFFERS,
                              multi ? 1 : 0,
                              GLX_SAMPLES,
                              multi ? wanted.samples : 0,
                              None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(mDisplay, DefaultScreen(mDisplay), attributes, &count);
    if (!configs)
      return std::nullopt;
    // Sample counts are "at least" and sort fewest first; a plain request
    // lets multisampled configs through after the plain ones.
    std::optional<GlConfig> out;
    for (int i = 0; i < count && !out; ++i) {
      const int samples = fbAttribute(mDisplay, configs[i], GLX_SAMPLES);
      const int buffers = fbAttribute(mDisplay, configs[i], GLX_SAMPLE_BUFFERS);
      if ((buffers > 0 && samples > 0) != multi)
        continue;
      XVisualInfo* visual = glXGetVisualFromFBConfig(mDisplay, configs[i]);
      if (!visual)
        continue;
      XFree(visual);
      GlConfig c;
      c.format.depthBits = fbAttribute(mDisplay, configs[i], GLX_DEPTH_SIZE);
      c.format.doubleBuffer = fbAttribute(mDisplay, configs[i], GLX_DOUBLEBUFFER) != 0;
      c.format.samples = multi ? samples : 0;
      c.native = std::uint64_t(fbAttribute(mDisplay, configs[i], GLX_FBCONFIG_ID));
      out = c;
    }
    XFree(configs);
    return out;
  }

private:
  Display* mDisplay;
};

class GlxView;

class GlxDisplay final : public GlDisplay {
public:
  GlxDisplay(UiThread& thread, X11Backend& backend, Display* display)
      : mThread(thread), mBackend(backend), mDisplay(display), mChooser(display) {
    x11::adoptDisplay(
        display, [this](const XErrorEvent&) { ++mErrors; }, [this] { mLost = true; });
    mThread.addFd(ConnectionNumber(display), [this](std::uint32_t) { drain(); });
  }

  ~GlxDisplay() override {
    mThread.removeFd(ConnectionNumber(mDisplay));
    if (!mLost)
      XSync(mDisplay, False);
    x11::releaseDisplay(mDisplay);
    XCloseDisplay(mDisplay);
  }

  GlChooser& driverChooser() override { return mChooser; }
  std::unique_ptr<GlView> createView(Window& window, const GlConfig& config) override;
  bool anyCurrent() const override { return glXGetCurrentContext() != nullptr; }
  void* procAddress(const char* name) const override {
    return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
  }
  const char* apiName() const override { return "GLX"; }

  Display* display() const { return mDisplay; }
  X11Backend& backend() const { return mBackend; }
  bool lost() const { return mLost; }
  void add(std::uint64_t xid, GlxView* view) { mViews[xid] = view; }
  void remove(std::uint64_t xid) { mViews.erase(xid); }
  /// Handles what the connection has queued (and reads what the server sent).
  void drain();

private:
  UiThread& mThread;
  X11Backend& mBackend;
  Display* mDisplay;
  GlxChooser mChooser;
  std::unordered_map<std::uint64_t, GlxView*> mViews;
  std::size_t mErrors = 0;
  bool mLost = false;
};

class GlxView final : public GlView {
public:
  GlxView(GlxDisplay& display, Window& window, const GlConfig& config)
      : GlView(display, window, config), mGlx(display) {}

  ~GlxView() override { releaseDrawable(); }

  void start() {
    Display* d = mGlx.display();
    const WindowHandle rootHandle = mWindow->root().handle();
    const std::uint64_t parent = mGlx.backend().nativeWindow(rootHandle);
    if (parent == 0 || mGlx.backend().isRootDead(rootHandle) || mGlx.lost()) {
      mDrawableDead = true;
      return;
    }
    const int wanted[] = {GLX_FBCONFIG_ID, int(mConfig.native), None};
    int count = 0;
    GLXFBConfig* configs = mConfig.native ? glXChooseFBConfig(d, DefaultScreen(d), wanted, &count) : nullptr;
    XVisualInfo* visual = configs && count > 0 ? glXGetVisualFromFBConfig(d, configs[0]) : nullptr;
    if (!visual) {
      // A format the driver does not know: a view without a drawable or context.
      if (configs)
        XFree(configs);
      mDrawableDead = true;
      return;
    }
    // The root must exist on the server before another client makes its child.
    mGlx.backend().sync();
    syncGeometryValues();
    mColormap = XCreateColormap(d, Drawable(parent), visual->visual, AllocNone);
    XSetWindowAttributes a{};
    a.colormap = mColormap;
    a.border_pixel = 0;
    a.background_pixmap = None; // GL draws every pixel; no flash of a background
    a.event_mask = ExposureMask | StructureNotifyMask;
    mXWindow = XCreateWindow(d, ::Window(parent), mRootX, mRootY, unsigned(mWidth), unsigned(mHeight), 0, visual->depth,
                             InputOutput, visual->visual, CWColormap | CWBorderPixel | CWBackPixmap | CWEventMask, &a);
    XFree(visual);
    mGlx.add(mXWindow, this);
    mContext = glXCreateNewContext(d, configs[0], GLX_RGBA_TYPE, nullptr, True);
    XFree(configs);
    mHasContext = mContext != nullptr;
    if (mHasContext)
      pinDriverModules();
    if (mShown)
      XMapWindow(d, mXWindow);
    XSync(d, False);
    if (mHasContext && bindContext()) {
      readContextInfo();
      unbindContext();
    }
    syncGeometry();
    XFlush(d);
  }

  std::uint64_t nativeWindow() const override { return mDrawableDead ? 0 : mXWindow; }

  /// The subwindow was destroyed from outside (its root's window went).
  void markDead() {
    if (mDrawableDead)
      return;
    if (isCurrent())
      unbindContext();
    mDrawableDead = true;
    mGlx.remove(mXWindow);
  }

  void exposed() {
    if (mWindow)
      mWindow->invalidate();
  }

private:
  // The members as syncGeometry() would set them, before the window exists.
  void syncGeometryValues() {
    const Rect b = mWindow->bounds();
    const std::int32_t limit = std::max<std::int32_t>(1, mDisplay.maxSide());
    mWidth = std::clamp<std::int32_t>(b.width(), 1, limit);
    mHeight = std::clamp<std::int32_t>(b.height(), 1, limit);
    mRootX = mWindow->rootX();
    mRootY = mWindow->rootY();
    mShown = mWindow->isShown() && b.width() > 0 && b.height() > 0;
  }

  void applyGeometry(bool) override {
    if (mXWindow == 0 || mDrawableDead || mGlx.lost())
      return;
    Display* d = mGlx.display();
    XMoveResizeWindow(d, mXWindow, mRootX, mRootY, unsigned(mWidth), unsigned(mHeight));
    if (mShown)
      XMapWindow(d, mXWindow);
    else
      XUnmapWindow(d, mXWindow);
    XFlush(d);
  }

  bool bindContext() override {
    if (!mContext || mDrawableDead || mGlx.lost())
      return false;
    // A host may destroy our parent at any moment, and its DestroyNotify
    // reaches us later. Mesa's software path asks the window's geometry
    // when it binds and, when the window is gone, goes on with sizes it
    // never got: its rasterizer threads then write outside the frame. So
    // the window is asked for before the bind (a window gone already is
    // dead here) and after it: the requests go in order on this connection,
    // so a window that exists after the bind existed when the driver asked,
    // and one gone by then is left before anything is drawn.
    if (!windowExists()) {
      markDead();
      return false;
    }
    if (glXMakeCurrent(mGlx.display(), mXWindow, mContext) != True)
      return false;
    if (!windowExists()) {
      markDead();
      return false;
    }
    return true;
  }

  bool windowExists() const {
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    return XGetGeometry(mGlx.display(), mXWindow, &root, &x, &y, &width, &height, &border, &depth) != 0;
  }

  void unbindContext() override {
    if (!mGlx.lost())
      glXMakeCurrent(mGlx.display(), None, nullptr);
  }

  bool contextIsCurrent() const override { return mContext && glXGetCurrentContext() == mContext; }

  void present() override {
    if (mGlx.lost())
      return;
    if (mConfig.format.doubleBuffer)
      glXSwapBuffers(mGlx.display(), mXWindow);
    else
      glFlush();
    mGlx.drain();
  }

  void releaseDrawable() override {
    Display* d = mGlx.display();
    if (mContext) {
      if (contextIsCurrent())
        unbindContext();
      if (!mGlx.lost())
        glXDestroyContext(d, mContext);
      mContext = nullptr;
    }
    mHasContext = false;
    if (mXWindow != 0) {
      mGlx.remove(mXWindow);
      // Gone already when its root went; the error is swallowed then.
      if (!mDrawableDead && !mGlx.lost())
        XDestroyWindow(d, mXWindow);
      mXWindow = 0;
    }
    if (mColormap != 0) {
      if (!mGlx.lost())
        XFreeColormap(d, mColormap);
      mColormap = 0;
    }
    if (!mGlx.lost())
      XFlush(d);
  }

  GlxDisplay& mGlx;
  ::Window mXWindow = 0;
  Colormap mColormap = 0;
  GLXContext mContext = nullptr;
};

std::unique_ptr<GlView> GlxDisplay::createView(Window& window, const GlConfig& config) {
  if (!window.isAlive() || !window.thread().isCurrent() || &window.thread() != &mThread)
    return nullptr;
  auto view = std::make_unique<GlxView>(*this, window, config);
  view->start();
  return view;
}

void GlxDisplay::drain() {
  if (mLost)
    return;
  // Events that replies brought in sit in Xlib's queue without waking the fd,
  // so this also runs after swaps.
  while (!mLost && XPending(mDisplay) > 0) {
    XEvent ev;
    XNextEvent(mDisplay, &ev);
    auto it = mViews.find(ev.xany.window);
    if (it == mViews.end())
      continue;
    if (ev.type == Expose && ev.xexpose.count == 0)
      it->second->exposed();
    else if (ev.type == DestroyNotify && ev.xdestroywindow.window == ev.xany.window)
      it->second->markDead();
  }
}

} // namespace

std::unique_ptr<GlDisplay> openGlxDisplay(UiThread& thread, X11Backend& backend, const std::string& displayName,
                                          std::string& error) {
  if (!thread.isCurrent()) {
    error = "GLX views are made on the UI thread";
    return nullptr;
  }
  Display* d = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
  if (!d) {
    error = "cannot open the X display for GL views";
    return nullptr;
  }
  int errorBase = 0, eventBase = 0, major = 0, minor = 0;
  if (!glXQueryExtension(d, &errorBase, &eventBase) || !glXQueryVersion(d, &major, &minor) ||
      (major == 1 && minor < 3)) {
    error = "the X server has no GLX 1.3";
    XCloseDisplay(d);
    return nullptr;
  }
  return std::make_unique<GlxDisplay>(thread, backend, d);
}

} // namespace platform::gui
