// The knob's label ring in a view tree built from a compiled definition:
// one caption per scale text from the run-time template, placed on the arc
// (corners read back from the laid-out areas), every third with small
// circles (the others left empty), a single text on top, and a rebuild that
// releases the old captions for new ones.
#include "ViewTreeSupport.h"

#include "UI/Controls/CKnobLabels.h"
#include "UI/Params/CValueList.h"

#include <gtest/gtest.h>

using nrv::CKnobLabels;
using nrv::CTextString;
using viewtest::ViewTree;

namespace {

std::string ringTree(const char* smallCircles)
{
    return std::string(R"(<template name="ui:knob-labels-label" type="ui:view"/>)") +
           R"(<ui:view name="root" is-root-view="true" width="200" height="200">)" +
           R"(<ui:knob-labels name="ring" placement="overlay" width="100" height="100" label-radius="38" )" +
           R"(label-width="18" label-height="12" knob-labels-label-tag="ui:knob-labels-label" use-small-circles=")" +
           smallCircles + R"("><ui:value-list-manual name="scale"/></ui:knob-labels></ui:view>)";
}

struct Corner {
    double left, top;
};

/// Sets the scale's texts, rebuilds and lays out; the labels' corners
/// relative to the ring (-1, -1 for an empty entry) and their titles.
void fill(ViewTree& tree, const std::vector<const char*>& texts, std::vector<Corner>& corners,
          std::vector<std::string>& titles)
{
    auto* ring = tree.find<CKnobLabels>("ui.root.ring");
    auto* scale = tree.find<nrv::CValueList>("ui.root.ring.scale");
    ASSERT_TRUE(ring && scale);
    nrv::CTextStringArray items;
    for (const char* t : texts)
        items.add(CTextString(t));
    ASSERT_EQ(nrvtest::message(scale->setValues(items)), "");
    ASSERT_EQ(nrvtest::message(ring->onScaleValuesChange()), "");
    ASSERT_EQ(nrvtest::message(tree.find("ui.root")->updateNow()), "");
    corners.clear();
    titles.clear();
    const nrv::CRealRect& box = ring->render().lastTotalRect();
    for (nrv::CView* label : ring->labels()) {
        if (!label) {
            corners.push_back({-1, -1});
            titles.push_back("");
            continue;
        }
        const nrv::CRealRect& r = label->render().lastTotalRect();
        corners.push_back({r.x - box.x, r.y - box.y});
        titles.push_back(label->getAttrText(CTextString("title")).toUtf8());
    }
}

} // namespace

TEST(KnobLabels, SevenLabelsOnTheArcOrEveryThirdWithSmallCircles)
{
    struct Case {
        const char* smallCircles;
        std::vector<Corner> corners; // by value index; -1 where there is no label
    };
    // A 100 × 100 ring, 18 × 12 labels at radius 38: lower left (10, 63),
    // 6 degrees above the left (3, 37), the top (41, 3), the lower right (72, 63).
    const Case cases[] = {
        {"false", {{10, 63}, {3, 37}, {16, 12}, {41, 3}, {66, 12}, {79, 37}, {72, 63}}},
        {"true", {{10, 63}, {-1, -1}, {-1, -1}, {41, 3}, {-1, -1}, {-1, -1}, {72, 63}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.smallCircles);
        ViewTree tree(std::string("KnobRing") + c.smallCircles + ".xml", ringTree(c.smallCircles));
        ASSERT_EQ(tree.errors, std::vector<std::string>{});
        std::vector<Corner> corners;
        std::vector<std::string> titles;
        fill(tree, {"-12", "-8", "-4", "0", "4", "8", "12"}, corners, titles);
        ASSERT_EQ(corners.size(), c.corners.size());
        for (std::size_t i = 0; i < corners.size(); ++i) {
            EXPECT_EQ(corners[i].left, c.corners[i].left) << i;
            EXPECT_EQ(corners[i].top, c.corners[i].top) << i;
        }
        EXPECT_EQ(titles[0], "-12");
        EXPECT_EQ(titles[3], "0");
        EXPECT_EQ(titles[6], "12");
        EXPECT_EQ(tree.find<CKnobLabels>("ui.root.ring")->useSmallCircles(), std::string(c.smallCircles) == "true");
    }
}

TEST(KnobLabels, RebuildReleasesTheOldLabelsAndOneTextSitsOnTop)
{
    ViewTree tree("KnobRingRebuild.xml", ringTree("false"));
    ASSERT_EQ(tree.errors, std::vector<std::string>{});
    std::vector<Corner> corners;
    std::vector<std::string> titles;
    fill(tree, {"a", "b", "c"}, corners, titles);
    EXPECT_EQ(titles, (std::vector<std::string>{"a", "b", "c"}));
    auto* ring = tree.find<CKnobLabels>("ui.root.ring");
    const std::uint32_t children = ring->childCount();
    fill(tree, {"only"}, corners, titles);
    EXPECT_EQ(titles, std::vector<std::string>{"only"});
    ASSERT_EQ(corners.size(), 1u);
    EXPECT_EQ(corners[0].left, 41);
    EXPECT_EQ(corners[0].top, 3);
    EXPECT_EQ(ring->childCount(), children - 2); // two labels fewer, the scale stays
    fill(tree, {}, corners, titles);
    EXPECT_TRUE(ring->labels().empty());
}
