// A skin's 3-D view drawn headless through EGL: a colour surface read back
// in its low colour where it lies below z = 0 (farther away, so the far
// edge draws short of where a clamped surface would reach), a GL object's
// render script drawing at the object's position, and the
// primitives of a skin's grid, curves and surface counted by a recorder,
// with the skin's counts above the graphs' bound held to it.
#include "GLWidgetTestScene.h"
#include "SkinUITestSupport.h"

#include "Wicker/GUI/OpenGL/C3DObjectBase.h"
#include "Wicker/GUI/OpenGL/CGUI3DObjectViewer.h"
#include "Wicker/GUI/OpenGL/GLPrimitiveSink.h"

#include <memory>
#include <string>

namespace Wicker::AppEngine::Testing {
namespace {

using GUI::OpenGL::CGUI3DObjectViewer;
using GUI::OpenGL::IGLPrimitiveSink;
using Wicker::Testing::Hex;

/// Counts what the 3-D objects send, per primitive kind, while installed.
class CCountingSink final : public IGLPrimitiveSink {
public:
  CCountingSink() { GUI::OpenGL::InstallGLPrimitiveSink(this); }
  ~CCountingSink() override { GUI::OpenGL::InstallGLPrimitiveSink(nullptr); }
  void PolygonMode(EPolygonMode) override {}
  void Begin(EPrimitive primitive) override { current = primitive; }
  void End() override {}
  void Color(float, float, float, float) override {}
  void Vertex(float, float, float) override { (current == kLines ? lineVertices : quadVertices) += 1; }
  EPrimitive current = kLines;
  long long lineVertices = 0;
  long long quadVertices = 0;
};

class SkinUI3DViewEgl : public Wicker::Testing::CGLWidgetScene {
protected:
  /// Builds the skin (its model given) and opens its view "v" at (kLeft,
  /// kTop) on the root widget.
  CGUI3DObjectViewer* Open(const std::string& model, const std::string& view) {
    const bool ok =
        skin->factory->ParseSkinString(("<SKIN><MODEL>" + model + "</MODEL>" + view + "</SKIN>").c_str(), nullptr);
    EXPECT_TRUE(ok) << skin->log.Lines(0);
    auto* viewer = dynamic_cast<CGUI3DObjectViewer*>(skin->ui.widgets["v"]);
    EXPECT_NE(viewer, nullptr);
    if (viewer == nullptr)
      return nullptr;
    viewer->SetPosition(Core::C2DPoint(kLeft, kTop));
    EXPECT_TRUE(viewer->CreateNativeWindow(&rootWidget));
    Pump();
    return viewer;
  }
  void TearDown() override {
    // The view goes with the model, while the display is there.
    skin.reset();
    Pump();
    CGLWidgetScene::TearDown();
  }
  /// The root pixel dx, dy from the view's centre.
  std::uint32_t FromCentre(int dx, int dy) { return Pixel(kLeft + kSide / 2 + dx, kTop + kSide / 2 + dy); }

  static constexpr int kLeft = 20, kTop = 10, kSide = 80;
  std::unique_ptr<SSkinFixture> skin = std::make_unique<SSkinFixture>();
};

TEST_F(SkinUI3DViewEgl, ASurfaceBelowZeroShowsItsLowColourFartherAway) {
  // z = 2x - 1: below 0 on the left half, down to -1 at the left edge; the
  // unit square is centred on the view axis, two units away.
  ASSERT_NE(
      Open("<FORMULA_SURFACE id='tilt' formula='2*x-1' x_min='0' x_max='1' y_min='0' y_max='1' z_min='0' z_max='1'/>",
           "<VIEW_3D id='v' width='80' height='80'><COLOR_SURFACE_3D surface_id='tilt' low_color='#0000FF'"
           " high_color='#FF0000' x_position='-0.5' y_position='-0.5'/></VIEW_3D>"),
      nullptr);
  // x = -0.25 lies at z = -0.5, 2.5 away: 9.7 px left of the centre.
  EXPECT_EQ(Hex(FromCentre(-10, 0)), Hex(0xFF0000FFu));
  EXPECT_EQ(Hex(FromCentre(-13, 0)), Hex(0xFF0000FFu));
  // The left edge at z = -1 is 3 away: 16 px left. Held at z = 0 it would
  // reach 24 px.
  EXPECT_EQ(Hex(FromCentre(-19, 0)), Hex(0xFF000000u));
  EXPECT_EQ(Hex(FromCentre(-22, 0)), Hex(0xFF000000u));
  // Above 0 the colour runs through the gradient to the high end, red,
  // nearer and so farther out: 36 px right is still on the surface.
  const std::uint32_t right = FromCentre(36, 0);
  EXPECT_GT((right >> 16) & 255, 200u) << Hex(right);
  EXPECT_LT(right & 255, 50u) << Hex(right);
  EXPECT_NE(Hex(FromCentre(8, 0)), Hex(0xFF0000FFu));
}

TEST_F(SkinUI3DViewEgl, AGLObjectsRenderScriptDrawsUnderItsPosition) {
  ASSERT_NE(Open("", "<VIEW_3D id='v' width='80' height='80'><GL_OBJECT_3D id='o' x_position='0.3' render_script='"
                     "glColor3f(1, 0, 0); glBegin(GL_QUADS); glVertex3f(-0.1f, -0.1f, 0); glVertex3f(0.1f, -0.1f, 0);"
                     " glVertex3f(0.1f, 0.1f, 0); glVertex3f(-0.1f, 0.1f, 0); glEnd();'/></VIEW_3D>"),
            nullptr);
  EXPECT_EQ(skin->log.Count(0), 0) << skin->log.Lines(0);
  // x = 0.3 two units away: 14.5 px right of the centre.
  EXPECT_EQ(Hex(FromCentre(14, 0)), Hex(0xFFFF0000u));
  EXPECT_EQ(Hex(FromCentre(0, 0)), Hex(0xFF000000u));
}

TEST_F(SkinUI3DViewEgl, GridLinesAndCurveVerticesAreCountedAsTheSkinAsks) {
  struct SCase {
    const char* element;
    long long lineVertices;
    long long quadVertices;
  };
  const SCase cases[] = {
      // Ticks from the origin 0 up to 1: every 0.1 on a continuous axis,
      // else every 1 / (count - 1); two lines of two vertices a tick.
      {"<GRID_3D x_param_info_id='a.info' y_param_info_id='a.info' z_param_info_id='a.info'/>", 3 * 11 * 4, 0},
      {"<GRID_3D x_param_info_id='a.info' y_param_info_id='a.info' z_param_info_id='a.info' x_positions_count='5'"
       " z_positions_count='3'/>",
       (5 + 11 + 3) * 4, 0},
      // The origin in the middle: ticks both ways, one through it.
      {"<GRID_3D x_param_info_id='centred.info' y_param_info_id='a.info' z_param_info_id='a.info'/>",
       (11 + 11 + 11) * 4, 0},
      {"<GRID_3D x_param_info_id='a.info' y_param_info_id='a.info' z_param_info_id='a.info'"
       " y_positions_count='1'/>",
       0, 0},
      // n samples: n - 1 segments and a ribbon of 2 + 4 (n - 1) vertices.
      {"<XY_CURVES_3D x_curve_id='square' y_curve_id='square' positions_count='5'/>", 8, 18},
      {"<XY_CURVES_3D x_curve_id='square' y_curve_id='square' positions_count='2'/>", 2, 6},
      {"<XY_CURVES_3D x_curve_id='square' y_curve_id='square' positions_count='1'/>", 0, 0},
      // Above the graphs' 4096 samples the drawing holds the count.
      {"<XY_CURVES_3D x_curve_id='square' y_curve_id='square' positions_count='100000'/>", 2 * 4095, 2 + 4 * 4095},
      // A 5 x 3 mesh: 4 x 2 quads.
      {"<COLOR_SURFACE_3D surface_id='plane' x_positions_count='5' y_positions_count='3'/>", 0, 8 * 4},
      // 5000 x 5000 is held to 4096 per axis, then the mesh to 2^20
      // samples: 1024 x 1024.
      {"<COLOR_SURFACE_3D surface_id='plane' x_positions_count='5000' y_positions_count='5000'/>", 0,
       4LL * 1023 * 1023},
  };
  const std::string model = "<PARAM id='a' min='0' max='1' default='0'/>"
                            "<PARAM id='centred' min='-1' max='1' default='0'/>"
                            "<FORMULA_CURVE id='square' formula='x*x' x_min='0' x_max='1' y_min='0' y_max='1'/>"
                            "<FORMULA_SURFACE id='plane' formula='x*y'/>";
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.element);
    skin = std::make_unique<SSkinFixture>();
    CGUI3DObjectViewer* viewer =
        Open(model, std::string("<VIEW_3D id='v' width='40' height='40'>") + c.element + "</VIEW_3D>");
    ASSERT_NE(viewer, nullptr);
    CCountingSink sink;
    viewer->InvalidateAll();
    Pump();
    EXPECT_EQ(sink.lineVertices, c.lineVertices);
    EXPECT_EQ(sink.quadVertices, c.quadVertices);
  }
}

} // namespace
} // namespace Wicker::AppEngine::Testing
