/*
 * Carries out what scripts ask of a Context, its parts and its patterns, by forwarding to the
 * toolkit once the surface is known to be usable. Those calls all pass through
 * CDrawSurfaceWrapper::Live, which after the end of a pass raises the script exception and returns
 * null, so that the toolkit is not called. Lifetimes hang on the Context's count: parts forward to
 * it and patterns hold a reference, while a Context built on a bitmap holds one on that bitmap.
 */
#include "Wicker/AngelScriptEngine/ScriptGraphicsObjects.h"

#include <angelscript.h>

#include "Wicker/Graphics/CDrawPass.h"

namespace Wicker::AngelScriptEngine::ScriptGraphics {

namespace {
// SetException throws nothing in C++; it marks the script context, which stops once the native
// call has returned. Callers therefore still have to leave by themselves. With no script active on
// this thread nothing is raised.
void RaiseExpired() {
  if (AngelScript::asIScriptContext* context = AngelScript::asGetActiveContext())
    context->SetException(kExpiredContextText);
}
} // namespace

// --- Bitmap --------------------------------------------------------------------------

CDrawSurfaceWrapper* CBitmapWrapper::BuildContext() {
  // The surface comes as a raw pointer, and the new Context becomes its owner.
  Graphics::IDrawSurface* surface = mBitmap->CreateDrawSurface(nullptr);
  if (surface == nullptr)
    return nullptr;
  // The constructor takes its own reference on this bitmap; the Context's first reference goes to
  // the caller.
  return new CDrawSurfaceWrapper(surface, this);
}

// --- Context ---------------------------------------------------------------------------

CDrawSurfaceWrapper::CDrawSurfaceWrapper(Graphics::IDrawSurface* surface, CBitmapWrapper* bitmap)
    : mSurface(surface, true), mBitmap(bitmap) {
  // The surface draws into the bitmap's pixels: the bitmap stays while the
  // Context does, whatever becomes of the script's handles to it.
  if (mBitmap != nullptr)
    mBitmap->AddRef();
}

// The surface belongs to the pass and is not deleted with the Context. The generation must not be
// 0, which stands for a Context that never expires.
CDrawSurfaceWrapper::CDrawSurfaceWrapper(Graphics::IDrawSurface& surface, std::uint64_t passGeneration)
    : mSurface(&surface, false), mPassGeneration(passGeneration) {}

// Reached through the last Release. The surface is dropped explicitly because members are
// destroyed only after this body, by which time the Release below may already have deleted the
// bitmap.
CDrawSurfaceWrapper::~CDrawSurfaceWrapper() {
  // The surface first: it draws into the bitmap.
  mSurface.Set(nullptr, false);
  if (mBitmap != nullptr)
    mBitmap->Release();
}

// A Context with generation 0 is never expired and the pass is not asked. One made in pass 7 is
// expired as soon as IsRunning(7) is false, whether or not another pass is running.
bool CDrawSurfaceWrapper::IsExpired() const {
  return mPassGeneration != 0 && !Graphics::CDrawPass::IsRunning(mPassGeneration);
}

// The check has to come before the pointer is read out, since a pass's surface is not owned and
// may be gone. Calling this has a side effect: on an expired Context it stops the script.
Graphics::IDrawSurface* CDrawSurfaceWrapper::Live() const {
  if (IsExpired()) {
    RaiseExpired();
    return nullptr;
  }
  return mSurface.Get();
}

// As in the calls below, the surface is fetched anew each time and not kept, because the pass may
// end between two calls of a script that stored the Context.
void CDrawSurfaceWrapper::Paint() {
  if (auto* s = Live())
    s->Paint();
}
void CDrawSurfaceWrapper::PaintWithAlpha(double alpha) {
  if (auto* s = Live())
    s->PaintWithAlpha(alpha);
}
void CDrawSurfaceWrapper::PaintWithMask() {
  if (auto* s = Live())
    s->PaintWithMask();
}
void CDrawSurfaceWrapper::StrokePath() {
  if (auto* s = Live())
    s->StrokePath();
}
void CDrawSurfaceWrapper::FillPath() {
  if (auto* s = Live())
    s->FillPath();
}
void CDrawSurfaceWrapper::ClipWithPath() {
  if (auto* s = Live())
    s->ClipWithPath();
}
void CDrawSurfaceWrapper::WriteText(const std::string& text) {
  if (auto* s = Live())
    s->WriteText(text.c_str());
}
void CDrawSurfaceWrapper::SaveState() {
  if (auto* s = Live())
    s->SaveState();
}
void CDrawSurfaceWrapper::RestoreState() {
  if (auto* s = Live())
    s->RestoreState();
}

// Each call makes a separate wrapper, so two calls within a pass give two Contexts over the same
// surface, which expire together.
CDrawSurfaceWrapper* GetCurrentContext() {
  Graphics::IDrawSurface* surface = Graphics::CDrawPass::GetCurrentSurface();
  if (surface == nullptr)
    return nullptr;
  // Surface and generation are read in the same call, so they describe the same pass.
  return new CDrawSurfaceWrapper(*surface, Graphics::CDrawPass::GetCurrentGeneration());
}

// --- parts -----------------------------------------------------------------------------

void CDrawSurfacePart::AddRef() {
  // A part has no count of its own. If a script keeps only ctx.path, the Context goes from 1 to 2,
  // back to 1 when ctx is dropped, and is deleted with the path when that handle goes too.
  mContext.AddRef();
}
void CDrawSurfacePart::Release() {
  // This may delete the Context and, with it, this very part, so nothing may touch a member
  // afterwards.
  mContext.Release();
}
Graphics::IDrawSurface* CDrawSurfacePart::Live() const {
  return mContext.Live();
}

void CScriptDrawSettings::SetLineWidth(double width) {
  if (auto* s = Live())
    s->GetSettings()->SetLineWidth(width);
}
void CScriptDrawSettings::SetCompositingOperator(int op) {
  if (auto* s = Live())
    s->GetSettings()->SetCompositingOperator(op);
}

// The wrapper stores no points. They go to the surface's path, so every Context over that surface
// works on the same one.
void CScriptDrawPath::MoveTo(double x, double y) {
  if (auto* s = Live())
    s->GetPath()->MoveTo(x, y);
}
void CScriptDrawPath::LineTo(double x, double y) {
  if (auto* s = Live())
    s->GetPath()->LineTo(x, y);
}
void CScriptDrawPath::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
  if (auto* s = Live())
    s->GetPath()->CurveTo(x1, y1, x2, y2, x3, y3);
}
void CScriptDrawPath::Arc(double xc, double yc, double radius, double angle1, double angle2) {
  if (auto* s = Live())
    s->GetPath()->Arc(xc, yc, radius, angle1, angle2);
}
void CScriptDrawPath::ArcNegative(double xc, double yc, double radius, double angle1, double angle2) {
  if (auto* s = Live())
    s->GetPath()->ArcNegative(xc, yc, radius, angle1, angle2);
}
void CScriptDrawPath::Rectangle(double x, double y, double width, double height) {
  if (auto* s = Live())
    s->GetPath()->Rectangle(x, y, width, height);
}
void CScriptDrawPath::Text(const std::string& text) {
  if (auto* s = Live())
    s->GetPath()->Text(text.c_str());
}
void CScriptDrawPath::NewSubPath() {
  if (auto* s = Live())
    s->GetPath()->NewSubPath();
}
void CScriptDrawPath::Close() {
  if (auto* s = Live())
    s->GetPath()->Close();
}
void CScriptDrawPath::Clear() {
  if (auto* s = Live())
    s->GetPath()->Clear();
}

void CScriptDrawTransform::Translate(double x, double y) {
  if (auto* s = Live())
    s->GetTransform()->Translate(x, y);
}
void CScriptDrawTransform::Scale(double sx, double sy) {
  if (auto* s = Live())
    s->GetTransform()->Scale(sx, sy);
}
void CScriptDrawTransform::Rotate(double degrees) {
  // The toolkit reduces the angle modulo 360 and turns quarter turns exactly.
  if (auto* s = Live())
    s->GetTransform()->Rotate(degrees);
}

// Picks the mask or the source by the flag set at construction. Null means the Context has expired
// and the exception is already raised, so the setters just skip their work.
Graphics::IDrawPatternSelect* CScriptDrawPatternSelect::Selector() const {
  Graphics::IDrawSurface* s = Live();
  if (s == nullptr)
    return nullptr;
  return mMask ? s->GetMask() : s->GetSource();
}
void CScriptDrawPatternSelect::SetRGB(double r, double g, double b) {
  if (auto* select = Selector())
    select->SetRGB(r, g, b);
}
void CScriptDrawPatternSelect::SetRGBA(double r, double g, double b, double a) {
  if (auto* select = Selector())
    select->SetRGBA(r, g, b, a);
}
void CScriptDrawPatternSelect::SetBitmap(const CBitmapWrapper& bitmap, double x, double y, int extend, int filter) {
  // The selected pattern keeps the pixels (the toolkit's cairo surface over
  // a bitmap holds its pixel buffer), so the script may drop the bitmap.
  if (auto* select = Selector())
    select->SetBitmap(&bitmap.GetBitmap(), x, y, extend, filter);
}

// An expired Context makes s null, hence pattern null, and the script gets a null handle along
// with the exception. A factory that yields no pattern gives null as well, but without one.
CDrawPatternWrapper* CScriptDrawPatternFactory::NewRGB(double r, double g, double b) {
  auto* s = Live();
  Graphics::IDrawPattern* pattern = s != nullptr ? s->GetPatterns()->NewRGB(r, g, b) : nullptr;
  return pattern != nullptr ? new CDrawPatternWrapper(pattern, mContext) : nullptr;
}
CDrawPatternWrapper* CScriptDrawPatternFactory::NewRGBA(double r, double g, double b, double a) {
  auto* s = Live();
  Graphics::IDrawPattern* pattern = s != nullptr ? s->GetPatterns()->NewRGBA(r, g, b, a) : nullptr;
  return pattern != nullptr ? new CDrawPatternWrapper(pattern, mContext) : nullptr;
}
CGradientDrawPatternWrapper* CScriptDrawPatternFactory::NewLinearGradient(double x0, double y0, double x1, double y1) {
  auto* s = Live();
  // Kept as the gradient type, because the wrapper needs that interface for its colour stops.
  Graphics::IGradientDrawPattern* pattern =
      s != nullptr ? s->GetPatterns()->NewLinearGradient(x0, y0, x1, y1) : nullptr;
  return pattern != nullptr ? new CGradientDrawPatternWrapper(pattern, mContext) : nullptr;
}
CGradientDrawPatternWrapper* CScriptDrawPatternFactory::NewRadialGradient(double cx0, double cy0, double radius0,
                                                                          double cx1, double cy1, double radius1) {
  auto* s = Live();
  Graphics::IGradientDrawPattern* pattern =
      s != nullptr ? s->GetPatterns()->NewRadialGradient(cx0, cy0, radius0, cx1, cy1, radius1) : nullptr;
  return pattern != nullptr ? new CGradientDrawPatternWrapper(pattern, mContext) : nullptr;
}

void CScriptDrawFont::SelectFontFace(const std::string& family, int slant, int weight) {
  if (auto* s = Live())
    s->GetFont()->SelectFontFace(family.c_str(), slant, weight);
}
void CScriptDrawFont::SetFontSize(double size) {
  if (auto* s = Live())
    s->GetFont()->SetFontSize(size);
}

// --- patterns --------------------------------------------------------------------------

CDrawPatternWrapper::CDrawPatternWrapper(Graphics::IDrawPattern* pattern, CDrawSurfaceWrapper& context)
    : mPattern(pattern), mContext(context) {
  // The toolkit's pattern acts on the surface that made it.
  mContext.AddRef();
}

// The pattern goes first, as it acts on the surface; releasing the Context may delete that surface
// if this was the last reference.
CDrawPatternWrapper::~CDrawPatternWrapper() {
  mPattern.reset();
  mContext.Release();
}

// IsLive does more than test: on an expired Context it raises the script exception. The pattern
// object itself still exists then, but is not called.
void CDrawPatternWrapper::SelectAsSource() {
  if (IsLive())
    mPattern->SelectAsSource();
}
void CDrawPatternWrapper::SelectAsMask() {
  if (IsLive())
    mPattern->SelectAsMask();
}
void CDrawPatternWrapper::SetExtend(int extend) {
  if (IsLive())
    mPattern->SetExtend(extend);
}
void CDrawPatternWrapper::SetFilter(int filter) {
  if (IsLive())
    mPattern->SetFilter(filter);
}

// mGradient is the object the base class owns, seen through its gradient interface, so it needs no
// release of its own and lasts as long as this wrapper.
void CGradientDrawPatternWrapper::AddColorStopRGB(double offset, double r, double g, double b) {
  if (IsLive())
    mGradient->AddColorStopRGB(offset, r, g, b);
}
void CGradientDrawPatternWrapper::AddColorStopRGBA(double offset, double r, double g, double b, double a) {
  if (IsLive())
    mGradient->AddColorStopRGBA(offset, r, g, b, a);
}

} // namespace Wicker::AngelScriptEngine::ScriptGraphics
