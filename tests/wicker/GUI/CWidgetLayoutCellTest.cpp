// The layout cell of a native widget on the memory back end.
#include "WidgetTestScene.h"

#include "Wicker/GUI/CWidgetLayoutCell.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Wicker;
using namespace Wicker::Testing;
using Layout::CLayoutOptions;
using platform::gui::Rect;

// Gives each test a 300 by 200 root with a 50 by 20 child at its origin; the layout cells under
// test drive the child.
class CWidgetLayoutCellTest : public ::testing::Test {
protected:
  void SetUp() override {
    root = scene.Create(rootWidget, nullptr, Rect::ofSize(0, 0, 300, 200));
    ASSERT_NE(scene.Create(childWidget, root, Rect::ofSize(0, 0, 50, 20)), nullptr);
    scene.Pump();
  }
  // Runs work still posted for the widgets while they are alive.
  void TearDown() override { scene.Pump(); }

  // Declared first and therefore destroyed last: the widgets and their windows go while the scene
  // still exists.
  CWidgetScene scene;
  CRecordingWidget rootWidget;
  CRecordingWidget childWidget;
  platform::gui::Window* root = nullptr;
};

TEST_F(CWidgetLayoutCellTest, ScalingSizesTheWidgetAndChildrenUseItsCoordinates) {
  Layout::CGroupLayoutCell outer(0, 0, 10, 5, 0, Layout::kLayoutRow);
  auto* cell = new GUI::CWidgetLayoutCell(&childWidget, 3, 2, 0, Layout::kLayoutRow);
  auto* inner = new Layout::CGroupLayoutCell(10, 8, 0, 0, 0, Layout::kLayoutStack);
  inner->SetAutoSize(false);
  // Alignment 0 on both axes puts the inner cell at the start of the free space, so its origin
  // shows the margin alone.
  CLayoutOptions topLeft;
  topLeft.SetHAlign(0);
  topLeft.SetVAlign(0);
  cell->AddCell(inner, topLeft, 1);
  outer.AddCell(cell, CLayoutOptions(), 1);
  outer.SetScaling(2.0);
  outer.SetLayoutEnabled(true, true);
  scene.Pump();
  // The cell holds unscaled units: 50 / 2 = 25 and 20 / 2 = 10.
  EXPECT_EQ(cell->GetSize(), Core::C2DSize(25, 10)) << "the preset is the widget's size unscaled";
  EXPECT_EQ(childWidget.GetSize(), Core::C2DSize(50, 20));
  // The margins of the outer cell, 10 and 5, times the scaling of 2.
  EXPECT_EQ(childWidget.GetPosition(), Core::C2DPoint(20, 10));
  // The inner cell sits at the widget's margin, in the widget's coordinates.
  EXPECT_DOUBLE_EQ(inner->GetOrigin().x, 2.0 * 3);
  EXPECT_DOUBLE_EQ(inner->GetOrigin().y, 2.0 * 2);
  // The preset is unscaled too, so 50 by 20 becomes 100 by 40 on the widget.
  cell->SetPresetSize(Core::C2DSize(50, 20));
  scene.Pump();
  EXPECT_EQ(childWidget.GetSize(), Core::C2DSize(100, 40));
}

TEST_F(CWidgetLayoutCellTest, DisplayAndShownDecideVisibility) {
  GUI::CWidgetLayoutCell cell(&childWidget, 0, 0, 0, Layout::kLayoutRow);
  EXPECT_TRUE(cell.GetShown());
  cell.SetLayoutEnabled(true, true);
  // The widget is visible only while both display and shown are true; either one being false hides
  // it.
  cell.SetDisplay(false);
  EXPECT_FALSE(childWidget.GetVisible());
  cell.SetDisplay(true);
  EXPECT_TRUE(childWidget.GetVisible());
  cell.SetShown(false);
  EXPECT_FALSE(childWidget.GetVisible());
  cell.Relayout();
  EXPECT_FALSE(childWidget.GetVisible()) << "stays hidden through later layouts";
}

TEST_F(CWidgetLayoutCellTest, OffsetMovesTheWidgetOnly) {
  GUI::CWidgetLayoutCell cell(&childWidget, 0, 0, 0, Layout::kLayoutRow);
  auto* inner = new Layout::CGroupLayoutCell(4, 4, 0, 0, 0, Layout::kLayoutStack);
  inner->SetAutoSize(false);
  cell.AddCell(inner, CLayoutOptions(), 1);
  cell.SetLayoutEnabled(true, true);
  // Taken before the offset is set. Children are placed in the widget's own coordinates, so they
  // move along with it and their origin must not change.
  Core::C2DDoublePoint before = inner->GetOrigin();
  cell.SetOffset(Core::C2DVector(5, 0));
  scene.Pump();
  EXPECT_EQ(childWidget.GetPosition(), Core::C2DPoint(5, 0));
  EXPECT_DOUBLE_EQ(inner->GetOrigin().x, before.x);
}

TEST_F(CWidgetLayoutCellTest, WidgetResizingItselfPullsTheCellUntilThePresetIsSet) {
  GUI::CWidgetLayoutCell cell(&childWidget, 0, 0, 0, Layout::kLayoutRow);
  childWidget.SetSize(Core::C2DSize(70, 30));
  scene.Pump();
  // The preset is still the size the widget had when the cell was built.
  EXPECT_EQ(cell.GetPresetSize(), Core::C2DSize(50, 20)) << "no listener while layout is disabled";
  cell.SetLayoutEnabled(true, true);
  childWidget.SetSize(Core::C2DSize(60, 25));
  scene.Pump();
  EXPECT_EQ(cell.GetSize(), Core::C2DSize(60, 25));
  // An explicit preset takes precedence from here on, so the widget's later 90 by 90 is not taken
  // over.
  cell.SetPresetSize(Core::C2DSize(40, 10));
  childWidget.SetSize(Core::C2DSize(90, 90));
  scene.Pump();
  EXPECT_EQ(cell.GetPresetSize(), Core::C2DSize(40, 10));
}

} // namespace
