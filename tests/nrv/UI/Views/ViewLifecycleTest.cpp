// Views built by tag from compiled definitions: the links init makes, its
// refusals, the dynamic flag, unclip levels, z-indexes, disabling, opacity
// and invalidation, and a whole tree built and torn down many times.
#include "ViewTreeSupport.h"

#include "UI/ViewArea/CViewAreaContext.h"

#include <cmath>

using namespace nrv;
using viewtest::LogCapture;
using viewtest::ViewTree;

// Each test compiles a small XML definition, finds the built views by dotted path and compares
// their state with worked values. ViewTree does the building in nearly all of them and keeps
// init's messages in errors, which are checked before any view is looked up. Tests of invalidation
// first call clearDirty, so that only the call under test can set the dirty state again. The last
// test registers its own definition, calls CApplication::initRootObject directly and must destroy
// the tree itself.
TEST(ViewLifecycle, InitLinksParentRootAreaAndWindow)
{
    ViewTree tree("LifeLinks.xml", R"(<ui:view name="root" is-root-view="true" is-window-draggable="true">
        <ui:view name="a" is-focusable="true" is-intercepting="1"><ui:view name="b" debug="true"/></ui:view>
      </ui:view>)");
    // The streamed message is evaluated only when the assertion fails, so errors[0] is never read
    // from an empty list.
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* root = tree.find("ui.root");
    CView* a = tree.find("ui.root.a");
    CView* b = tree.find("ui.root.a.b");
    // A fatal assertion, because the lines below dereference all three pointers.
    ASSERT_TRUE(root && a && b);
    // A root view is its own root and reports no parent view, although its path shows that it sits
    // under the object "ui".
    EXPECT_EQ(root->rootView(), root);
    EXPECT_EQ(root->parentView(), nullptr);
    EXPECT_EQ(root->parentCView(), nullptr);
    EXPECT_TRUE(root->isWindowDraggable());
    EXPECT_EQ(b->parentView(), a);
    EXPECT_EQ(b->parentCView(), a);
    EXPECT_EQ(b->rootCView(), root);
    // The areas form a tree parallel to the views: each area's parent is the area of the parent
    // view, and it ends with null at the root.
    EXPECT_EQ(b->area()->parent(), a->area());
    EXPECT_EQ(a->area()->parent(), root->area());
    EXPECT_EQ(root->area()->parent(), nullptr);
    EXPECT_EQ(b->area()->handler(), b);
    EXPECT_TRUE(b->debug);
    EXPECT_EQ(b->name.toUtf8(), "ui.root.a.b");
    EXPECT_TRUE(a->isFocusable());
    EXPECT_TRUE(a->isIntercepting());
    EXPECT_FALSE(a->isClickThrough()); // absent means false once init ran
    EXPECT_FALSE(a->isInterceptingHoverOther());
}

TEST(ViewLifecycle, GetTimeReadsTheWindowClock)
{
    ViewTree tree("LifeClock.xml", R"(<ui:view name="root" is-root-view="true"><ui:view name="a"/></ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* a = tree.find("ui.root.a");
    ASSERT_NE(a, nullptr);
    // The clock is changed after the tree was built, so getTime must read it at each call; a time
    // stored during init would fail from the second value on. All three values are exact in
    // binary.
    for (double t : {0.0, 1.25, 3600.5}) {
        tree.clock()->now = t;
        EXPECT_DOUBLE_EQ(a->getTime(), t);
    }
}

TEST(ViewLifecycle, InitRefusals)
{
    // A view outside a view tree.
    {
        // The holder is a plain object and "v" is not marked as a root view, so init finds no view
        // above it to link to.
        ViewTree tree("LifeNoParent.xml", R"(<core:object name="holder"><ui:view name="v"/></core:object>)");
        ASSERT_FALSE(tree.errors.empty());
        EXPECT_EQ(tree.errors[0], "Unable to locate parent view.");
        bool located = false;
        // Comparing find with 0 asks for an entry that begins with this text. The flag is gathered
        // over the whole list, so the entry may stand at any index.
        for (const std::string& e : tree.errors)
            located |= e.find("libnrv/Sources/UI/CViewBasePlacement( ") == 0;
        EXPECT_TRUE(located);
    }
    // Without the window's shared data the lookup's own error comes back.
    viewtest::registerDefinition("LifeNoWindow.xml", R"(<window><core:object name="ui">
        <ui:view name="root" is-root-view="true"/></core:object></window>)");
    // Starts as null because init may fail before it creates any object, and the clean-up below
    // tests for that.
    CObject* root = nullptr;
    const auto errors = nrvtest::entries(CApplication::initRootObject(root, CTextString("LifeNoWindow.xml")));
    // Whatever was built is destroyed before the assertions, since a failing ASSERT returns from
    // the test at once and would leave the tree behind.
    if (root)
        CObject::destroyTree(root);
    ASSERT_FALSE(errors.empty());
    // rfind with start position 0 can match only at the beginning, so this is a prefix test and
    // the rest of the message stays open.
    EXPECT_EQ(errors[0].rfind("Unable to find object 'ui.window-shared-data'", 0), 0u) << errors[0];
}

TEST(ViewLifecycle, RootViewNeverChecksItsParent)
{
    // The same shape that InitRefusals sees refused, a view under a plain object; only
    // is-root-view="true" differs, and it must build without an error.
    ViewTree tree("LifeRootUnderObject.xml",
                  R"(<core:object name="holder"><ui:view name="root" is-root-view="true"/></core:object>)");
    EXPECT_TRUE(tree.errors.empty()) << tree.errors[0];
    EXPECT_NE(tree.find("ui.holder.root"), nullptr);
}

TEST(ViewLifecycle, DynamicFlag)
{
    // The flag passes from parent to child, as "inherits" shows. The force attribute wins in both
    // positions: against an inherited flag in "forced" and against the view's own flag in "both".
    // Since the root's own is-dynamic has no effect, "plain" and "inner" have nothing to inherit.
    ViewTree tree("LifeDynamic.xml", R"(<ui:view name="root" is-root-view="true" is-dynamic="true">
        <ui:view name="plain"><ui:view name="inner"/></ui:view>
        <ui:view name="dyn" is-dynamic="true"><ui:view name="inherits"/>
          <ui:view name="forced" is-force-non-dynamic="true"/></ui:view>
        <ui:view name="both" is-dynamic="true" is-force-non-dynamic="true"/>
      </ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    struct Case {
        const char* path;
        bool dynamic;
    };
    const Case cases[] = {
        {"ui.root", false}, // the root view is never dynamic
        {"ui.root.plain", false},
        {"ui.root.plain.inner", false},
        {"ui.root.dyn", true},
        {"ui.root.dyn.inherits", true},
        {"ui.root.dyn.forced", false},
        {"ui.root.both", false},
    };
    for (const Case& c : cases) {
        CView* v = tree.find(c.path);
        ASSERT_NE(v, nullptr) << c.path;
        EXPECT_EQ(v->isDynamic(), c.dynamic) << c.path;
    }
}

TEST(ViewLifecycle, UnclipLevelInheritance)
{
    // A child without its own level gets its parent's plus one when that is positive, so 2 gives
    // 3. A parent's -1 is passed on unchanged. An own level wins: "own.c" is 7, not 2 + 1.
    ViewTree tree("LifeUnclip.xml", R"(<ui:view name="root" is-root-view="true">
        <ui:view name="p2" unclip-level="2"><ui:view name="c"/></ui:view>
        <ui:view name="m1" unclip-level="-1"><ui:view name="c"/></ui:view>
        <ui:view name="z"><ui:view name="c"/></ui:view>
        <ui:view name="own" unclip-level="2"><ui:view name="c" unclip-level="7"/></ui:view>
      </ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    // Read from a view that sets no level, so the test requires "z.c" to equal its parent without
    // fixing what the default number is.
    const std::int32_t defaultLevel = tree.find("ui.root.z")->area()->unclipLevel();
    struct Case {
        const char* path;
        std::int32_t level;
    };
    const Case cases[] = {
        {"ui.root.p2.c", 3}, {"ui.root.m1.c", -1}, {"ui.root.z.c", defaultLevel}, {"ui.root.own.c", 7}};
    for (const Case& c : cases) {
        CView* v = tree.find(c.path);
        ASSERT_NE(v, nullptr) << c.path;
        EXPECT_EQ(v->area()->unclipLevel(), c.level) << c.path;
    }
}

TEST(ViewLifecycle, ZIndexRule)
{
    // Capturing starts before the tree is built, so messages logged during init are caught too.
    // The missing z-index target is reported only there; the error list must stay empty.
    LogCapture log;
    ViewTree tree("LifeZ.xml", R"(<ui:view name="root" is-root-view="true">
        <ui:view name="first"/>
        <ui:view name="second" z-index-static-childs="50" z-index-dynamic-childs="7000">
          <ui:view name="s1"/><ui:view name="d2" is-dynamic="true"/><ui:view name="s3" z-index="-4"/>
        </ui:view>
        <ui:view name="third" z-index="5"/>
        <ui:view name="fourth"/>
        <ui:view name="fifth" is-dynamic="true"/>
        <ui:view name="sixth" z-index="2 ui.root.first"/>
        <ui:view name="seventh" z-index="x ui.root.missing"/>
        <ui:view name="eighth"><ui:view name="plain"/></ui:view>
      </ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    struct Case {
        const char* path;
        std::int32_t z;
    };
    // The n-th child of the root gets n × 100000 + n, plus 1000 when static or 1500 when dynamic,
    // plus its own z-index number. So "third" is 300000 + 3 + 1000 + 5 = 301008 and "fifth" is
    // 500000 + 5 + 1500 = 501505. Deeper children have no 100000 step: their position and the 1000
    // or 1500 are added to the parent's base.
    const Case cases[] = {
        {"ui.root", 0},
        {"ui.root.first", 100000 + 1 + 1000},
        {"ui.root.second", 200000 + 2 + 1000},
        {"ui.root.second.s1", 50 + 1 + 1000},     // the parent's static base
        {"ui.root.second.d2", 7000 + 2 + 1500},   // the parent's dynamic base
        {"ui.root.second.s3", 50 + 3 + 1000 - 4}, // the own number is added
        {"ui.root.third", 301008},
        {"ui.root.fourth", 401004},
        {"ui.root.fifth", 501505},
        {"ui.root.sixth", 101001 + 2},               // target's index plus the number
        {"ui.root.seventh", 701007},                 // missing target: automatic
        {"ui.root.eighth.plain", 801008 + 1 + 1000}, // base 0: the parent's index
    };
    for (const Case& c : cases) {
        CView* v = tree.find(c.path);
        ASSERT_NE(v, nullptr) << c.path;
        EXPECT_EQ(v->zIndex(), c.z) << c.path;
    }
    // The "x" in front of the missing path is no number and adds nothing, which is why "seventh"
    // has the plain automatic 700000 + 7 + 1000.
    EXPECT_TRUE(log.has("Z-index target not found: ui.root.missing // ui.root.seventh"));
}

TEST(ViewLifecycle, SetDisabledOnceReachesTheTree)
{
    ViewTree tree("LifeDisabled.xml", R"(<ui:view name="root" is-root-view="true">
        <ui:view name="a"><ui:view name="b"/></ui:view></ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* a = tree.find("ui.root.a");
    CView* b = tree.find("ui.root.a.b");
    // Both views are cleaned first, so the isInvalid checks below answer for the attribute change
    // and not for the build.
    a->clearDirty();
    b->clearDirty();
    EXPECT_FALSE(b->isDisabledInTree());
    // tree.set returns the error text of the attribute handler; an empty string means the value
    // was accepted.
    EXPECT_EQ(tree.set("ui.root.a", "is-disabled", "true"), "");
    EXPECT_TRUE(a->isDisabled());
    // The flag is stored only on "a". The child keeps its own false, and isDisabledInTree takes
    // the ancestors into account.
    EXPECT_FALSE(b->isDisabled());
    EXPECT_TRUE(b->isDisabledInTree());
    EXPECT_TRUE(a->isInvalid());
    EXPECT_TRUE(b->isInvalid()); // invalidateTree
    // Only "b" is cleaned, because it is the witness: if setting the same state walked the tree
    // again, the child would become invalid.
    b->clearDirty();
    EXPECT_EQ(nrvtest::message(a->setDisabled(true)), ""); // the same state: nothing
    EXPECT_FALSE(b->isInvalid());
    EXPECT_EQ(nrvtest::message(a->setDisabled(false)), "");
    EXPECT_FALSE(b->isDisabledInTree());
}

TEST(ViewLifecycle, OpacityProductsAndInvalidation)
{
    // The two notations, "50%" on the root and "0.5" on "a", both mean one half. "b" sets only its
    // draw opacity.
    ViewTree tree("LifeOpacity.xml", R"(<ui:view name="root" is-root-view="true" opacity="50%">
        <ui:view name="a" opacity="0.5"><ui:view name="b" draw-opacity="0.25"/></ui:view></ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* a = tree.find("ui.root.a");
    CView* b = tree.find("ui.root.a.b");
    // The two products are kept apart. Opacity is 0.5 × 0.5 × 1 = 0.25, draw opacity is 1 × 1 ×
    // 0.25 = 0.25; mixed together they would give 0.0625. The 1.0 for "a" confirms that its
    // opacity of 0.5 does not enter the draw product.
    EXPECT_DOUBLE_EQ(b->opacityInTree(), 0.25);
    EXPECT_DOUBLE_EQ(b->drawOpacityInTree(), 0.25);
    EXPECT_DOUBLE_EQ(a->drawOpacityInTree(), 1.0);
    a->clearDirty();
    b->clearDirty();
    // Any non-zero pass number serves as a marker: it must survive the unchanged opacity and drop
    // to 0 with a real change.
    a->setPreparedPass(9);
    a->setOpacity(0.5); // unchanged: not invalidated
    EXPECT_FALSE(a->isInvalid());
    EXPECT_EQ(a->preparedPass(), 9);
    a->setOpacity(1.0);
    EXPECT_TRUE(a->isInvalid());
    EXPECT_EQ(a->preparedPass(), 0);
    // Now 0.5 × 1.0 × 1.0, so the product uses the new value of "a" although "b" itself was not
    // touched.
    EXPECT_DOUBLE_EQ(b->opacityInTree(), 0.5); // the child follows
}

TEST(ViewLifecycle, InvalidateRect)
{
    // "a" is docked above "b" with a height of 20, so the origin of "b" is not at y 0 and a
    // missing shift by the origin would show.
    ViewTree tree("LifeRects.xml", R"(<ui:view name="root" is-root-view="true" width="200" height="100">
        <ui:view name="a" placement="top" height="20"/><ui:view name="b" placement="top" height="30"/>
      </ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* b = tree.find("ui.root.b");
    b->clearDirty();
    b->invalidateRect(CRealRect{1, 2, 0.0, 5}); // zero width: nothing
    EXPECT_EQ(b->dirtyRectCount(), 0u);
    b->setPreparedPass(4);
    // A stored rectangle also resets the prepared pass, just as an opacity change does.
    b->invalidateRect(CRealRect{1, 2, 3, 4});
    ASSERT_EQ(b->dirtyRectCount(), 1u);
    EXPECT_EQ(b->preparedPass(), 0);
    // Moved by the area's origin.
    EXPECT_DOUBLE_EQ(b->dirtyRect(0).x, 1 + b->area()->totalRect().x);
    EXPECT_DOUBLE_EQ(b->dirtyRect(0).y, 2 + b->area()->totalRect().y);
    b->invalidateRect(CRealRect{5, 5, 1, 1});
    EXPECT_EQ(b->dirtyRectCount(), 2u);
    // Once the whole view is invalid, single rectangles add nothing. The two stored before stay in
    // the list, so the count remains 2 rather than dropping to 0.
    b->invalidate();
    b->invalidateRect(CRealRect{6, 6, 1, 1}); // after invalidate: not stored
    EXPECT_EQ(b->dirtyRectCount(), 2u);
}

namespace {

// A few dozen views of every placement the definitions use.
std::string bigDefinition()
{
    std::string xml = R"(<ui:view name="root" is-root-view="true" width="800" height="600" inner-border="4">)";
    const char* const kPlacements[] = {"top", "left", "bottom", "right", "inline"};
    for (int panel = 0; panel < 6; ++panel) {
        // The sixth panel wraps round to "top" again. Widths run from 60 to 110 and heights from
        // 40 to 65, so no two panels have the same size.
        xml += "<ui:view name=\"p" + std::to_string(panel) + "\" placement=\"" + kPlacements[panel % 5] +
               "\" width=\"" + std::to_string(60 + panel * 10) + "\" height=\"" + std::to_string(40 + panel * 5) +
               "\" outer-border=\"L2 T1\">";
        for (int child = 0; child < 5; ++child)
            xml += "<ui:view name=\"c" + std::to_string(child) + "\" placement=\"" + kPlacements[child % 5] +
                   "\" width=\"" + std::to_string(8 + child) + "\" height=\"" + std::to_string(6 + child) +
                   "\" inner-border=\"1\"/>";
        xml += "</ui:view>";
    }
    // With this view the tree has 1 root + 6 panels + 6 × 5 children + 1 = 38 views, the number
    // the test below relies on. Change both together.
    xml += R"(<ui:view name="fill" placement="full"/></ui:view>)";
    return xml;
}

// A flat record of a whole tree, eight numbers for each view and no names, so two records compare
// only if both trees were walked in the same order.
struct Geometry {
    std::vector<double> values;
    // Appends the view's total and clip rectangles, then walks the children in index order.
    // Children that are not views are skipped by the cast. Nothing is cleared here, so each walk
    // needs a fresh Geometry.
    void collect(const CView* view)
    {
        const CRealRect& t = view->area()->totalRect();
        const CRealRect& c = view->area()->clipRect();
        for (double v : {t.x, t.y, t.width, t.height, c.x, c.y, c.width, c.height})
            values.push_back(v);
        for (std::uint32_t i = 0; i < view->childCount(); ++i)
            if (auto* child = dynamic_cast<const CView*>(view->getChild(i)))
                collect(child);
    }
};

} // namespace

TEST(ViewLifecycle, BigTreeBuildsAndTearsDownAlike)
{
    // Registered once and built from again in each round. The clock object takes the name
    // "window-shared-data", the one whose absence InitRefusals sees reported.
    viewtest::registerDefinition("LifeBig.xml", "<window><core:object name=\"ui\">"
                                                "<test:window-clock name=\"window-shared-data\"/>" +
                                                    bigDefinition() + "</core:object></window>");
    Geometry first;
    for (int round = 0; round < 1000; ++round) {
        CObject* root = nullptr;
        const auto errors = nrvtest::entries(CApplication::initRootObject(root, CTextString("LifeBig.xml")));
        ASSERT_TRUE(errors.empty()) << errors[0];
        auto* view = dynamic_cast<CView*>(root->findObject(CTextString("ui.root")));
        ASSERT_NE(view, nullptr);
        Geometry g;
        g.collect(view);
        // The first round becomes the reference, so it is also checked against fixed numbers;
        // otherwise a thousand equally empty layouts would pass.
        if (round == 0) {
            first = g;
            ASSERT_EQ(first.values.size(), 8u * 38);
            // The layout really ran: the root has its size, a panel is inside it.
            EXPECT_DOUBLE_EQ(view->area()->totalRect().width, 800.0);
            auto* panel = dynamic_cast<CView*>(root->findObject(CTextString("ui.root.p0")));
            ASSERT_NE(panel, nullptr);
            EXPECT_GT(panel->area()->totalRect().width, 0.0);
        } else {
            // Vector equality has no tolerance: the same definition must give exactly the same
            // doubles, whatever the earlier rounds left behind.
            ASSERT_EQ(g.values, first.values) << "round " << round;
        }
        // The view pointers end here, but Geometry holds plain numbers, so the reference stays
        // usable in the next round.
        CObject::destroyTree(root);
    }
}
