#pragma once
// A surface z = f(x, y) of the skin model as a mesh of coloured quads in the
// 3-D viewer, in axis positions: z is the value position (not clamped, so a
// surface beyond its range leaves the unit cube), the colour the gradient
// from the low to the high colour at the value position held to [0, 1].
#include "Wicker/DataModel/GUIWidgets/HSVColorGradient.h"
#include "Wicker/DataModel/GUIWidgets/I3DAxisSources.h"
#include "Wicker/GUI/OpenGL/C3DObjectBase.h"

#include <vector>

namespace Wicker::DataModel::GUIWidgets {

class C3DColorSurface : public GUI::OpenGL::C3DObjectBase {
public:
  enum E3DDrawStyle : int { kPoints = 0, kWireframe = 1, kSolid = 2 };

  /// The surface and its axes (not owned; it outlives the object).
  explicit C3DColorSurface(I3DSurfaceSource& surface);
  ~C3DColorSurface() override;

  /// Any style but points and wireframe draws solid.
  void SetDrawStyle(int style);
  int GetDrawStyle() const { return mDrawStyle; }
  void SetLowColor(const HSVColorGradient::TRGB& rgb);
  void SetHighColor(const HSVColorGradient::TRGB& rgb);

  /// Samples per axis are capped: an axis from a skin may ask for any count.
  static constexpr int kMaxSamplesPerAxis = 4096;
  /// Samples of the whole mesh are capped as a two-dimensional graph's
  /// raster: 4096 x 4096 would be 16 million evaluations a frame.
  static constexpr long long kMaxMeshSamples = 1 << 20;
  /// A continuous axis is sampled this many times.
  static constexpr int kContinuousSamples = 128;

protected:
  void DrawContent() override;

private:
  struct CSample {
    double value;
    std::array<double, 3> colour;
  };
  CSample Evaluate(double x, double y) const;

  I3DSurfaceSource* mSurface;
  HSVColorGradient::TRGB mLowColor{0, 0, 0};
  HSVColorGradient::TRGB mHighColor{255, 255, 255};
  int mDrawStyle = kSolid;
  HSVColorGradient mGradient;
  /// One column of samples, kept between frames (no allocation per frame).
  std::vector<CSample> mColumn;
};

} // namespace Wicker::DataModel::GUIWidgets
