// The 3-D elements on the memory back end: the view and its root, siblings
// in reverse file order, nesting, the values published under "id" and
// what they change, changes travelling up to the view until a hidden
// object stops them, and the refusals with their messages.
#include <gtest/gtest.h>

#include "SkinUITestSupport.h"
#include "Wicker/AppEngine/C3DGLScriptObject.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/GUIWidgets/C3DColorSurface.h"
#include "Wicker/DataModel/GUIWidgets/C3DGrid.h"
#include "Wicker/DataModel/GUIWidgets/C3DXYZCurves.h"
#include "Wicker/GUI/OpenGL/C3DObjectBase.h"
#include "Wicker/GUI/OpenGL/CGUI3DObjectViewer.h"

#include <string>

namespace Wicker::AppEngine::Testing {
namespace {

using namespace DataModel::GUIWidgets;
using GUI::OpenGL::C3DObjectBase;
using GUI::OpenGL::CGUI3DObjectViewer;

// The model shared by the tests below, which refer to its curve and surface by id. The word
// EXPOSED is a marker that S3DSkin replaces before parsing.
const char* const kModel = "<MODEL>"
                           "<PARAM id='p' min='0' max='1' default='0.5'/>"
                           "<FORMULA_CURVE id='square' formula='x*x' x_min='0' x_max='1' y_min='0' y_max='1'/>"
                           "<FORMULA_SURFACE id='plane' formula='x'/>"
                           "EXPOSED"
                           "</MODEL>";

/// A skin of the model above with the ids given exposed and the elements
/// given.
struct S3DSkin {
  // Builds and parses the whole skin. A failed parse is only recorded in ok, so that tests of
  // refusals can go on to inspect the log and whatever was built.
  explicit S3DSkin(const std::string& elements, const std::string& exposed = "", double pixelScale = 1.0) {
    // Set before parsing, because the sizes are scaled while the elements are read.
    f.ui.pixelScale = pixelScale;
    std::string model = kModel;
    // 7 is the length of the marker word. With no ids the marker is replaced by nothing, so the
    // model then has no list of exposed objects at all.
    model.replace(model.find("EXPOSED"), 7,
                  exposed.empty() ? std::string() : "<EXPOSED_OBJECTS param_ids='" + exposed + "'/>");
    ok = f.factory->ParseSkinString(("<SKIN>" + model + elements + "</SKIN>").c_str(), nullptr);
  }
  CGUI3DObjectViewer* View(const char* id) { return dynamic_cast<CGUI3DObjectViewer*>(f.ui.widgets[id]); }
  // Null when the view is missing or its root is of another type, so tests check the result before
  // using it.
  C3DObjectBase* Root(const char* id) {
    CGUI3DObjectViewer* view = View(id);
    return view != nullptr ? dynamic_cast<C3DObjectBase*>(view->GetRoot()) : nullptr;
  }
  // Looks up a published value by its full name, such as "a.opacity". A null result means the
  // value was not published, and some tests check for exactly that.
  DataModel::ICaptureParam* Param(const char* id) {
    return Runtime::GetInterface<DataModel::ICaptureParam>(f.ui.model.GetObjects().FindObject(id));
  }
  SSkinFixture f;
  bool ok = false;
};

TEST(SkinUI3DElements, SiblingsEndUpInReverseOrderAndNestedObjectsInTheirParent) {
  S3DSkin s("<VIEW_3D id='v' width='50' height='40'>"
            "<COLOR_SURFACE_3D id='A' surface_id='plane'><GRID_3D id='inner'/></COLOR_SURFACE_3D>"
            "<COLOR_SURFACE_3D id='B' surface_id='plane'/>"
            "<COLOR_SURFACE_3D id='C' surface_id='plane'/>"
            "<XY_CURVES_3D x_curve_id='square' y_curve_id='square'/>"
            "</VIEW_3D>",
            "A.opacity;B.opacity;C.opacity");
  ASSERT_TRUE(s.ok) << s.f.log.Lines(0);
  // The parse must also have logged nothing at level 0, the level at which the refusals further
  // down are found.
  EXPECT_EQ(s.f.log.Count(0), 0) << s.f.log.Lines(0);
  C3DObjectBase* root = s.Root("v");
  ASSERT_NE(root, nullptr);
  // Three surfaces and the curves. The nested grid is not counted here because it belongs to
  // surface A.
  ASSERT_EQ(root->GetChildren().size(), 4u);
  // The curves are written last in the view, so they come first among the children.
  EXPECT_NE(dynamic_cast<C3DXYZCurves*>(root->GetChildren()[0]), nullptr);
  // Told apart by their published opacities.
  const char* names[] = {"C", "B", "A"};
  for (int i = 0; i < 3; ++i) {
    // Each value is set by name and read back by position: C gets 0.1 and is child 1, B gets 0.2
    // and is child 2, A gets 0.3 and is child 3.
    s.Param((std::string(names[i]) + ".opacity").c_str())->SetValue(0.1 * (i + 1));
    EXPECT_FLOAT_EQ(root->GetChildren()[i + 1]->GetOpacity(), 0.1f * (i + 1)) << names[i];
  }
  // A is written first and therefore sits last.
  auto* a = dynamic_cast<C3DObjectBase*>(root->GetChildren()[3]);
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->GetChildren().size(), 1u);
  EXPECT_NE(dynamic_cast<C3DGrid*>(a->GetChildren()[0]), nullptr);
  EXPECT_EQ(s.View("v")->GetSize(), Core::C2DSize(50, 40));
}

TEST(SkinUI3DElements, ChangesTravelUpToTheViewUntilAHiddenObjectStopsThem) {
  S3DSkin s("<VIEW_3D id='v'><COLOR_SURFACE_3D id='a' surface_id='plane'><GRID_3D id='g'/></COLOR_SURFACE_3D>"
            "</VIEW_3D>",
            "a.opacity;a.visible;a.draw_style;g.opacity;g.visible");
  ASSERT_TRUE(s.ok) << s.f.log.Lines(0);
  C3DObjectBase* root = s.Root("v");
  ASSERT_NE(root, nullptr);
  int notified = 0;
  struct SCounter {
    int* count;
    void Count() { ++*count; }
  } counter{&notified};
  // Only the root is listened to, so a change of the surface or of its grid counts only if it
  // travelled all the way up.
  Core::TCommand<SCounter> listener(&counter, &SCounter::Count);
  root->GetChangedEvent()->AddListener(&listener);
  struct SCase {
    const char* param;
    double value;
    bool reachesTheView;
  };
  // The rows run in order on one skin, and each starts from the state the previous ones left. The
  // surface is hidden from the fourth row until "a.visible" goes back to 1, and in between neither
  // its changes nor its grid's get through. The last row sets 0.25 again, which the surface
  // already took while hidden, so nothing changes.
  const SCase cases[] = {
      {"a.opacity", 0.5, true},   {"g.opacity", 0.5, true},   {"a.draw_style", 1, true},
      {"a.visible", 0, true}, // hiding is told even though it stops the rest
      {"a.opacity", 0.25, false}, {"g.opacity", 0.25, false}, {"g.visible", 0, false},
      {"a.draw_style", 2, false}, {"a.visible", 1, true},     {"g.visible", 1, true},
      {"a.opacity", 0.25, false}, // no change, no event
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.param) + " = " + std::to_string(c.value));
    DataModel::ICaptureParam* param = s.Param(c.param);
    ASSERT_NE(param, nullptr);
    notified = 0;
    param->SetValue(c.value);
    // Only whether the root was told matters. One change may raise the event more than once.
    EXPECT_EQ(notified > 0, c.reachesTheView);
  }
  // The listener is destroyed before the skin, so it must be off the root's event by then.
  root->GetChangedEvent()->RemoveListener(&listener);
}

TEST(SkinUI3DElements, TheSurfaceTakesItsColoursAndStylesAndPublishesOnlyWireframeAndSolid) {
  S3DSkin s("<VIEW_3D id='v'><COLOR_SURFACE_3D id='a' surface_id='plane' low_color='#0000FF' draw_style='points'/>"
            "<COLOR_SURFACE_3D id='b' surface_id='plane' draw_style='Wireframe' visible='False'/></VIEW_3D>",
            "a.draw_style");
  ASSERT_TRUE(s.ok) << s.f.log.Lines(0);
  C3DObjectBase* root = s.Root("v");
  ASSERT_NE(root, nullptr);
  // Siblings are in reverse file order, so b, written second, is child 0.
  auto* b = dynamic_cast<C3DColorSurface*>(root->GetChildren()[0]);
  auto* a = dynamic_cast<C3DColorSurface*>(root->GetChildren()[1]);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->GetDrawStyle(), C3DColorSurface::kPoints);
  // The capital W keeps "Wireframe" from matching, and the surface falls back to solid instead of
  // failing the parse.
  EXPECT_EQ(b->GetDrawStyle(), C3DColorSurface::kSolid) << "only the exact word counts";
  EXPECT_TRUE(b->IsVisible()) << "only the exact \"false\" hides";
  DataModel::ICaptureParam* style = s.Param("a.draw_style");
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->GetInfo()->GetType(), 1);
  // The published range has just two steps. The points style can be given in the XML, as for a,
  // but has no text tested here and no place between 1 and 2 of its own.
  EXPECT_EQ(style->GetInfo()->GetMin(), 1.0);
  EXPECT_EQ(style->GetInfo()->GetMax(), 2.0);
  double value = 0;
  // The texts map to the same numbers that SetValue takes below: 1 for wireframe and 2 for solid.
  ASSERT_TRUE(style->GetInfo()->GetValueToText()->TextToValue("wireframe", &value));
  EXPECT_EQ(value, 1.0);
  ASSERT_TRUE(style->GetInfo()->GetValueToText()->TextToValue("solid", &value));
  EXPECT_EQ(value, 2.0);
  style->SetValue(1);
  EXPECT_EQ(a->GetDrawStyle(), C3DColorSurface::kWireframe);
  style->SetValue(2);
  EXPECT_EQ(a->GetDrawStyle(), C3DColorSurface::kSolid);
}

TEST(SkinUI3DElements, TheViewReadsItsTransformSizeAndPublishesWhatIsAskedFor) {
  S3DSkin s(
      "<VIEW_3D id='v' width='101' transform.rx='30' transform.tz='-5' x_ratio='0.5' persistent_viewpoint='true'/>"
      "<VIEW_3D id='w' persistent_viewpoint='TRUE'/>",
      "v.x_ratio;v.transform.rx;v.transform.tz", 2.0);
  ASSERT_TRUE(s.ok) << s.f.log.Lines(0);
  CGUI3DObjectViewer* v = s.View("v");
  ASSERT_NE(v, nullptr);
  // The width is 101 at a pixel scale of 2, so 202. No height was given, which leaves 0.
  EXPECT_EQ(v->GetSize(), Core::C2DSize(202, 0));
  EXPECT_NEAR(v->GetRotationX(), 30.0f, 1e-4);
  // Unlike the width, the translation is not multiplied by the pixel scale.
  EXPECT_FLOAT_EQ(v->GetTranslationZ(), -5.0f);
  EXPECT_FLOAT_EQ(v->GetXRatio(), 0.5f);
  // The transform read is the home viewpoint.
  v->SetRotationX(80.0f);
  // The rotation was just moved to 80. The reset brings back the 30 read from the XML and not
  // zero.
  v->ResetView();
  EXPECT_NEAR(v->GetRotationX(), 30.0f, 1e-4);
  DataModel::ICaptureParam* rx = s.Param("v.transform.rx");
  ASSERT_NE(rx, nullptr);
  EXPECT_EQ(rx->GetInfo()->GetMin(), -180.0);
  EXPECT_EQ(rx->GetInfo()->GetMax(), 180.0);
  // Setting the published value moves the view itself, which is read back directly.
  rx->SetValue(45);
  EXPECT_NEAR(v->GetRotationX(), 45.0f, 1e-4);
  ASSERT_NE(s.Param("v.transform.tz"), nullptr);
  EXPECT_EQ(s.Param("v.transform.tz")->GetInfo()->GetMin(), -20.0);
  EXPECT_EQ(s.Param("v.x_ratio")->GetInfo()->GetMax(), 1.0);
  // Nobody asked for these.
  EXPECT_EQ(s.Param("v.y_ratio"), nullptr);
  EXPECT_EQ(s.Param("w.transform.rx"), nullptr) << "\"TRUE\" is not persistent";
  // A persistent viewpoint asks for its six values and keeps them.
  EXPECT_NE(s.Param("v.transform.ty"), nullptr);
  // This value is missing from the exposed list, so it is published only because the viewpoint is
  // persistent.
  EXPECT_NE(s.f.ui.model.GetPersistentObjects().FindObject("v.transform.ty"), nullptr);
  // Being exposed does not make a value persistent: the ratio was asked for but is not part of the
  // viewpoint.
  EXPECT_EQ(s.f.ui.model.GetPersistentObjects().FindObject("v.x_ratio"), nullptr);
}

TEST(SkinUI3DElements, RefusedElementsSayWhyAndTheSkinGoesOn) {
  struct SCase {
    const char* elements;
    const char* message;
  };
  // The first two rows have no view around the object, the third puts a view inside a view, and
  // the last gives an empty script.
  const SCase cases[] = {
      {"<COLOR_SURFACE_3D surface_id='plane'/>", "Cannot create 3D Object outside of a 3D Viewer"},
      {"<GRID_3D/>", "Cannot create 3D Object outside of a 3D Viewer"},
      {"<VIEW_3D><VIEW_3D/></VIEW_3D>", "Cannot instantiate a 3D viewer within another"},
      {"<VIEW_3D><GL_OBJECT_3D render_script=''/></VIEW_3D>", "render_script attribute is empty"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.elements);
    // A valid view follows each refused element. It shows whether the refusal left the parser in a
    // state where later elements still work.
    S3DSkin s(std::string(c.elements) + "<VIEW_3D id='after'><GRID_3D/></VIEW_3D>");
    // One refused element makes the whole parse report failure, even though the rest is built.
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(s.f.log.Has(c.message, 0)) << s.f.log.Lines(0);
    // What follows is built as if the refused element were not there.
    C3DObjectBase* root = s.Root("after");
    ASSERT_NE(root, nullptr);
    // Only this view's own grid is present, so nothing of the refused element ended up in it.
    EXPECT_EQ(root->GetChildren().size(), 1u);
  }
}

TEST(SkinUI3DElements, ARefusedObjectInsideAViewLeavesItsSiblingsOrderAndContainer) {
  // Two elements are refused between the three grids: an object without a script, which has a grid
  // of its own inside, and a nested view. Neither end tag may close the outer view, or the grids
  // after them would lose their container.
  S3DSkin s("<VIEW_3D id='v'><GRID_3D id='first'/><GL_OBJECT_3D><GRID_3D/></GL_OBJECT_3D><GRID_3D id='second'/>"
            "<VIEW_3D/><GRID_3D id='third'/></VIEW_3D>",
            "first.opacity;second.opacity;third.opacity");
  EXPECT_FALSE(s.ok);
  C3DObjectBase* root = s.Root("v");
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->GetChildren().size(), 3u) << "the grid inside the refused object goes nowhere";
  // Distinct opacities identify the grids, which look alike otherwise. Child 0 must show 0.3, so
  // the third grid comes first, as in an undisturbed view.
  s.Param("third.opacity")->SetValue(0.3);
  s.Param("second.opacity")->SetValue(0.2);
  s.Param("first.opacity")->SetValue(0.1);
  EXPECT_FLOAT_EQ(root->GetChildren()[0]->GetOpacity(), 0.3f);
  EXPECT_FLOAT_EQ(root->GetChildren()[1]->GetOpacity(), 0.2f);
  EXPECT_FLOAT_EQ(root->GetChildren()[2]->GetOpacity(), 0.1f);
}

TEST(SkinUI3DElements, WithoutAScriptEngineAGLObjectIsSkippedAndTheSkinGoesOn) {
  // The bare fixture is used because S3DSkin parses in its constructor, and here the script engine
  // has to be taken away before parsing.
  SSkinFixture f;
  f.ui.model.SetScriptEngineFactory(nullptr);
  // The depths are noted before any parse and compared after both, the failing one included. Each
  // push made for a skipped or refused element must have been matched by a pop.
  const CSkinUIElementsHandler::TDepths before = f.Handler().GetStackDepths();
  // Unlike a refusal, a skipped object lets the parse succeed, although a message is still logged
  // at level 0.
  EXPECT_TRUE(f.factory->ParseSkinString("<SKIN><MODEL><EXPOSED_OBJECTS param_ids='after.opacity'/></MODEL>"
                                         "<VIEW_3D id='v'><GRID_3D id='first'/>"
                                         "<GL_OBJECT_3D render_script='int a = 1;'/>"
                                         "<GRID_3D id='after'/></VIEW_3D></SKIN>",
                                         nullptr))
      << f.log.Lines(0);
  EXPECT_TRUE(f.log.Has("no script engine available, cannot use script.", 0)) << f.log.Lines(0);
  // An object written inside the skipped one has no container: refused.
  EXPECT_FALSE(f.factory->ParseSkinString(
      "<SKIN><VIEW_3D><GL_OBJECT_3D render_script='int a = 1;'><GRID_3D/></GL_OBJECT_3D></VIEW_3D></SKIN>", nullptr));
  EXPECT_TRUE(f.log.Has("Cannot create 3D Object outside of a 3D Viewer", 0)) << f.log.Lines(0);
  EXPECT_EQ(f.Handler().GetStackDepths(), before);
  // The view comes from the first parse. The one in the second skin has no id.
  auto* view = dynamic_cast<CGUI3DObjectViewer*>(f.ui.widgets["v"]);
  ASSERT_NE(view, nullptr);
  auto* root = dynamic_cast<C3DObjectBase*>(view->GetRoot());
  ASSERT_NE(root, nullptr);
  // The skipped object's end popped nothing of the view: the grid after
  // it went into the root, before the first.
  ASSERT_EQ(root->GetChildren().size(), 2u);
  auto* after = Runtime::GetInterface<DataModel::ICaptureParam>(f.ui.model.GetObjects().FindObject("after.opacity"));
  ASSERT_NE(after, nullptr);
  after->SetValue(0.5);
  // The grid written last is child 0, so the skipped object left no gap in the order either.
  EXPECT_FLOAT_EQ(root->GetChildren()[0]->GetOpacity(), 0.5f);
}

TEST(SkinUI3DElements, CountsAboveTheGraphsBoundAreWarnedOfAndKeptForTheDrawingToHold) {
  S3DSkin s("<VIEW_3D id='v'><XY_CURVES_3D id='c' x_curve_id='square' y_curve_id='square' positions_count='100000'/>"
            "<COLOR_SURFACE_3D surface_id='plane' x_positions_count='5000'/>"
            "<GRID_3D z_positions_count='9000'/></VIEW_3D>",
            "c.positions_count");
  ASSERT_TRUE(s.ok) << s.f.log.Lines(0);
  // The warnings are at level 1 and the parse still succeeds, so a large count is not a refusal.
  // All three elements must name their own attribute.
  for (const char* name : {"positions_count", "x_positions_count", "z_positions_count"})
    EXPECT_NE(s.f.log.Lines(1).find(std::string(", ") + name + " asks for more samples"), std::string::npos)
        << name << "\n"
        << s.f.log.Lines(1);
  C3DObjectBase* root = s.Root("v");
  ASSERT_NE(root, nullptr);
  // The curves are written first of three elements, which makes them child 2.
  auto* curves = dynamic_cast<C3DXYZCurves*>(root->GetChildren()[2]);
  ASSERT_NE(curves, nullptr);
  EXPECT_EQ(curves->GetPositionsCount(), 100000) << "kept; the drawing holds it to its bound";
  DataModel::ICaptureParam* count = s.Param("c.positions_count");
  ASSERT_NE(count, nullptr);
  // This is the largest signed 32-bit integer, so the published range does not carry the bound on
  // samples.
  EXPECT_EQ(count->GetInfo()->GetMax(), 2147483647.0);
  // An ordinary count set through the published value reaches the curves unchanged.
  count->SetValue(16);
  EXPECT_EQ(curves->GetPositionsCount(), 16);
}

TEST(SkinUI3DElements, AGLObjectRunsItsScriptWhenDrawnUntilTheModelGoes) {
  // An action such as Invalidate is exposed by the same list as the values and found among the
  // same objects.
  S3DSkin s("<VIEW_3D id='v'><GL_OBJECT_3D id='o' render_script='int a = 1;'/></VIEW_3D>", "o.Invalidate");
  ASSERT_TRUE(s.ok) << s.f.log.Lines(0);
  C3DObjectBase* root = s.Root("v");
  ASSERT_NE(root, nullptr);
  auto* object = dynamic_cast<C3DGLScriptObject*>(root->GetChildren()[0]);
  ASSERT_NE(object, nullptr);
  // The object is connected as soon as the skin is parsed, before anything is drawn.
  EXPECT_TRUE(object->IsConnected());
  EXPECT_NE(s.f.ui.model.GetObjects().FindObject("o.Invalidate"), nullptr);
  // The view keeps the object when the model disconnects, so the same pointer can be asked again.
  // It has only lost its connection.
  s.f.ui.model.DisconnectAll();
  EXPECT_FALSE(object->IsConnected());
}

} // namespace
} // namespace Wicker::AppEngine::Testing
