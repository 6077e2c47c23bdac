#pragma once
// The one abstract 2-D drawing context of the toolkit and its sub-interfaces.
// Enumerated arguments carry cairo's own values (antialias, operators, fill
// rule, caps, joins, extend, filter). Texts are zero-terminated UTF-8.
// Rectangles are x, y, width, height unless said otherwise.
#include "Wicker/Graphics/NativeHandles.h"
#include "Wicker/Runtime/IDynamicObject.h"

namespace Wicker::Graphics {

class IBitmap;
class IFont;

struct DrawPoint {
  double x = 0;
  double y = 0;
};

struct DrawRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

/// Two corners (x1, y1) and (x2, y2), as path extents come.
struct DrawExtents {
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
};

struct DrawSize {
  double width = 0;
  double height = 0;
};

class IDrawSettings {
public:
  virtual void SetAntialias(int antialias) = 0;
  virtual void SetCompositingOperator(int op) = 0;
  virtual void SetFillRule(int rule) = 0;
  virtual void SetTolerance(double tolerance) = 0;
  virtual void SetLineWidth(double width) = 0;
  virtual void SetLineCap(int cap) = 0;
  virtual void SetLineJoin(int join) = 0;
  virtual void SetDash(const double* dashes, int count, double offset) = 0;
  virtual ~IDrawSettings() = default;
};

class IDrawTransform {
public:
  virtual void Translate(double x, double y) = 0;
  virtual void Scale(double sx, double sy) = 0;
  /// Degrees; quarter turns are exact matrices.
  virtual void Rotate(double degrees) = 0;
  virtual ~IDrawTransform() = default;
};

class IDrawClipping {
public:
  virtual DrawRect GetClipExtents() const = 0;
  /// Kept in its place for the interface's order; does nothing.
  virtual void Reserved() = 0;
  virtual bool IsInClip(double x, double y) const = 0;
  virtual ~IDrawClipping() = default;
};

class IDrawFont {
public:
  /// mode 1: the vertical extent of the font (ascent + descent) instead of the glyphs' ink.
  /// Texts whose em reaches 32 768 device pixels (font size and transform
  /// together) are neither measured (an empty rectangle) nor drawn, by Text
  /// and WriteText too; the drawing goes on.
  virtual DrawRect GetTextExtents(const char* text, int mode) = 0;
  virtual DrawSize GetTextSize(const char* text, int mode) = 0;
  virtual void SelectFontFace(const char* family, int slant, int weight) = 0;
  virtual void SetFontSize(double size) = 0;
  /// Null selects cairo's default face.
  virtual void SetNativeFont(HFONT font) = 0;
  /// Null as SetNativeFont(null).
  virtual void SetFont(const IFont* font) = 0;
  virtual ~IDrawFont() = default;
};

class IDrawPattern {
public:
  virtual void SelectAsSource() = 0;
  virtual void SelectAsMask() = 0;
  virtual void SetExtend(int extend) = 0;
  virtual void SetFilter(int filter) = 0;
  virtual ~IDrawPattern() = default;
};

class IGradientDrawPattern : public virtual IDrawPattern {
public:
  virtual void AddColorStopRGB(double offset, double r, double g, double b) = 0;
  virtual void AddColorStopRGBA(double offset, double r, double g, double b, double a) = 0;
};

/// Patterns returned are owned by the caller and must not outlive their surface.
class IDrawPatternFactory {
public:
  virtual IDrawPattern* NewRGB(double r, double g, double b) = 0;
  virtual IDrawPattern* NewRGBA(double r, double g, double b, double a) = 0;
  /// The bitmap's origin lies at user point (x, y).
  virtual IDrawPattern* NewBitmapPattern(IBitmap* bitmap, double x, double y) = 0;
  virtual IGradientDrawPattern* NewLinearGradient(double x0, double y0, double x1, double y1) = 0;
  virtual IGradientDrawPattern* NewRadialGradient(double cx0, double cy0, double radius0, double cx1, double cy1,
                                                  double radius1) = 0;
  virtual ~IDrawPatternFactory() = default;
};

/// Acts on the context's current path.
class IDrawPath {
public:
  virtual void MoveTo(double x, double y) = 0;
  virtual void LineTo(double x, double y) = 0;
  virtual void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) = 0;
  /// Angles in degrees. An arc whose radius reaches 1e12 device pixels, or
  /// that sweeps 1 024 turns or more, adds nothing to the path (ArcNegative
  /// too).
  virtual void Arc(double xc, double yc, double radius, double angle1, double angle2) = 0;
  virtual void ArcNegative(double xc, double yc, double radius, double angle1, double angle2) = 0;
  virtual void Rectangle(double x, double y, double width, double height) = 0;
  virtual void RelMoveTo(double dx, double dy) = 0;
  virtual void RelLineTo(double dx, double dy) = 0;
  virtual void RelCurveTo(double dx1, double dy1, double dx2, double dy2, double dx3, double dy3) = 0;
  virtual void Text(const char* text) = 0;
  virtual void NewSubPath() = 0;
  virtual void Close() = 0;
  virtual void Clear() = 0;
  virtual DrawExtents GetExtents() const = 0;
  virtual ~IDrawPath() = default;
};

/// The source (or the mask) of later painting.
class IDrawPatternSelect {
public:
  virtual void SetRGB(double r, double g, double b) = 0;
  virtual void SetRGBA(double r, double g, double b, double a) = 0;
  /// Bitmap point (x, y) lies at the user origin.
  virtual void SetBitmap(IBitmap* bitmap, double x, double y, int extend, int filter) = 0;
  virtual ~IDrawPatternSelect() = default;
};

/// The sub-interface getters return parts of the same object; their pointers
/// live as long as the surface. StrokePath, FillPath and ClipWithPath keep
/// the path. One thread at a time.
class IDrawSurface : public virtual Runtime::IDynamicObject {
public:
  virtual IDrawSettings* GetSettings() = 0;
  virtual IDrawPath* GetPath() = 0;
  virtual IDrawPatternSelect* GetSource() = 0;
  virtual IDrawPatternSelect* GetMask() = 0;
  virtual IDrawTransform* GetTransform() = 0;
  virtual IDrawClipping* GetClipping() = 0;
  virtual IDrawFont* GetFont() = 0;
  virtual IDrawPatternFactory* GetPatterns() = 0;
  virtual void Paint() = 0;
  virtual void PaintWithAlpha(double alpha) = 0;
  /// Paint through the mask pattern; Paint when no mask is set.
  virtual void PaintWithMask() = 0;
  /// Draws nothing when half the line width reaches 2^20 device pixels.
  virtual void StrokePath() = 0;
  virtual void FillPath() = 0;
  virtual void ClipWithPath() = 0;
  virtual void WriteText(const char* text) = 0;
  virtual void SaveState() = 0;
  virtual void RestoreState() = 0;
  virtual void PushGroup() = 0;
  virtual IDrawPattern* PopGroup() = 0;
  virtual void ShowPage() = 0;
  virtual void Flush() = 0;
  virtual void MarkDirty() = 0;
  virtual DrawPoint GetDeviceScale() const = 0;
};

/// Interface identifiers a surface answers through GetInterface.
inline constexpr const char* kCairoContextInterfaceId = "{EFF15238-B378-4259-BF2A-958202B7F8A2}";
inline constexpr const char* kDeviceContextInterfaceId = "{C2CE2AC1-241E-42EF-8AE6-A24463B7B392}";
inline constexpr const char* kTargetBitmapInterfaceId = "{B7124001-4058-4C35-8760-A88EF7DA49C8}";

} // namespace Wicker::Graphics
