#pragma once
// The native child widget: a widget base that makes its own child window (of
// the toolkit's classes or of the platform's drawn controls) and handles its
// messages: typed events for replaceable events, mouse and keyboard targets,
// painting of its graphics with optional double buffering, transparent
// children that paint what lies behind them, unwanted keys passed on to the
// parent window and the mouse capture kept while buttons are held.
#include "Wicker/GUI/CNativeInputTargets.h"
#include "Wicker/GUI/CWidgetBase.h"
#include "Wicker/GUI/IWidgetEventsTarget.h"

#include <platform/gui/Region.h>
#include <platform/gui/controls/Control.h>

#include <memory>
#include <optional>
#include <string>

namespace Wicker::Graphics {
class CDIBBitmap;
class I2DGraphics;
} // namespace Wicker::Graphics

namespace Wicker::GUI {

class ILightWidget;
class IWindow;

/// Window's thread only, as its base.
class CWidget : public CWidgetBase {
public:
  CWidget* AsWidget() override { return this; }
  /// Buffering modes: none, a 32-bit offscreen copied whole, a 24-bit bitmap
  /// kept between paints and copied per painted rectangle.
  enum EBuffering : int { kBufferNone = 0, kBufferOffscreen = 1, kBufferBitmap = 2 };

  CWidget();
  ~CWidget() override;

  /// The module-unique class names of the toolkit's child windows.
  static std::string ChildClassName(bool doubleClicks);

  /// A window of the toolkit's class under parent (destroying a window the
  /// widget already has); false when none was made.
  bool CreateChildWindow(platform::gui::Window* parent, bool clipChildren, bool doubleClicks,
                         std::uint32_t classStyle = 0);
  /// A window of a registered (system) class under the parent widget's window,
  /// attached afterwards and put at the top of its siblings.
  bool CreateNativeControl(std::uint32_t exStyle, const char* className, const char* title, std::uint32_t style,
                           IWidget* parent);
  /// Creates under the light widget's host, placed relative to the object.
  bool CreateInParentObject(ILightWidget* parent);
  /// Creates in the top-level window (under its window's widget object) and
  /// becomes its content widget, made or not; the creation's result.
  bool CreateInNativeParent(IWindow* parent);
  /// Each concrete widget makes its window with one of the creations above.
  virtual bool CreateNativeWindow(IWidget* parent) = 0;

  /// What draws the content (null here); an object that is also an
  /// I2DDrawer draws, one that is an I2DSize follows the window's size.
  virtual Graphics::I2DGraphics* GetGraphics() { return nullptr; }
  virtual IMouseTarget* GetMouseTarget() { return &mMouseTarget; }
  virtual IKeyboardTarget* GetKeyboardTarget() { return &mKeyboardTarget; }
  virtual IWidgetEventsTarget* GetEventsTarget() { return &mEventsHandler; }
  virtual void OnCaptureLost() {}

  /// False when not mouse sensitive; a transparent child with graphics asks
  /// the graphics unless it holds the capture.
  bool HitTest(Core::C2DPoint point) override;
  void PrintTo(Graphics::HDC dc) override;
  void DrawInto(Graphics::IDrawSurface& surface) override;
  bool DrawsOwnOpacity() const override;
  bool IsTransparent() const override;
  void SetSize(Core::C2DSize size) override;
  void InvalidateRect(Core::C2DRectangle rect, bool children) override;
  using CWidgetBase::InvalidateRect;
  void SetBoolOption(bool option) override { mPaintOnErase = option; }
  void SetDoubleBuffered(EDoubleBuffer mode) override;
  void HandleNativeMessage(INativeEvent& event) override;

  int GetBufferingMode() const { return mBuffering; }
  /// The area invalidated and not yet repainted into the buffer.
  const platform::gui::Region* GetPendingUpdate() const { return mPending ? &*mPending : nullptr; }
  /// Bitmap buffering's 24-bit back buffer (bytes blue, green, red) holding
  /// what was painted; null in the other modes or before the first paint.
  /// A paint goes to its 32-bit shadow and is copied from there to the
  /// screen; the 24-bit bytes of the repainted rectangles are brought into
  /// step here, when someone looks, not on every paint.
  const Graphics::CDIBBitmap* GetBackBuffer();

protected:
  /// Where a drawn control goes under the parent widget's window: the
  /// widget's position and size, style plus its visibility and enabled state;
  /// nullopt without a live parent window. Destroys a window the widget has.
  std::optional<platform::gui::controls::ControlPlace> ControlPlaceUnder(IWidget* parent, std::uint32_t style);
  /// Binds to the window a drawn control made (the control's handling stays
  /// the previous one) and raises it above its siblings; false for none.
  bool AdoptControlWindow(platform::gui::Window* window);
  /// Painting, input, focus, timers and the cursor belong to the drawn
  /// control: they go to its handling (focus changes reach the widget's
  /// targets too). False for the messages the widget handles itself.
  bool RouteToControl(INativeEvent& event);

  /// Paints the content into dc within region (client coordinates): what
  /// lies behind a transparent child first (its toolkit parent and the
  /// siblings below, or a plain parent window's class background), then
  /// the widget drawer.
  virtual void PaintInto(Graphics::HDC dc, const platform::gui::Region& region);

private:
  void OnPaint(INativeEvent& event);
  void OnEraseBackground(INativeEvent& event);
  void OnKey(INativeEvent& event);
  void OnButtonDown(INativeEvent& event, bool& flag, int button);
  void OnButtonUp(INativeEvent& event, bool& flag, int button);
  void OnMouseMove(INativeEvent& event);
  void OnMove(INativeEvent& event);
  void OnSize(INativeEvent& event);
  void ReleaseMouseCapture();
  void PaintBehind(Graphics::HDC dc, const platform::gui::Region& region);
  /// Copies what the buffer holds of region (client coordinates) into dc, as
  /// a transparent child's background; false (nothing copied) without a
  /// painted buffer of the client's size or with a repaint pending there.
  bool CopyBufferInto(Graphics::HDC dc, const platform::gui::Region& region);
  /// True when dc's target already shows this widget's own painting over
  /// region (client coordinates): the widget copied it there earlier in the
  /// tree's current paint pass, at dc's origin.
  bool ShowsOwnPaintIn(Graphics::HDC dc, const platform::gui::Region& region) const;
  /// The buffer of the current mode at the client size; null for an empty one.
  bool EnsureBuffer(const platform::gui::Rect& client);
  void FreeBuffers();
  Graphics::I2DDrawer* GraphicsDrawer();
  bool HoldsCapture() const;
  bool HasOwnMouseTarget() { return GetMouseTarget() == &mMouseTarget; }

  int mBuffering = kBufferNone;
  std::unique_ptr<Graphics::CDIBBitmap> mBitmapBuffer;
  platform::gui::SharedImage mOffscreen;
  /// The 32-bit pixels the 24-bit buffer is painted and copied through.
  platform::gui::SharedImage mShadow;
  /// Repainted in the shadow since the 24-bit bytes were last written.
  platform::gui::Region mBackBufferBehind;
  /// The buffer was painted since it was made (its pixels are the widget's).
  bool mBufferPainted = false;
  /// Where the last paint copied the buffer: the tree's paint pass, the
  /// target's pixels and origin, and the area (client coordinates).
  struct CScreenCopy {
    std::uint64_t pass = 0;
    const void* target = nullptr;
    std::int32_t originX = 0, originY = 0;
    platform::gui::Region area;
  } mScreenCopy;
  std::optional<platform::gui::Region> mPending;
  bool mReleasingCapture = false;
  CNativeMouseTarget mMouseTarget;
  CNativeKeyboardTarget mKeyboardTarget;
  CNativeWidgetEventsHandler mEventsHandler;
  Core::C2DPoint mCachedPosition;
  Core::C2DSize mCachedSize;
  bool mPaintOnErase = false;
  bool mRightDown = false;
  bool mLeftDown = false;
  bool mMiddleDown = false;
};

} // namespace Wicker::GUI
