#pragma once
// The native child widget that owns an OpenGL view of the platform: its
// window gets the classic format (32-bit colour, 32-bit depth, double
// buffered) and, when multisampling is allowed and the context names
// "GL_ARB_multisample", is made once more with 4 samples, else 2, when the
// driver grants them. The window messages create, destroy, size and paint
// become the five rendering hooks of the concrete widgets.
//
// Window's thread only. The context is current only inside the hooks (and
// between MakeCurrent and DoneCurrent within one message of the window).
#include "Wicker/GUI/CWidget.h"

#include <platform/gui/GlContext.h>

#include <memory>
#include <optional>
#include <string>

namespace Wicker::GUI::OpenGL {

class COpenGLWidgetBase : public CWidget {
public:
  /// The classic format, and the multisampled one asked for before it.
  static constexpr platform::gui::GlFormat kClassicFormat{32, true, 0};
  static constexpr platform::gui::GlFormat kMultisampledFormat{16, true, 4};
  /// The message the widget sends its own window to run GL set-up inside a
  /// message (contexts are refused outside one).
  static constexpr std::uint32_t kSetUpMessage = 0x0400 + 0x3D1;

  /// Buffered painting is off: the GL swap replaces the off-screen buffer.
  explicit COpenGLWidgetBase(bool multisampling);
  ~COpenGLWidgetBase() override;

  /// Makes the window under parent's window, its format and context, and
  /// runs InitializeGL once on the final window; true when the window exists
  /// (also when no context could be made: it then paints nothing).
  bool CreateNativeWindow(IWidget* parent) override;
  /// The same straight under a platform window (a skin window's, which no
  /// widget stands for).
  bool CreateNativeWindowIn(platform::gui::Window* parent);
  void HandleNativeMessage(INativeEvent& event) override;

  /// Inside a message of the widget's window: makes its context current.
  /// False without a window, a context or outside such a message.
  bool MakeCurrent();
  void DoneCurrent();

  /// The platform view (null without a window or a context).
  platform::gui::GlView* GetGLContext() const { return mView && mView->hasContext() ? mView.get() : nullptr; }
  /// The strings of the first context the widget had; empty before.
  const char* GetVendor() const { return mVendor.c_str(); }
  const char* GetRenderer() const { return mRenderer.c_str(); }
  const char* GetVersion() const { return mVersion.c_str(); }
  /// The samples of the window's format (0 classic).
  int GetSamples() const { return mView ? mView->config().format.samples : 0; }
  bool IsMultisampling() const { return mMultisampling; }

protected:
  /// Once, after the final window and its context exist; context current.
  virtual void InitializeGL() {}
  /// When the window goes, context current; runs also for the window a
  /// multisampled one replaces, before InitializeGL ever ran.
  virtual void ReleaseGL() {}
  /// After every size change, context current.
  virtual void ResizeGL() = 0;
  /// First in every paint, context current.
  virtual void RenderGL() = 0;
  /// After RenderGL with the widget's whole area.
  virtual void PaintGL(Core::C2DRectangle area) { (void)area; }
  /// The context's extension string (context current); what decides the
  /// multisampled try. Read only when multisampling is allowed.
  virtual std::string ReadExtensions();

private:
  enum class EStep { kNone, kProbe, kInitialize };

  bool CreateGLWindow(platform::gui::Window* parent);
  void OnCreate(INativeEvent& event);
  void OnDestroy(INativeEvent& event);
  void OnSize(INativeEvent& event);
  void OnPaint(INativeEvent& event);
  void OnSetUp();
  /// The multisampled config the driver grants (4 samples, else 2).
  std::optional<platform::gui::GlConfig> ChooseMultisampled();

  bool mMultisampling;
  /// Set by the probe of the first window: the format the window is made
  /// again with. Empty: the classic format.
  std::optional<platform::gui::GlConfig> mChosen;
  std::unique_ptr<platform::gui::GlView> mView;
  EStep mStep = EStep::kNone;
  bool mRecreate = false;
  std::string mVendor;
  std::string mRenderer;
  std::string mVersion;
};

} // namespace Wicker::GUI::OpenGL
