#pragma once
#include "Wicker/Graphics/IDrawSurface.h"

#include <cairo.h>

namespace Wicker::Graphics {

class CairoDrawSurface;

/// A cairo pattern handed out by a surface; must not outlive it.
class CairoPattern : public virtual IDrawPattern {
public:
  /// Takes its own reference to pattern.
  CairoPattern(CairoDrawSurface& owner, cairo_pattern_t* pattern);
  CairoPattern(const CairoPattern&) = delete;
  CairoPattern& operator=(const CairoPattern&) = delete;
  ~CairoPattern() override;

  cairo_pattern_t* GetPattern() const { return mPattern; }

  void SelectAsSource() override;
  void SelectAsMask() override;
  void SetExtend(int extend) override;
  void SetFilter(int filter) override;

private:
  CairoDrawSurface& mOwner;
  cairo_pattern_t* mPattern;
};

class CairoGradientPattern final : public CairoPattern, public IGradientDrawPattern {
public:
  using CairoPattern::CairoPattern;
  void AddColorStopRGB(double offset, double r, double g, double b) override;
  void AddColorStopRGBA(double offset, double r, double g, double b, double a) override;
};

/// Releases the caller's reference in every case; null for a null pattern or
/// one in an error state, else a new T holding the pattern.
template <class T> T* WrapCairoPattern(CairoDrawSurface& owner, cairo_pattern_t* pattern) {
  if (pattern == nullptr)
    return nullptr;
  T* result = nullptr;
  if (cairo_pattern_status(pattern) == CAIRO_STATUS_SUCCESS)
    result = new T(owner, pattern);
  cairo_pattern_destroy(pattern);
  return result;
}

} // namespace Wicker::Graphics
