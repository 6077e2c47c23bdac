#include "Wicker/Graphics/CairoDrawSurface.h"

#include "Wicker/Graphics/CairoBridge.h"
#include "Wicker/Graphics/CairoPattern.h"
#include "Wicker/Graphics/IBitmap.h"
#include "Wicker/Graphics/IFont.h"

#include "platform/gui/Fonts.h"

#include <cmath>
#include <cstring>

namespace Wicker::Graphics {

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

const char* TextOrEmpty(const char* text) {
  return text != nullptr ? text : "";
}

// Texts arrive in the code page and reach cairo as valid UTF-8: one invalid
// byte would put the context into an error state that ends all drawing.
// A null text is the empty one.
const char* DrawableText(Core::CCodePageConverter& converter, const char* text) {
  return TextOrEmpty(converter.ToUTF8(text));
}

// FreeType takes an em of fewer than 65 536 pixels. At or above that, cairo's
// FreeType back end fails to make the scaled font and keeps part of what it
// made (some 800 bytes a call: a skin redrawing such a text at 50 Hz grows
// without end), and the failure ends all drawing on the context. A text
// whose em in device space, under the font matrix and the current
// transform, reaches half that is neither drawn nor measured: it is
// thousands of times the size of any window.
constexpr double kMaxTextEmPixels = 32768.0;

bool TextSizeDrawable(cairo_t* context) {
  cairo_matrix_t font, transform, device;
  cairo_get_font_matrix(context, &font);
  cairo_get_matrix(context, &transform);
  cairo_matrix_multiply(&device, &font, &transform);
  // The lengths of the em's two sides; each bounds the scale FreeType is
  // asked for along it. Not-a-number compares false, so it is refused too.
  return std::hypot(device.xx, device.yx) < kMaxTextEmPixels && std::hypot(device.xy, device.yy) < kMaxTextEmPixels;
}

// Cairo's own work grows without bound with some sizes: an arc's segments
// with its radius in device pixels (from about 1e40 it never ends) and with
// its turns (1e15 degrees never ended), a stroke's pen with its half width in
// device pixels (5e11 took 2 s and 575 MB, 5e12 never ended). Beyond these
// bounds, far past any window, an arc adds nothing to the path and a stroke
// draws nothing; the drawing goes on.
constexpr double kMaxArcRadiusPixels = 1e12;
constexpr double kMaxArcDegrees = 1024 * 360.0;
constexpr double kMaxPenRadiusPixels = 1 << 20;

// How far at most the current transform stretches a length: the matrix's
// Frobenius norm, never below its largest singular value.
double TransformStretch(cairo_t* context) {
  cairo_matrix_t m;
  cairo_get_matrix(context, &m);
  return std::sqrt(m.xx * m.xx + m.yx * m.yx + m.xy * m.xy + m.yy * m.yy);
}

// Not-a-number compares false in both, so it is refused too.
bool ArcDrawable(cairo_t* context, double radius, double angle1, double angle2) {
  return std::fabs(radius) * TransformStretch(context) < kMaxArcRadiusPixels &&
         std::fabs(angle2 - angle1) < kMaxArcDegrees;
}

bool StrokeDrawable(cairo_t* context) {
  return cairo_get_line_width(context) / 2 * TransformStretch(context) < kMaxPenRadiusPixels;
}

} // namespace

// --- CairoPath ------------------------------------------------------------------

CairoPath::CairoPath(cairo_t* context) : mContext(cairo_reference(context)) {}

CairoPath::~CairoPath() {
  cairo_destroy(mContext);
}

void CairoPath::MoveTo(double x, double y) {
  cairo_move_to(mContext, x, y);
}
void CairoPath::LineTo(double x, double y) {
  cairo_line_to(mContext, x, y);
}
void CairoPath::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
  cairo_curve_to(mContext, x1, y1, x2, y2, x3, y3);
}
void CairoPath::Arc(double xc, double yc, double radius, double angle1, double angle2) {
  if (ArcDrawable(mContext, radius, angle1, angle2))
    cairo_arc(mContext, xc, yc, radius, angle1 * kRadiansPerDegree, angle2 * kRadiansPerDegree);
}
void CairoPath::ArcNegative(double xc, double yc, double radius, double angle1, double angle2) {
  if (ArcDrawable(mContext, radius, angle1, angle2))
    cairo_arc_negative(mContext, xc, yc, radius, angle1 * kRadiansPerDegree, angle2 * kRadiansPerDegree);
}
void CairoPath::Rectangle(double x, double y, double width, double height) {
  cairo_rectangle(mContext, x, y, width, height);
}
void CairoPath::RelMoveTo(double dx, double dy) {
  cairo_rel_move_to(mContext, dx, dy);
}
void CairoPath::RelLineTo(double dx, double dy) {
  cairo_rel_line_to(mContext, dx, dy);
}
void CairoPath::RelCurveTo(double dx1, double dy1, double dx2, double dy2, double dx3, double dy3) {
  cairo_rel_curve_to(mContext, dx1, dy1, dx2, dy2, dx3, dy3);
}
void CairoPath::Text(const char* text) {
  if (TextSizeDrawable(mContext))
    cairo_text_path(mContext, DrawableText(mConverter, text));
}
void CairoPath::NewSubPath() {
  cairo_new_sub_path(mContext);
}
void CairoPath::Close() {
  cairo_close_path(mContext);
}
void CairoPath::Clear() {
  cairo_new_path(mContext);
}
DrawExtents CairoPath::GetExtents() const {
  DrawExtents e;
  cairo_path_extents(mContext, &e.x1, &e.y1, &e.x2, &e.y2);
  return e;
}

// --- CairoDrawSurface -------------------------------------------------------------

CairoDrawSurface::CairoDrawSurface(cairo_t* context)
    : mContext(cairo_reference(context)), mPath(context), mMaskSelector(*this), mSourceSelector(context) {}

CairoDrawSurface::~CairoDrawSurface() {
  ReleaseContext();
  SetMaskPattern(nullptr);
  delete mTargetBitmap;
}

void CairoDrawSurface::ReleaseContext() {
  if (mContext != nullptr) {
    cairo_destroy(mContext);
    mContext = nullptr;
  }
}

const void* CairoDrawSurface::GetInterface(const char* id) const {
  return const_cast<CairoDrawSurface*>(this)->GetInterface(id);
}

void* CairoDrawSurface::GetInterface(const char* id) {
  if (id == nullptr || mContext == nullptr)
    return nullptr;
  if (std::strcmp(id, kCairoContextInterfaceId) == 0)
    return mContext;
  if (std::strcmp(id, kDeviceContextInterfaceId) == 0)
    return GetCairoContextDC(mContext);
  if (std::strcmp(id, kTargetBitmapInterfaceId) == 0) {
    if (mTargetBitmap == nullptr)
      mTargetBitmap = CreateBitmapForCairoContext(mContext);
    return mTargetBitmap;
  }
  return nullptr;
}

void CairoDrawSurface::Paint() {
  cairo_paint(mContext);
}
void CairoDrawSurface::PaintWithAlpha(double alpha) {
  cairo_paint_with_alpha(mContext, alpha);
}
void CairoDrawSurface::PaintWithMask() {
  if (mMask != nullptr)
    cairo_mask(mContext, mMask);
  else
    cairo_paint(mContext);
}
void CairoDrawSurface::StrokePath() {
  if (StrokeDrawable(mContext))
    cairo_stroke_preserve(mContext);
}
void CairoDrawSurface::FillPath() {
  cairo_fill_preserve(mContext);
}
void CairoDrawSurface::ClipWithPath() {
  cairo_clip_preserve(mContext);
}
void CairoDrawSurface::WriteText(const char* text) {
  if (TextSizeDrawable(mContext))
    cairo_show_text(mContext, DrawableText(mConverter, text));
}
void CairoDrawSurface::SaveState() {
  cairo_save(mContext);
}
void CairoDrawSurface::RestoreState() {
  cairo_restore(mContext);
}
void CairoDrawSurface::PushGroup() {
  cairo_push_group(mContext);
}
IDrawPattern* CairoDrawSurface::PopGroup() {
  return WrapCairoPattern<CairoPattern>(*this, cairo_pop_group(mContext));
}
void CairoDrawSurface::ShowPage() {
  cairo_show_page(mContext);
}

void CairoDrawSurface::Flush() {
  if (mContext == nullptr)
    return;
  cairo_surface_t* target = cairo_get_target(mContext);
  cairo_surface_flush(target);
  FlushCairoShadow(target);
}

void CairoDrawSurface::MarkDirty() {
  if (mContext != nullptr)
    cairo_surface_mark_dirty(cairo_get_target(mContext));
}

DrawPoint CairoDrawSurface::GetDeviceScale() const {
  if (mContext == nullptr)
    return {0, 0};
  DrawPoint p{1, 1};
  cairo_user_to_device_distance(mContext, &p.x, &p.y);
  return p;
}

void CairoDrawSurface::SetAntialias(int antialias) {
  cairo_set_antialias(mContext, cairo_antialias_t(antialias));
}
void CairoDrawSurface::SetCompositingOperator(int op) {
  cairo_set_operator(mContext, cairo_operator_t(op));
}
void CairoDrawSurface::SetFillRule(int rule) {
  cairo_set_fill_rule(mContext, cairo_fill_rule_t(rule));
}
void CairoDrawSurface::SetTolerance(double tolerance) {
  cairo_set_tolerance(mContext, tolerance);
}
void CairoDrawSurface::SetLineWidth(double width) {
  cairo_set_line_width(mContext, width);
}
void CairoDrawSurface::SetLineCap(int cap) {
  cairo_set_line_cap(mContext, cairo_line_cap_t(cap));
}
void CairoDrawSurface::SetLineJoin(int join) {
  cairo_set_line_join(mContext, cairo_line_join_t(join));
}
void CairoDrawSurface::SetDash(const double* dashes, int count, double offset) {
  cairo_set_dash(mContext, count > 0 ? dashes : nullptr, count > 0 ? count : 0, offset);
}

void CairoDrawSurface::Translate(double x, double y) {
  cairo_translate(mContext, x, y);
}
void CairoDrawSurface::Scale(double sx, double sy) {
  cairo_scale(mContext, sx, sy);
}

void CairoDrawSurface::Rotate(double degrees) {
  double a = std::fmod(degrees, 360.0);
  if (a < 0)
    a += 360.0;
  if (a == 0)
    return;
  // Quarter turns as exact matrices: sin and cos of pi/2 in doubles are not.
  cairo_matrix_t m;
  if (a == 90)
    cairo_matrix_init(&m, 0, 1, -1, 0, 0, 0);
  else if (a == 180)
    cairo_matrix_init(&m, -1, 0, 0, -1, 0, 0);
  else if (a == 270)
    cairo_matrix_init(&m, 0, -1, 1, 0, 0, 0);
  else
    cairo_matrix_init_rotate(&m, a * kRadiansPerDegree);
  cairo_transform(mContext, &m);
}

DrawRect CairoDrawSurface::GetClipExtents() const {
  double x1, y1, x2, y2;
  cairo_clip_extents(mContext, &x1, &y1, &x2, &y2);
  return {x1, y1, x2 - x1, y2 - y1};
}

bool CairoDrawSurface::IsInClip(double x, double y) const {
  return cairo_in_clip(mContext, x, y) != 0;
}

DrawRect CairoDrawSurface::GetTextExtents(const char* text, int mode) {
  if (!TextSizeDrawable(mContext))
    return {};
  cairo_text_extents_t te;
  cairo_text_extents(mContext, DrawableText(mConverter, text), &te);
  DrawRect r{std::fmin(te.x_bearing, 0.0), te.y_bearing, std::fmax(-te.x_bearing, 0.0) + te.x_advance, te.height};
  if (mode == 1) {
    cairo_font_extents_t fe;
    cairo_scaled_font_extents(cairo_get_scaled_font(mContext), &fe);
    r.y = -fe.ascent;
    r.height = fe.ascent + fe.descent;
  }
  return r;
}

DrawSize CairoDrawSurface::GetTextSize(const char* text, int mode) {
  const DrawRect r = GetFont()->GetTextExtents(text, mode);
  return {r.width, r.height};
}

void CairoDrawSurface::SelectFontFace(const char* family, int slant, int weight) {
  cairo_select_font_face(mContext, TextOrEmpty(family), cairo_font_slant_t(slant), cairo_font_weight_t(weight));
}

void CairoDrawSurface::SetFontSize(double size) {
  cairo_set_font_size(mContext, size);
}

void CairoDrawSurface::SetNativeFont(HFONT font) {
  if (font == nullptr || font->isNull()) {
    cairo_set_font_face(mContext, nullptr);
    return;
  }
  // The font sets its face, its em height as the size and its antialiasing
  // (none for the non-antialiased quality, grey for every other: no subpixel
  // rendering, so text comes out the same on every target).
  font->applyTo(mContext);
}

void CairoDrawSurface::SetFont(const IFont* font) {
  SetNativeFont(font != nullptr ? font->GetHandle() : nullptr);
}

IDrawPattern* CairoDrawSurface::NewRGB(double r, double g, double b) {
  return WrapCairoPattern<CairoPattern>(*this, cairo_pattern_create_rgb(r, g, b));
}

IDrawPattern* CairoDrawSurface::NewRGBA(double r, double g, double b, double a) {
  return WrapCairoPattern<CairoPattern>(*this, cairo_pattern_create_rgba(r, g, b, a));
}

IDrawPattern* CairoDrawSurface::NewBitmapPattern(IBitmap* bitmap, double x, double y) {
  if (bitmap == nullptr)
    return nullptr;
  cairo_surface_t* surface = CreateCairoSurfaceForBitmap(*bitmap);
  if (surface == nullptr)
    return nullptr;
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
  cairo_surface_destroy(surface);
  cairo_matrix_t m;
  cairo_matrix_init_translate(&m, -x, -y);
  cairo_pattern_set_matrix(pattern, &m);
  return WrapCairoPattern<CairoPattern>(*this, pattern);
}

IGradientDrawPattern* CairoDrawSurface::NewLinearGradient(double x0, double y0, double x1, double y1) {
  return WrapCairoPattern<CairoGradientPattern>(*this, cairo_pattern_create_linear(x0, y0, x1, y1));
}

IGradientDrawPattern* CairoDrawSurface::NewRadialGradient(double cx0, double cy0, double radius0, double cx1,
                                                          double cy1, double radius1) {
  return WrapCairoPattern<CairoGradientPattern>(*this,
                                                cairo_pattern_create_radial(cx0, cy0, radius0, cx1, cy1, radius1));
}

void CairoDrawSurface::SetMaskPattern(cairo_pattern_t* pattern) {
  if (pattern != nullptr)
    cairo_pattern_reference(pattern);
  if (mMask != nullptr)
    cairo_pattern_destroy(mMask);
  mMask = pattern;
}

// --- selectors ---------------------------------------------------------------------

void CairoDrawSurface::CairoMaskPatternSelector::SetRGB(double r, double g, double b) {
  cairo_pattern_t* pattern = cairo_pattern_create_rgb(r, g, b);
  mOwner.SetMaskPattern(pattern);
  cairo_pattern_destroy(pattern);
}

void CairoDrawSurface::CairoMaskPatternSelector::SetRGBA(double r, double g, double b, double a) {
  cairo_pattern_t* pattern = cairo_pattern_create_rgba(r, g, b, a);
  mOwner.SetMaskPattern(pattern);
  cairo_pattern_destroy(pattern);
}

void CairoDrawSurface::CairoMaskPatternSelector::SetBitmap(IBitmap* bitmap, double x, double y, int extend,
                                                           int filter) {
  cairo_surface_t* surface = bitmap != nullptr ? CreateCairoSurfaceForBitmap(*bitmap) : nullptr;
  if (surface == nullptr)
    return;
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
  cairo_surface_destroy(surface);
  cairo_matrix_t m;
  cairo_matrix_init_translate(&m, x, y);
  cairo_pattern_set_matrix(pattern, &m);
  cairo_pattern_set_filter(pattern, cairo_filter_t(filter));
  cairo_pattern_set_extend(pattern, cairo_extend_t(extend));
  mOwner.SetMaskPattern(pattern);
  cairo_pattern_destroy(pattern);
}

CairoDrawSurface::CairoSourcePatternSelector::CairoSourcePatternSelector(cairo_t* context)
    : mContext(cairo_reference(context)) {}

CairoDrawSurface::CairoSourcePatternSelector::~CairoSourcePatternSelector() {
  cairo_destroy(mContext);
}

void CairoDrawSurface::CairoSourcePatternSelector::SetRGB(double r, double g, double b) {
  cairo_set_source_rgb(mContext, r, g, b);
}

void CairoDrawSurface::CairoSourcePatternSelector::SetRGBA(double r, double g, double b, double a) {
  cairo_set_source_rgba(mContext, r, g, b, a);
}

void CairoDrawSurface::CairoSourcePatternSelector::SetBitmap(IBitmap* bitmap, double x, double y, int extend,
                                                             int filter) {
  cairo_surface_t* surface = bitmap != nullptr ? CreateCairoSurfaceForBitmap(*bitmap) : nullptr;
  if (surface == nullptr)
    return;
  cairo_set_source_surface(mContext, surface, -x, -y);
  cairo_surface_destroy(surface);
  cairo_pattern_t* source = cairo_get_source(mContext);
  cairo_pattern_set_filter(source, cairo_filter_t(filter));
  cairo_pattern_set_extend(source, cairo_extend_t(extend));
}

// --- patterns ------------------------------------------------------------------------

CairoPattern::CairoPattern(CairoDrawSurface& owner, cairo_pattern_t* pattern)
    : mOwner(owner), mPattern(cairo_pattern_reference(pattern)) {}

CairoPattern::~CairoPattern() {
  cairo_pattern_destroy(mPattern);
}

void CairoPattern::SelectAsSource() {
  cairo_set_source(mOwner.GetContext(), mPattern);
}
void CairoPattern::SelectAsMask() {
  mOwner.SetMaskPattern(mPattern);
}
void CairoPattern::SetExtend(int extend) {
  cairo_pattern_set_extend(mPattern, cairo_extend_t(extend));
}
void CairoPattern::SetFilter(int filter) {
  cairo_pattern_set_filter(mPattern, cairo_filter_t(filter));
}

void CairoGradientPattern::AddColorStopRGB(double offset, double r, double g, double b) {
  cairo_pattern_add_color_stop_rgb(GetPattern(), offset, r, g, b);
}

void CairoGradientPattern::AddColorStopRGBA(double offset, double r, double g, double b, double a) {
  cairo_pattern_add_color_stop_rgba(GetPattern(), offset, r, g, b, a);
}

} // namespace Wicker::Graphics
