#pragma once
// Reference grids for the 3-D viewer: the planes z = origin z, y = origin y
// and x = origin x, ruled with one line per axis position (every 0.1 on a
// continuous axis), counted from each axis's origin both ways and spanning
// its range. An axis with a single position draws no grid.
#include "Wicker/DataModel/GUIWidgets/I3DAxisSources.h"
#include "Wicker/GUI/OpenGL/C3DObjectBase.h"

namespace Wicker::DataModel::GUIWidgets {

class C3DGrid : public GUI::OpenGL::C3DObjectBase {
public:
  /// The three axes (not owned; they outlive the grid). A change of any
  /// repaints the viewer.
  C3DGrid(I3DAxisConfig& xAxis, I3DAxisConfig& yAxis, I3DAxisConfig& zAxis);
  ~C3DGrid() override;

  /// (225, 225, 225), fixed.
  static constexpr unsigned char kGridColor[3] = {225, 225, 225};
  /// Lines of one axis are capped, whatever the configuration says.
  static constexpr int kMaxLinesPerAxis = 4096;

protected:
  void DrawContent() override;

private:
  I3DAxisConfig* mAxes[3];
};

} // namespace Wicker::DataModel::GUIWidgets
