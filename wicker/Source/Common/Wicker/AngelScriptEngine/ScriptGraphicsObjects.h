#pragma once
// The objects behind the script types of "Wk::Graphics" (ScriptGraphics.h):
// counted wrappers of the toolkit's bitmaps, draw surfaces and patterns, and
// the parts of a surface (settings, path, transform, source and mask,
// pattern factory, font) as scripts see them.
//
// Script handles outlive what they were given for, so no handle reaches a
// surface that is gone:
// - a Context of a drawing pass (GetCurrentContext) remembers the pass's
//   generation (Graphics/CDrawPass.h) and, once the pass has ended, refuses
//   every call with the script exception kExpiredContextText;
// - a Context built on a bitmap holds a reference on that bitmap;
// - the parts of a surface count on their Context (a handle to a part keeps
//   the Context, and with it the surface, alive);
// - a pattern holds a reference on the Context whose factory made it.
// The script's thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "Wicker/Core/TOwnership.h"
#include "Wicker/Graphics/IBitmap.h"
#include "Wicker/Graphics/IDrawSurface.h"

namespace Wicker::AngelScriptEngine::ScriptGraphics {

/// The script exception of a call on a Context (or one of its parts or
/// patterns) after its drawing pass.
inline constexpr const char* kExpiredContextText = "Drawing context used after its drawing pass";

/// A reference count that starts at 1; the last Release deletes the object.
class CScriptCounted {
public:
  CScriptCounted() = default;
  CScriptCounted(const CScriptCounted&) = delete;
  CScriptCounted& operator=(const CScriptCounted&) = delete;
  void AddRef() { ++mReferences; }
  void Release() {
    if (--mReferences == 0)
      delete this;
  }
  std::int32_t GetReferenceCount() const { return mReferences; }

protected:
  virtual ~CScriptCounted() = default;

private:
  std::int32_t mReferences = 1;
};

class CDrawSurfaceWrapper;

/// The script type Bitmap: owns a toolkit bitmap.
class CBitmapWrapper : public CScriptCounted {
public:
  explicit CBitmapWrapper(Graphics::IBitmap* bitmap) : mBitmap(bitmap) {}
  Graphics::IBitmap& GetBitmap() const { return *mBitmap; }
  int GetWidth() const { return mBitmap->GetSize().GetWidth(); }
  int GetHeight() const { return mBitmap->GetSize().GetHeight(); }
  /// A Context owning a new surface over the pixels and holding this
  /// bitmap, or null when the bitmap gives no surface.
  CDrawSurfaceWrapper* BuildContext();

private:
  std::unique_ptr<Graphics::IBitmap> mBitmap;
};

/// What every part of a Context shares: the Context, whose count it uses.
class CDrawSurfacePart {
public:
  explicit CDrawSurfacePart(CDrawSurfaceWrapper& context) : mContext(context) {}
  CDrawSurfacePart(const CDrawSurfacePart&) = delete;
  CDrawSurfacePart& operator=(const CDrawSurfacePart&) = delete;
  void AddRef();
  void Release();

protected:
  /// The Context's surface, or null (with the script exception) after its pass.
  Graphics::IDrawSurface* Live() const;
  CDrawSurfaceWrapper& mContext;
};

class CScriptDrawSettings : public CDrawSurfacePart {
public:
  using CDrawSurfacePart::CDrawSurfacePart;
  void SetLineWidth(double width);
  void SetCompositingOperator(int op);
};

class CScriptDrawPath : public CDrawSurfacePart {
public:
  using CDrawSurfacePart::CDrawSurfacePart;
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
  void Arc(double xc, double yc, double radius, double angle1, double angle2);
  void ArcNegative(double xc, double yc, double radius, double angle1, double angle2);
  void Rectangle(double x, double y, double width, double height);
  void Text(const std::string& text);
  void NewSubPath();
  void Close();
  void Clear();
};

class CScriptDrawTransform : public CDrawSurfacePart {
public:
  using CDrawSurfacePart::CDrawSurfacePart;
  void Translate(double x, double y);
  void Scale(double sx, double sy);
  void Rotate(double degrees);
};

/// The source selector or the mask selector of the Context.
class CScriptDrawPatternSelect : public CDrawSurfacePart {
public:
  CScriptDrawPatternSelect(CDrawSurfaceWrapper& context, bool mask) : CDrawSurfacePart(context), mMask(mask) {}
  void SetRGB(double r, double g, double b);
  void SetRGBA(double r, double g, double b, double a);
  void SetBitmap(const CBitmapWrapper& bitmap, double x, double y, int extend, int filter);

private:
  Graphics::IDrawPatternSelect* Selector() const;
  bool mMask;
};

class CDrawPatternWrapper;
class CGradientDrawPatternWrapper;

class CScriptDrawPatternFactory : public CDrawSurfacePart {
public:
  using CDrawSurfacePart::CDrawSurfacePart;
  CDrawPatternWrapper* NewRGB(double r, double g, double b);
  CDrawPatternWrapper* NewRGBA(double r, double g, double b, double a);
  CGradientDrawPatternWrapper* NewLinearGradient(double x0, double y0, double x1, double y1);
  CGradientDrawPatternWrapper* NewRadialGradient(double cx0, double cy0, double radius0, double cx1, double cy1,
                                                 double radius1);
};

class CScriptDrawFont : public CDrawSurfacePart {
public:
  using CDrawSurfacePart::CDrawSurfacePart;
  void SelectFontFace(const std::string& family, int slant, int weight);
  void SetFontSize(double size);
};

/// The script type Context: a surface, owned (built on a bitmap) or of a
/// drawing pass (not owned, usable while that pass runs).
class CDrawSurfaceWrapper : public CScriptCounted {
public:
  /// A Context owning surface and holding bitmap (may be null; one
  /// reference is taken).
  CDrawSurfaceWrapper(Graphics::IDrawSurface* surface, CBitmapWrapper* bitmap);
  /// A Context over the surface of the pass of generation passGeneration.
  CDrawSurfaceWrapper(Graphics::IDrawSurface& surface, std::uint64_t passGeneration);

  /// The surface, or null with the script exception kExpiredContextText
  /// once the pass of a pass's Context has ended.
  Graphics::IDrawSurface* Live() const;
  bool IsExpired() const;

  CScriptDrawSettings& GetSettings() { return mSettings; }
  CScriptDrawPath& GetPath() { return mPath; }
  CScriptDrawPatternSelect& GetSource() { return mSource; }
  CScriptDrawPatternSelect& GetMask() { return mMask; }
  CScriptDrawTransform& GetTransform() { return mTransform; }
  CScriptDrawFont& GetFont() { return mFont; }
  CScriptDrawPatternFactory& GetPatterns() { return mPatterns; }

  void Paint();
  void PaintWithAlpha(double alpha);
  void PaintWithMask();
  void StrokePath();
  void FillPath();
  void ClipWithPath();
  void WriteText(const std::string& text);
  void SaveState();
  void RestoreState();

private:
  ~CDrawSurfaceWrapper() override;

  Core::TOwnership<Graphics::IDrawSurface> mSurface;
  CBitmapWrapper* mBitmap = nullptr;
  std::uint64_t mPassGeneration = 0; ///< 0: owned, never expires
  CScriptDrawSettings mSettings{*this};
  CScriptDrawPath mPath{*this};
  CScriptDrawPatternSelect mSource{*this, false};
  CScriptDrawPatternSelect mMask{*this, true};
  CScriptDrawTransform mTransform{*this};
  CScriptDrawFont mFont{*this};
  CScriptDrawPatternFactory mPatterns{*this};
};

/// The script type DrawPattern: owns a toolkit pattern and holds the
/// Context that made it (the pattern acts on that Context's surface).
class CDrawPatternWrapper : public CScriptCounted {
public:
  CDrawPatternWrapper(Graphics::IDrawPattern* pattern, CDrawSurfaceWrapper& context);
  void SelectAsSource();
  void SelectAsMask();
  void SetExtend(int extend);
  void SetFilter(int filter);

protected:
  ~CDrawPatternWrapper() override;
  bool IsLive() const { return mContext.Live() != nullptr; }

private:
  std::unique_ptr<Graphics::IDrawPattern> mPattern;
  CDrawSurfaceWrapper& mContext;
};

/// The script type GradientDrawPattern.
class CGradientDrawPatternWrapper : public CDrawPatternWrapper {
public:
  CGradientDrawPatternWrapper(Graphics::IGradientDrawPattern* pattern, CDrawSurfaceWrapper& context)
      : CDrawPatternWrapper(pattern, context), mGradient(pattern) {}
  void AddColorStopRGB(double offset, double r, double g, double b);
  void AddColorStopRGBA(double offset, double r, double g, double b, double a);

private:
  Graphics::IGradientDrawPattern* mGradient;
};

/// A Context over the surface of the drawing pass now running, or null
/// outside every pass.
CDrawSurfaceWrapper* GetCurrentContext();

} // namespace Wicker::AngelScriptEngine::ScriptGraphics
