#pragma once
// IDrawSurface over a cairo context: a thin, stateless layer. Settings,
// transformation, clip, path and state stack are the context's; the surface
// adds interface lookup, a mask pattern slot, font selection and patterns
// that remember their surface.
#include "Wicker/Core/CCodePageConverter.h"
#include "Wicker/Graphics/IDrawSurface.h"

#include <cairo.h>

namespace Wicker::Graphics {

/// Path operations on the context's current path.
class CairoPath final : public IDrawPath {
public:
  explicit CairoPath(cairo_t* context);
  CairoPath(const CairoPath&) = delete;
  CairoPath& operator=(const CairoPath&) = delete;
  ~CairoPath() override;

  void MoveTo(double x, double y) override;
  void LineTo(double x, double y) override;
  void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) override;
  void Arc(double xc, double yc, double radius, double angle1, double angle2) override;
  void ArcNegative(double xc, double yc, double radius, double angle1, double angle2) override;
  void Rectangle(double x, double y, double width, double height) override;
  void RelMoveTo(double dx, double dy) override;
  void RelLineTo(double dx, double dy) override;
  void RelCurveTo(double dx1, double dy1, double dx2, double dy2, double dx3, double dy3) override;
  void Text(const char* text) override;
  void NewSubPath() override;
  void Close() override;
  void Clear() override;
  DrawExtents GetExtents() const override;

private:
  cairo_t* mContext;
  Core::CCodePageConverter mConverter; // Text's own
};

class CairoDrawSurface : public virtual IDrawSurface,
                         public IDrawSettings,
                         public IDrawTransform,
                         public IDrawClipping,
                         public IDrawFont,
                         public IDrawPatternFactory {
public:
  /// Takes its own references to the context (the creator releases its own).
  explicit CairoDrawSurface(cairo_t* context);
  CairoDrawSurface(const CairoDrawSurface&) = delete;
  CairoDrawSurface& operator=(const CairoDrawSurface&) = delete;
  ~CairoDrawSurface() override;

  cairo_t* GetContext() const { return mContext; }

  // IDynamicObject: the context, the device context behind the target and a
  // bitmap view of the target (made once, owned by the surface) by id.
  const void* GetInterface(const char* id) const override;
  void* GetInterface(const char* id) override;

  IDrawSettings* GetSettings() override { return this; }
  IDrawPath* GetPath() override { return &mPath; }
  IDrawPatternSelect* GetSource() override { return &mSourceSelector; }
  IDrawPatternSelect* GetMask() override { return &mMaskSelector; }
  IDrawTransform* GetTransform() override { return this; }
  IDrawClipping* GetClipping() override { return this; }
  IDrawFont* GetFont() override { return this; }
  IDrawPatternFactory* GetPatterns() override { return this; }
  void Paint() override;
  void PaintWithAlpha(double alpha) override;
  void PaintWithMask() override;
  void StrokePath() override;
  void FillPath() override;
  void ClipWithPath() override;
  void WriteText(const char* text) override;
  void SaveState() override;
  void RestoreState() override;
  void PushGroup() override;
  IDrawPattern* PopGroup() override;
  void ShowPage() override;
  /// Also copies a shadow target back into its bitmap.
  void Flush() override;
  void MarkDirty() override;
  DrawPoint GetDeviceScale() const override;

  void SetAntialias(int antialias) override;
  void SetCompositingOperator(int op) override;
  void SetFillRule(int rule) override;
  void SetTolerance(double tolerance) override;
  void SetLineWidth(double width) override;
  void SetLineCap(int cap) override;
  void SetLineJoin(int join) override;
  void SetDash(const double* dashes, int count, double offset) override;

  void Translate(double x, double y) override;
  void Scale(double sx, double sy) override;
  void Rotate(double degrees) override;

  DrawRect GetClipExtents() const override;
  void Reserved() override {}
  bool IsInClip(double x, double y) const override;

  DrawRect GetTextExtents(const char* text, int mode) override;
  DrawSize GetTextSize(const char* text, int mode) override;
  void SelectFontFace(const char* family, int slant, int weight) override;
  void SetFontSize(double size) override;
  void SetNativeFont(HFONT font) override;
  void SetFont(const IFont* font) override;

  IDrawPattern* NewRGB(double r, double g, double b) override;
  IDrawPattern* NewRGBA(double r, double g, double b, double a) override;
  IDrawPattern* NewBitmapPattern(IBitmap* bitmap, double x, double y) override;
  IGradientDrawPattern* NewLinearGradient(double x0, double y0, double x1, double y1) override;
  IGradientDrawPattern* NewRadialGradient(double cx0, double cy0, double radius0, double cx1, double cy1,
                                          double radius1) override;

  /// The mask slot takes its own reference to pattern (null clears it).
  void SetMaskPattern(cairo_pattern_t* pattern);

protected:
  /// Releases the context (no more drawing); for surfaces that hand their target back.
  void ReleaseContext();

private:
  class CairoMaskPatternSelector final : public IDrawPatternSelect {
  public:
    explicit CairoMaskPatternSelector(CairoDrawSurface& owner) : mOwner(owner) {}
    void SetRGB(double r, double g, double b) override;
    void SetRGBA(double r, double g, double b, double a) override;
    void SetBitmap(IBitmap* bitmap, double x, double y, int extend, int filter) override;

  private:
    CairoDrawSurface& mOwner;
  };

  class CairoSourcePatternSelector final : public IDrawPatternSelect {
  public:
    explicit CairoSourcePatternSelector(cairo_t* context);
    CairoSourcePatternSelector(const CairoSourcePatternSelector&) = delete;
    CairoSourcePatternSelector& operator=(const CairoSourcePatternSelector&) = delete;
    ~CairoSourcePatternSelector() override;
    void SetRGB(double r, double g, double b) override;
    void SetRGBA(double r, double g, double b, double a) override;
    void SetBitmap(IBitmap* bitmap, double x, double y, int extend, int filter) override;

  private:
    cairo_t* mContext;
  };

  cairo_t* mContext;
  Core::CCodePageConverter mConverter; // text output and measurement
  CairoPath mPath;
  cairo_pattern_t* mMask = nullptr;
  IBitmap* mTargetBitmap = nullptr;
  CairoMaskPatternSelector mMaskSelector;
  CairoSourcePatternSelector mSourceSelector;
};

} // namespace Wicker::Graphics
