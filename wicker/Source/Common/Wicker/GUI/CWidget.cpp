/*
 * Turns the messages of a platform window into calls on the widget's events, mouse and keyboard
 * targets, and paints the widget straight to the screen or through a buffer. HandleNativeMessage
 * is the hub and hands the longer cases to the On... methods. A paint goes from OnPaint through
 * EnsureBuffer to PaintInto, which for a transparent child first calls PaintBehind to draw the
 * parent and the siblings below. InvalidateRect and OnSize collect the stale part of the buffer in
 * mPending, and OnPaint redraws just what it needs of that. It then notes the copy in mScreenCopy,
 * so that transparent children painted later in the same pass can reuse the parent's pixels.
 */
#include "Wicker/GUI/CWidget.h"

#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/GUI/CWidgetDrawer.h"
#include "Wicker/GUI/CWin32TypedEvents.h"
#include "Wicker/GUI/CWin32WindowClassManager.h"
#include "Wicker/GUI/IInputTargets.h"
#include "Wicker/GUI/IWindow.h"
#include "Wicker/GUI/NativeWindow.h"
#include "Wicker/Graphics/CAdaptedCairoSurface.h"
#include "Wicker/Graphics/CBitmap.h"
#include "Wicker/Graphics/CairoBridge.h"
#include "Wicker/Graphics/C2DGraphicsBase.h"

#include <platform/gui/PixelBuffer.h>
#include <platform/gui/UiThread.h>

#include <cstdio>
#include <cstring>

namespace Wicker::GUI {

namespace msg = platform::gui::msg;
using platform::gui::PaintContext;
using platform::gui::Rect;
using platform::gui::Region;
using platform::gui::Window;

namespace {

// An address inside this module: what its instance handle is on Windows.
const char kModuleAnchor = 0;
// CW_USEDEFAULT, and the size a window gets for it.
constexpr int kUseDefault = static_cast<int>(0x80000000u);
constexpr int kDefaultExtent = 100;

// Just the kUseDefault marker is replaced, by 100; other values, zero included, pass through as
// stored.
int Extent(int stored) {
  return stored == kUseDefault ? kDefaultExtent : stored;
}

Rect RectOf(const Core::C2DRectangle& r) {
  return Rect::ofSize(r.GetX(), r.GetY(), r.GetWidth(), r.GetHeight());
}

/// ToAscii for the keys that make characters here: letters (Shift for
/// capitals), digits and space; 0 for the rest.
char CharacterOfKey(std::uint64_t virtualKey) {
  // Key 65 gives 'A' with Shift down and 65 - 65 + 97 = 97, 'a', without it. Shift is read at the
  // time of the call, and digits ignore it.
  if (virtualKey >= 'A' && virtualKey <= 'Z')
    return static_cast<char>(IsModifierDown(kModifierShift) ? virtualKey : virtualKey - 'A' + 'a');
  if ((virtualKey >= '0' && virtualKey <= '9') || virtualKey == ' ')
    return static_cast<char>(virtualKey);
  return 0;
}

/// The paint context narrowed to a region of its window (client coordinates).
PaintContext Narrowed(const PaintContext& dc, const Region& local) {
  // The region is in client coordinates and the context's clip in those of the target, so the
  // shift must come before the intersection. With an origin of (100, 40), a region at (5, 5) moves
  // to (105, 45). The result can only narrow the old clip.
  Region clip(local);
  clip.offset(dc.originX(), dc.originY());
  clip.intersect(dc.clip());
  return PaintContext(dc.target(), dc.originX(), dc.originY(), clip);
}

/// The painted 32-bit words back into the 24-bit bytes, one rectangle.
void WordsToBitmap(const platform::gui::SharedImage& from, const platform::gui::PixelBuffer& to, const Rect& r) {
  // The rectangle must lie inside both images, since nothing here clips it; GetBackBuffer cuts it
  // to the full size before the call.
  for (std::int32_t y = r.top; y < r.bottom; ++y) {
    const std::uint32_t* src = from.row(y) + r.left;
    std::uint8_t* dst = to.row(y) + std::ptrdiff_t(r.left) * 3;
    std::int32_t x = r.left;
    // Four pixels make three words of bytes blue, green, red.
    for (; x + 4 <= r.right; x += 4, src += 4, dst += 12) {
      // The top byte is masked off because, in the first three pixels, it would otherwise be ORed
      // into the next pixel's blue byte.
      const std::uint32_t a = src[0] & 0xFFFFFFu, b = src[1] & 0xFFFFFFu, c = src[2] & 0xFFFFFFu,
                          d = src[3] & 0xFFFFFFu;
      // With a = 0x030201, b = 0x131211, c = 0x232221 and d = 0x333231 the words are 0x11030201,
      // 0x22211312 and 0x33323123. Stored low byte first, they read 01 02 03 11 12 13 21 22 23 31
      // 32 33, so the packing relies on a little-endian machine.
      const std::uint32_t w0 = a | b << 24, w1 = b >> 8 | c << 16, w2 = c >> 16 | d << 8;
      std::memcpy(dst, &w0, 4);
      std::memcpy(dst + 4, &w1, 4);
      std::memcpy(dst + 8, &w2, 4);
    }
    // The last zero to three pixels of the row go byte by byte: a width of 10 makes two groups of
    // four and leaves two for this loop.
    for (; x < r.right; ++x, ++src) {
      *dst++ = static_cast<std::uint8_t>(*src);
      *dst++ = static_cast<std::uint8_t>(*src >> 8);
      *dst++ = static_cast<std::uint8_t>(*src >> 16);
    }
  }
}

} // namespace

CWidget::CWidget() : mMouseTarget(this), mKeyboardTarget(this), mEventsHandler(this) {
  SetCursor(nullptr);
}

CWidget::~CWidget() {
  FreeBuffers();
}

// The address in the name keeps two modules of one process that both contain this code from
// meeting on one class. Double clicks need a second name because they are a style of the class,
// not of the single window.
std::string CWidget::ChildClassName(bool doubleClicks) {
  char name[96];
  std::snprintf(name, sizeof name, "%p::%s", static_cast<const void*>(&kModuleAnchor),
                doubleClicks ? "_Wicker_GUI_DoubleClickChildWindowClass64_" : "_Wicker_GUI_ChildWindowClass64_");
  return name;
}

bool CWidget::CreateChildWindow(Window* parent, bool clipChildren, bool doubleClicks, std::uint32_t classStyle) {
  // The old window goes before the parent is checked, so a call that fails on a null or dead
  // parent still leaves the widget without its former window.
  if (Window* old = LiveWindow())
    old->destroy();
  if (parent == nullptr || !parent->isAlive())
    return false;
  // The name depends on doubleClicks alone, so classStyle counts just for the widget that
  // registers the name first.
  const std::string name = ChildClassName(doubleClicks);
  // A class already there (another widget made it) refuses quietly.
  CWin32WindowClassManager::GetInstance().RegisterClass(
      {name, classStyle | (doubleClicks ? platform::gui::cs::kDblClks : 0u), std::nullopt});
  platform::gui::CreateParams p;
  p.className = name;
  p.style = platform::gui::ws::kChild | platform::gui::ws::kClipSiblings |
            (clipChildren ? platform::gui::ws::kClipChildren : 0u) | (GetVisible() ? platform::gui::ws::kVisible : 0u) |
            (IsEnabled() ? 0u : platform::gui::ws::kDisabled);
  const Core::C2DPoint at = GetPositionInWindow();
  p.bounds = Rect::ofSize(at.GetX(), at.GetY(), Extent(mSize.GetWidth()), Extent(mSize.GetHeight()));
  p.parent = parent;
  p.proc = &CWidgetBase::WidgetProc;
  // The pointer travels as a plain number, so it must be turned back into exactly CWidgetBase*.
  // The cast before the conversion matters because the address of a base part can differ from that
  // of the whole object.
  p.createParam = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(static_cast<CWidgetBase*>(this)));
  Window* made = Window::create(parent->thread(), p);
  // A parent's children are kept bottom to top, as PaintBehind relies on, so raising the new
  // window puts the siblings already there below it.
  if (made != nullptr)
    made->raise();
  return made != nullptr;
}

bool CWidget::CreateNativeControl(std::uint32_t exStyle, const char* className, const char* title, std::uint32_t style,
                                  IWidget* parent) {
  (void)title;
  if (Window* old = LiveWindow())
    old->destroy();
  auto* parentBase = dynamic_cast<CWidgetBase*>(parent);
  Window* parentWindow = parentBase != nullptr ? parentBase->GetLiveWindow() : nullptr;
  if (parentWindow == nullptr || className == nullptr)
    return false;
  platform::gui::CreateParams p;
  p.className = className;
  p.exStyle = exStyle;
  // The widget's state only adds bits: a kVisible already in the caller's style stays even when
  // the widget is hidden.
  p.style =
      style | (GetVisible() ? platform::gui::ws::kVisible : 0u) | (IsEnabled() ? 0u : platform::gui::ws::kDisabled);
  const Core::C2DPoint at = GetPositionInWindow();
  p.bounds = Rect::ofSize(at.GetX(), at.GetY(), Extent(mSize.GetWidth()), Extent(mSize.GetHeight()));
  p.parent = parentWindow;
  Window* made = Window::create(parentWindow->thread(), p);
  if (made == nullptr)
    return false;
  // The window is made without a procedure or create parameter of the widget, so the two are tied
  // together here, once it exists.
  Attach(*made);
  if (IsChildWindow(made))
    made->raise();
  return true;
}

// Does the preparing half for a control that other code creates: it removes the old window and
// works out parent, style and bounds. The finished window then goes to AdoptControlWindow. The
// result is empty when the parent has no live window, and the old window is gone in that case too.
std::optional<platform::gui::controls::ControlPlace> CWidget::ControlPlaceUnder(IWidget* parent, std::uint32_t style) {
  if (Window* old = LiveWindow())
    old->destroy();
  auto* parentBase = dynamic_cast<CWidgetBase*>(parent);
  Window* parentWindow = parentBase != nullptr ? parentBase->GetLiveWindow() : nullptr;
  if (parentWindow == nullptr)
    return std::nullopt;
  platform::gui::controls::ControlPlace place;
  place.parent = parentWindow;
  place.style =
      style | (GetVisible() ? platform::gui::ws::kVisible : 0u) | (IsEnabled() ? 0u : platform::gui::ws::kDisabled);
  const Core::C2DPoint at = GetPositionInWindow();
  place.bounds = Rect::ofSize(at.GetX(), at.GetY(), Extent(mSize.GetWidth()), Extent(mSize.GetHeight()));
  return place;
}

// Accepts the result of a control's creation as it is: null, for a control that was not made,
// simply gives false and leaves the widget unattached.
bool CWidget::AdoptControlWindow(Window* window) {
  if (window == nullptr)
    return false;
  AttachSubclass(*window);
  if (IsChildWindow(window))
    window->raise();
  return true;
}

// True means the message was dealt with here, false leaves it to the caller. Paint, timer, cursor,
// hit test and input messages go to CWidgetBase alone, so the buffering and button tracking of
// this class don't run for a control.
bool CWidget::RouteToControl(INativeEvent& event) {
  const std::uint32_t id = event.GetMessageId();
  const bool input = (id >= msg::kKeyDown && id <= msg::kSysChar) ||
                     (id >= msg::kMouseMove && id <= msg::kMouseHWheel) || id == msg::kMouseLeave ||
                     id == msg::kMouseHover || id == msg::kCaptureChanged;
  switch (id) {
  case msg::kSetFocus:
  case msg::kKillFocus:
    // Focus messages go through both handlers, so the keyboard target hears of them as well. The
    // qualified names bypass virtual dispatch: a derived override that calls RouteToControl would
    // otherwise be entered again without end.
    CWidgetBase::HandleNativeMessage(event);
    CWidget::HandleNativeMessage(event);
    return true;
  case msg::kPaint:
  case msg::kEraseBkgnd:
  case msg::kPrintClient:
  case msg::kTimer:
  case msg::kSetCursor:
  case msg::kNcHitTest:
    CWidgetBase::HandleNativeMessage(event);
    return true;
  default:
    // A message such as kSize is neither listed above nor input, so it comes back as false.
    if (!input)
      return false;
    CWidgetBase::HandleNativeMessage(event);
    return true;
  }
}

bool CWidget::CreateInParentObject(ILightWidget* parent) {
  IWidget* host = parent != nullptr ? parent->GetHostWidget() : nullptr;
  if (host == nullptr)
    return false;
  // Set before the window is made, because the creating methods take the bounds from the widget's
  // position at that moment.
  SetPlacementOrigin(parent);
  return CreateNativeWindow(host);
}

bool CWidget::CreateInNativeParent(IWindow* parent) {
  if (parent == nullptr)
    return false;
  IWidget* host = CWidgetAdapter::FindOrCreate(parent->GetHandle());
  const bool made = host != nullptr && CreateNativeWindow(host);
  // The widget becomes the content even when no window could be made; the result reports the
  // creation alone.
  parent->SetContentWidget(this, false);
  return made;
}

// Null both for a widget without graphics and for graphics that are no drawer. Printing and
// drawing then fall back to the base, and HitTest counts the whole area as hit.
Graphics::I2DDrawer* CWidget::GraphicsDrawer() {
  return dynamic_cast<Graphics::I2DDrawer*>(GetGraphics());
}

bool CWidget::HoldsCapture() const {
  Window* window = LiveWindow();
  return window != nullptr && window->thread().tree().capture() == window;
}

bool CWidget::HitTest(Core::C2DPoint point) {
  if (!IsMouseSensitive())
    return false;
  Window* window = LiveWindow();
  if (window != nullptr && IsChildWindow(window) && IsTransparent()) {
    Graphics::I2DDrawer* drawer = GraphicsDrawer();
    // While the mouse is captured each point counts as hit, so a drag that leaves the drawn shape
    // still belongs to this widget. Otherwise the drawer decides, and a false lets the mouse
    // through to what lies behind.
    if (drawer == nullptr || HoldsCapture())
      return true;
    return drawer->HitTest(point);
  }
  return true;
}

void CWidget::PrintTo(Graphics::HDC dc) {
  Graphics::I2DDrawer* drawer = GraphicsDrawer();
  if (drawer == nullptr) {
    CWidgetBase::PrintTo(dc);
    return;
  }
  if (dc == nullptr)
    return;
  // A drawer that refuses the opacity is put back to full strength, so no earlier value stays in
  // it. DrawsOwnOpacity reports the same refusal to callers.
  if (!drawer->SetOpacity(GetOpacity()))
    drawer->SetOpacity(1.0);
  // The surface takes the context's origin into cairo; the context gets its
  // own back when the surface is gone.
  dc->save();
  // On the stack: a paint draws through one such surface per widget.
  if (cairo_t* cr = Graphics::CreateCairoContextForDC(dc)) {
    Graphics::CAdaptedCairoSurface surface(cr, dc);
    // Gives up the reference that came with creation. The surface draws after this point, so it
    // has to hold a reference of its own.
    cairo_destroy(cr);
    drawer->Draw(surface);
  }
  dc->restore();
}

void CWidget::DrawInto(Graphics::IDrawSurface& surface) {
  Graphics::I2DDrawer* drawer = GraphicsDrawer();
  if (drawer == nullptr) {
    CWidgetBase::DrawInto(surface);
    return;
  }
  if (!drawer->SetOpacity(GetOpacity()))
    drawer->SetOpacity(1.0);
  drawer->Draw(surface);
}

bool CWidget::DrawsOwnOpacity() const {
  auto* drawer = const_cast<CWidget*>(this)->GraphicsDrawer();
  // More than a question: the opacity is really set on the drawer as a side effect, although the
  // method is const.
  return drawer != nullptr && drawer->SetOpacity(GetOpacity());
}

bool CWidget::IsTransparent() const {
  Window* window = LiveWindow();
  // A live window that is no child has nothing of the toolkit to show through, so it counts as
  // opaque even at an opacity of 0.5. A widget without a window is judged by its opacity and
  // graphics.
  if (window != nullptr && !IsChildWindow(window))
    return false;
  if (GetOpacity() < 1.0f)
    return true;
  auto* graphics = dynamic_cast<Graphics::C2DGraphicsBase*>(const_cast<CWidget*>(this)->GetGraphics());
  return graphics != nullptr && graphics->IsTransparent();
}

void CWidget::SetSize(Core::C2DSize size) {
  // With a live window the graphics get their size in OnSize, from the size message. Without one
  // no such message comes, so it is passed on here.
  if (LiveWindow() == nullptr) {
    if (auto* sized = dynamic_cast<I2DSize*>(GetGraphics()))
      sized->SetSize(size);
  }
  CWidgetBase::SetSize(size);
}

void CWidget::InvalidateRect(Core::C2DRectangle rect, bool children) {
  CWidgetBase::InvalidateRect(rect, children);
  // The base call marks the window, while mPending marks stale buffer pixels. Keeping the two
  // apart lets a window that was merely uncovered be refreshed from the buffer without drawing
  // again. Empty rectangles and unbuffered widgets add nothing.
  if (rect.GetWidth() == 0 || rect.GetHeight() == 0 || mBuffering == kBufferNone)
    return;
  if (!mPending)
    mPending.emplace();
  mPending->unite(RectOf(rect));
}

void CWidget::SetDoubleBuffered(EDoubleBuffer mode) {
  // No buffer is made here: EnsureBuffer does that at the next paint, and there also drops the one
  // that belongs to the other mode.
  mBuffering = static_cast<int>(mode);
  if (mBuffering == kBufferNone)
    FreeBuffers();
}

// The flags and regions describe the buffers' content, so they are reset along with them; a
// leftover mBufferPainted would vouch for pixels that are gone.
void CWidget::FreeBuffers() {
  mBitmapBuffer.reset();
  mOffscreen = {};
  mShadow = {};
  mBackBufferBehind = Region();
  mBufferPainted = false;
  mPending.reset();
}

void CWidget::HandleNativeMessage(INativeEvent& event) {
  Window* window = LiveWindow();
  switch (event.GetMessageId()) {
  case msg::kCreate: {
    CWin32OpenEvent open(event);
    if (GetEventsTarget()->OnCreate(open)) {
      mPending.reset();
      event.SetResult(0);
    } else {
      // As on Windows, -1 in answer to the create message makes the creation of the window fail.
      event.SetResult(-1);
    }
    return;
  }
  case msg::kDestroy: {
    CWin32TypedEventBase destroyed(event);
    GetEventsTarget()->OnDestroy(destroyed);
    mPending.reset();
    return;
  }
  case msg::kMove:
    OnMove(event);
    return;
  case msg::kSize:
    OnSize(event);
    return;
  case msg::kSetFocus: {
    CWin32TypedEventBase focus(event);
    GetKeyboardTarget()->OnSetFocus(focus);
    return;
  }
  case msg::kKillFocus: {
    CWin32TypedEventBase focus(event);
    GetKeyboardTarget()->OnKillFocus(focus);
    return;
  }
  case msg::kEnable: {
    CWin32EnableEvent enable(event);
    GetEventsTarget()->OnEnable(enable);
    return;
  }
  case msg::kPaint:
    // A transparent child without graphics takes this path too, because what lies behind it still
    // has to be painted.
    if (GetGraphics() != nullptr || (IsTransparent() && window != nullptr && IsChildWindow(window)))
      OnPaint(event);
    else
      CWidgetBase::HandleNativeMessage(event);
    return;
  case msg::kEraseBkgnd:
    if (GetGraphics() == nullptr) {
      CWidgetBase::HandleNativeMessage(event);
      return;
    }
    OnEraseBackground(event);
    // Reports the background as done even when OnEraseBackground drew nothing, which keeps the
    // default erase from filling it before the paint.
    event.SetResult(1);
    return;
  case msg::kNcHitTest: {
    const Core::C2DPoint screen = GetScreenPosition();
    // The message carries screen coordinates: (310, 220) over a widget at (300, 200) on the screen
    // becomes (10, 20).
    const Core::C2DPoint point(platform::gui::lParamX(event.GetLParam()) - screen.GetX(),
                               platform::gui::lParamY(event.GetLParam()) - screen.GetY());
    if (HitTest(point))
      CWidgetBase::HandleNativeMessage(event);
    else
      event.SetResult(platform::gui::ht::kTransparent);
    return;
  }
  case CNativeKeyboardTarget::kGetDlgCode:
    // A keyboard target other than the built-in one asks for all keys, so that dialog navigation
    // doesn't take Tab or the arrows first.
    if (GetKeyboardTarget() == &mKeyboardTarget)
      CWidgetBase::HandleNativeMessage(event);
    else
      event.SetResult(CNativeKeyboardTarget::kWantAllKeys);
    return;
  case msg::kKeyDown:
  case msg::kChar:
    OnKey(event);
    return;
  case msg::kKeyUp: {
    CWin32KeyEvent key(event);
    // A release that the target doesn't want is posted to the parent, not sent, so the parent
    // handles it after this message is finished.
    if (GetKeyboardTarget()->AcceptsKey(key))
      GetKeyboardTarget()->OnKeyUp(key);
    else if (window != nullptr && IsChildWindow(window) && window->parent() != nullptr)
      window->parent()->post(event.GetMessageId(), event.GetWParam(), event.GetLParam());
    return;
  }
  case msg::kMouseMove:
    OnMouseMove(event);
    return;
  case msg::kLButtonDown:
    OnButtonDown(event, mLeftDown, kButtonLeft);
    return;
  case msg::kRButtonDown:
    OnButtonDown(event, mRightDown, kButtonRight);
    return;
  case msg::kMButtonDown:
    OnButtonDown(event, mMiddleDown, kButtonMiddle);
    return;
  case msg::kLButtonUp:
    OnButtonUp(event, mLeftDown, kButtonLeft);
    return;
  case msg::kRButtonUp:
    OnButtonUp(event, mRightDown, kButtonRight);
    return;
  case msg::kMButtonUp:
    // The middle button has no release or click call on the target. Its flag must still be cleared
    // before the next line, or the capture would be kept.
    mMiddleDown = false;
    ReleaseMouseCapture();
    return;
  // A double click sets no down flag, so the release after it raises no further click: the pair
  // gives one OnLeftClick and one OnLeftButtonDoubleClick.
  case msg::kLButtonDblClk: {
    CWin32MouseEvent mouse(event);
    GetMouseTarget()->OnLeftButtonDoubleClick(mouse);
    return;
  }
  case msg::kRButtonDblClk: {
    CWin32MouseEvent mouse(event);
    GetMouseTarget()->OnRightButtonDoubleClick(mouse);
    return;
  }
  case msg::kMouseWheel: {
    CWin32MouseWheelEvent wheel(event);
    GetMouseTarget()->OnMouseWheel(wheel);
    return;
  }
  case msg::kMouseHover: {
    CWin32MouseEvent mouse(event);
    GetMouseTarget()->OnMouseHover(mouse);
    return;
  }
  case msg::kMouseLeave: {
    CWin32MouseEvent mouse(event);
    // The flag is cleared before the target is called, so code that asks during the call sees the
    // new state. Listeners are notified only if the mouse counted as over the widget before.
    const bool was = mMouseOver;
    mMouseOver = false;
    GetMouseTarget()->OnMouseLeave(mouse);
    if (was)
      mMouseOverChangedEvent.Notify();
    return;
  }
  case msg::kCaptureChanged:
    return;
  case msg::kPrintClient:
    // With graphics, the widget prints into the context that wParam carries; a null context or an
    // empty clip draws nothing.
    if (GetGraphics() == nullptr) {
      CWidgetBase::HandleNativeMessage(event);
      return;
    }
    if (auto* dc = reinterpret_cast<Graphics::HDC>(static_cast<std::uintptr_t>(event.GetWParam()));
        dc != nullptr && !dc->clip().isEmpty())
      PrintTo(dc);
    return;
  default:
    if (window != nullptr)
      CWidgetBase::HandleNativeMessage(event);
    return;
  }
}

void CWidget::OnKey(INativeEvent& event) {
  CWin32KeyEvent key(event);
  IKeyboardTarget* target = GetKeyboardTarget();
  // Key and character messages both arrive here, so an accepted character is delivered through
  // OnKeyDown as well.
  if (target->AcceptsKey(key)) {
    target->OnKeyDown(key);
    return;
  }
  Window* window = LiveWindow();
  if (event.GetMessageId() != msg::kKeyDown || window == nullptr || !IsChildWindow(window) ||
      window->parent() == nullptr)
    return; // an unwanted character is dropped
  // A refused key may still be wanted as text. For the key 'A' without Shift the target is asked
  // about a made-up kChar of 'a', and a yes keeps the key from going to the parent too. Keys
  // without a character, such as the arrows, skip the question.
  if (const char c = CharacterOfKey(event.GetWParam())) {
    CWin32NativeEvent asChar(event.GetWindowHandle(), msg::kChar, static_cast<unsigned char>(c), event.GetLParam());
    CWin32KeyEvent charKey(asChar);
    // The character that follows reaches the target itself.
    if (target->AcceptsKey(charKey))
      return;
  }
  window->parent()->post(msg::kKeyDown, event.GetWParam(), event.GetLParam());
}

void CWidget::OnButtonDown(INativeEvent& event, bool& flag, int button) {
  flag = true;
  if (IsMouseSensitive())
    CWidgetRoot::SetFocus(true);
  // ReleaseMouseCapture makes the same test, and the two must agree: the widget gives back just
  // the capture it would have taken itself.
  if (!HasOwnMouseTarget()) {
    if (Window* window = LiveWindow())
      window->setCapture();
  }
  CWin32MouseEvent mouse(event);
  // The middle button makes no call here, but its flag and the capture still count for drags in
  // OnMouseMove.
  if (button == kButtonLeft)
    GetMouseTarget()->OnLeftButtonDown(mouse);
  else if (button == kButtonRight)
    GetMouseTarget()->OnRightButtonDown(mouse);
}

void CWidget::OnButtonUp(INativeEvent& event, bool& flag, int button) {
  // The old value is saved because the flag has to be clear before ReleaseMouseCapture looks at
  // it. A click needs a press seen by this widget, so a button pressed elsewhere and released here
  // gives a release alone.
  const bool wasDown = flag;
  flag = false;
  ReleaseMouseCapture();
  CWin32MouseEvent mouse(event);
  IMouseTarget* target = GetMouseTarget();
  if (button == kButtonLeft) {
    target->OnLeftButtonUp(mouse);
    if (wasDown)
      target->OnLeftClick(mouse);
  } else {
    target->OnRightButtonUp(mouse);
    if (wasDown)
      target->OnRightClick(mouse);
  }
}

void CWidget::ReleaseMouseCapture() {
  // Marks the release as the widget's own, so that a mouse move handled during it is not taken for
  // a lost capture. The capture stays while another button is down: with left and right pressed,
  // it goes at the second release.
  mReleasingCapture = true;
  Window* window = LiveWindow();
  if (window != nullptr && !HasOwnMouseTarget() && !mLeftDown && !mRightDown && !mMiddleDown &&
      window->thread().tree().capture() == window)
    window->thread().tree().releaseCapture();
  mReleasingCapture = false;
}

void CWidget::OnMouseMove(INativeEvent& event) {
  CWin32MouseEvent mouse(event);
  IMouseTarget* target = GetMouseTarget();
  // There is no enter message, so the first move since the last leave stands for it, and the
  // target hears OnMouseEnter before OnMouseMove.
  if (!mMouseOver) {
    mMouseOver = true;
    target->OnMouseEnter(mouse);
    mMouseOverChangedEvent.Notify();
  }
  target->OnMouseMove(mouse);
  // Drags that the target leaves alone start in the base's post-processing
  // (the drag-and-drop helper watches the same move).
  if ((mLeftDown || mRightDown || mMiddleDown) && !target->OnMouseDrag(mouse)) {
    // Reached when the target did not take the drag. If the window no longer holds the capture and
    // did not just give it up itself, the drag is over; drags with the left button down are left
    // out.
    if (!HoldsCapture() && !mReleasingCapture && !HasOwnMouseTarget() && !mLeftDown)
      OnCaptureLost();
  }
}

void CWidget::OnMove(INativeEvent& event) {
  Window* window = LiveWindow();
  if (window == nullptr)
    return;
  const Rect b = window->bounds();
  const Core::C2DPoint now(b.left, b.top);
  if (IsChildWindow(window) && GetVisible()) {
    const Core::C2DSize size = GetSize();
    // The base's version is called directly so that mPending doesn't grow: a move alone marks the
    // window and no buffer pixels.
    CWidgetBase::InvalidateRect(Core::C2DRectangle(0, 0, size.GetWidth(), size.GetHeight()));
    // The old place, seen from the new one: a move from (10, 10) to (30, 15) gives an offset of
    // (-20, -5). This needs the cached position from before the move, so the update below must
    // come later.
    CWidgetBase::InvalidateRect(Core::C2DRectangle(
        mCachedPosition.GetX() - now.GetX(), mCachedPosition.GetY() - now.GetY(), size.GetWidth(), size.GetHeight()));
  }
  mCachedSize = Core::C2DSize(b.width(), b.height());
  mCachedPosition = now;
  CWin32PositionEvent position(event);
  GetEventsTarget()->OnMove(position);
}

void CWidget::OnSize(INativeEvent& event) {
  Window* window = LiveWindow();
  CWin32SizeEvent sized(event);
  const Core::C2DSize size = sized.GetSize();
  if (auto* graphics = dynamic_cast<I2DSize*>(GetGraphics()))
    graphics->SetSize(size);
  // A new size makes the whole buffer stale, and replacing the region also drops old parts that
  // lie outside the new area.
  if (mBuffering != kBufferNone)
    mPending.emplace(Rect::ofSize(0, 0, size.GetWidth(), size.GetHeight()));
  if (window != nullptr && IsChildWindow(window)) {
    CWidgetBase::InvalidateRect(Core::C2DRectangle(0, 0, size.GetWidth(), size.GetHeight()));
    CWidgetBase::InvalidateRect(Core::C2DRectangle(0, 0, mCachedSize.GetWidth(), mCachedSize.GetHeight()));
    // The parent has to repaint what the widget covered before, so the cached position and size
    // must still be the old ones here. The call is the parent's own InvalidateRect, so a buffered
    // parent marks its buffer as well.
    if (GetVisible() && window->parent() != nullptr) {
      if (CWidgetRoot* parent = WidgetOf(*window->parent()))
        parent->InvalidateRect(Core::C2DRectangle(mCachedPosition, mCachedSize));
    }
  }
  if (window != nullptr) {
    // The position is read again because dragging the left or top edge moves the window as it
    // changes the size.
    const Rect b = window->bounds();
    mCachedPosition = Core::C2DPoint(b.left, b.top);
  }
  mCachedSize = size;
  GetEventsTarget()->OnSize(sized);
}

void CWidget::OnEraseBackground(INativeEvent& event) {
  if (!mPaintOnErase)
    return;
  auto* dc = reinterpret_cast<Graphics::HDC>(static_cast<std::uintptr_t>(event.GetWParam()));
  if (dc == nullptr)
    return;
  // Off during the paint for two reasons: a nested erase returns at the first test, and
  // PaintBehind can tell this first paint of the pass from the normal paint that follows.
  mPaintOnErase = false;
  dc->save();
  PaintInto(dc, dc->localClip());
  dc->restore();
  mPaintOnErase = true;
}

bool CWidget::EnsureBuffer(const Rect& client) {
  if (client.isEmpty())
    return false;
  if (mBuffering == kBufferOffscreen) {
    mBitmapBuffer.reset();
    mShadow = {};
    // A buffer of the right size is kept with its pixels; any other is replaced and counts as
    // unpainted. A failed allocation gives false, and OnPaint then draws nothing.
    if (mOffscreen.width() != client.width() || mOffscreen.height() != client.height()) {
      mOffscreen = platform::gui::SharedImage::allocate(client.width(), client.height());
      mBufferPainted = false;
    }
    return !mOffscreen.isEmpty();
  }
  mOffscreen = {};
  // Testing the bitmap's size is enough, since the 32-bit shadow is made and dropped together with
  // it.
  if (mBitmapBuffer != nullptr && mBitmapBuffer->GetSize() != Core::C2DSize(client.width(), client.height()))
    mBitmapBuffer.reset();
  if (mBitmapBuffer == nullptr) {
    mBitmapBuffer = std::make_unique<Graphics::CDIBBitmap>(Core::C2DSize(client.width(), client.height()), 24);
    mShadow = platform::gui::SharedImage::allocate(client.width(), client.height());
    mBackBufferBehind = Region();
    mBufferPainted = false;
  }
  return mBitmapBuffer->GetHandle() != nullptr && !mShadow.isEmpty();
}

void CWidget::OnPaint(INativeEvent& event) {
  (void)event;
  Window* window = LiveWindow();
  PaintContext* dc = window != nullptr ? window->paintContext() : nullptr;
  if (dc == nullptr)
    return;
  // The tree gives the paint's context with the update region as its clip.
  const Region region = dc->localClip();
  if (region.isEmpty())
    return;
  if (mBuffering == kBufferNone) {
    // Without a buffer there is nothing to reuse, so the whole update region is drawn each time.
    PaintContext clipped = Narrowed(*dc, region);
    PaintInto(&clipped, region);
    return;
  }
  const Rect client = window->clientRect();
  if (!EnsureBuffer(client))
    return;
  const platform::gui::SharedImage& pixels = mBuffering == kBufferOffscreen ? mOffscreen : mShadow;
  Graphics::HBITMAP bitmap = mBuffering == kBufferBitmap ? mBitmapBuffer->GetHandle() : nullptr;
  // The 32-bit pixels are the shadow the 24-bit buffer is painted through:
  // made with it and always ahead of it, so they need no copy in; the
  // repainted part is written back to the 24-bit bytes when they are asked
  // for (GetBackBuffer), which keeps the paint to one conversion-free copy.
  if (mPending) {
    // Just the overlap of stale and visible is drawn. With (0, 0, 100, 100) pending and the left
    // half to be updated, the left half is painted and the right half stays pending until it is
    // asked for. With no overlap the old pixels are simply copied.
    Region part(*mPending);
    part.intersect(region);
    if (!part.isEmpty()) {
      PaintContext memory(pixels, 0, 0, part);
      PaintInto(&memory, part);
      mBufferPainted = true;
      if (bitmap != nullptr)
        mBackBufferBehind.unite(part);
    }
    mPending->subtract(part);
    if (mPending->isEmpty())
      mPending.reset();
  }
  if (bitmap != nullptr) {
    region.forEachRect([&](const Rect& r) { dc->copyFrom(pixels, r, r.left, r.top); });
  } else {
    dc->copyFrom(pixels, client, 0, 0);
  }
  // Pass, target and origin together identify where these pixels now are on the screen.
  // ShowsOwnPaintIn compares all of them, so the note goes out of date by itself with the next
  // paint pass.
  mScreenCopy.pass = window->thread().tree().paintPass();
  mScreenCopy.target = dc->target().data();
  mScreenCopy.originX = dc->originX();
  mScreenCopy.originY = dc->originY();
  mScreenCopy.area = region;
}

bool CWidget::ShowsOwnPaintIn(Graphics::HDC dc, const Region& region) const {
  Window* window = GetLiveWindow();
  if (mBuffering == kBufferNone || window == nullptr || dc == nullptr || mScreenCopy.target == nullptr ||
      mScreenCopy.pass != window->thread().tree().paintPass() || mScreenCopy.target != dc->target().data() ||
      mScreenCopy.originX != dc->originX() || mScreenCopy.originY != dc->originY())
    return false;
  // The region must lie wholly within the copied area: (0, 0, 10, 10) against a copy of (0, 0, 8,
  // 10) leaves a strip two wide, so the answer is no.
  Region outside(region);
  outside.subtract(mScreenCopy.area);
  return outside.isEmpty();
}

// False means that nothing was copied and the caller must paint by itself; there are no partial
// copies. The region is in this widget's client coordinates, to which the context must already be
// shifted.
bool CWidget::CopyBufferInto(Graphics::HDC dc, const Region& region) {
  Window* window = LiveWindow();
  if (mBuffering == kBufferNone || !mBufferPainted || window == nullptr || dc == nullptr)
    return false;
  const platform::gui::SharedImage& pixels = mBuffering == kBufferOffscreen ? mOffscreen : mShadow;
  const Rect client = window->clientRect();
  // After a resize the buffer keeps its old size until the next paint, so its pixels don't fit the
  // window yet.
  if (pixels.isEmpty() || pixels.width() != client.width() || pixels.height() != client.height())
    return false;
  // Stale pixels matter only where they meet the wanted region; those elsewhere don't prevent the
  // copy.
  if (mPending) {
    Region stale(*mPending);
    stale.intersect(region);
    if (!stale.isEmpty())
      return false;
  }
  region.forEachRect([&](const Rect& r) { dc->copyFrom(pixels, r, r.left, r.top); });
  return true;
}

const Graphics::CDIBBitmap* CWidget::GetBackBuffer() {
  if (mBuffering != kBufferBitmap || mBitmapBuffer == nullptr || mBitmapBuffer->GetHandle() == nullptr)
    return nullptr;
  // Parts noted as behind are cut to the image, as WordsToBitmap needs. The bitmap stays the
  // widget's property, so the pointer holds only until the buffer is freed or replaced.
  const Rect all = Rect::ofSize(0, 0, mShadow.width(), mShadow.height());
  mBackBufferBehind.forEachRect(
      [&](const Rect& r) { WordsToBitmap(mShadow, *mBitmapBuffer->GetHandle(), r.intersect(all)); });
  // With the list empty, a second call without a paint in between converts nothing.
  mBackBufferBehind = Region();
  return mBitmapBuffer.get();
}

namespace {

CWidgetBase* BaseOf(CWidgetRoot* root) {
  return root != nullptr ? root->AsWidgetBase() : nullptr;
}

} // namespace

// Draws what shows through first and the widget over it. A transparent parent that has to be
// painted again comes through here as well, so the walk goes upwards until a widget is opaque or
// has usable pixels in its buffer.
void CWidget::PaintInto(Graphics::HDC dc, const Region& region) {
  Window* window = LiveWindow();
  if (window != nullptr && IsChildWindow(window) && IsTransparent() && window->parent() != nullptr) {
    if (BaseOf(WidgetOf(*window->parent())) != nullptr) {
      PaintBehind(dc, region);
    } else if (const auto parentClass = platform::gui::ClassRegistry::find(window->parent()->className());
               parentClass && parentClass->background) {
      // Over a plain window (not one of the toolkit's widgets) what shows
      // through is the background its class fills on erase, which the
      // window's own erase leaves out under its children.
      region.forEachRect([&](const Rect& r) { dc->fillRect(r, *parentClass->background); });
    }
  }
  GetWidgetDrawer().Draw(dc);
}

void CWidget::PaintBehind(Graphics::HDC dc, const Region& region) {
  Window* window = LiveWindow();
  // No null checks are needed: PaintInto calls this only when the window, its parent and the
  // parent's widget exist.
  Window* parentWindow = window->parent();
  CWidgetBase* parent = BaseOf(WidgetOf(*parentWindow));
  const Rect at = window->bounds();
  Region inParent(region);
  // The region moves into the parent's coordinates and the context the opposite way. For a widget
  // at (20, 10), its corner (0, 0) is the parent's (20, 10), which the shifted context draws at
  // the widget's corner again.
  inParent.offset(at.left, at.top);
  const Rect inBox = inParent.bounds();
  dc->save();
  dc->translate(-at.left, -at.top);
  // The siblings below that reach the region, bottom to top (the widget
  // iterator's order, without its list): only the toolkit's widgets paint here.
  auto belowInRegion = [&](Window* siblingWindow) -> CWidgetBase* {
    const Rect sb = siblingWindow->bounds();
    // A rectangle test first: most siblings lie away from the region.
    if (!siblingWindow->isAlive() || inBox.intersect(sb).isEmpty() || !inParent.intersects(sb))
      return nullptr;
    CWidgetBase* sibling = BaseOf(WidgetOf(*siblingWindow));
    if (sibling == nullptr || sibling->GetLiveWindow() != siblingWindow || !sibling->GetVisible())
      return nullptr;
    return sibling;
  };
  bool siblingsBelow = false;
  // This first walk just finds out whether a sibling lies below. It has to come before the parent
  // is handled, because pixels that a sibling has painted over can't be left as they are.
  for (Window* siblingWindow : parentWindow->children()) {
    if (siblingWindow == window)
      break;
    if (belowInRegion(siblingWindow) != nullptr) {
      siblingsBelow = true;
      break;
    }
  }
  // A buffered parent's pixels are its own painting as the screen shows
  // it: copied rather than drawn again for each transparent child, and left
  // as they are where the parent copied them in this paint pass and no
  // sibling below has painted over them since (this widget's first paint
  // of the pass: one painting on erase paints again).
  if (CWidget* parentWidget = parent->AsWidget()) {
    const bool shown = !siblingsBelow && !mPaintOnErase && parentWidget->ShowsOwnPaintIn(dc, inParent);
    // The cheapest way that works is taken: leave the parent's pixels, copy them from its buffer,
    // or paint the parent anew.
    if (!shown && !parentWidget->CopyBufferInto(dc, inParent))
      parentWidget->PaintInto(dc, inParent);
  } else
    parent->GetWidgetDrawer().Draw(dc);
  // Siblings go over the parent, lowest first, and the walk ends at this window because the later
  // ones lie above it.
  for (Window* siblingWindow : parentWindow->children()) {
    if (siblingWindow == window)
      break;
    CWidgetBase* sibling = siblingsBelow ? belowInRegion(siblingWindow) : nullptr;
    if (sibling == nullptr)
      continue;
    const Rect sb = siblingWindow->bounds();
    Region part(inParent);
    // Into the sibling's own coordinates: a region at (20, 10) in the parent is at (5, 0) in a
    // sibling placed at (15, 10). The save and restore around the drawing keep the shifts of
    // several siblings from adding up.
    part.offset(-sb.left, -sb.top);
    dc->save();
    dc->translate(sb.left, sb.top);
    DrawWidgetRecursively(*sibling, dc, part);
    dc->restore();
  }
  dc->restore();
}

} // namespace Wicker::GUI
