#pragma once
// Two curves drawn as one space curve in the 3-D viewer: the first gives x,
// the second y, their common parameter runs along z; under it a ribbon at
// half the opacity down to the line through the two value axes' defaults.
#include "Wicker/DataModel/GUIWidgets/I3DAxisSources.h"
#include "Wicker/GUI/OpenGL/C3DObjectBase.h"

namespace Wicker::DataModel::GUIWidgets {

class C3DXYZCurves : public GUI::OpenGL::C3DObjectBase {
public:
  /// The two curves (not owned; they outlive the object).
  C3DXYZCurves(I3DCurveSource& xCurve, I3DCurveSource& yCurve);
  ~C3DXYZCurves() override;

  /// Three bytes R, G, B; a change repaints.
  void SetColor(const unsigned char rgb[3]);
  /// Samples along the curve (1024 at first); 1 or less draws nothing.
  void SetPositionsCount(int count);
  int GetPositionsCount() const { return mPositionsCount; }

  /// The samples drawn are capped as a graph's samples per axis: a count
  /// from a skin or a script can be anything.
  static constexpr int kMaxPositionsCount = 4096;

protected:
  void DrawContent() override;

private:
  I3DCurveSource* mXCurve;
  I3DCurveSource* mYCurve;
  unsigned char mColor[3] = {0, 0, 0};
  int mPositionsCount = 1024;
};

} // namespace Wicker::DataModel::GUIWidgets
