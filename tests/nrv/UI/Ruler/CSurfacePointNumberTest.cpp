// The surface's point numbers: the number character's rules (groups and
// points shown, the base, characters past '9'), and the label views in a
// view tree: created per graph point and kept, titled, centred on their
// points, hidden without a number or beyond the points, never made while
// no number is shown.
#include "ViewTreeSupport.h"

#include "UI/ViewArea/CViewArea.h"
#include "UI/Surface/CControlSurfaceVisual.h"

#include <cmath>
#include <string>
#include <vector>

using namespace nrv;
using viewtest::ViewTree;

namespace {

TEST(SurfacePointNumber, Characters)
{
    struct Case {
        std::int32_t group, point, base, maxShown, maxGroups;
        const char* text;
    };
    // The character is the base plus the point index: 'A' with point 2 gives "C", and '1' with
    // point 9 gives ":", which follows '9' in ASCII. Both limits are exclusive, so point 9 needs a
    // maxShown of 10 and group 1 needs a maxGroups of 2. A negative index gives an empty text.
    const Case cases[] = {
        {0, 0, '1', 9, 1, "1"}, {0, 8, '1', 9, 1, "9"}, {0, 9, '1', 10, 1, ":"}, {1, 2, 'A', 9, 2, "C"},
        {0, 9, '1', 9, 1, ""},  {1, 0, '1', 9, 1, ""},  {-1, 0, '1', 9, 1, ""},  {0, -1, '1', 9, 1, ""},
        {0, 0, '1', 0, 0, ""},  {0, 0, '1', 9, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(surfacePointNumber(c.group, c.point, c.base, c.maxShown, c.maxGroups).toUtf8(), c.text)
            << c.group << " " << c.point << " " << c.maxShown << " " << c.maxGroups;
}

/// Bands without UI parameters have no channel group; this surface puts
/// them in group 0.
class GroupZeroSurface : public CControlSurfaceVisual {
public:
    static CObject* create() { return new GroupZeroSurface; }
    CTextString getPointLabel(const CPointRef& ref) override
    {
        // The lookup can yield null, which becomes an empty text, the same result as a point
        // beyond the limits.
        const CPointData* p = getPointByRef(ref);
        return p ? surfacePointNumber(0, ref.point, p->numberBase, maxPointNumberShown, maxPointNumberShownGroups)
                 : CTextString();
    }
};

std::string tree(const char* maxShown)
{
    // The limit is spliced in as attribute text between two raw strings. The spacer takes 16
    // pixels on the left, so the surface does not start at x 0 and a label placed without the
    // surface's origin would miss its point.
    return std::string(R"(<template name="test:point-num" type="ui:view" placement="overlay" width="20" height="20"/>
<ui:color-swatch name="swatch"><core:object name="c0" is-color="true" index="0" color="Band1"/></ui:color-swatch>
<ui:view name="root" is-root-view="true" width="200" height="100">
  <ui:view name="spacer" placement="left" width="16" height="full"/>
  <test:numbered-surface name="surface" placement="full" width="full" height="full" point-num-tag="test:point-num" color-swatch="ui.swatch"
    max-point-number-shown-groups="1" max-point-number-shown=")") +
           maxShown + R"("/></ui:view>)";
}

struct Fixture {
    // The comma operator registers the surface's tag before the tree text is built and parsed,
    // since the tree uses that tag. On a load error the surface pointer stays null, which is why
    // the tests assert on both before using it.
    explicit Fixture(const char* maxShown) : t("PointNumbers.xml", (registerSurface(), tree(maxShown)))
    {
        if (!t.errors.empty())
            return;
        surface = t.find<GroupZeroSurface>("ui.root.surface");
        if (!surface)
            return;
        // Must come before setPoints, which works on layer 0.
        surface->addLayer(CTextString("points"));
        setPoints(5);
    }
    static void registerSurface()
    {
        // A static local, so the tags are registered once per process however many fixtures are
        // made; later calls only check the stored result again.
        static const std::string refused = nrvtest::registerTags(
            {{"test:numbered-surface", &GroupZeroSurface::create, &CControlSurfaceVisual::registerClass}});
        EXPECT_EQ(refused, "");
    }
    // Rewrites layer 0 to n points and brings graph points and views up to date, so a test can
    // call it repeatedly on the same tree.
    void setPoints(int n)
    {
        auto* layer = surface->layerAt(0);
        layer->pointCount = n;
        layer->order.clear();
        for (int i = 0; i < n; ++i) {
            auto* p = surface->getPoint(0, i);
            // Five points run from 0.1 to 0.9 across and from 0.25 to 0.65 down, all different, so
            // a label on the wrong point is noticed.
            p->x = p->editX = 0.1 + 0.2 * i;
            p->y = p->editY = 0.25 + 0.1 * i;
            layer->order.push_back(i);
        }
        // The graph points are rebuilt from the layer first, then the window tree is updated; the
        // tests read label views only after both.
        EXPECT_EQ(nrvtest::message(surface->rebuildGraphPoints()), "");
        EXPECT_EQ(nrvtest::message(t.find("ui.root")->updateNow()), "");
    }
    ViewTree t;
    GroupZeroSurface* surface = nullptr;
};

TEST(SurfacePointNumber, LabelViewsFollowThePoints)
{
    // With a limit of 3, the fourth and fifth points exist but get no number, so hiding by limit
    // is tested apart from hiding for lack of points.
    Fixture f("3");
    ASSERT_TRUE(f.t.errors.empty()) << f.t.errors[0];
    ASSERT_TRUE(f.surface);
    ASSERT_EQ(f.surface->graphPoints.size(), 5u);
    struct Step {
        int points;
        std::vector<const char*> shown; // "" hidden
    };
    const Step steps[] = {
        {5, {"1", "2", "3", "", ""}},
        // Fewer points: the views stay, the ones past the points hidden.
        {2, {"1", "2", "", "", ""}},
        {4, {"1", "2", "3", "", ""}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.points);
        f.setPoints(step.points);
        // Stays 5 even in the step with two points, because the fixture already made five views
        // and none is removed.
        ASSERT_EQ(f.surface->pointNumberViews.size(), 5u);
        for (std::size_t i = 0; i < step.shown.size(); ++i) {
            CView* view = f.surface->pointNumberViews[i];
            const bool shown = *step.shown[i] != 0;
            EXPECT_EQ(view->getAttrInt(CTextString("is-hidden")), shown ? 0 : 1) << i;
            // A hidden view may keep an old title or position, so neither is checked.
            if (!shown)
                continue;
            EXPECT_EQ(view->getAttrText(CTextString("title")).toUtf8(), step.shown[i]);
            // The 20 × 20 label is centred on its point.
            const CRealRect& own = view->area()->totalRect();
            const CRealRect& area = f.surface->area()->totalRect();
            const auto& g = f.surface->graphPoints[i];
            // Adding 10, half the label's size, turns its left edge into its centre. The graph
            // point is relative to the surface and rounded to a whole pixel before the surface's
            // origin is added.
            EXPECT_DOUBLE_EQ(own.x + 10.0, area.x + std::round(g.x)) << i;
            EXPECT_DOUBLE_EQ(own.y + 10.0, area.y + std::round(g.y)) << i;
        }
    }
}

TEST(SurfacePointNumber, NoViewsWhileNoNumberIsShown)
{
    Fixture f("0");
    ASSERT_TRUE(f.t.errors.empty()) << f.t.errors[0];
    ASSERT_TRUE(f.surface);
    // Shows that the points were built, so the empty view list below comes from the limit of 0 and
    // not from an empty graph.
    EXPECT_EQ(f.surface->graphPoints.size(), 5u);
    EXPECT_TRUE(f.surface->pointNumberViews.empty());
}

} // namespace
