// What every GL view shares, whatever its drawable: the message scope that
// allows makeCurrent(), geometry following, the context's strings, GLEW once
// per process, error draining, the frame read and the texture upload path.
#include "GlCommon.h"

#include <platform/gui/UiThread.h>

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <mutex>
#include <vector>

namespace platform::gui {

namespace {

// The slot key that ties a window to its view.
const char kViewSlot = 0;

// The windows (wrapped by glViewProc) whose messages are on this thread's
// stack, innermost last.
thread_local std::vector<WindowHandle> tMessages;

bool inMessageOf(WindowHandle handle) {
  return std::find(tMessages.begin(), tMessages.end(), handle) != tMessages.end();
}

std::string glString(GLenum name) {
  const GLubyte* s = glGetString(name);
  return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

} // namespace

namespace gl {

void initGlewOnce() {
  // GLEW needs a current context; its answer does not matter here (the
  // frameworks take entry points from getProc and check what they use).
  static std::once_flag once;
  std::call_once(once, [] {
    glewExperimental = GL_TRUE;
    (void)glewInit();
    (void)glGetError(); // glewInit may leave GL_INVALID_ENUM on core contexts
  });
}

} // namespace gl

std::optional<GlConfig> chooseMultisampled(GlChooser& chooser, const GlFormat& classic, GlFormat multisampled) {
  for (int samples : {4, 2}) {
    multisampled.samples = samples;
    if (auto config = chooser.choose(multisampled))
      return config;
  }
  GlFormat plain = classic;
  plain.samples = 0;
  return chooser.choose(plain);
}

GlView::GlView(GlDisplay& display, Window& window, const GlConfig& config)
    : mDisplay(display), mWindow(&window), mHandle(window.handle()), mConfig(config) {
  if (GlView* previous = of(window))
    previous->detach();
  window.setSlot(&kViewSlot, this);
}

GlView::~GlView() {
  if (mWindow && of(*mWindow) == this)
    mWindow->setSlot(&kViewSlot, nullptr);
}

GlView* GlView::of(const Window& window) {
  return static_cast<GlView*>(window.slot(&kViewSlot));
}

bool GlView::inMessage() const {
  return mWindow && inMessageOf(mHandle);
}

bool GlView::makeCurrent() {
  if (!mHasContext || !mWindow || mDrawableDead || !inMessage())
    return false;
  return bindContext();
}

void GlView::doneCurrent() {
  if (mHasContext && contextIsCurrent())
    unbindContext();
}

bool GlView::isCurrent() const {
  return mHasContext && contextIsCurrent();
}

void GlView::swapBuffers() {
  if (isCurrent() && mWindow && !mDrawableDead)
    present();
  // The next frame starts in the drawable (only a view that reads its frames
  // back keeps one in the texture, so a shown drawable always has it).
  mFrameInTexture = false;
}

void* GlView::getProc(const char* name) const {
  return name ? mDisplay.procAddress(name) : nullptr;
}

void GlView::follow(std::optional<bool> visibleSelf) {
  if (!mWindow || mDrawableDead)
    return;
  const Rect b = mWindow->bounds();
  const std::int32_t limit = std::max<std::int32_t>(1, mDisplay.maxSide());
  const std::int32_t w = std::clamp<std::int32_t>(b.width(), 1, limit);
  const std::int32_t h = std::clamp<std::int32_t>(b.height(), 1, limit);
  // A window of no area shows nothing: its drawable is hidden, not 0x0.
  const bool self = visibleSelf.value_or(mWindow->isVisible());
  const bool ancestors = !mWindow->parent() || mWindow->parent()->isShown();
  const bool shown = self && ancestors && b.width() > 0 && b.height() > 0;
  const std::int32_t x = mWindow->rootX(), y = mWindow->rootY();
  const bool resized = w != mWidth || h != mHeight;
  if (mEverPlaced && !resized && shown == mShown && x == mRootX && y == mRootY)
    return;
  mWidth = w;
  mHeight = h;
  mRootX = x;
  mRootY = y;
  mShown = shown;
  mEverPlaced = true;
  // A drawable re-made under a current context would leave it bound to the old one.
  const bool wasCurrent = resized && isCurrent();
  if (wasCurrent)
    unbindContext();
  applyGeometry(resized);
  if (wasCurrent && !mDrawableDead)
    bindContext();
}

void GlView::detach() {
  if (!mWindow)
    return;
  doneCurrent();
  if ((mTexture != 0 || mCopyFramebuffer != 0) && !mDrawableDead && bindContext()) {
    const GLuint texture = mTexture;
    if (texture != 0)
      glDeleteTextures(1, &texture);
    const GLuint framebuffer = mCopyFramebuffer;
    if (framebuffer != 0 && glDeleteFramebuffers)
      glDeleteFramebuffers(1, &framebuffer);
    unbindContext();
  }
  mTexture = 0;
  mTextureWidth = mTextureHeight = 0;
  mCopyFramebuffer = 0;
  mFrameInTexture = false;
  releaseDrawable();
  mDrawableDead = true;
  if (of(*mWindow) == this)
    mWindow->setSlot(&kViewSlot, nullptr);
  mWindow = nullptr;
}

void GlView::readContextInfo() {
  gl::initGlewOnce();
  mVendor = glString(GL_VENDOR);
  mRenderer = glString(GL_RENDERER);
  mVersion = glString(GL_VERSION);
  GLint dims[2] = {0, 0};
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
  const GLint side = std::min(dims[0], dims[1]);
  limitSide(side);
  drainErrors();
}

void GlView::limitSide(std::int32_t side) {
  if (side > 0)
    mDisplay.mMaxSide = std::min(mDisplay.mMaxSide, side);
}

void GlView::readFrame(SharedImage& frame) const {
  if (frame.width() != mWidth || frame.height() != mHeight)
    frame = SharedImage::allocate(mWidth, mHeight);
  if (frame.isEmpty())
    return;
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, frame.strideBytes() / 4);
  constexpr std::uint32_t kOpaque = 0xFF000000u;
  // The loops below run on copies of the sizes: a pixel store may alias a
  // member to the compiler, which then reloads it at every pixel and keeps
  // the loops scalar (some 0.6 ms a frame at 1000x600).
  const std::int32_t width = mWidth, height = mHeight;
  if (mFrameInTexture) {
    // The frame is the texture's image, of the drawable's size: read from
    // its single-sample storage, it needs no resolve of the drawable's
    // samples. Texture row 0 is the image's top row, so the rows come top
    // down already; a window has no alpha.
    GLint previousRead = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mCopyFramebuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glReadPixels(0, 0, mWidth, mHeight, GL_BGRA, GL_UNSIGNED_BYTE, frame.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previousRead));
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    for (std::int32_t y = 0; y < height; ++y) {
      std::uint32_t* row = frame.row(y);
      for (std::int32_t x = 0; x < width; ++x)
        row[x] |= kOpaque;
    }
    return;
  }
  // The buffer being drawn is the frame (the back buffer before a swap; a pbuffer's only one).
  GLint drawBuffer = GL_BACK;
  glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
  glReadBuffer(GLenum(drawBuffer));
  glReadPixels(0, 0, mWidth, mHeight, GL_BGRA, GL_UNSIGNED_BYTE, frame.data());
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  // GL rows run bottom up, the window's top down, and a window has no
  // alpha: one pass swaps the rows and makes them opaque.
  for (std::int32_t y = 0; y < height / 2; ++y) {
    std::uint32_t* a = frame.row(y);
    std::uint32_t* b = frame.row(height - 1 - y);
    for (std::int32_t x = 0; x < width; ++x) {
      const std::uint32_t t = a[x];
      a[x] = b[x] | kOpaque;
      b[x] = t | kOpaque;
    }
  }
  if (height % 2) {
    std::uint32_t* m = frame.row(height / 2);
    for (std::int32_t x = 0; x < width; ++x)
      m[x] |= kOpaque;
  }
}

namespace {

// Every pixel's alpha is 255: then the premultiplied image over anything is
// the image itself, bit for bit (ONE, ONE_MINUS_SRC_ALPHA with a source
// alpha of one), and the blend can be left out. Stops at the first
// translucent row.
bool isOpaque(const SharedImage& image) {
  for (std::int32_t y = 0; y < image.height(); ++y) {
    const std::uint32_t* row = image.row(y);
    std::uint32_t all = 0xFF000000u;
    for (std::int32_t x = 0; x < image.width(); ++x)
      all &= row[x];
    if ((all & 0xFF000000u) != 0xFF000000u)
      return false;
  }
  return true;
}

} // namespace

bool GlView::drawImage(const SharedImage& image, GlImageMode mode) {
  if (image.isEmpty() || !isCurrent())
    return false;
  // The upload below replaces the texture that may still hold the frame.
  putFrameImage();
  // A blended quad is a rasterizing pass over the view (on llvmpipe some
  // 10 ns a pixel); an opaque image replaces what is there all the same.
  if (mode == GlImageMode::Over && isOpaque(image))
    mode = GlImageMode::Replace;
  if (mTexture == 0) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    mTexture = texture;
    mTextureWidth = mTextureHeight = 0;
  }
  glBindTexture(GL_TEXTURE_2D, mTexture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, image.strideBytes() / 4);
  // The texture keeps its storage while the size stays: a re-upload is a
  // sub-image. The unsized internal format lets Mesa store the BGRA bytes
  // as they come (GL_RGBA8 would make it swizzle every texel to RGBA order
  // on each upload, some 0.8 ms a frame at 1000x600 here).
  if (mTextureWidth == image.width() && mTextureHeight == image.height()) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width(), image.height(), GL_BGRA, GL_UNSIGNED_BYTE, image.data());
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width(), image.height(), 0, GL_BGRA, GL_UNSIGNED_BYTE, image.data());
    mTextureWidth = image.width();
    mTextureHeight = image.height();
    mCopyRefused = false; // a new storage: the copy framebuffer is checked again
    mCopyChecked = false;
  }
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  const bool sized = image.width() == mWidth && image.height() == mHeight;
  if (mode == GlImageMode::Over) {
    drawTextureQuad(true);
  } else if (GLuint previousRead = 0;
             mode == GlImageMode::Frame && sized && readsFramesBack() && bindTextureFramebuffer(previousRead)) {
    // The swap reads this texture as the frame: on a multisampled drawable
    // that saves a rasterizer pass over every sample of the view (on
    // llvmpipe some 6 ms at 1000x600 with 4 samples), on a plain one a copy.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, previousRead);
    mFrameInTexture = true;
  } else {
    replaceWithTexture();
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  drainErrors();
  return true;
}

void GlView::replaceWithTexture() {
  if (!copyTexture(mTextureWidth, mTextureHeight))
    drawTextureQuad(false);
}

void GlView::putFrameImage() {
  if (!mFrameInTexture)
    return;
  mFrameInTexture = false;
  glBindTexture(GL_TEXTURE_2D, mTexture);
  replaceWithTexture();
  glBindTexture(GL_TEXTURE_2D, 0);
}

bool GlView::bindTextureFramebuffer(unsigned& previousRead) {
  if (mCopyRefused || !glBlitFramebuffer || !glGenFramebuffers || !glFramebufferTexture2D || !glCheckFramebufferStatus)
    return false;
  GLint bound = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &bound);
  previousRead = GLuint(bound);
  if (mCopyFramebuffer == 0) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    mCopyFramebuffer = framebuffer;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, mCopyFramebuffer);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mTexture, 0);
  if (glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    mCopyRefused = true;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, previousRead);
    return false;
  }
  return true;
}

bool GlView::copyTexture(std::int32_t width, std::int32_t height) {
  // A stretch is the quad's job. Into a multisampled drawable desktop GL
  // copies each pixel into all its samples (GLES refuses such a copy): the
  // first copy into new storage is checked for an error, and the quad is
  // drawn from then on where the driver refused. Into a plain drawable
  // llvmpipe's copy is a memcpy; into a multisampled one it is still a draw
  // over every sample (some 6 ms at 1000x600 with 4 samples and two
  // rasterizer threads on one core), which GlImageMode::Frame spares a view
  // whose frames are read back.
  if (width != mWidth || height != mHeight)
    return false;
  const bool check = mConfig.format.samples > 0 && !mCopyChecked;
  if (check)
    drainErrors(); // what came before is not the copy's
  GLuint previousRead = 0;
  if (!bindTextureFramebuffer(previousRead))
    return false;
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  // Texture row 0 is the image's top row: the copy runs it to the top of
  // the view. On a window's drawable, stored top row first, that is a plain
  // row-for-row copy for the driver.
  glBlitFramebuffer(0, 0, width, height, 0, mHeight, mWidth, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  const bool refused = check && glGetError() != GL_NO_ERROR;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, previousRead);
  if (check) {
    mCopyChecked = true;
    mCopyRefused = refused;
  }
  return !refused;
}

void GlView::drawTextureQuad(bool blend) {
  // One quad over the viewport, in its own state: the caller's matrices,
  // blending and depth test are put back afterwards.
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_VIEWPORT_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
  glViewport(0, 0, mWidth, mHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glEnable(GL_TEXTURE_2D);
  if (blend) {
    // Premultiplied source over what is there.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glBegin(GL_QUADS);
  // Texture row 0 is the image's top row, drawn at the top of the view.
  glTexCoord2f(0.f, 1.f);
  glVertex2f(-1.f, -1.f);
  glTexCoord2f(1.f, 1.f);
  glVertex2f(1.f, -1.f);
  glTexCoord2f(1.f, 0.f);
  glVertex2f(1.f, 1.f);
  glTexCoord2f(0.f, 0.f);
  glVertex2f(-1.f, 1.f);
  glEnd();
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
}

int GlView::drainErrors() {
  if (!isCurrent())
    return 0;
  int count = 0;
  // A lost context can report errors forever; a bound keeps this finite.
  for (GLenum e = glGetError(); e != GL_NO_ERROR && count < 64; e = glGetError()) {
    if (!mErrorLogged) {
      std::fprintf(stderr, "gl view: %s error 0x%04X (reported once per view)\n", mDisplay.apiName(), unsigned(e));
      mErrorLogged = true;
    }
    ++count;
  }
  return count;
}

WindowProc glViewProc(WindowProc inner) {
  return [inner = std::move(inner)](Window& window, const Msg& msg) -> std::int64_t {
#ifndef NDEBUG
    if (tMessages.empty()) {
      if (GlView* view = GlView::of(window))
        assert(!view->display().anyCurrent() && "a GL context was left current between messages");
    }
#endif
    const WindowHandle handle = window.handle();
    struct Scope {
      explicit Scope(WindowHandle h) { tMessages.push_back(h); }
      ~Scope() { tMessages.pop_back(); }
    };
    std::int64_t result = 0;
    GlView* paintingView = nullptr;
    {
      Scope scope(handle);
      GlView* view = GlView::of(window);
      if (view && (msg.id == msg::kSize || msg.id == msg::kMove || msg.id == msg::kPaint))
        view->syncGeometry();
      if (view && msg.id == msg::kShowWindow)
        view->follow(msg.wParam != 0);
      if (view && msg.id == msg::kPaint) {
        paintingView = view;
        view->paintBegins();
      }
      result = inner ? inner(window, msg) : window.defaultProc(msg);
      view = GlView::of(window);
      if (paintingView && view == paintingView)
        view->paintEnds();
    }
    GlView* view = GlView::of(window);
    if (view && !inMessageOf(handle))
      view->doneCurrent();
    if (msg.id == msg::kNcDestroy && view)
      view->detach();
    return result;
  };
}

GlDisplay::~GlDisplay() = default;

} // namespace platform::gui
