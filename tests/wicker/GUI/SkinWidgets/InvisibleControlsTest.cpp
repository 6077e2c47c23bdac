// The hit areas over a picture: the rectangle they take (edges and a size
// of nothing included), the four bindings behind them, and that they draw
// nothing.

#include "SkinWidgetsTestSupport.h"

#include "../Widgets/NativeControlsTestScene.h"

#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/GUI/CMenuBase.h"
#include "Wicker/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Wicker/GUI/SkinWidgets/CGUIInvisibleControls.h"
#include "Wicker/Graphics/CColorDrawer.h"

#include <gtest/gtest.h>

namespace Wicker::Testing {
namespace {

using DataModel::GUIWidgets::CGUIInvisibleActionButton;
using DataModel::GUIWidgets::CGUIInvisibleParamButton;
using DataModel::GUIWidgets::CGUIInvisibleParamDropDownList;
using DataModel::GUIWidgets::CGUIInvisibleParamToggleSwitch;

class CCounter : public Core::ICommand {
public:
  void Execute() override { ++runs; }
  int runs = 0;
};

/// A picture of 100 x 60 with a widget laid over it at (10, 20).
struct CPictureFixture {
  explicit CPictureFixture(GUI::CLightWidget* over, Core::C2DSize size) : area(over) {
    auto* drawer = new Graphics::CColorDrawer({10, 10, 10}, true);
    drawer->SetSize(Core::C2DSize(100, 60));
    root = std::make_unique<GUI::LightWidgets::CGraphicsLightWidget>(drawer, 1);
    area->SetPosition({10, 20});
    area->SetSize(size);
    root->AddChild(area, true);
  }
  std::unique_ptr<GUI::LightWidgets::CGraphicsLightWidget> root;
  GUI::CLightWidget* area;
};

TEST(InvisibleControlsTest, EveryPointOfTheRectangleHitsAndTheRightAndBottomEdgesPassThrough) {
  struct Case {
    int w, h;
    int x, y; // in the picture
    bool hits;
  };
  const Case cases[] = {
      {30, 20, 10, 20, true},  {30, 20, 39, 39, true},  {30, 20, 25, 30, true},
      {30, 20, 40, 30, false}, {30, 20, 25, 40, false}, {30, 20, 9, 30, false},
      {0, 0, 10, 20, false},   {0, 20, 10, 25, false},  {1, 1, 10, 20, true},
  };
  for (const Case& c : cases) {
    for (int kind = 0; kind < 4; ++kind) {
      GUI::CLightWidget* widget = nullptr;
      switch (kind) {
      case 0:
        widget = new CGUIInvisibleActionButton(nullptr);
        break;
      case 1:
        widget = new CGUIInvisibleParamButton;
        break;
      case 2:
        widget = new CGUIInvisibleParamToggleSwitch;
        break;
      default:
        widget = new CGUIInvisibleParamDropDownList;
        break;
      }
      CPictureFixture f(widget, {c.w, c.h});
      EXPECT_TRUE(widget->GetGraphics()->IsTransparent());
      GUI::CLightWidget* found = f.root->FindMouseWidgetAt({c.x, c.y});
      if (kind == 0) {
        // Without an action the area is disabled and takes nothing.
        EXPECT_FALSE(widget->IsEnabled());
        EXPECT_NE(found, widget);
        continue;
      }
      EXPECT_EQ(found == widget, c.hits) << "kind " << kind << ", " << c.w << " x " << c.h << " at " << c.x << ", "
                                         << c.y;
      if (!c.hits) {
        EXPECT_EQ(found, f.root.get());
      }
    }
  }
}

TEST(InvisibleControlsTest, AnEnabledActionAreaTakesClicksAndADisabledOneIgnoresThem) {
  auto* counter = new CCounter;
  DataModel::Objects::CAction action(counter, true);
  auto* area = new CGUIInvisibleActionButton(&action);
  CPictureFixture f(area, {30, 20});
  EXPECT_EQ(f.root->FindMouseWidgetAt({39, 39}), area);
  CInput e(5, 5);
  auto click = [&] {
    area->GetMouseTarget()->OnMouseEnter(e);
    area->GetMouseTarget()->OnLeftButtonDown(e);
    area->GetMouseTarget()->OnLeftButtonUp(e);
  };
  click();
  EXPECT_EQ(counter->runs, 1);
  area->SetExecuteOnMouseDown(true);
  area->GetMouseTarget()->OnLeftButtonDown(e);
  EXPECT_EQ(counter->runs, 2);
  area->GetMouseTarget()->OnLeftButtonUp(e);
  EXPECT_EQ(counter->runs, 2);
  action.SetEnabled(false);
  EXPECT_FALSE(area->IsEnabled());
  EXPECT_NE(f.root->FindMouseWidgetAt({20, 25}), area);
  click();
  EXPECT_EQ(counter->runs, 2);
}

TEST(InvisibleControlsTest, TheToggleAreaHasTwoPositionsOverARealRange) {
  auto param = MakeParam(0, 10, 3, 2);
  CGUIInvisibleParamToggleSwitch area(param.get());
  EXPECT_EQ(area.GetControl().GetPositionsCount(), 2);
  CParamRecorder recorder(*param);
  CInput e(1, 1);
  area.GetMouseTarget()->OnMouseEnter(e);
  area.GetMouseTarget()->OnLeftButtonDown(e);
  EXPECT_DOUBLE_EQ(param->GetValue(), 10);
  area.GetMouseTarget()->OnLeftButtonUp(e);
  EXPECT_DOUBLE_EQ(param->GetValue(), 0);
  EXPECT_EQ(recorder.log.front(), "begin");
  EXPECT_EQ(recorder.log.back(), "end");
}

TEST(InvisibleControlsTest, TheSteppingAreaLoopsAsItsFlagSays) {
  auto param = MakeParam(0, 2, 2, 1);
  CGUIInvisibleParamButton area(param.get());
  area.GetControl().SetPositionsCount(3);
  EXPECT_TRUE(area.GetLoop());
  CInput e(1, 1);
  auto click = [&] {
    area.GetMouseTarget()->OnMouseEnter(e);
    area.GetMouseTarget()->OnLeftButtonDown(e);
    area.GetMouseTarget()->OnLeftButtonUp(e);
  };
  click();
  EXPECT_DOUBLE_EQ(param->GetValue(), 0); // wrapped
  area.SetLoop(false);
  EXPECT_FALSE(area.GetLoop());
  click();
  click();
  click();
  EXPECT_DOUBLE_EQ(param->GetValue(), 2); // stays at the last
  area.SetLoop(true);
  EXPECT_TRUE(area.GetLoop());
}

TEST(InvisibleControlsTest, TheMenuAreaOpensTheListsMenuAndSetsTheChoice) {
  CControlsScene scene;
  std::vector<std::size_t> shown;
  auto previous = GUI::CPopupMenu::SetTracker(
      [&](platform::gui::UiThread&, std::vector<platform::gui::controls::MenuItem> items, std::int32_t, std::int32_t) {
        shown.push_back(items.size());
        return std::optional<platform::gui::controls::MenuPath>(platform::gui::controls::MenuPath{2});
      });
  auto param = MakeParam(0, 4, 0, 1);
  {
    CGUIInvisibleParamDropDownList area(param.get());
    area.SetSize({30, 20});
    area.AttachToHost(&scene.parentWidget, nullptr);
    area.GetParamControl().SetPositionsCount(5);
    EXPECT_TRUE(area.IsEnabled());
    CInput e(1, 1);
    area.GetMouseTarget()->OnMouseEnter(e);
    area.GetMouseTarget()->OnLeftButtonDown(e);
    area.GetMouseTarget()->OnLeftButtonUp(e);
    CInput wheel;
    wheel.notches = 1;
    area.GetMouseTarget()->OnMouseWheel(wheel);
  }
  GUI::CPopupMenu::SetTracker(previous);
  EXPECT_EQ(shown, std::vector<std::size_t>{5});
  EXPECT_DOUBLE_EQ(param->GetValue(), 3); // the third entry, then one notch
}

} // namespace
} // namespace Wicker::Testing
