// The graphics objects' common part (size, size-changed and invalidated-area
// events), the empty graphics, and the image graphics' invalidation.
#include "Wicker/Graphics/C2DEmptyGraphics.h"
#include "Wicker/Graphics/CImageGraphics.h"

#include <gtest/gtest.h>

#include <vector>

namespace Wicker::Graphics {
namespace {

// Stores a copy of each area in order of arrival, so the areas can be compared after the reference
// passed to Execute has ended.
class CAreas : public Core::TIArgCommand<const Core::C2DRectangle&> {
public:
  void Execute(const Core::C2DRectangle& area) override { areas.push_back(area); }
  std::vector<Core::C2DRectangle> areas;
};

class CCount : public Core::ICommand {
public:
  void Execute() override { ++count; }
  int count = 0;
};

TEST(GraphicsBaseTest, SizesAreStoredClampedAndAnnouncedOnlyWhenTheyChange) {
  struct Step {
    Core::C2DSize set;
    Core::C2DSize stored;
    int events; // the count after the step
  };
  // The steps run on one object and the counts add up. Clamping comes before the comparison: -5
  // and then -9 both become 0, so the second raises no event.
  const Step steps[] = {
      {{0, 0}, {0, 0}, 0},    {{20, 10}, {20, 10}, 1}, {{20, 10}, {20, 10}, 1},
      {{-5, 10}, {0, 10}, 2}, {{-9, 10}, {0, 10}, 2},  {{3, -1}, {3, 0}, 3},
  };
  C2DEmptyGraphics g(true, false);
  CCount changed;
  g.GetSizeChangedEvent()->AddListener(&changed);
  for (const Step& s : steps) {
    g.SetSize(s.set);
    EXPECT_EQ(g.GetSize(), s.stored) << s.set.GetWidth() << "x" << s.set.GetHeight();
    EXPECT_EQ(changed.count, s.events) << s.set.GetWidth() << "x" << s.set.GetHeight();
  }
}

TEST(GraphicsBaseTest, InvalidationsCarryTheirAreaThroughTheGraphicsInterface) {
  C2DEmptyGraphics g(false, false);
  g.SetSize({30, 20});
  CAreas listener;
  // The listener is added through the interface while the areas are raised on the object itself,
  // which shows that both use the same event.
  I2DGraphics& graphics = g;
  graphics.GetEventProvider()->AddListener(&listener);
  g.Invalidate(Core::C2DRectangle(5, 6, 7, 8));
  // Without an argument the area is the whole graphics, from its own origin to its current size.
  g.Invalidate();
  ASSERT_EQ(listener.areas.size(), 2u);
  EXPECT_EQ(listener.areas[0], Core::C2DRectangle(5, 6, 7, 8));
  EXPECT_EQ(listener.areas[1], Core::C2DRectangle(0, 0, 30, 20));
  // The invalidation after this must not arrive, so the count stays at 2.
  graphics.GetEventProvider()->RemoveListener(&listener);
  g.Invalidate();
  EXPECT_EQ(listener.areas.size(), 2u);
}

TEST(GraphicsBaseTest, EmptyGraphicsHitInsideTheirBoundsOnlyWhenAsked) {
  // The first flag is what IsTransparent reports; the second turns hit testing on.
  C2DEmptyGraphics hitting(false, true);
  C2DEmptyGraphics never(true, false);
  hitting.SetSize({4, 3});
  never.SetSize({4, 3});
  struct Case {
    Core::C2DPoint point;
    bool inside;
  };
  // The right and bottom edges are exclusive: at size 4x3 the point (3, 2) is the last inside,
  // while x 4 or y 3 is out.
  const Case cases[] = {{{0, 0}, true},  {{3, 2}, true},   {{4, 2}, false},
                        {{3, 3}, false}, {{-1, 0}, false}, {{0, -1}, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(hitting.HitTest(c.point), c.inside) << c.point.GetX() << "," << c.point.GetY();
    EXPECT_FALSE(never.HitTest(c.point));
  }
  EXPECT_FALSE(static_cast<I2DGraphics&>(hitting).IsTransparent());
  EXPECT_TRUE(static_cast<I2DGraphics&>(never).IsTransparent());
  EXPECT_TRUE(hitting.SetOpacity(0.5)); // nothing drawn takes any opacity
}

TEST(GraphicsBaseTest, AnImageGraphicsModeChangeInvalidatesTheWholeAreaOnce) {
  CImageGraphics g;
  // The size is set before the listener is added, so only mode changes are recorded.
  g.SetSize({25, 15});
  CAreas listener;
  g.GetEventProvider()->AddListener(&listener);
  g.SetMode(CImageGraphics::kTiled);
  // Repeating the current mode raises nothing, so three calls give two areas.
  g.SetMode(CImageGraphics::kTiled);
  g.SetMode(CImageGraphics::kStretched);
  ASSERT_EQ(listener.areas.size(), 2u);
  EXPECT_EQ(listener.areas[0], Core::C2DRectangle(0, 0, 25, 15));
  EXPECT_EQ(listener.areas[1], Core::C2DRectangle(0, 0, 25, 15));
}

} // namespace
} // namespace Wicker::Graphics
