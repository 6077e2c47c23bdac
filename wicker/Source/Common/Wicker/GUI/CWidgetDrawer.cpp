/*
 * Paints widgets along two routes. Given a paint context, Draw prints one widget, directly or
 * through a cached bitmap blended at the widget's alpha, and DrawWidgetRecursively repeats that
 * for the child widgets. Given a draw surface, DrawWindowTree walks the windows themselves,
 * letting widgets draw and sending a print message to the rest. Both routes go parent first, move
 * the origin to a child's corner before descending and restore the state afterwards. Hit tests
 * look at no pixels: the window is asked by message.
 */
#include "Wicker/GUI/CWidgetDrawer.h"

#include "Wicker/GUI/CWidgetBase.h"
#include "Wicker/GUI/CWidgetIterator.h"
#include "Wicker/GUI/NativeWindow.h"
#include "Wicker/Graphics/CAdaptedCairoSurface.h"
#include "Wicker/Graphics/CBitmap.h"
#include "Wicker/Graphics/CairoBridge.h"
#include "Wicker/Graphics/DrawUtilities.h"

#include <platform/gui/PaintContext.h>
#include <platform/gui/PixelBuffer.h>
#include <platform/gui/Window.h>

#include <cstdint>

namespace Wicker::GUI {

namespace msg = platform::gui::msg;
using platform::gui::PaintContext;
using platform::gui::Rect;
using platform::gui::Region;
using platform::gui::Window;

namespace {

Core::C2DSize WindowSize(const Window& window) {
  const Rect b = window.bounds();
  return Core::C2DSize(b.width(), b.height());
}

/// A paint context over a 32-bit top-down bitmap's own pixels (the memory DC
/// a bitmap is selected into).
std::optional<PaintContext> BitmapContext(Graphics::CDIBBitmap& bitmap, const Region& clip) {
  // The pixels are reinterpreted as 32-bit words, so an empty bitmap or another depth gives no
  // context. The bitmap has to outlive the context returned.
  Graphics::HBITMAP handle = bitmap.GetHandle();
  if (handle == nullptr || handle->isEmpty() || handle->bitsPerPixel() != 32)
    return std::nullopt;
  const platform::gui::SharedImage image = platform::gui::SharedImage::adopt(
      reinterpret_cast<std::uint32_t*>(handle->data()), handle->width(), handle->height(), handle->strideBytes(), {});
  return PaintContext(image, 0, 0, clip);
}

} // namespace

CWidgetDrawer::CWidgetDrawer(CWidgetBase& widget)
    : mWidget(widget), mOpacityListener(this, &CWidgetDrawer::OnOpacityChanged) {
  mWidget.GetOpacityChangedEvent()->AddListener(&mOpacityListener);
}

CWidgetDrawer::~CWidgetDrawer() {
  // The event belongs to the widget, so the widget's events must still exist when its drawer is
  // destroyed.
  mWidget.GetOpacityChangedEvent()->RemoveListener(&mOpacityListener);
}

int CWidgetDrawer::AlphaOf(float opacity) {
  // Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 0.999 gives 255.245, cut to 255,
  // so Draw treats such a widget as opaque.
  return static_cast<int>(static_cast<double>(opacity) * 255.0 + 0.5);
}

void CWidgetDrawer::OnOpacityChanged() {
  // Only an opacity of exactly 1 frees the bitmap; any lower value keeps it for the next paint.
  if (mComposite != nullptr && mWidget.GetOpacity() == 1.0f)
    mComposite.reset();
}

void CWidgetDrawer::Draw(Graphics::HDC dc) {
  Window* window = mWidget.GetLiveWindow();
  if (dc == nullptr || window == nullptr || !mWidget.GetVisible())
    return;
  const Core::C2DSize size = WindowSize(*window);
  dc->save();
  dc->clipTo(Rect::ofSize(0, 0, size.GetWidth(), size.GetHeight()));
  const int alpha = AlphaOf(mWidget.GetOpacity());
  if (alpha >= 255 || mWidget.DrawsOwnOpacity()) {
    mWidget.PrintTo(dc);
  } else {
    // The bitmap is kept between paints and replaced only when the window's size has changed.
    if (mComposite != nullptr && mComposite->GetSize() != size)
      mComposite.reset();
    if (mComposite == nullptr)
      mComposite = std::make_unique<Graphics::CDIBBitmap>(size, 32);
    // Without this the previous paint would show through wherever the widget leaves pixels
    // untouched.
    mComposite->Clear();
    // The bitmap stands at the window's place: the context's clip, in window
    // coordinates, is the clip of the memory context.
    if (std::optional<PaintContext> memory = BitmapContext(*mComposite, dc->localClip())) {
      mWidget.PrintTo(&*memory);
      dc->save();
      if (std::unique_ptr<Graphics::IAdaptedDrawSurface> surface{Graphics::CreateAdaptedSurfaceForDC(dc)}) {
        Graphics::DrawBitmapAlpha(*surface, mComposite.get(), Core::C2DPoint(0, 0), Core::C2DPoint(0, 0), size, alpha);
        // Flushed while the surface still exists and before the context's state is put back.
        surface->Flush();
      }
      dc->restore();
    }
  }
  dc->restore();
}

bool CWidgetDrawer::HitTest(const Core::C2DPoint& point) {
  Window* window = mWidget.GetLiveWindow();
  if (window == nullptr)
    return false;
  // Hit tests carry screen coordinates: the point is asked about where it is.
  const Core::C2DPoint screen = mWidget.GetScreenPosition();
  // A window at screen position (300, 200) asked about client point (10, 5) receives (310, 205).
  const std::int64_t answer = window->send(
      msg::kNcHitTest, 0, platform::gui::makeLParam(screen.GetX() + point.GetX(), screen.GetY() + point.GetY()));
  constexpr std::int64_t kError = -2;
  return answer != kError && answer != platform::gui::ht::kTransparent && answer != platform::gui::ht::kNowhere;
}

namespace {

bool IsShownWindow(Window& window) {
  // A widget's own answer takes precedence; only a window without one is judged by its visible
  // flag.
  if (CWidgetRoot* widget = WidgetOf(window))
    return widget->IsVisible();
  return window.isVisible();
}

void PrintForeign(Window& window, Graphics::IDrawSurface& surface) {
  auto* dc = static_cast<Graphics::HDC>(surface.GetInterface(Graphics::kDeviceContextInterfaceId));
  if (dc == nullptr)
    return;
  // The window paints through the context, behind the surface's back: pending drawing must land
  // first, and MarkDirty afterwards tells the surface that its pixels changed.
  surface.Flush();
  dc->save();
  // The cairo origin and clip are not part of the context's state, so they are copied over;
  // otherwise the window would print at the wrong place.
  if (auto* cr = static_cast<cairo_t*>(surface.GetInterface(Graphics::kCairoContextInterfaceId))) {
    Graphics::ApplyCairoOriginToDC(cr, dc);
    Graphics::ApplyCairoClipToDC(cr, dc);
  }
  constexpr std::uint32_t kPrintAll = 0x1F;
  window.send(msg::kPrint, reinterpret_cast<std::uintptr_t>(dc), kPrintAll);
  dc->restore();
  surface.MarkDirty();
}

void DrawWindowTree(Window* window, Graphics::IDrawSurface& surface) {
  if (window == nullptr || !window->isAlive())
    return;
  if (auto* widget = dynamic_cast<CWidgetBase*>(WidgetOf(*window)))
    widget->DrawInto(surface);
  else
    PrintForeign(*window, surface);
  // Copied: a child's drawing may not change the list, but a window that
  // dies meanwhile must not invalidate the walk.
  const std::vector<Window*> children = window->children();
  for (Window* child : children) {
    if (!child->isAlive() || !IsShownWindow(*child))
      continue;
    const Rect b = child->bounds();
    surface.SaveState();
    // The child's bounds are in the parent's coordinates, so the clip is set before the origin
    // moves. An empty clip skips the child's whole subtree.
    Graphics::ClipToRect(surface, Core::C2DRectangle(b.left, b.top, b.width(), b.height()));
    if (!Graphics::IsClipEmpty(surface)) {
      surface.GetTransform()->Translate(b.left, b.top);
      DrawWindowTree(child, surface);
    }
    surface.RestoreState();
  }
}

} // namespace

void CRecursiveWidgetDrawer::Draw(Graphics::IDrawSurface& surface) {
  DrawWindowTree(mWidget.GetLiveWindow(), surface);
}

bool CRecursiveWidgetDrawer::HitTest(const Core::C2DPoint& point) {
  return mWidget.GetWidgetDrawer().HitTest(point);
}

void DrawWidgetRecursively(CWidgetBase& widget, Graphics::HDC dc, const Region& region) {
  widget.GetWidgetDrawer().Draw(dc);
  Window* window = widget.GetLiveWindow();
  if (window == nullptr)
    return;
  CWidgetIterator it(&widget, false);
  for (it.First(); !it.IsEnd(); it.Next()) {
    auto* child = dynamic_cast<CWidgetBase*>(it.GetValue());
    Window* childWindow = child != nullptr ? child->GetLiveWindow() : nullptr;
    if (childWindow == nullptr || !child->GetVisible())
      continue;
    const Rect b = childWindow->bounds();
    Region part(region);
    // Brings the region into the child's coordinates. For a 40 x 20 child at (100, 50), a region
    // spanning 90 to 120 across and 40 to 60 down becomes 0 to 20 and 0 to 10. A child the region
    // misses is skipped with its descendants.
    part.offset(-b.left, -b.top);
    part.intersect(Rect::ofSize(0, 0, b.width(), b.height()));
    if (part.isEmpty())
      continue;
    dc->save();
    dc->translate(b.left, b.top);
    DrawWidgetRecursively(*child, dc, part);
    dc->restore();
  }
}

} // namespace Wicker::GUI
