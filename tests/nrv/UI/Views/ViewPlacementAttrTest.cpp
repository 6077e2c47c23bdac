// The placement attributes of a view: words, numbers and their fallbacks,
// percentages, the border syntax, size words and their placement hand-over,
// and the keyed errors of unknown words.
#include "ViewTreeSupport.h"

#include <cmath>

using namespace nrv;
using viewtest::LogCapture;
using viewtest::ViewTree;

namespace {

// Sets placement attributes on views of a built tree and reads the results back from the view or
// its area. Most tests share this scene and work on "v", while tests about sizes and layout bring
// their own. Refusals come by two routes: tree.set returns the handler's error text, and border
// syntax faults go only to the log, where LogCapture finds them. "m" and "bad" name a match target
// but do not yet have the placement "match", so even the missing target of "bad" causes no error
// while the scene is built.
const char* const kScene = R"(<ui:view name="root" is-root-view="true" width="300" height="200">
    <ui:view name="v" placement="top"/>
    <ui:view name="other" placement="top" height="10"/>
    <ui:view name="m" placement-match="ui.root.other"/>
    <ui:view name="bad" placement-match="ui.root.nothing"/>
  </ui:view>)";

} // namespace

TEST(ViewPlacementAttr, BorderSyntax)
{
    ViewTree tree("PlaceBorders.xml", kScene);
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* v = tree.find("ui.root.v");
    struct Case {
        const char* text;
        bool rounding;
        double left, top, right, bottom;
        bool logged;
    };
    // Tokens apply from left to right, starting from 0 on each side. "8 *T2" sets all sides to 8,
    // then the star adds 2 to the top, giving 10. In "3 L1x 5" the faulty token changes nothing,
    // not even the left side, and the 5 after it is never reached, so all sides stay 3.
    const Case cases[] = {
        {"4", false, 4, 4, 4, 4, false},
        {"L4 R6", false, 4, 0, 6, 0, false},
        {"8 *T2", false, 8, 10, 8, 8, false},
        {"LR3 TB1.5", false, 3, 1.5, 3, 1.5, false},
        {"lr3  tb1.5", false, 3, 1.5, 3, 1.5, false}, // side letters in either case, blanks repeated
        {"2 L", false, 2, 2, 2, 2, false},            // letters alone set nothing
        {"4 x", false, 4, 4, 4, 4, true},             // refused token: earlier results stay
        {"3 L1x 5", false, 3, 3, 3, 3, true},         // parsing stops at the refusal
        {"+", false, 0, 0, 0, 0, false},              // a lone "+" is 0
        {"T+2", false, 0, 2, 0, 0, false},
        {"1.5", true, 2, 2, 2, 2, false}, // rounded half away from zero
        {"-1.5", true, -2, -2, -2, -2, false},
        {"1,5", false, 0, 0, 0, 0, true}, // the comma is no border character
        {"", false, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a message logged by an earlier row cannot satisfy a
        // later one.
        LogCapture log;
        // Filled with 9, a result no row expects, so a side that parseBorder leaves unwritten
        // shows up, even for the empty text.
        double out[4] = {9, 9, 9, 9};
        v->parseBorder(CTextString(c.text), out, c.rounding, false);
        EXPECT_DOUBLE_EQ(out[0], c.left) << c.text;
        EXPECT_DOUBLE_EQ(out[1], c.top) << c.text;
        EXPECT_DOUBLE_EQ(out[2], c.right) << c.text;
        EXPECT_DOUBLE_EQ(out[3], c.bottom) << c.text;
        // Comparing with the flag checks both directions: the message must be there for refused
        // texts and must be absent for accepted ones.
        EXPECT_EQ(log.has(std::string("Invalid border syntax: '") + c.text + "' (2) // ui.root.v"), c.logged) << c.text;
    }
}

TEST(ViewPlacementAttr, BorderScalingFollowsTheLayoutScale)
{
    ViewTree tree("PlaceScale.xml", kScene);
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* v = tree.find("ui.root.v");
    // The scale is set on the root's area only; the child's layoutScale must pick it up from
    // there.
    tree.find("ui.root")->area()->setScale(2.0, 1.0);
    ASSERT_DOUBLE_EQ(v->layoutScale(), 2.0);
    double out[4];
    v->parseBorder(CTextString("1.5"), out, false, true); // spread: scaled, not rounded
    EXPECT_DOUBLE_EQ(out[0], 3.0);
    // The order matters: 1.25 × 2 = 2.5 is rounded to 3, while rounding first would give 1 × 2 =
    // 2.
    v->parseBorder(CTextString("1.25"), out, true, true); // outer border: scaled, then rounded
    EXPECT_DOUBLE_EQ(out[0], 3.0);
    // With both flags off the text's number comes through unchanged, although the layout scale is
    // still 2.
    v->parseBorder(CTextString("1.5"), out, false, false); // inner border: as written
    EXPECT_DOUBLE_EQ(out[0], 1.5);
}

TEST(ViewPlacementAttr, WordsAndTheirErrors)
{
    ViewTree tree("PlaceWords.xml", kScene);
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* v = tree.find("ui.root.v");
    struct Case {
        const char* attr;
        const char* text;
        const char* error; // "" when accepted
    };
    // Words must match exactly, so capitals, other spellings and the empty string are refused. The
    // first row stores "right"; the refused "Left" after it must not replace that.
    const Case cases[] = {
        {"alignment-h", "right", ""},
        {"alignment-h", "Left", "Invalid alignment-h 'Left'."},
        {"alignment-v", "middle", "Invalid alignment-v 'middle'."},
        {"inline-alignment-h", "centre", "Invalid inline-alignment-h 'centre'."},
        {"inline-alignment-v", "", "Invalid inline-alignment-v ''."},
        {"placement", "nowhere", "Invalid placement 'nowhere'."},
        {"placement", "Top", "Invalid placement 'Top'."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tree.set("ui.root.v", c.attr, c.text), c.error) << c.attr << " " << c.text;
    // Refused words leave the earlier setting.
    EXPECT_EQ(v->area()->alignmentH(), 1);
    // Code 3 is "top", the placement the scene gave to "v"; neither refused placement word has
    // changed it.
    EXPECT_EQ(v->area()->placement(), 3);

    // Both axes use the same codes: -1 for left or top, 0 for center, 1 for right or bottom. Each
    // row carries the getter to read back, so a value stored in the wrong field is noticed.
    const struct {
        const char* attr;
        const char* text;
        std::int8_t (CViewArea::*get)() const;
        std::int8_t code;
    } alignments[] = {
        {"alignment-h", "left", &CViewArea::alignmentH, -1},
        {"alignment-h", "center", &CViewArea::alignmentH, 0},
        {"alignment-v", "bottom", &CViewArea::alignmentV, 1},
        {"alignment-v", "top", &CViewArea::alignmentV, -1},
        {"inline-alignment-h", "right", &CViewArea::inlineAlignmentH, 1},
        {"inline-alignment-v", "center", &CViewArea::inlineAlignmentV, 0},
    };
    for (const auto& a : alignments) {
        ASSERT_EQ(tree.set("ui.root.v", a.attr, a.text), "") << a.attr;
        // The inner parentheses are required, because a call binds more tightly than the
        // pointer-to-member operator.
        EXPECT_EQ((v->area()->*a.get)(), a.code) << a.attr << " " << a.text;
    }
}

TEST(ViewPlacementAttr, PlacementWords)
{
    ViewTree tree("PlaceCodes.xml", kScene);
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* v = tree.find("ui.root.v");
    // Runs over the class's own word table, so a word added there with a code below 9 is tested
    // without a change here.
    for (const auto& w : CViewBasePlacement::kPlacementWords) {
        if (w.code == 9 || w.code >= 10)
            continue; // match needs a target; scrollers a scrollable parent
        ASSERT_EQ(tree.set("ui.root.v", "placement", w.word), "") << w.word;
        EXPECT_EQ(v->area()->placement(), w.code) << w.word;
    }
    // A scroller under a parent that does not scroll: no error from the handler.
    LogCapture log;
    EXPECT_EQ(tree.set("ui.root.v", "placement", "scroller-v"), "");
    // Match: the named view's area; a name that is no view is refused.
    EXPECT_EQ(tree.set("ui.root.m", "placement", "match"), "");
    EXPECT_EQ(tree.find("ui.root.m")->area()->placement(), 9);
    // The target is held as an area, not as a view, and is resolved from the placement-match path
    // given in the scene.
    EXPECT_EQ(tree.find("ui.root.m")->area()->matchTarget(), tree.find("ui.root.other")->area());
    // The path is looked up when the placement becomes "match", so the error appears now and not
    // during the build.
    EXPECT_EQ(tree.set("ui.root.bad", "placement", "match"), "Invalid match 'ui.root.nothing'.");
    // The root view ignores placement.
    EXPECT_EQ(tree.set("ui.root", "placement", "nonsense"), "");
}

TEST(ViewPlacementAttr, OpacityAndDrawOpacity)
{
    ViewTree tree("PlaceOpacity.xml", kScene);
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* v = tree.find("ui.root.v");
    struct Case {
        const char* attr;
        const char* text;
        double (CViewBasePlacement::*get)() const;
        double expected;
    };
    // The two attributes differ in their fallback: unreadable text gives 0 for opacity but 1 for
    // draw opacity. Numbers are limited to 0 to 1, so "150" becomes 1 and "-3" becomes 0. The rows
    // share one view, so "abc" giving 0.0 straight after 1.0 also proves that bad text does not
    // keep the previous value, unlike a refused alignment word.
    const Case cases[] = {
        {"opacity", "50%", &CViewBasePlacement::opacity, 0.5},
        {"opacity", "150", &CViewBasePlacement::opacity, 1.0},
        {"opacity", "abc", &CViewBasePlacement::opacity, 0.0},
        {"opacity", "-3", &CViewBasePlacement::opacity, 0.0},
        {"opacity", "0,25", &CViewBasePlacement::opacity, 0.25}, // decimal comma
        {"draw-opacity", "abc", &CViewBasePlacement::drawOpacity, 1.0},
        {"draw-opacity", "0.5", &CViewBasePlacement::drawOpacity, 0.5},
        {"draw-opacity", "50%", &CViewBasePlacement::drawOpacity, 1.0}, // no percentage form
        {"draw-opacity", "2", &CViewBasePlacement::drawOpacity, 1.0},
        {"draw-opacity", "-1", &CViewBasePlacement::drawOpacity, 0.0},
        {"draw-opacity", "0.5 ", &CViewBasePlacement::drawOpacity, 1.0}, // trailing blank: not a number
    };
    for (const Case& c : cases) {
        // Even unreadable text returns no error; the fallback value is its only trace.
        ASSERT_EQ(tree.set("ui.root.v", c.attr, c.text), "");
        EXPECT_DOUBLE_EQ((v->*c.get)(), c.expected) << c.attr << " " << c.text;
    }
}

TEST(ViewPlacementAttr, NumbersFallBack)
{
    ViewTree tree("PlaceNumbers.xml", kScene);
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CViewArea* area = tree.find("ui.root.v")->area();
    struct Case {
        const char* attr;
        const char* text;
        double expected;
    };
    // Text that is no number, the empty string included, gives the small positive 0.0001 rather
    // than 0.
    const Case cases[] = {
        {"min-ratio-x", "wide", 0.0001},
        {"min-ratio-x", "0.3", 0.3},
        {"min-ratio-y", "", 0.0001},
        {"min-ratio-y", "0.7", 0.7},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(tree.set("ui.root.v", c.attr, c.text), "");
        // "min-ratio-" is ten characters long, so index 10 is the axis letter. A row with a
        // differently named attribute would need another way to choose the getter.
        const double got = c.attr[10] == 'x' ? area->minRatioX() : area->minRatioY();
        EXPECT_DOUBLE_EQ(got, c.expected) << c.attr << " " << c.text;
    }
    // Every numeric attribute takes any text without an error.
    for (const char* attr : {"compact-width", "compact-height", "max-width", "max-height", "min-width", "min-height",
                             "offset-x", "offset-y", "ratio-x", "ratio-y", "scroller-width", "scroller-height", "width",
                             "height", "inner-border", "outer-border", "spread"})
        for (const char* text : {"abc", "", "1e400", "%", "-5", "12.5%"})
            EXPECT_EQ(tree.set("ui.root.v", attr, text), "") << attr << " " << text;
}

TEST(ViewPlacementAttr, SizeWords)
{
    ViewTree tree("PlaceSizes.xml", R"(<ui:view name="root" is-root-view="true" width="300" height="200">
        <ui:view name="a" placement="inline"/><ui:view name="b" placement="inline"/>
        <ui:view name="c" placement="top"/>
        <ui:view name="other" placement="top" height="10"/>
        <ui:view name="m" placement-match="ui.root.other" placement="match"/>
      </ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    // A full size does not share an inline row: the view docks first.
    EXPECT_EQ(tree.set("ui.root.a", "width", "full-compact"), "");
    // The hand-over shows in both places: the placement attribute itself is rewritten, and the
    // area carries the matching code 3.
    EXPECT_EQ(tree.find("ui.root.a")->getAttrText(CTextString("placement")).toUtf8(), "top");
    EXPECT_EQ(tree.find("ui.root.a")->area()->placement(), 3);
    // The counterpart for height: a view with a full height docks at the left, code 5, where a
    // full width docks at the top.
    EXPECT_EQ(tree.set("ui.root.b", "height", "full-simple"), "");
    EXPECT_EQ(tree.find("ui.root.b")->getAttrText(CTextString("placement")).toUtf8(), "left");
    EXPECT_EQ(tree.find("ui.root.b")->area()->placement(), 5);

    // Each word picks a distinct mode of the area.
    CViewArea* c = tree.find("ui.root.c")->area();
    // Filled in the order of the word list. The comparison below relies on index 0 being "full"
    // and index 5 being "50%", so new words belong at the end.
    std::vector<std::int32_t> modes;
    for (const char* word : {"full", "balanced", "compact", "full-compact", "full-simple", "50%", "40"}) {
        ASSERT_EQ(tree.set("ui.root.c", "width", word), "") << word;
        modes.push_back(c->widthMode());
    }
    // Starting j at i + 1 compares each pair once: seven words make 21 pairs, of which one is
    // exempt.
    for (std::size_t i = 0; i < modes.size(); ++i)
        for (std::size_t j = i + 1; j < modes.size(); ++j)
            if (!(i == 0 && j == 5)) { // "full" is 100 %: the same mode as a percentage
                EXPECT_NE(modes[i], modes[j]) << i << " " << j;
            }
    EXPECT_EQ(modes[0], modes[5]);

    // A matched view keeps its size.
    CViewArea* m = tree.find("ui.root.m")->area();
    // Setting a width on a matched view returns no error, so the unchanged mode is the only sign
    // that it was ignored.
    const std::int32_t before = m->widthMode();
    EXPECT_EQ(tree.set("ui.root.m", "width", "50%"), "");
    EXPECT_EQ(m->widthMode(), before);
}

TEST(ViewPlacementAttr, LaidOutSizesAndBorders)
{
    // "top" is placed first and takes its height and borders from the space; "left" is then docked
    // below it.
    ViewTree tree("PlaceLayout.xml", R"(<ui:view name="root" is-root-view="true" width="300" height="200">
        <ui:view name="top" placement="top" width="full" height="20" outer-border="1.5"/>
        <ui:view name="left" placement="left" width="25%" height="full" outer-border="L4 R6"/>
        <ui:view name="rest" placement="full" inner-border="3"/>
      </ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    const CRealRect& top = tree.find("ui.root.top")->area()->totalRect();
    const CRealRect& left = tree.find("ui.root.left")->area()->totalRect();
    // outer-border 1.5 is rounded to 2 on every side.
    EXPECT_DOUBLE_EQ(top.x, 2.0);
    EXPECT_DOUBLE_EQ(top.y, 2.0);
    // A full width gives up its borders: 300 - 2 - 2 = 296. The fixed height of 20 on the next
    // line is not reduced by them.
    EXPECT_DOUBLE_EQ(top.width, 296.0);
    EXPECT_DOUBLE_EQ(top.height, 20.0);
    EXPECT_DOUBLE_EQ(left.x, 4.0);
    // 2 of top border, 20 of height and 2 of bottom border put the next view at 24.
    EXPECT_DOUBLE_EQ(left.y, 24.0);
    // The percentage refers to the root's full 300, and the borders 4 + 6 are then taken off: 75 -
    // 10 = 65.
    EXPECT_DOUBLE_EQ(left.width, 0.25 * 300 - 10);
}

TEST(ViewPlacementAttr, HiddenAndVisible)
{
    ViewTree tree("PlaceHidden.xml", kScene);
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* v = tree.find("ui.root.v");
    EXPECT_TRUE(v->area()->shown());
    // is-visible is the inverse form of is-hidden: setting it writes the other attribute, and the
    // area's shown state follows.
    EXPECT_EQ(tree.set("ui.root.v", "is-visible", "false"), "");
    EXPECT_EQ(v->getAttrInt(CTextString("is-hidden")), 1);
    EXPECT_FALSE(v->area()->shown());
    EXPECT_EQ(tree.set("ui.root.v", "is-visible", "true"), "");
    EXPECT_EQ(v->getAttrInt(CTextString("is-hidden")), 0);
    EXPECT_TRUE(v->area()->shown());
    EXPECT_EQ(tree.set("ui.root.v", "is-hidden", "yes-please"), ""); // not a boolean: false
    EXPECT_TRUE(v->area()->shown());
}
