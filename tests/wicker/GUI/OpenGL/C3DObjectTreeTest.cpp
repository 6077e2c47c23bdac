// The 3-D object tree and its viewer headless through EGL: which changes
// travel up (and stop at a hidden object), insertion order, drawing order
// with hidden subtrees skipped, positions adding up down the tree (read
// back as pixels), one deletion per object, and repaints on changes.
#include "GLWidgetTestScene.h"

#include "Wicker/DataModel/GUIWidgets/C3DColorSurface.h"
#include "Wicker/GUI/OpenGL/C3DObjectBase.h"
#include "Wicker/GUI/OpenGL/CGUI3DObjectViewer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace Wicker::Testing {
namespace {

using GUI::OpenGL::C3DCompositeObject;
using GUI::OpenGL::C3DObjectBase;
using GUI::OpenGL::CGUI3DObjectViewer;
using GUI::OpenGL::I3DObject;
using GUI::OpenGL::Vector3;

/// Logs its drawing and deletion; draws a square of side `side` at z = 0
/// when it has a colour.
class CLoggingObject : public C3DObjectBase {
public:
  CLoggingObject(std::string name, std::vector<std::string>& log, std::uint32_t rgb = 0, float side = 0.2f)
      : mName(std::move(name)), mLog(log), mRgb(rgb), mSide(side) {}
  ~CLoggingObject() override { mLog.push_back("~" + mName); }
  /// A setting of the concrete class: reported through NotifyChanged.
  void SetColour(std::uint32_t rgb) {
    mRgb = rgb;
    NotifyChanged();
  }

protected:
  void DrawContent() override {
    mLog.push_back(mName);
    if (mRgb == 0)
      return;
    const float h = mSide / 2;
    glColor4ub((mRgb >> 16) & 255, (mRgb >> 8) & 255, mRgb & 255, static_cast<GLubyte>(GetOpacity() * 255));
    glBegin(GL_QUADS);
    glVertex3f(-h, -h, 0);
    glVertex3f(h, -h, 0);
    glVertex3f(h, h, 0);
    glVertex3f(-h, h, 0);
    glEnd();
  }

private:
  std::string mName;
  std::vector<std::string>& mLog;
  std::uint32_t mRgb;
  float mSide;
};

TEST(C3DObjectTree, ChangesTravelUpAndStopAtAHiddenObject) {
  std::vector<std::string> log;
  C3DCompositeObject root;
  auto* parent = new CLoggingObject("parent", log);
  auto* child = new CLoggingObject("child", log);
  root.AddChild(parent, nullptr);
  parent->AddChild(child, nullptr);
  CCountingListener rootChanges, childChanges;
  root.GetChangedEvent()->AddListener(&rootChanges);
  child->GetChangedEvent()->AddListener(&childChanges);
  struct Step {
    const char* name;
    std::function<void()> act;
    int child, root;
  };
  const Step steps[] = {
      {"child opacity", [&] { child->SetOpacity(0.5f); }, 1, 1},
      {"same opacity", [&] { child->SetOpacity(0.5f); }, 0, 0},
      {"child setting", [&] { child->SetColour(0x00FF00u); }, 1, 1},
      {"hide parent", [&] { parent->SetVisible(false); }, 0, 1},
      {"hide again", [&] { parent->SetVisible(false); }, 0, 0},
      {"child under hidden parent", [&] { child->SetOpacity(0.25f); }, 1, 0},
      {"hidden parent's opacity", [&] { parent->SetOpacity(0.1f); }, 0, 0},
      {"hidden parent moved",
       [&] {
         parent->SetPosition({0.1f, 0, 0});
       },
       0, 1},
      {"hidden parent's new child", [&] { parent->AddChild(new CLoggingObject("late", log), nullptr); }, 0, 1},
      {"show parent", [&] { parent->SetVisible(true); }, 0, 1},
      {"hide child", [&] { child->SetVisible(false); }, 1, 1},
      {"hidden child's opacity", [&] { child->SetOpacity(0.75f); }, 0, 0},
      {"hidden child moved",
       [&] {
         child->SetPosition({0, 0, 0});
       },
       1, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    rootChanges.count = childChanges.count = 0;
    s.act();
    EXPECT_EQ(childChanges.count, s.child);
    EXPECT_EQ(rootChanges.count, s.root);
  }
  EXPECT_EQ(parent->GetOpacity(), 0.1f); // kept while hidden
  EXPECT_EQ(child->GetOpacity(), 0.75f);
  child->GetChangedEvent()->RemoveListener(&childChanges);
  root.GetChangedEvent()->RemoveListener(&rootChanges);
}

TEST(C3DObjectTree, InsertionPointsOrderTheChildrenAndEachObjectIsDeletedOnce) {
  std::vector<std::string> log;
  {
    C3DCompositeObject root;
    auto* a = new CLoggingObject("a", log);
    auto* b = new CLoggingObject("b", log);
    auto* c = new CLoggingObject("c", log);
    auto* d = new CLoggingObject("d", log);
    CLoggingObject stranger("stranger", log);
    root.AddChild(a, nullptr);
    root.AddChild(b, nullptr);
    root.AddChild(c, a);         // before a
    root.AddChild(d, &stranger); // not a child: appended
    root.AddChild(a, nullptr);   // already there: ignored
    root.AddChild(nullptr, nullptr);
    root.AddChild(&root, nullptr);
    const std::vector<I3DObject*> expected{c, a, b, d};
    EXPECT_EQ(root.GetChildren(), expected);
    b->AddChild(new CLoggingObject("b1", log), nullptr);
  }
  std::sort(log.begin(), log.end());
  EXPECT_EQ(log, (std::vector<std::string>{"~a", "~b", "~b1", "~c", "~d", "~stranger"}));
}

class C3DObjectViewerTest : public CGLWidgetScene {
protected:
  void Make(CGUI3DObjectViewer& viewer) {
    viewer.SetPosition(Core::C2DPoint(kLeft, kTop));
    viewer.SetSize(Core::C2DSize(kSide, kSide));
    viewer.SetDefaultTranslationZ(-2.0f);
    viewer.ResetView();
    ASSERT_TRUE(viewer.CreateNativeWindow(&rootWidget));
    Pump();
  }
  /// The root pixel kSide/2 + offset (pixels at z = 0, 2 units away) from the view's centre.
  std::uint32_t At(float x, float y) {
    const float perUnit = kSide / (4.0f * 0.41421356f); // px per unit at distance 2
    return Pixel(kLeft + kSide / 2 + static_cast<int>(std::lround(x * perUnit)),
                 kTop + kSide / 2 - static_cast<int>(std::lround(y * perUnit)));
  }
  static constexpr int kLeft = 20, kTop = 10, kSide = 80;
  std::vector<std::string> log;
};

TEST_F(C3DObjectViewerTest, TheTreeDrawsInOrderWithPositionsAddedAndHiddenSubtreesSkipped) {
  auto* root = new C3DCompositeObject;
  auto* red = new CLoggingObject("red", log, 0xFF0000u);
  auto* blue = new CLoggingObject("blue", log, 0x0000FFu);
  auto* inner = new CLoggingObject("inner", log, 0x00FF00u, 0.1f);
  red->SetPosition({-0.4f, 0.3f, 0});
  blue->SetPosition({0.3f, 0.0f, 0});
  inner->SetPosition({0.0f, -0.3f, 0});
  root->AddChild(red, nullptr);
  root->AddChild(blue, nullptr);
  blue->AddChild(inner, nullptr);
  CGUI3DObjectViewer viewer(root);
  Make(viewer);
  log.clear();
  viewer.InvalidateAll();
  EXPECT_EQ(Hex(At(-0.4f, 0.3f)), Hex(0xFFFF0000u));
  EXPECT_EQ(Hex(At(0.3f, 0.0f)), Hex(0xFF0000FFu));
  EXPECT_EQ(Hex(At(0.3f, -0.3f)), Hex(0xFF00FF00u)); // inner at blue's position plus its own
  EXPECT_EQ(Hex(At(0.0f, -0.3f)), Hex(0xFF000000u));
  EXPECT_EQ(log, (std::vector<std::string>{"red", "blue", "inner"}));
  // Hiding blue repaints without it and its subtree.
  log.clear();
  blue->SetVisible(false);
  EXPECT_EQ(Hex(At(0.3f, 0.0f)), Hex(0xFF000000u));
  EXPECT_EQ(Hex(At(0.3f, -0.3f)), Hex(0xFF000000u));
  EXPECT_EQ(log, std::vector<std::string>{"red"});
  // A hidden root draws nothing: a cleared view.
  log.clear();
  root->SetVisible(false);
  EXPECT_EQ(Hex(At(-0.4f, 0.3f)), Hex(0xFF000000u));
  EXPECT_TRUE(log.empty());
}

TEST_F(C3DObjectViewerTest, EachChangeInTheTreeRepaintsTheViewer) {
  auto* root = new C3DCompositeObject;
  auto* square = new CLoggingObject("square", log, 0xFF0000u, 0.5f);
  root->AddChild(square, nullptr);
  CGUI3DObjectViewer viewer(root);
  Make(viewer);
  log.clear();
  square->SetColour(0x00FF00u);
  EXPECT_EQ(Hex(At(0, 0)), Hex(0xFF00FF00u));
  EXPECT_EQ(log, std::vector<std::string>{"square"});
  log.clear();
  square->SetPosition({0.5f, 0.0f, 0.0f});
  EXPECT_EQ(Hex(At(0.5f, 0)), Hex(0xFF00FF00u));
  EXPECT_EQ(Hex(At(-0.1f, 0)), Hex(0xFF000000u));
  EXPECT_EQ(log, std::vector<std::string>{"square"});
  log.clear();
  square->SetOpacity(0.5f); // half over black
  const std::uint32_t half = At(0.5f, 0);
  EXPECT_NEAR(static_cast<int>((half >> 8) & 255), 128, 2);
  EXPECT_EQ(log, std::vector<std::string>{"square"});
}

/// A 5 x 5 surface over continuous-looking axes of five positions each.
class CStepSurface : public DataModel::GUIWidgets::I3DSurfaceSource {
public:
  class CAxis : public DataModel::GUIWidgets::I3DAxisConfig {
  public:
    int GetZoomedPositionsCount() const override { return 5; }
    double GetPositionsCount() const override { return 5; }
    double GetRangeStartPosition(bool) const override { return 0; }
    double GetRangeEndPosition(bool) const override { return 1; }
    double GetDefaultPosition(bool) const override { return 0; }
    Core::IEventProvider* GetConfigChangedEvent() override { return &changed; }
    Core::CEventProvider changed;
  };
  DataModel::GUIWidgets::I3DAxisConfig& GetXAxisConfig() override { return x; }
  DataModel::GUIWidgets::I3DAxisConfig& GetYAxisConfig() override { return y; }
  DataModel::GUIWidgets::I3DAxisConfig& GetValueAxisConfig() override { return value; }
  /// Above the value range right of x = 0.5, below it elsewhere.
  double GetPositionAt(double px, double, bool) const override { return px > 0.5 ? 1.2 : -0.2; }
  Core::IEventProvider* GetChangedEvent() override { return &changed; }
  CAxis x, y, value;
  Core::CEventProvider changed;
};

TEST_F(C3DObjectViewerTest, ASurfaceBeyondItsRangeShowsAboveAndBelowTheCubeInItsEndColours) {
  CStepSurface source;
  auto* root = new C3DCompositeObject;
  auto* surface = new DataModel::GUIWidgets::C3DColorSurface(source);
  surface->SetLowColor({0, 0, 255});
  surface->SetHighColor({255, 0, 0});
  surface->SetPosition({-0.5f, -0.5f, 0.0f}); // the unit square centred on the view axis
  root->AddChild(surface, nullptr);
  CGUI3DObjectViewer viewer(root);
  Make(viewer);
  // z = 1.2 lies 0.8 from the eye: x from 0.25 to 0.5 spans 30 to 60 px
  // right of the centre; z = -0.2 lies 2.2 away: x from -0.5 to 0 spans 22
  // to 0 px left of it.
  EXPECT_EQ(Hex(Pixel(kLeft + kSide / 2 + 36, kTop + kSide / 2)), Hex(0xFFFF0000u));
  EXPECT_EQ(Hex(Pixel(kLeft + kSide / 2 - 12, kTop + kSide / 2 + 5)), Hex(0xFF0000FFu));
  EXPECT_EQ(Hex(Pixel(kLeft + kSide / 2 - 30, kTop + kSide / 2)), Hex(0xFF000000u));
  // Clamped to z = 0 the low plateau would reach 24 px left: it stops short.
  EXPECT_EQ(Hex(Pixel(kLeft + kSide / 2 - 23, kTop + kSide / 2 + 5)), Hex(0xFF000000u));
  EXPECT_EQ(Hex(Pixel(kLeft + kSide / 2 - 20, kTop + kSide / 2 + 5)), Hex(0xFF0000FFu));
  // A change of style repaints: the wireframe leaves the plateau's inside black.
  surface->SetDrawStyle(DataModel::GUIWidgets::C3DColorSurface::kWireframe);
  EXPECT_EQ(Hex(Pixel(kLeft + kSide / 2 - 6, kTop + kSide / 2 + 5)), Hex(0xFF000000u));
}

TEST_F(C3DObjectViewerTest, AViewerWithoutARootPaintsAClearedView) {
  CGUI3DObjectViewer viewer(nullptr);
  Make(viewer);
  EXPECT_EQ(Hex(At(0, 0)), Hex(0xFF000000u));
}

} // namespace
} // namespace Wicker::Testing
