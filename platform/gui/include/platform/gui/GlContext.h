// OpenGL views for windows of the tree: the pixel-format choice, one context
// per view, and the drawable behind it. Under X11 a view is a real X
// subwindow of its root made with the chosen GLX visual; headless it is an
// EGL surfaceless pbuffer whose frames land in the window's area of its root.
// No GL, GLX or EGL header reaches past src/linux/.
//
// Contexts are current only inside a message of their view's window: the
// window's handler is wrapped by glViewProc(), makeCurrent() is refused
// outside such a message, and the wrapper releases the context when the
// window's outermost message returns.
#pragma once

#include "platform/gui/SharedImage.h"
#include "platform/gui/Window.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform::gui {

class UiThread;
class X11Backend;
class GlDisplay;

/// What a view's pixels are made of. Colour is always RGBA, 8 bits each.
struct GlFormat {
  int depthBits = 24;
  bool doubleBuffer = true;
  int samples = 0; ///< 0: no multisampling
};

/// A format the driver offers: what it grants, and the back end's handle of it.
struct GlConfig {
  GlFormat format;
  std::uint64_t native = 0; ///< a GLX FBConfig id or an EGL config id; 0: none
};

/// Picks the driver's config for a wanted format: the seam tests replace to
/// take the branches a driver does not (llvmpipe always grants 4 samples).
class GlChooser {
public:
  virtual ~GlChooser() = default;
  /// A config with at least the wanted depth, double buffered as wanted, and
  /// multisampled exactly when wanted.samples > 0 (with at least that many
  /// samples, the fewest first); nullopt when the driver has none.
  virtual std::optional<GlConfig> choose(const GlFormat& wanted) = 0;
};

/// How GlView::drawImage() puts an image on the view.
enum class GlImageMode {
  Over,    ///< premultiplied source over what the view holds (a blended quad)
  Replace, ///< the image's pixels replace the view's, alpha included
  /// Replace as the frame's last drawing: the caller draws nothing more
  /// before swapBuffers() (a later drawImage() is fine). A view whose frames
  /// are read back then reads an image of its size straight from the
  /// image's texture, and the image never goes through the drawable (nor
  /// its samples). After the swap the drawable holds what it held before.
  Frame,
};

/// The choice of a view that takes multisampling when the driver offers it:
/// multisampled with 4 samples, else with 2, else the classic format. nullopt
/// when even the classic format is refused (the view then has no context).
std::optional<GlConfig> chooseMultisampled(GlChooser& chooser, const GlFormat& classic, GlFormat multisampled);

/// The GL view of one window. Made by GlDisplay::createView(), on the UI
/// thread; every call on the UI thread. The view follows its window's size,
/// place in the root and visibility (at the window's Move, Size, ShowWindow
/// and Paint, and at syncGeometry()); after the window's NcDestroy it has no
/// window and no drawable, and every call is a harmless no-op.
class GlView {
public:
  virtual ~GlView();
  GlView(const GlView&) = delete;
  GlView& operator=(const GlView&) = delete;

  /// The view of a window, or nullptr.
  static GlView* of(const Window& window);

  Window* window() const { return mWindow; }
  GlDisplay& display() const { return mDisplay; }
  const GlConfig& config() const { return mConfig; }
  /// False when the driver refused the context: painting then skips GL.
  bool hasContext() const { return mHasContext; }
  /// The drawable's size: the window's, each side clamped to 1 and to the
  /// driver's maximum viewport.
  std::int32_t width() const { return mWidth; }
  std::int32_t height() const { return mHeight; }

  /// Makes the context current on the drawable. False outside a message of
  /// the view's window, without a context, without a window or once the
  /// drawable is gone (its root was destroyed from outside).
  bool makeCurrent();
  /// Makes no context current (when this view's is).
  void doneCurrent();
  bool isCurrent() const;
  /// Ends the frame (context current). GLX swaps the subwindow's buffers;
  /// EGL reads the frame (before the swap) into the window's area of its
  /// root: at once inside the window's Paint, else at its next paint.
  void swapBuffers();
  /// An entry point of the GL library or an extension; nullptr when unknown.
  void* getProc(const char* name) const;
  /// GL_VENDOR, GL_RENDERER, GL_VERSION of the context; empty without one.
  const std::string& vendor() const { return mVendor; }
  const std::string& renderer() const { return mRenderer; }
  const std::string& version() const { return mVersion; }

  /// The texture path for 2-D content (context current): premultiplied
  /// ARGB32 uploaded to a GL_BGRA texture and put over the whole view into
  /// the draw framebuffer, through the viewport of the view and the caller's
  /// scissor. The image is stretched when its size is not the view's.
  /// Over with an opaque image is Replace (the same pixels). Replace at the
  /// view's size is a framebuffer copy (llvmpipe: one memcpy into a plain
  /// drawable; into a multisampled one, where the driver allows it, each
  /// pixel goes to all its samples, a draw over every sample); otherwise a
  /// quad, blended only for Over. Frame at the view's size on a view that
  /// reads its frames back is the upload alone (the swap reads the
  /// texture); otherwise it is Replace. False without a current context or
  /// for an empty image.
  bool drawImage(const SharedImage& image, GlImageMode mode = GlImageMode::Over);
  /// Reads glGetError() until it is clear; the first error of the view is
  /// logged once. Answers how many it read.
  int drainErrors();

  /// The X subwindow (0 headless, or without a drawable).
  virtual std::uint64_t nativeWindow() const { return 0; }
  /// Brings the drawable to the window's size, place and visibility now.
  /// (A hidden ancestor is seen here and at the view's own messages only.)
  void syncGeometry() { follow(std::nullopt); }

protected:
  GlView(GlDisplay& display, Window& window, const GlConfig& config);

  // ---- What a back end provides ----
  /// The drawable at its new size / place / shown state (the view's
  /// members hold the new values; the context is not current).
  virtual void applyGeometry(bool resized) = 0;
  virtual bool bindContext() = 0;
  virtual void unbindContext() = 0;
  virtual bool contextIsCurrent() const = 0;
  virtual void present() = 0;
  /// The drawable is gone for good (the window's NcDestroy).
  virtual void releaseDrawable() = 0;

  /// Reads the strings and the maximum viewport (context current); the
  /// first context of the process initialises GLEW.
  void readContextInfo();
  /// Fills frame from the drawable's back buffer (context current), opaque;
  /// from the texture when the frame ended with a GlImageMode::Frame image.
  void readFrame(SharedImage& frame) const;
  /// Whether present() reads the frame back rather than showing the
  /// drawable: a frame's closing image may then stay in its texture.
  virtual bool readsFramesBack() const { return false; }
  bool inMessage() const;
  /// Lowers the display's largest drawable side to what this driver allows.
  void limitSide(std::int32_t side);

  GlDisplay& mDisplay;
  Window* mWindow;
  WindowHandle mHandle;
  GlConfig mConfig;
  bool mHasContext = false;
  bool mDrawableDead = false;
  std::int32_t mWidth = 1;
  std::int32_t mHeight = 1;
  std::int32_t mRootX = 0;
  std::int32_t mRootY = 0;
  bool mShown = false;
  bool mEverPlaced = false;
  std::string mVendor;
  std::string mRenderer;
  std::string mVersion;
  bool mErrorLogged = false;
  unsigned mTexture = 0;
  std::int32_t mTextureWidth = 0; ///< the texture's storage; 0: none yet
  std::int32_t mTextureHeight = 0;
  unsigned mCopyFramebuffer = 0; ///< the read framebuffer over mTexture
  bool mCopyRefused = false;     ///< that framebuffer is not complete here, or the copy was refused
  bool mCopyChecked = false;     ///< a copy into this multisampled drawable went without an error
  /// The frame so far is the texture's image (GlImageMode::Frame), not yet
  /// in the drawable; cleared by the swap.
  bool mFrameInTexture = false;

private:
  friend WindowProc glViewProc(WindowProc inner);
  friend class GlDisplay;
  void detach();
  /// syncGeometry(), with the window's own visibility given when it is
  /// about to change (ShowWindow comes before the style bit does).
  void follow(std::optional<bool> visibleSelf);
  /// Replace at the view's size as a framebuffer copy; false when the
  /// drawable or the driver cannot (the caller then draws the quad).
  bool copyTexture(std::int32_t width, std::int32_t height);
  /// Binds the read framebuffer over the texture, previousRead getting the
  /// binding it replaced; false (that binding put back) when the driver
  /// cannot read from it.
  bool bindTextureFramebuffer(unsigned& previousRead);
  /// Replace of the texture's image: the copy, else the quad.
  void replaceWithTexture();
  void drawTextureQuad(bool blend);
  /// A frame image still in its texture goes into the drawable, so that
  /// what is drawn next lands over it.
  void putFrameImage();
  /// The window's Paint began / ended (under the wrapper).
  virtual void paintBegins() {}
  virtual void paintEnds() {}
};

/// Wraps a window's handler for a window that carries a GL view: each of its
/// messages becomes a message of the view (makeCurrent() allowed), the view
/// follows Move, Size, ShowWindow and Paint before the handler runs, and the
/// view's context is released when the window's outermost message returns.
/// In debug builds it asserts that no context is current between messages.
/// The handler makes the view in its Create (or later) with createView().
WindowProc glViewProc(WindowProc inner);

/// The GL side of one UI thread's back end. UI thread only; it must outlive
/// its views and be destroyed before its UI thread stops.
class GlDisplay {
public:
  virtual ~GlDisplay();
  GlDisplay(const GlDisplay&) = delete;
  GlDisplay& operator=(const GlDisplay&) = delete;

  /// The chooser views are chosen with: the driver's, or one a test installed.
  GlChooser& chooser() { return mInstalled ? *mInstalled : driverChooser(); }
  /// nullptr goes back to the driver's chooser.
  void installChooser(std::unique_ptr<GlChooser> chooser) { mInstalled = std::move(chooser); }
  virtual GlChooser& driverChooser() = 0;

  /// The view of window (whose handler must be wrapped by glViewProc()) made
  /// with config; a window keeps one view, so an earlier view of it is
  /// detached first. A config the driver does not know, or a refused context,
  /// gives a view without a context. nullptr for a destroyed window, one of
  /// another thread, or a display that failed.
  virtual std::unique_ptr<GlView> createView(Window& window, const GlConfig& config) = 0;

  /// Whether any GL context is current on the calling thread.
  virtual bool anyCurrent() const = 0;
  /// An entry point of the GL library or an extension; nullptr when unknown.
  virtual void* procAddress(const char* name) const = 0;
  /// The largest drawable side: 4096, or less when the driver's maximum
  /// viewport or pbuffer is smaller (known once a context was made).
  std::int32_t maxSide() const { return mMaxSide; }
  /// Distinguishes the back end in logs: "GLX", "EGL".
  virtual const char* apiName() const = 0;

protected:
  GlDisplay() = default;
  std::int32_t mMaxSide = 4096;
  friend class GlView;

private:
  std::unique_ptr<GlChooser> mInstalled;
};

/// EGL on Mesa's surfaceless platform: no X server; a view's frames are read
/// back into its window's area of the root (the memory back end's readback
/// then holds them). nullptr with error when EGL or the platform is missing.
std::unique_ptr<GlDisplay> openEglDisplay(std::string& error);

/// GLX on the X11 back end's server (UI thread, with that back end): a view
/// is an X subwindow of its root's window. The display keeps a connection of
/// its own for its subwindows and contexts, named by displayName ($DISPLAY
/// when empty), watched by thread's loop. nullptr with error when the server
/// has no GLX 1.3 or the connection cannot be opened.
std::unique_ptr<GlDisplay> openGlxDisplay(UiThread& thread, X11Backend& backend, const std::string& displayName,
                                          std::string& error);

} // namespace platform::gui
